// The readable text of filter conditions, filters and strata.
#include "analysis/document/selection/Selection.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/util/Dates.h"
#include "core/que/QuestionnaireRecords.h"

#include <cstdio>

namespace quorin
{

namespace
{

// A numeric bound equal to 32767 counts as not given. Dates use 0 for that instead, and
// NumberOrDateText turns the one into the other.
constexpr double Unset = 32767.0;
constexpr int LabelLimit = 200;
const char* const NonResponse = "Non r\xE9ponse";

std::string Number(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

bool IsTimeKind(int kind) { return kind == 3 || kind == 4; }

// Returns 1 once at least one category is flagged, otherwise 0 with question marks in place of the
// labels. Flag 0 stands for non-response, flags 1 to count for the question's categories.
int ClosedText(const SurveyDocument& doc, int qi, std::string& text, FilterCondition& c)
{
    const QuestionRecord& q = doc.Question(qi);
    int count = q.NbModalites < 0 ? 0 : (q.NbModalites > 255 ? 255 : q.NbModalites);
    int flags = 0;
    for (int i = 0; i <= count; i++)
        flags += c.Modalites[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
    // This changes the condition itself: flags above the question's category count have no label,
    // so they must not stay set.
    for (int i = count + 1; i <= 255; i++)
        c.Modalites[static_cast<std::size_t>(i)] = 0;
    text = q.Variable.Get();
    if (q.Type == 3 && c.Rang != 32767)
        text += "(au rang " + std::to_string(c.Rang) + ")";
    // Compris 2 negates whatever the number of flags. Otherwise one flag gives " = " and two or
    // more give " Parmi ".
    text += c.Compris == 2 ? " # " : (flags < 2 ? " = " : " Parmi ");
    text += '"';
    bool first = true;
    for (int i = 0; i <= count; i++)
    {
        if (c.Modalites[static_cast<std::size_t>(i)] == 0)
            continue;
        std::string label = i == 0 ? std::string(NonResponse) : GetCategoryLabel(doc, qi, i);
        std::string piece = first ? label : " ; " + label;
        // The limit covers the variable name and operator too. With 195 characters written, a
        // piece of 8 would reach 203, so "..." replaces it and the labels after it.
        if (text.size() + piece.size() > LabelLimit)
        {
            text += "...";
            break;
        }
        text += piece;
        first = false;
    }
    if (flags == 0)
        text += " ???? ";
    text += '"';
    return flags > 0 ? 1 : 0;
}

// The lower bound is included and the upper one excluded: 10 and 20 give "10 <= v < 20". One bound
// is enough for a complete condition; with neither, the result is 0.
int BoundsText(const std::string& v, std::string& text, bool lowSet, bool highSet,
               const std::string& lowText, const std::string& highText, const char* unknown)
{
    if (lowSet && highSet)
        text = lowText + " <= " + v + " < " + highText;
    else if (lowSet)
        text = lowText + " <= " + v;
    else if (highSet)
        text = v + " < " + highText;
    else
    {
        text = v + unknown;
        return 0;
    }
    return 1;
}

int NumberOrDateText(const SurveyDocument& doc, int qi, std::string& text, FilterCondition& c)
{
    const QuestionRecord& q = doc.Question(qi);
    std::string v = q.Variable.Get();
    if (c.Numerique == 2)
    {
        text = v + "= " + NonResponse;
        return 1;
    }
    if (c.Numerique == 1)
    {
        if (c.Parmi.IsEmpty())
        {
            text = v + " ???? ";
            return 0;
        }
        text = v + " = " + c.Parmi.Get() + " ";
        return 1;
    }
    // For type 4 a bound of 0 is a real limit, so absence is tested against 32767.
    if (q.Type == 4)
        return BoundsText(v, text, c.BorneInf != Unset, c.BorneSup != Unset,
                          Number(c.BorneInf), Number(c.BorneSup), " ???? ");
    // For dates 0 means no bound. The value is written back into the condition, so later readers
    // see 0 as well.
    if (c.BorneInf == Unset)
        c.BorneInf = 0;
    if (c.BorneSup == Unset)
        c.BorneSup = 0;
    int kind = IsTimeKind(doc.runtime[static_cast<std::size_t>(qi)].dateFormatKind) ? 4 : 1;
    return BoundsText(v, text, c.BorneInf != 0, c.BorneSup != 0,
                      FormatDateValue(c.BorneInf, kind), FormatDateValue(c.BorneSup, kind), " ??? ");
}

int TextConditionText(const SurveyDocument& doc, int qi, std::string& text, const FilterCondition& c)
{
    std::string v = doc.Question(qi).Variable.Get();
    // An empty pattern is still a complete condition: it asks whether there is a response at all,
    // and Compris 2 selects the answered case.
    if (c.Parmi.IsEmpty())
    {
        text = v + " = " + (c.Compris == 2 ? "<R\xE9ponse effective>" : "<Pas de r\xE9ponse>");
        return 1;
    }
    std::string pattern = c.Parmi.Get();
    bool wild = pattern.find('*') != std::string::npos;
    const char* op = wild ? (c.Compris == 2 ? "pas comme" : "comme") : (c.Compris == 2 ? "<>" : "=");
    text = v + " " + op + " '" + pattern + "'";
    return 1;
}

} // namespace

// Returns 1 for a complete condition and 0 for one that still lacks something. The condition is
// not const because Compris, date bounds and surplus category flags are normalised on the way.
int FormatCondition(const SurveyDocument& doc, std::string& text, FilterCondition& c)
{
    if (c.Compris == 0)
        c.Compris = 1;
    if (c.Variable < 0 || c.Variable >= doc.QuestionCount())
    {
        text = " ??? ";
        return 0;
    }
    switch (doc.Question(c.Variable).Type)
    {
    case 1:
    case 2:
    case 3:
    case 5: return ClosedText(doc, c.Variable, text, c);
    case 4:
    case 8: return NumberOrDateText(doc, c.Variable, text, c);
    case 6:
    case 7: return TextConditionText(doc, c.Variable, text, c);
    default: text.clear(); return 0;
    }
}

int DescribeCondition(const SurveyDocument& doc, FilterCondition& condition, std::string* text)
{
    // Callers that only need the completeness result pass no text, but the condition is normalised
    // all the same.
    std::string own;
    return FormatCondition(doc, text ? *text : own, condition);
}

std::string DescribeFilter(const SurveyDocument& doc, FilterRecord& record)
{
    if (record.conditions.empty())
    {
        std::string basic = record.Basic ? std::string(record.Basic->GetText()) : std::string();
        return "talvek : " + (record.Basic ? basic.substr(0, 50) : std::string("???"));
    }
    static const char* const Words[] = {"et", "ou", "sauf"};
    std::string out;
    for (std::size_t i = 0; i < record.conditions.size(); i++)
    {
        FilterCondition& c = record.conditions[i];
        // The first condition has no connector word. "%4s " pads on the left, so "et" becomes "
        // et " and lines up with "sauf ".
        if (i > 0 && c.Operateur >= 0 && c.Operateur <= 2)
        {
            char word[16];
            std::snprintf(word, sizeof word, "%4s ", Words[c.Operateur]);
            out += word;
        }
        std::string text;
        FormatCondition(doc, text, c);
        out += text;
    }
    return out;
}

// Strata are numbered from 1, and a number out of range gives an empty name. An unnamed stratum is
// shown by the first 50 characters of its conditions.
std::string StratumName(const SurveyDocument& doc, int n)
{
    const auto& strata = doc.selection.strata;
    if (n < 1 || n > static_cast<int>(strata.size()))
        return std::string();
    FilterRecord& record = *strata[static_cast<std::size_t>(n - 1)];
    if (!record.Nom.IsEmpty())
        return record.Nom.Get();
    return DescribeFilter(doc, record).substr(0, 50);
}

} // namespace quorin
