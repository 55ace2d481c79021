// Simple conditions as the browser tests of a web form's visibility script.
#include "script/samples/SampleConditions.h"

#include "core/MissingValue.h"
#include "core/text/Variant.h"
#include "script/language/BasicTokens.h"
#include "survey/Survey.h"

#include <string>

namespace
{

String JsNumber(int n) { return String(std::to_string(n).c_str()); }

String JsReal(double x) { return Variant(x).ToString(); }

String JoinJsTests(const std::vector<String>& tests, const char* separator)
{
    String out;
    for (size_t i = 0; i < tests.size(); i++)
    {
        if (i > 0)
            out += separator;
        out += tests[i];
    }
    return out;
}

bool IsSingleJsKind(const Question& q) { return (q.GetType() & (TypeClosed | TypeScale)) != 0; }

// L and W of a closed question: the tests of the selected codes, and the
// no-answer test when code 0 is among them.
struct ClosedJsParts
{
    std::vector<String> codeTests;
    std::vector<String> emptyTests;
    const char* codeJoin = " || ";
};

void AddOptionTests(ClosedJsParts& parts, const String& options, const Array<int>& codes, bool wantEmpty)
{
    for (int c : codes)
        if (c != 0)
            parts.codeTests.push_back(options + "[Value2Index(" + options + ", " + JsNumber(c) + ")].selected");
    if (wantEmpty)
        parts.emptyTests.push_back(options + "[0].selected");
}

void AddOrderedBoxTests(ClosedJsParts& parts, const SampleCondition& c, const Question& q, const String& name,
                        bool wantEmpty)
{
    const String call = "IsCheckedFO('" + name + "', ";
    if (c.op == TokenIn || c.rank != 0)
    {
        for (int code : c.codes)
            if (code != 0)
                parts.codeTests.push_back(call + JsNumber(code) + ", " + JsNumber(c.rank) + ")");
    }
    else
    {
        // An exact ordering: every category at its place, or unchecked.
        parts.codeJoin = " && ";
        for (int k = 1; k <= q.GetModalityCount(); k++)
        {
            int place = 0;
            int seen = 0;
            for (int code : c.codes)
                if (code != 0)
                {
                    seen++;
                    if (code == k && place == 0)
                        place = seen;
                }
            parts.codeTests.push_back(call + JsNumber(k) + ", " + JsNumber(place) + ")");
        }
    }
    if (wantEmpty)
        for (int k = 1; k <= q.GetModalityCount(); k++)
            parts.emptyTests.push_back("!" + call + JsNumber(k) + ", 0)");
}

String ClosedJsTest(const SampleCondition& c, const Question& q, const String& kind, const String& field,
                    const String& name)
{
    ClosedJsParts parts;
    const bool wantEmpty = c.codes.IndexOf(0) >= 0;
    const bool ordered = (q.GetType() & TypeOrdered) != 0;
    if (kind == "combo" || kind == "list")
    {
        if (IsSingleJsKind(q))
            AddOptionTests(parts, field + ".options", c.codes, wantEmpty);
        else
            for (int i = 0; i < q.GetPositions(); i++)
                if (c.rank == 0 || c.rank == i + 1)
                    AddOptionTests(parts, field + "[" + JsNumber(i) + "].options", c.codes, wantEmpty);
    }
    else if (kind == "slider")
    {
        for (int code : c.codes)
            if (code != 0)
                parts.codeTests.push_back(field + ".value == " + JsNumber(code));
        if (wantEmpty)
            parts.emptyTests.push_back(field + ".value == 0");
    }
    else if ((kind == "input" || kind == "check") && ordered)
        AddOrderedBoxTests(parts, c, q, name, wantEmpty);
    else if (kind == "check" || kind == "input")
    {
        const bool box = kind == "check";
        for (int code : c.codes)
            if (code != 0)
                parts.codeTests.push_back(box ? "IsCheckedF(" + field + ", " + JsNumber(code) + ")"
                                              : "IsCheckedFO('" + name + "', " + JsNumber(code) + ", 0)");
        if (wantEmpty)
            for (int k = 1; k <= q.GetModalityCount(); k++)
                parts.emptyTests.push_back(box ? "!IsCheckedF(" + field + ", " + JsNumber(k) + ")"
                                               : "!IsCheckedFO('" + name + "', " + JsNumber(k) + ", 0)");
    }
    const String codes = JoinJsTests(parts.codeTests, parts.codeJoin);
    const String empty = JoinJsTests(parts.emptyTests, " && ");
    if (empty.IsEmpty())
        return codes;
    if (codes.IsEmpty())
        return empty;
    return "(" + codes + ") || (" + empty + ")";
}

String IntervalJsTest(const BasicInterval& interval, const String& field)
{
    const bool lowerOpen = interval.lower == MissingValue;
    const bool upperOpen = interval.upper == MissingValue;
    if (!lowerOpen && interval.lowerIncluded && interval.upperIncluded && interval.lower == interval.upper)
        return field + ".value == " + JsReal(interval.lower);
    String out = "(";
    if (!lowerOpen)
        out += field + (interval.lowerIncluded ? ".value >= " : ".value > ") + JsReal(interval.lower);
    if (!lowerOpen && !upperOpen)
        out += " && ";
    if (!upperOpen)
        out += field + (interval.upperIncluded ? ".value <= " : ".value < ") + JsReal(interval.upper);
    return out + ")";
}

const char* ComparisonJs(int op)
{
    switch (op)
    {
    case TokenEqual: return ".value == ";
    case TokenLessOrEqual: return ".value <= ";
    case TokenGreaterOrEqual: return ".value >= ";
    case TokenLess: return ".value < ";
    case TokenGreater: return ".value > ";
    default: return nullptr;
    }
}

String NumericJsTest(const SampleCondition& c, const String& field)
{
    if (c.valueType == TokenNonResponse)
        return field + ".value.length == 0";
    if (c.op == TokenIn)
    {
        std::vector<BasicInterval> intervals;
        if (!ParseIntervalList(c.value, intervals) || intervals.empty())
            return String();
        std::vector<String> tests;
        for (const BasicInterval& interval : intervals)
            tests.push_back(IntervalJsTest(interval, field));
        return field + ".value.length != 0 && (" + JoinJsTests(tests, " || ") + ")";
    }
    const char* comparison = ComparisonJs(c.op);
    if (!comparison)
        return String();
    return field + ".value.length != 0 && " + field + comparison + c.value;
}

String DateJsTest(const SampleCondition& c, const String& field)
{
    if (c.valueType == TokenNonResponse)
        return field + ".value.length == 0";
    if (c.op == TokenEqual)
        return field + ".value.length != 0 && " + field + ".value == " + c.value;
    return String();
}

int PagePlace(const Questions& pageQuestions, const Question* q)
{
    for (int i = 0; i < pageQuestions.GetCount(); i++)
        if (pageQuestions[i] == q)
            return i;
    return -1;
}

int SurveyNumber(const Question& q)
{
    const Survey* survey = q.GetOwner();
    if (!survey)
        return 0;
    for (int i = 0; i < survey->GetQuestionCount(); i++)
        if (survey->GetQuestion(i) == &q)
            return i + 1;
    return 0;
}

} // namespace

String SampleCondition::ToJavaScript(const Questions& pageQuestions, const Strings& controlKinds,
                                     const String& accumulated, int currentRecord) const
{
    String e;
    const int place = question ? PagePlace(pageQuestions, question) : -1;
    if (place < 0)
        e = question && Accepts(currentRecord) ? "true" : "false";
    else
    {
        const String name = "v" + JsNumber(SurveyNumber(*question));
        const String field = "quorin." + name;
        const String kind = controlKinds.GetAt(place);
        if (question->IsClosed())
            e = ClosedJsTest(*this, *question, kind, field, name);
        else if (question->GetType() == TypeNumeric)
            e = NumericJsTest(*this, field);
        else if (question->GetType() == TypeDate)
            e = DateJsTest(*this, field);
        else if (op == TokenEqual)
            e = field + ".value == \"" + value + "\"";
        if (e.IsEmpty())
            return accumulated;
        e = (negated ? "!(" : "(") + e + ")";
    }
    if (accumulated.IsEmpty())
        return e;
    if (join == TokenAnd)
        return accumulated == "false" || e == "false" ? String("false") : accumulated + " && " + e;
    if (join == TokenOr)
        return accumulated == "true" || e == "true" ? String("true") : accumulated + " || " + e;
    return e;
}

String SampleConditions::ToShowHideScript(const String& elementId, const Questions& pageQuestions,
                                          const Strings& controlKinds, int currentRecord) const
{
    String expression;
    for (const SampleCondition& c : conditions)
        expression = c.ToJavaScript(pageQuestions, controlKinds, expression, currentRecord);
    if (expression.IsEmpty() || expression == "false" || expression == "true")
        return String();
    return "\tShowHide('" + elementId + "', " + expression + ");\n";
}
