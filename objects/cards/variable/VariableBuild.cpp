// Computing and building a one-variable card: its statistics, then its
// parts (title, description, text, summary, table, chart) in its layout grid.
#include "objects/cards/variable/VariableObject.h"

#include "objects/ObjectServices.h"
#include "objects/charts/Graphic.h"
#include "objects/labels/Label.h"
#include "objects/results/cells/Cells.h"

#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFn.h"
#include "stats/numeric/StatisticN.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

#include <memory>

// The pointers are cleared first, so that an early return leaves no statistic from an earlier run.
// BuildOnce reads the results, so this has to run before the parts are built.
void VariableObject::Recompute()
{
    question = FindQuestion();
    mainStatistic = nullptr;
    categoryStatistic = nullptr;
    valueStatistic = nullptr;
    referenceStatistic = nullptr;
    analysis = nullptr;
    Statistics* statistics = study ? study->GetStatistics() : nullptr;
    if (!question || !statistics)
        return;
    Samples samples;
    CollectSamples(samples, true);
    // Set before the rules are copied below, so that each copy carries the weighting question.
    rules.weightQuestion = sheet && survey && !sheet->GetWeightingName().IsEmpty()
                               ? survey->FindQuestion(sheet->GetWeightingName())
                               : nullptr;
    mainStatistic = dynamic_cast<StatisticX*>(statistics->GetStatisticX(samples, *question, rules));
    // Scales count as numbers here only if they are also put in classes; otherwise they are
    // requested as categories.
    StatisticRules categoryRules = rules;
    categoryRules.scalesAsNumbers = rules.scalesAsNumbers && rules.scaleClasses;
    if (!categoryRules.IsNumeric(*question))
        categoryStatistic = statistics->GetStatisticF(samples, *question, categoryRules);
    // The opposite view: scales as plain numbers and no classes. One question can thus get both a
    // category statistic and a value statistic.
    StatisticRules valueRules = rules;
    valueRules.scalesAsNumbers = 1;
    valueRules.scaleClasses = 0;
    valueRules.numbersInClasses = 0;
    if (valueRules.IsNumeric(*question))
        valueStatistic = statistics->GetStatisticN(samples, *question, valueRules);
    // Only modes 1 to 3 compare with a sample. Modes 4 and 5 read their numbers from the reference
    // text in ComputeReference and leave this statistic null.
    if (referenceMode >= 1 && referenceMode <= 3 && categoryStatistic)
    {
        // A question that counts as numeric under the card's rules is switched to categories,
        // since the reference is requested as a category statistic.
        StatisticRules referenceRules = rules;
        if (referenceRules.IsNumeric(*question))
        {
            referenceRules.scalesAsNumbers = 0;
            referenceRules.numbersInClasses = 0;
        }
        referenceRules.simplifyFlags = 0;
        Samples referenceSamples;
        if (referenceMode == 2 && sheet)
            sheet->GetProfiles(referenceSamples);
        else if (referenceMode == 3 && survey)
            if (Sample* sample = statistics->GetSample(*survey, referenceProfile.expression, -1))
                referenceSamples.Add(sample);
        referenceStatistic = statistics->GetStatisticF(referenceSamples, *question, referenceRules);
    }
}

// A percent base of 0 means automatic: 1 for a multiple question, 2 for any other. BuildOnce
// applies the same rule to the percentages, so the two must change together.
double VariableObject::BaseTotal(const StatisticF& categories) const
{
    const int mode = percentBase == 0 ? (IsMultipleQuestion() ? 1 : 2) : percentBase;
    return categories.GetTotal(mode);
}

namespace
{

// The reference sample's numbers counted in the classes of the card's own
// sample: the two samples' classes need not have the same limits. Its
// non-responses go to the first entry when both show them.
void AddReferenceByClass(const StatisticFn& classes, const StatisticFn& reference, Vector& referenceVector)
{
    const int n = referenceVector.GetCount();
    if (n > 0 && classes.IsMissingShown() && reference.IsMissingShown() && reference.GetCategoryCount() > 0)
        referenceVector[0] += reference.GetCounts()[0];
    const Vector& numbers = reference.GetValues();
    for (int k = 0; k < numbers.GetCount(); ++k)
    {
        // Values whose class is negative or beyond the vector are left out.
        const int shown = classes.GetCategoryOfValue(numbers[k]);
        if (shown >= 0 && shown < n)
            referenceVector[shown] += reference.GetWeights()[k];
    }
}

} // namespace

// Fills one entry per category in the order of the given categories, so BuildOnce passes its
// sorted copy. In mode 0 the total is set to 0 and the vectors are left untouched.
void VariableObject::ComputeReference(const StatisticF& categories, const StatisticF* referenceSource,
                                      Vector& referenceVector, Vector& referencePercentages,
                                      double& referenceTotal) const
{
    referenceTotal = 0;
    if (referenceMode == 0)
        return;
    const int n = categories.GetCategoryCount();
    referenceVector = Vector(n);
    for (int i = 0; i < n; ++i)
        referenceVector[i] = 0;
    const auto* classes = dynamic_cast<const StatisticFn*>(&categories);
    const auto* referenceValues = dynamic_cast<const StatisticFn*>(referenceSource);
    if (referenceMode >= 1 && referenceMode <= 3 && classes && referenceValues && question &&
        question->GetType() == 16)
        AddReferenceByClass(*classes, *referenceValues, referenceVector);
    else if (referenceMode >= 1 && referenceMode <= 3 && referenceSource)
    {
        // Categories are matched by label, as the two statistics may list them in a different
        // order. A reference category without a match adds nothing, and several with the same
        // label add up in one entry.
        for (int k = 0; k < referenceSource->GetCategoryCount(); ++k)
            for (int i = 0; i < n; ++i)
                if (categories.GetLabels().GetAt(i) == referenceSource->GetLabels().GetAt(k))
                {
                    referenceVector[i] += referenceSource->GetCounts()[k];
                    break;
                }
    }
    if (referenceMode == 4 || referenceMode == 5)
    {
        if (referenceMode == 5)
            for (int i = 0; i < n; ++i)
                referenceVector[i] = categories.GetCounts()[i];
        // Text up to the colon is skipped and the rest is split at semicolons. With two
        // categories, "Plan:10;20;30" gives 10 and 20 and drops the 30; mode 5 adds them to the
        // card's own counts, so 5 and 7 become 15 and 27.
        const int colon = reference.FindChar(':');
        Strings pieces;
        pieces.Split((colon >= 0 ? reference.MidToEnd(colon + 1) : reference).GetText(), ';');
        for (int i = 0; i < pieces.GetCount() && i < n; ++i)
            referenceVector[i] += Variant(pieces.GetAt(i)).ToDouble();
    }
    // Modes 4 and 5 have to sum the entries, as they have no reference statistic to give a total.
    const bool sum = referenceMode >= 4 || percentBase == 2 || (percentBase == 0 && IsMultipleQuestion()) ||
                     (percentBase == 0 && !categories.IsMissingShown());
    if (sum)
        for (int i = 0; i < n; ++i)
            referenceTotal += referenceVector[i];
    else
        referenceTotal = referenceSource ? referenceSource->GetTotal(1) : 0;
    // Without either percent option the percentages vector is not filled.
    if (referencePercents || chartPercents)
    {
        referencePercentages = Vector(n);
        for (int i = 0; i < n; ++i)
            referencePercentages[i] = Percentage(referenceVector[i], referenceTotal);
    }
}

void VariableObject::BuildChildren()
{
    BuildOnce();
    if (GetChildCount() == 0)
    {
        titleVariable = 1;
        parts[TitlePart] = 1;
        if (variableName.IsEmpty())
            variableName = "???";
        BuildOnce();
    }
}

void VariableObject::BuildOnce()
{
    // The part pointers below refer to components in the grid, so they are reset together with its
    // contents and set again as each part is added.
    RemoveAll();
    titleLabelComponent = nullptr;
    descriptionLabel = nullptr;
    label = nullptr;
    summaryLabel = nullptr;
    table = nullptr;
    chart = nullptr;
    chartNotice = nullptr;
    positiveMarkers = false;

    std::unique_ptr<StatisticF> categoryCopy;
    if (categoryStatistic)
    {
        // Sorting works on a clone, so the statistic obtained from the study keeps its own order.
        // The clone is destroyed when this method ends, so the parts must not keep a pointer to
        // it.
        categoryCopy.reset(static_cast<StatisticF*>(categoryStatistic->Clone().release()));
        if (categoryCopy->GetCategoryCount() > 0)
            categoryCopy->Sort(rules);
    }
    const StatisticV* distribution = dynamic_cast<const StatisticV*>(valueStatistic);
    // With no categories to show, the value distribution is dropped too, and the parts below
    // receive null for both.
    if (categoryCopy && categoryCopy->GetCategoryCount() == 0)
    {
        categoryCopy.reset();
        distribution = nullptr;
    }
    Vector percentages;
    Vector referenceVector;
    Vector referencePercentages;
    double referenceTotal = 0;
    if (categoryCopy)
    {
        // Computed after the sort, so that entry i of the percentages belongs to category i of the
        // copy.
        categoryCopy->GetPercentages(percentBase == 0 ? (IsMultipleQuestion() ? 1 : 2) : percentBase, percentages);
        ComputeReference(*categoryCopy, referenceStatistic, referenceVector, referencePercentages, referenceTotal);
    }
    importanceFirst = false;
    SetTitleColour(mainStatistic);

    int row = 0;
    const String title = MakeTitleText();
    if (!title.IsEmpty())
    {
        String text = title;
        // A title "Age" with three relations becomes "Age - 3"; a count of zero adds nothing.
        if (sheet && sheet->ShowsRelationCounts())
            if (const int relations = sheet->CountRelationsOf(this); relations > 0)
                text += " - " + Variant(relations).ToString();
        auto made = MakeGroupLabel(DescriptionGroup, text, true);
        // The raw pointer is taken before the move, which empties the unique_ptr. The parts below
        // follow the same pattern, and each takes a row only if it was made, so missing parts
        // leave no gap.
        titleLabelComponent = made.get();
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    else
        parts[TitlePart] = 0;
    if (auto made = MakeDescriptionLabel())
    {
        descriptionLabel = made.get();
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    if (auto made = MakeLabel())
    {
        label = made.get();
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    if (auto made = MakeSummary(mainStatistic, categoryCopy.get(), distribution, referenceTotal))
    {
        summaryLabel = made.get();
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    int tableRow = -1;
    if (auto made = MakeTable(categoryCopy.get(), percentages, referenceVector, referencePercentages, referenceTotal))
    {
        table = made.get();
        // Kept because row moves on as the table is added, while a chart beside the table needs
        // the table's own row.
        tableRow = row;
        AddComponent(std::move(made), row++, 0, 1, 1);
    }
    std::unique_ptr<Label> notice;
    auto madeChart = CreateVariableChart(mainStatistic, categoryCopy.get(), distribution, percentages,
                                         referenceVector, referencePercentages, notice);
    // With a title in row 0 and a table in row 1, a chart beside the table goes to row 1, column
    // 1; otherwise it goes to row 2, column 0. Without a table it gets a row of its own, whatever
    // the chart position.
    const bool beside = table && chartPosition == 0;
    if (madeChart)
    {
        chart = madeChart.get();
        AddComponent(std::move(madeChart), beside ? tableRow : row++, beside ? 1 : 0, 1, 1);
    }
    else if (notice)
    {
        chartNotice = notice.get();
        AddComponent(std::move(notice), beside ? tableRow : row++, beside ? 1 : 0, 1, 1);
    }
}
