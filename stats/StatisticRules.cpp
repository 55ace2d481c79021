/*
 * Compares sets of counting rules, works out the weight of a record and picks the kind of
 * one-variable statistic a question gets. Equality looks at the settings that matter for the
 * question's type, so rule sets that differ in an idle field can share one statistic. IsNumeric
 * and CountsInClasses read the same switches, and GetStatisticKind relies on the first, so a new
 * way of counting has to be added to these and to the comparison together. Question types are
 * bits, tested with a mask where several types share a branch.
 */
#include "stats/StatisticRules.h"

#include "stats/StatisticKinds.h"
#include "stats/StatisticsSettings.h"
#include "survey/Question.h"

namespace
{
bool Same(const String& a, const String& b)
{
    return a.Compare(b, true) == 0;
}

// A limit is compared when its flag is on: minCount 5 against 9 is no difference while flag 2 is
// off.
bool SimplificationsEqual(const StatisticRules& a, const StatisticRules& b)
{
    if (a.ignoreMissing != b.ignoreMissing || a.ignoreNotConcerned != b.ignoreNotConcerned ||
        a.simplifyFlags != b.simplifyFlags || !Same(a.items, b.items))
        return false;
    // The flags are equal from here on, so those of a stand for both sides.
    int flags = a.simplifyFlags;
    if ((flags & 2) && (a.minCount != b.minCount || a.maxCount != b.maxCount))
        return false;
    if ((flags & 4) && (a.minPercentage != b.minPercentage || a.maxPercentage != b.maxPercentage))
        return false;
    if ((flags & 8) && a.maxRows != b.maxRows)
        return false;
    // The label matters once a count, percentage or row limit is on; flag 1 alone leaves it out.
    if ((flags & (2 | 4 | 8)) && !Same(a.otherLabel, b.otherLabel))
        return false;
    return true;
}

bool TypeRulesEqual(const StatisticRules& a, const StatisticRules& b, unsigned type)
{
    if (type & (TypeMultiple | TypeOrdered))
        return a.answerRank == b.answerRank;
    // scaleClasses is compared only when both sides take scales as numbers, as it changes nothing
    // in IsNumeric or CountsInClasses otherwise.
    if (type & TypeScale)
        return a.scalesAsNumbers == b.scalesAsNumbers && (!a.scalesAsNumbers || a.scaleClasses == b.scaleClasses);
    if (type & TypeNumeric)
        return a.numbersInClasses == b.numbersInClasses;
    if (type & TypeText)
    {
        if (a.textMode != b.textMode)
            return false;
        if (a.textMode == 0)
            return Same(a.answerSeparators, b.answerSeparators);
        return a.ignoreStopWords == b.ignoreStopWords && a.textDictionaryMode == b.textDictionaryMode &&
               Same(a.textDictionary, b.textDictionary) && Same(a.wordSeparators, b.wordSeparators);
    }
    if (type & TypeCode)
    {
        if (a.codeCharacters != b.codeCharacters || a.useCodeDictionary != b.useCodeDictionary)
            return false;
        return !a.useCodeDictionary ||
               (Same(a.codeDictionary, b.codeDictionary) && a.codeDictionaryColumn == b.codeDictionaryColumn);
    }
    if (type & TypeDate)
    {
        if (a.groupDates != b.groupDates)
            return false;
        if (!a.groupDates)
            return true;
        // The limits belong to period 9; under another period, different limits still compare
        // equal.
        return a.datePeriod == b.datePeriod && (a.datePeriod != 9 || Same(a.dateLimits, b.dateLimits));
    }
    return true;
}

bool ClassRulesEqual(const StatisticRules& a, const StatisticRules& b)
{
    if (a.classMode != b.classMode)
        return false;
    // Each mode compares its own parameters: in mode 1, quantile counts 4 and 5 make no difference
    // if the class counts agree. Mode 0 has no parameters.
    switch (a.classMode)
    {
    case 1: return a.classCount == b.classCount;
    case 2: return a.sdClassCount == b.sdClassCount && a.sdClassWidth == b.sdClassWidth;
    case 3: return a.quantileCount == b.quantileCount;
    case 4: return Same(a.classLimits, b.classLimits);
    default: return true;
    }
}
} // namespace

StatisticRules::StatisticRules()
    : wordSeparators(GetStatisticsSettings().wordSeparators),
      answerSeparators(GetStatisticsSettings().answerSeparators)
{
}

// Requires a weighting question, which GetWeight checks first. A missing weight becomes 0, so the
// record adds nothing to a weighted count.
double StatisticRules::GetQuestionWeight(int record) const
{
    // A numeric weight is missing exactly when its value is the missing number.
    if (weightQuestion->GetType() == TypeNumeric)
    {
        double v = weightQuestion->GetNumericValue(record, -1);
        return v == MissingNumber ? 0.0 : v;
    }
    if (weightQuestion->IsMissing(record, false))
        return 0.0;
    double w = weightQuestion->GetNumericValue(record, -1);
    return w == MissingNumber ? 0.0 : w;
}

// A scale is numeric when taken as a number and not put in classes; with both switches on it is
// counted in classes instead.
bool StatisticRules::IsNumeric(const Question& question) const
{
    unsigned type = question.GetType();
    if (type == TypeScale)
        return scalesAsNumbers && !scaleClasses;
    if (type == TypeNumeric)
        return !numbersInClasses;
    if (type == TypeText)
        return textMode == 2;
    return false;
}

bool StatisticRules::CountsInClasses(const Question& question) const
{
    unsigned type = question.GetType();
    return (type == TypeNumeric && numbersInClasses) || (type == TypeScale && scalesAsNumbers && scaleClasses);
}

// Without a question only the simplifications and the weighting question are compared, the latter
// by address. The sort mode takes no part.
bool StatisticRules::Equals(const StatisticRules& other, const Question* question) const
{
    if (!SimplificationsEqual(*this, other))
        return false;
    if (question)
    {
        if (!TypeRulesEqual(*this, other, question->GetType()))
            return false;
        // Testing this side is enough: TypeRulesEqual has just found the class switches equal on
        // the other.
        if (CountsInClasses(*question) && !ClassRulesEqual(*this, other))
            return false;
    }
    return weightQuestion == other.weightQuestion;
}

bool StatisticRules::UsesDictionaryFile(const String& file, const Question* question) const
{
    if (!question)
        return false;
    if (question->GetType() == TypeText && textMode != 0)
        return Same(textDictionary, file);
    if (question->GetType() == TypeCode && useCodeDictionary)
        return Same(codeDictionary, file);
    return false;
}

bool StatisticRules::GetSortMode(const Question* question, int& mode) const
{
    // Sort mode 1 becomes mode 2 for closed, multiple and ordered questions, or without a
    // question. For other types it comes back as 1 with false, meaning no sorting; mode 3 comes
    // back unchanged with true.
    bool closedNotScale = question && (question->GetType() & (TypeClosed | TypeMultiple | TypeOrdered)) != 0;
    if (sortMode == 1 && (!question || closedNotScale))
    {
        mode = 2;
        return true;
    }
    mode = sortMode;
    return sortMode > 1;
}

int GetStatisticKind(const Question& question, const StatisticRules& rules)
{
    unsigned type = question.GetType();
    // This test has to come first: a numeric question that gets past it is known to be counted in
    // classes, which is why KindFn can be returned for it below without looking at the rules
    // again.
    if (rules.IsNumeric(question))
        return type == TypeText ? KindNt : KindN;
    if (type == TypeScale && rules.scalesAsNumbers && rules.scaleClasses)
        return KindFn;
    if (type & (TypeMultiple | TypeOrdered))
        return KindFm;
    if (type & (TypeClosed | TypeScale))
        return KindF;
    if (type == TypeNumeric)
        return KindFn;
    if (type == TypeText)
        return KindFt;
    if (type == TypeCode)
        return KindFc;
    return KindFd;
}
