/*
 * Counts numbers in classes that are chosen only once all values are known. CountValue passes each
 * record's weight to the frequency side and its value to the value side; Compute then lets
 * MakeClasses fill limits and labels and sorts the distinct values into the classes. GetClass
 * serves both this counting and later lookups, reading limits either as exact values or as lower
 * bounds, depending on limitsAreValues. Each maker must therefore add labels in the same order as
 * the class numbers GetClass returns, starting at 1 after label 0.
 */
#include "stats/frequencies/StatisticFn.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "stats/StatisticsSettings.h"
#include "survey/Question.h"
#include "ui/texts/StringID.h"

#include <algorithm>
#include <cmath>

namespace
{
String FnText(const char* utf8)
{
    return StringID(Literal(utf8).GetText());
}

constexpr char Dash = '\x96';
} // namespace

StatisticFn::StatisticFn(Statistics* owner, int kind, const Samples& samples, const Question* question,
                         const StatisticRules& rules)
    : StatisticF(owner, kind, samples, question, rules)
{
    // Only label 0 stays, because the class labels are made later from the values. Each text is
    // deleted before its pointer leaves the list.
    while (labels.GetCount() > 1)
    {
        delete labels[labels.GetCount() - 1];
        labels.RemoveAt(labels.GetCount() - 1);
    }
    counts.SetCount(1);
}

std::unique_ptr<Statistic> StatisticFn::Clone() const
{
    return std::make_unique<StatisticFn>(*this);
}

void StatisticFn::AddRecord(int record)
{
    CountValue(record);
}

void StatisticFn::Compute()
{
    if (question)
        ForEachRecord([this](int r) { CountValue(r); });
    CompleteCounts();
    // Needs the complete set of values, so it must follow the pass over the records; it also sets
    // how many counts there will be.
    MakeClasses();
    int old = counts.GetCount();
    counts.SetCount(labels.GetCount());
    for (int i = old; i < counts.GetCount(); i++)
        counts[i] = 0;
    const Vector& values = GetValues();
    const Vector& weights = GetWeights();
    // Works on distinct values and their summed weights, which spares a second pass over the
    // records. Classes 0 and -1 are left out.
    for (int k = 0; k < values.GetCount(); k++)
    {
        int c = GetClass(values[k]);
        if (c > 0 && c < counts.GetCount())
            counts[c] += weights[k];
    }
    distinctCount = GetValueCount();
}

int StatisticFn::GetClass(double value) const
{
    // Tested before the limits, so the missing number cannot land in the open last class.
    if (value == 32767.0)
        return 0;
    int n = limits.GetCount();
    if (n == 0)
        return -1;
    if (limitsAreValues)
    {
        // The binary search needs limits in ascending order. With limits 2, 5 and 9, value 5 gives
        // class 2 and value 4 gives -1, as it is none of them.
        const double* found = std::lower_bound(limits.begin(), limits.end(), value);
        return found != limits.end() && *found == value ? 1 + static_cast<int>(found - limits.begin()) : -1;
    }
    // A single bound makes no class, in step with MakeLimitLabels, which writes no labels below
    // two limits.
    if (n == 1)
        return -1;
    // limits[0] is not compared, so the first class is open below and the last open above: with 0,
    // 10 and 20, value -4 gives 1, 10 gives 2 and 25 gives 3.
    for (int i = 1; i < n; i++)
    {
        if (value < limits[i])
            return i;
    }
    return n;
}

int StatisticFn::GetCategoryOfValue(double value) const
{
    int c = GetClass(value);
    return c < 0 ? -1 : GetShownCategory(c);
}

void StatisticFn::GetCategoriesOfRecord(int record, Array<int>& list)
{
    if (!question)
        return;
    int shown = GetCategoryOfValue(question->GetNumericValue(record, -1));
    if (shown != -1)
        list.Add(shown);
}

// Picks the class maker from the rules. The makers append to limits and labels, so on entry limits
// must be empty and labels hold only label 0.
void StatisticFn::MakeClasses()
{
    limitsAreValues = 0;
    int distinct = GetValueCount();
    switch (rules.classMode)
    {
    case 1:
        // Asking for more classes than there are distinct values gives one class per value: 10
        // classes over 6 values become 6.
        if (rules.classCount > distinct)
            MakeValueClasses();
        else
            MakeEqualWidthClasses(rules.classCount);
        break;
    case 2:
        if (rules.sdClassCount > distinct)
            MakeValueClasses();
        else
            MakeDeviationClasses(rules.sdClassCount, rules.sdClassWidth / 100.0);
        break;
    case 3:
        if (rules.quantileCount > distinct)
            MakeValueClasses();
        else
            MakeEqualWeightClasses(rules.quantileCount);
        break;
    case 4:
        // Limits typed in the rules win over those stored with the question.
        if (!rules.classLimits.IsEmpty())
        {
            Strings texts;
            texts.Split(rules.classLimits.GetText(), ';');
            MakeLimitClasses(texts);
        }
        else if (question)
        {
            Strings texts;
            for (double limit : question->GetRecord().Classes)
            {
                // A 0 ends the stored list. The limits before it are written as text without
                // grouping, so that MakeLimitClasses can read them like typed ones.
                if (limit == 0)
                    break;
                texts.AddString(FormatNumber(limit, 12, false, false));
            }
            if (!texts.IsEmpty())
                MakeLimitClasses(texts);
        }
        break;
    default:
        MakeValueClasses();
        break;
    }
}

bool StatisticFn::IntegerStorage() const
{
    if (!question || question->GetType() != TypeNumeric)
        return false;
    int kindOfNumber = question->GetRecord().TypeNombre;
    return kindOfNumber == 1 || kindOfNumber == 2;
}

String StatisticFn::FormatValue(double value) const
{
    bool grouping = GetStatisticsSettings().thousandsSeparator;
    if (question && question->GetType() == TypeNumeric)
    {
        int kindOfNumber = question->GetRecord().TypeNombre;
        // These kinds show the number of decimals set in the question; other values go through the
        // rounded format.
        if (kindOfNumber == 3 || kindOfNumber == 4)
            return FormatNumber(value, question->GetRecord().NbDecimales, true, grouping);
    }
    return FormatRoundedNumber(value, grouping);
}

void StatisticFn::MakeValueClasses()
{
    const Vector& values = GetValues();
    for (double v : values)
    {
        limits.Add(v);
        labels.AddString(FormatValue(v));
    }
    // Switches GetClass to exact matching, which works because limits holds the same doubles as
    // the value list.
    limitsAreValues = 1;
}

void StatisticFn::AddPairLabel(double lo, double hi)
{
    // The upper bound belongs to the next class, so whole numbers show the last value inside: 10
    // and 20 give "De 10 à 19", and 10 and 11 give just "10".
    if (IntegerStorage())
        hi -= 1;
    if (hi == lo)
        labels.AddString(FormatValue(lo));
    else
        labels.AddString(FnText("De %s à %s").Format2(FormatValue(lo), FormatValue(hi)));
}

void StatisticFn::MakeLimitClasses(const Strings& texts)
{
    if (GetValueCount() == 0)
        return;
    for (const String* text : texts)
    {
        Variant v(*text);
        if (!v.IsNumeric())
            continue;
        double x = v.ToDouble();
        // Texts that are not numbers and limits that do not rise are dropped: "5;3;x;8" leaves 5
        // and 8.
        if (limits.IsEmpty() || x > limits[limits.GetCount() - 1])
            limits.Add(x);
    }
    if (limits.IsEmpty())
        return;
    labels.AddString(FnText("Moins de %s").Format1(FormatValue(limits[0])));
    // The minimum takes the place of the first class's lower bound, so limits 5 and 8 become three
    // entries for three labels: below 5, 5 to 8, and 8 and over.
    limits.Insert(0, Minimum());
    for (int i = 1; i + 1 < limits.GetCount(); i++)
        AddPairLabel(limits[i], limits[i + 1]);
    labels.AddString(FnText("%s et plus").Format1(FormatValue(limits[limits.GetCount() - 1])));
}

void StatisticFn::MakeLimitLabels()
{
    int n = limits.GetCount();
    if (n < 2)
        return;
    labels.AddString(FnText("Moins de %s").Format1(FormatValue(limits[1])));
    // The open first and last labels plus n - 2 pairs make n labels, matching classes 1 to n of
    // GetClass.
    for (int i = 1; i <= n - 2; i++)
        AddPairLabel(limits[i], limits[i + 1]);
    labels.AddString(FnText("%s et plus").Format1(FormatValue(limits[n - 1])));
}

void StatisticFn::MakeEqualWidthClasses(int n)
{
    double minimum = Minimum(), maximum = Maximum();
    if (minimum == MissingValue || maximum == MissingValue)
        return;
    if (n < 2)
        n = 2;
    double width = (maximum - minimum) / n;
    double start = minimum;
    // A width of 0 or beyond the doubles cannot make classes: one per value.
    if (!(width > 0) || !std::isfinite(width))
    {
        MakeValueClasses();
        return;
    }
    // Above two classes the width is rounded to one significant digit and the start moved down to
    // a multiple of it. From 3 to 97 in 5 classes, 18.8 becomes 20 and the limits are 0, 20, 40,
    // 60 and 80.
    if (n > 2)
    {
        int e = -308;
        // Finds the largest power of ten not above the width.
        while (e < 308 && std::pow(10.0, e + 1) <= width)
            e++;
        double scale = std::pow(10.0, e);
        double digit = std::floor(width / scale + 0.5);
        width = digit * scale;
        start = std::floor(minimum / width) * width;
    }
    for (int i = 0; i < n; i++)
        limits.Add(start + i * width);
    MakeLimitLabels();
}

void StatisticFn::MakeDeviationClasses(int n, double fraction)
{
    double mean = Mean(), deviation = StandardDeviation();
    if (mean == MissingValue || deviation == MissingValue)
        return;
    if (n < 2)
        n = 2;
    double step = deviation * fraction;
    // Centres the n classes on the mean: with mean 50, deviation 10, fraction 0.5 and n = 4, the
    // limits are 40, 45, 50 and 55.
    double first = mean - deviation * fraction * n / 2;
    for (int i = 0; i < n; i++)
        limits.Add(first + i * step);
    // An odd n has a middle class, marked "="; an even n has none, as centre falls between two
    // classes. Each step away adds one sign, so 4 classes get two dashes, one dash, one plus and
    // two pluses.
    double centre = (n - 1) / 2.0;
    String name = question ? question->GetName() : String();
    for (int i = 0; i < n; i++)
    {
        String label = name;
        if (i == centre)
            label += " =";
        for (int j = i; j < centre; j++)
        {
            label += ' ';
            label += Dash;
        }
        for (int j = i; j > centre; j--)
            label += " +";
        labels.AddString(label);
    }
}

void StatisticFn::MakeEqualWeightClasses(int n)
{
    double total = TotalWeight();
    if (total == 0)
        return;
    if (n < 2)
        n = 2;
    double target = total / n;
    const Vector& values = GetValues();
    const Vector& weights = GetWeights();
    double running = 0;
    for (int k = 0; k < values.GetCount(); k++)
    {
        if (k == 0)
        {
            limits.Add(values[k]);
            running = 0;
        }
        else if (limits.GetCount() < n && running != 0 && running + weights[k] > target)
        {
            limits.Add(values[k]);
            running = 0;
        }
        running += weights[k];
    }
    MakeLimitLabels();
}
