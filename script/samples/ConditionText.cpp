/*
 * Turns a stored questionnaire filter into script text. A filter with its own text is answered
 * unchanged; otherwise ConditionText picks a writer by the question's type and reports negation
 * separately, and ConditionToExpression adds the connectors, negation and parentheses. An empty
 * text from ConditionText means that the condition is skipped.
 */
#include "script/samples/ConditionText.h"

#include "core/que/QuestionnaireRecords.h"
#include "core/text/Variant.h"
#include "core/time/DateTime.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicFormatter.h"
#include "script/language/BasicTokens.h"
#include "script/samples/SampleConditions.h"
#include "survey/Question.h"

namespace
{

constexpr double DayNumberOffset = 693595.0;

String Keyword(int token)
{
    return Basic::GetKeywordName(token);
}

String NumberText(double x)
{
    return Variant(x).ToString();
}

// Stored day numbers count from another origin than DateTime, hence the offset.
String DateText(double dayNumber)
{
    DateTime date(dayNumber + DayNumberOffset);
    return date.Format(date.GetDefaultFormat().GetText());
}

// Modalites holds one flag per code, slot 0 included: flags at 0 and 2 give the codes 0 and 2. The
// loop also stops at the table's size, as a question may have more modalities than the table has
// slots. A Rang of 32767 is passed on as 0, no position.
String ClosedText(const Question& q, const FilterCondition& c)
{
    Array<int> codes;
    int count = q.GetModalityCount();
    for (int code = 0; code <= count && code < FilterModalityFlags; code++)
        if (c.Modalites[static_cast<size_t>(code)] != 0)
            codes.Add(code);
    int rank = c.Rang == 32767 ? 0 : c.Rang;
    return WriteCodesCondition(q, codes, rank, false);
}

// Numbers and dates share the shape; dates are quoted.
String BoundsText(const Question& q, const FilterCondition& c, bool date)
{
    String out = QuoteScriptName(q.GetName());
    // The mark of an absent bound depends on the kind: 0 for dates, UnsetNumber for numbers. A
    // numeric bound must therefore not be tested against 0.
    double unset = date ? 0 : UnsetNumber;
    auto bound = [&](double x) { return date ? QuoteScriptText(DateText(x)) : NumberText(x); };
    switch (c.Numerique)
    {
    case 1:
        return out + " " + Keyword(TokenIn) + " " + QuoteScriptText(c.Parmi.ToString());
    case 2:
        return out + " " + Keyword(TokenEqual) + " " + Keyword(TokenNonResponse);
    case 0:
        break;
    default:
        return out;
    }
    bool lower = c.BorneInf != unset;
    bool upper = c.BorneSup != unset;
    // Two bounds become one quoted interval: 10 and 20 give "10 - 20" after the TokenIn keyword.
    if (lower && upper)
    {
        String range = date ? DateText(c.BorneInf) + " - " + DateText(c.BorneSup)
                            : NumberText(c.BorneInf) + " - " + NumberText(c.BorneSup);
        return out + " " + Keyword(TokenIn) + " " + QuoteScriptText(range);
    }
    if (lower)
        return out + " " + Keyword(TokenGreaterOrEqual) + " " + bound(c.BorneInf);
    if (upper)
        return out + " " + Keyword(TokenLess) + " " + bound(c.BorneSup);
    return out;
}

String TextConditionText(const Question& q, const FilterCondition& c)
{
    String out = QuoteScriptName(q.GetName());
    String text = c.Parmi.ToString();
    if (text.IsEmpty())
        return out + " " + Keyword(TokenEqual) + " \"\"";
    // Rang is tested first, so a pattern with a semicolon still becomes TokenWithWords when Rang
    // is set. With Rang 0, "a;b" gives TokenWith and "a" gives TokenLike.
    int op = c.Rang != 0 ? TokenWithWords : (text.FindChar(';') >= 0 ? TokenWith : TokenLike);
    // Written as it stands: the stored pattern may hold any character.
    return out + " " + Keyword(op) + " \"" + text + "\"";
}

String ConditionText(const Questions& questions, const FilterCondition& c, bool& negated)
{
    negated = false;
    // The index comes from the record and may name no question of this list; the empty text makes
    // the caller skip the condition.
    if (c.Variable < 0 || c.Variable >= questions.GetCount())
        return String();
    const Question& q = *questions[c.Variable];
    unsigned type = q.GetType();
    if (q.IsClosed())
    {
        negated = c.Compris == 2;
        return ClosedText(q, c);
    }
    if (type == TypeNumeric)
        return BoundsText(q, c, false);
    if (type == TypeText || type == TypeCode)
    {
        negated = c.Compris == 2;
        return TextConditionText(q, c);
    }
    if (type == TypeDate)
    {
        negated = c.Compris == 2;
        return BoundsText(q, c, true);
    }
    return String();
}

} // namespace

String ConditionToExpression(const Questions& questions, const FilterRecord& filter)
{
    if (filter.Basic && !filter.Basic->IsEmpty())
        return *filter.Basic;
    String result;
    // Counts the stored conditions, skipped ones included, so a single remaining condition may
    // still get parentheses.
    bool several = filter.conditions.size() >= 2;
    for (const FilterCondition& c : filter.conditions)
    {
        bool negated = false;
        String text = ConditionText(questions, c, negated);
        if (text.IsEmpty())
            continue;
        // Operateur links a condition to the text before it, so that of the first condition
        // written is ignored.
        if (!result.IsEmpty())
        {
            // An unknown connector leaves its place empty between the two blanks.
            result += " ";
            if (c.Operateur == 0)
                result += Keyword(TokenAnd);
            else if (c.Operateur == 1)
                result += Keyword(TokenOr);
            else if (c.Operateur == 2)
                result += Keyword(TokenAnd) + " " + Keyword(TokenNot);
            result += " ";
        }
        if (negated)
            result += Keyword(TokenNot) + " (" + text + ")";
        else if (several)
            result += "(" + text + ")";
        else
            result += text;
    }
    return result;
}

String WriteSingleCodeCondition(const Question& question, int code, bool forceIn)
{
    Array<int> codes;
    codes.Add(code);
    // Rank 0: the condition names no answer position.
    return WriteCodesCondition(question, codes, 0, forceIn);
}
