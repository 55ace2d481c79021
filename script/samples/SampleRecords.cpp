// Simple conditions written into the survey's plain sample record.
#include "script/samples/SampleConditions.h"

#include "core/MissingValue.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/time/DateTime.h"
#include "script/builtins/BasicDates.h"
#include "script/language/BasicTokens.h"
#include "survey/Survey.h"

namespace
{

// Day numbers of the record count from 1 January 1900.
constexpr double SampleDayOffset = 693595.0;

bool FitsBounds(const std::vector<BasicInterval>& list)
{
    return list.size() == 1 && list[0].lowerIncluded && !list[0].upperIncluded && !IsMissingValue(list[0].lower) &&
           !IsMissingValue(list[0].upper);
}

bool SetText(FilterCondition& out, const String& text)
{
    if (text.GetLength() > decltype(out.Parmi)::Capacity)
        return false;
    out.Parmi.Set(text);
    return true;
}

bool DayNumberOf(const String& text, double& out)
{
    DateTime date;
    if (!ParseDateText(text, date))
        return false;
    out = date.ToDays() - SampleDayOffset;
    return true;
}

// Numeric and date bounds and lists; dates as day numbers.
bool FillBounds(const SampleCondition& c, bool date, FilterCondition& out)
{
    double unset = date ? 0 : UnsetNumber;
    out.BorneInf = unset;
    out.BorneSup = unset;
    if (c.valueType == TokenNonResponse)
    {
        out.Numerique = 2;
        return c.op == TokenEqual;
    }
    if (c.op == TokenIn)
    {
        std::vector<BasicInterval> list;
        bool parsed = date ? ParseDateIntervalList(c.value, list) : ParseIntervalList(c.value, list);
        if (parsed && FitsBounds(list))
        {
            out.BorneInf = date ? list[0].lower - SampleDayOffset : list[0].lower;
            out.BorneSup = date ? list[0].upper - SampleDayOffset : list[0].upper;
            return true;
        }
        out.Numerique = 1;
        return SetText(out, c.value);
    }
    double bound = 0;
    if (date ? !DayNumberOf(c.value, bound) : false)
        return false;
    if (!date)
        bound = c.number;
    if (c.op == TokenGreaterOrEqual)
        out.BorneInf = bound;
    else if (c.op == TokenLess)
        out.BorneSup = bound;
    else
        return false;
    return true;
}

} // namespace

bool SampleCondition::ToFilterCondition(const Survey& survey, bool first, FilterCondition& out) const
{
    out = FilterCondition();
    if (first)
        out.Operateur = -1;
    else if (join == TokenAnd)
        out.Operateur = negated ? 2 : 0;
    else
        out.Operateur = 1;
    out.Variable = survey.IndexOf(question);
    if (out.Variable < 0)
        return false;
    bool numeric = question->GetType() == TypeNumeric;
    if (negated && out.Operateur != 2)
        out.Compris = 2;
    else
        out.Compris = numeric ? -1 : 1;
    out.Rang = UnsetRank;
    if (question->IsClosed())
    {
        for (int i = 0; i < codes.GetCount(); i++)
        {
            if (codes[i] < 0 || codes[i] >= FilterModalityFlags)
                return false;
            out.Modalites[static_cast<size_t>(codes[i])] = 1;
        }
        if (rank > 0)
            out.Rang = rank;
        return true;
    }
    if (numeric)
        return FillBounds(*this, false, out);
    if (question->GetType() == TypeDate)
        return FillBounds(*this, true, out);
    if (question->GetType() == TypeText || question->GetType() == TypeCode)
    {
        out.Rang = op == TokenWithWords ? 1 : 0;
        if (op == TokenEqual)
            return value.IsEmpty();
        return SetText(out, value);
    }
    return false;
}

bool SampleConditions::ToSampleRecord(const Survey& survey, FilterRecord& record) const
{
    if (conditions.size() > static_cast<size_t>(MaxFilterConditions))
        return false;
    std::vector<FilterCondition> filled(conditions.size());
    for (size_t i = 0; i < conditions.size(); i++)
        if (!conditions[i].ToFilterCondition(survey, i == 0, filled[i]))
            return false;
    record.conditions = std::move(filled);
    return true;
}
