// Question lists, condition texts written from codes and bounds, and the
// one-off evaluation of profile conditions.
#include "script/samples/SampleConditions.h"

#include "core/text/Strings.h"
#include "script/language/BasicFormatter.h"
#include "script/language/BasicFormulas.h"
#include "script/language/BasicTokens.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/runtime/ScriptLock.h"
#include "survey/Survey.h"

#include <mutex>

namespace
{

Question* ResolveListToken(const String& token, const Survey& survey)
{
    String name = token;
    if (name.GetLength() >= 2 && name[0] == '[' && name[name.GetLength() - 1] == ']')
        name = name.Mid(1, name.GetLength() - 2);
    if (Question* q = survey.FindQuestion(name))
        return q;
    if (Question* q = survey.FindQuestionByVariable(name))
        return q;
    Variant number(name);
    if (number.IsInteger())
    {
        int m = number.ToInt();
        if (m >= 1 && m <= survey.GetQuestionCount())
            return survey.GetQuestion(m - 1);
    }
    return nullptr;
}

String QuotedName(const Question& question)
{
    return QuoteScriptName(question.GetName());
}

} // namespace

void ParseQuestionList(const String& text, const Survey& survey, Questions& out)
{
    StringTokens parts(text.GetText(), ';');
    for (int i = 0; i < parts.GetCount(); i++)
    {
        StringTokens tokens(parts.GetAt(i).GetText(), '-');
        tokens.TrimAll();
        if (tokens.GetCount() == 1)
        {
            if (Question* q = ResolveListToken(tokens.GetAt(0), survey))
                out.Add(q);
            continue;
        }
        if (tokens.GetCount() != 2)
            continue;
        Question* first = ResolveListToken(tokens.GetAt(0), survey);
        Question* last = ResolveListToken(tokens.GetAt(1), survey);
        if (!last)
            continue;
        if (!first)
        {
            out.Add(last);
            continue;
        }
        int from = survey.IndexOf(first);
        int to = survey.IndexOf(last);
        for (int place = from; place >= 0 && place <= to; place++)
            out.Add(survey.GetQuestion(place));
    }
}

String WriteCodesCondition(const Question& question, const Array<int>& codes, int rank, bool forceIn)
{
    String out = QuotedName(question);
    if (question.HasSeveralPositions() && rank >= 1 && rank <= question.GetPositions())
    {
        out += "(";
        out += Variant(rank).ToString();
        out += ")";
    }
    out += " ";
    bool in = question.HasSeveralPositions() || codes.GetCount() > 1 || forceIn;
    out += Basic::GetKeywordName(in ? TokenIn : TokenEqual);
    out += " ";
    Strings list;
    for (int i = 0; i < codes.GetCount(); i++)
        list.AddString(Variant(codes[i]).ToString());
    out += QuoteScriptText(JoinStrings(list));
    return out;
}

String WriteIntervalCondition(const Question& question, double lower, double upper, bool lowerIncluded,
                              bool upperIncluded)
{
    String out = QuotedName(question);
    out += " ";
    out += Basic::GetKeywordName(TokenIn);
    out += " \"";
    out += lowerIncluded ? "[" : "]";
    out += Variant(lower).ToString();
    out += "-";
    out += Variant(upper).ToString();
    out += upperIncluded ? "]" : "[";
    out += "\"";
    return out;
}

bool EvaluateProfileCondition(Survey& survey, Statistics* statistics, const Samples* samples, int record,
                              const String& expression)
{
    SampleConditions conditions;
    if (conditions.Parse(survey, expression))
        return conditions.Accepts(record);
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    QuorinBasic program;
    Basic::LoadCondition(program, expression);
    QuorinBasicVariables table(&survey, statistics, samples, 3, false);
    table.Reset(nullptr, record);
    if (Basic::Execute(program, table, -1) != 0)
        return false;
    Variant result;
    return BasicVariables::GetResult(table, result) && ConditionHolds(result);
}
