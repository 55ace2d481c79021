// Computing a compound card's table: its row and column samples, the shared
// statistic, and the figures a sorted copy of it is shown with.
#include "objects/cards/compound/CompoundObject.h"

#include "objects/ObjectServices.h"
#include "objects/results/ResultsTexts.h"

#include "core/MissingValue.h"
#include "stats/StatisticCompound.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

// Fills the samples and labels of one axis in parallel, from the categories of a survey question
// when the axis has a mode, otherwise with one sample per profile. False means the axis cannot be
// used; samples may then already hold some entries, so the caller must not go on with them.
bool CompoundObject::CollectAxis(bool rows, const Samples& base, Samples& samples, Strings& labels)
{
    Statistics* statistics = study ? study->GetStatistics() : nullptr;
    // A reference to the member itself, so the question found here stays on the card for
    // properties 238 and 239. It is cleared first: an axis made of profiles, or one that fails
    // before the lookup, leaves no question behind.
    Question*& axisQuestion = rows ? rowQuestion : columnQuestion;
    axisQuestion = nullptr;
    if (!statistics || !survey)
        return false;
    if (rows ? rowMode : columnMode)
    {
        const String& name = rows ? rowVariable : columnVariable;
        axisQuestion = name.IsEmpty() ? nullptr : survey->FindQuestion(name);
        if (!axisQuestion)
            return false;
        // The engine adapts the rules it is given; the card keeps its own as stored.
        StatisticRules rules = rows ? rowRules : columnRules;
        return statistics->GetCategorySamples(samples, *survey, *axisQuestion, rules, labels, base);
    }
    const Profiles& profiles = rows ? rowProfiles : columnProfiles;
    for (const Profile* p : profiles)
    {
        // One profile without a sample fails the whole axis, which keeps samples and labels at the
        // same length.
        Sample* sample = statistics->GetSample(*survey, p->expression, record);
        if (!sample)
            return false;
        samples.Add(sample);
        labels.AddString(p->Describe(ResultsText(33515, "Tous"), survey, GetStudyTranslation(), false));
    }
    return true;
}

// Rebuilds the statistic from the stored definition. The old one is dropped first, so each early
// return leaves the card without a statistic rather than with an outdated one.
void CompoundObject::Recompute()
{
    statistic = nullptr;
    if (cells.IsEmpty())
        cells = ResultsText(34261, "NombreObservations");
    Samples base;
    CollectSamples(base, true);
    const Question* weight = sheet && survey && !sheet->GetWeightingName().IsEmpty()
                                 ? survey->FindQuestion(sheet->GetWeightingName())
                                 : nullptr;
    // The weight has to be in both sets of rules before CollectAxis runs, because CollectAxis
    // hands the engine a copy of them. Without a weighting name on the sheet the pointer is null.
    rowRules.weightQuestion = weight;
    columnRules.weightQuestion = weight;
    Samples rowSamples;
    Samples columnSamples;
    Strings rowLabels;
    Strings columnLabels;
    // Both calls are made before either result is tested, so the column question is refreshed even
    // when the rows fail.
    const bool rowsFound = CollectAxis(true, base, rowSamples, rowLabels);
    const bool columnsFound = CollectAxis(false, base, columnSamples, columnLabels);
    Statistics* statistics = study ? study->GetStatistics() : nullptr;
    if (!rowsFound || !columnsFound || rowSamples.GetCount() == 0 || columnSamples.GetCount() == 0 || !statistics)
        return;
    // A card value of -1 takes the decimals of the study; any other value stands as it is. The
    // study cannot be null here, since the statistics tested above come from it.
    const int places = decimals == -1 ? study->GetStudyDecimals() : decimals;
    StatisticCompound::Context context;
    context.survey = survey;
    context.first = record;
    context.second = places;
    statistic = GetStatisticCompound(*statistics, base, rowSamples, columnSamples, rowLabels, columnLabels, rowRules,
                                     columnRules, cells, content != 2, modelByName != 0, context);
    ++computations;
}

namespace
{

// The row order that the statistic's sort gives, found with the same passes
// so that what the copy does not move with its rows (the record counts)
// can follow them.
std::vector<int> CompoundSortOrder(const StatisticCompound& table, const StatisticRules& rules)
{
    const int rows = table.GetCells().GetRowCount();
    std::vector<int> order(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        order[static_cast<std::size_t>(r)] = r;
    // Without a sort mode, or without a first column to compare, the order stays the identity:
    // three rows give 0, 1, 2.
    int mode = 0;
    if (!rules.GetSortMode(nullptr, mode) || table.GetCells().GetColumnCount() == 0)
        return order;
    const Strings& labels = table.GetRowLabels();
    const Matrix& values = table.GetCells();
    // Each outer pass carries one row up from the bottom to place i. With three rows the first
    // pass compares places 1 and 2, then 0 and 1; the second compares only 1 and 2. Neighbours
    // change places when CompareCategories does not accept them as they stand, and only the label
    // and the value in column 0 count.
    for (int i = 0; i < rows; ++i)
        for (int j = rows - 1; j > i; --j)
        {
            const int a = order[static_cast<std::size_t>(j - 1)];
            const int b = order[static_cast<std::size_t>(j)];
            if (!CompareCategories(nullptr, mode, labels.GetAt(a), labels.GetAt(b), values(a, 0), values(b, 0)))
                std::swap(order[static_cast<std::size_t>(j - 1)], order[static_cast<std::size_t>(j)]);
        }
    return order;
}

} // namespace

// Sorts the given copy in place and fills the figures from it: record counts, split labels, then
// values and margins. The caller's copy is changed, the card is not.
void CompoundObject::SortAndMeasure(StatisticCompound& copy, CompoundFigures& figures) const
{
    const int rows = copy.GetRowCount();
    const int columns = copy.GetColumnCount();
    // The order must be taken before SortRows below, while the copy still has its original rows;
    // afterwards the old row numbers would be lost.
    const std::vector<int> order = CompoundSortOrder(copy, rowRules);
    figures.counts.assign(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(columns), 0));
    // order[r] is the original row shown at place r, so an order of 2, 0, 1 puts the counts of
    // original row 2 first. Without a survey the counts stay at zero.
    if (survey)
        for (int r = 0; r < rows && r < static_cast<int>(order.size()); ++r)
            for (int c = 0; c < columns; ++c)
                figures.counts[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    copy.GetCellCount(order[static_cast<std::size_t>(r)], c, *survey);
    copy.SortRows(rowRules);
    // Labels are split after the sort, so they follow the shown order like the counts.
    for (int r = 0; r < copy.GetRowLabels().GetCount(); ++r)
    {
        String text;
        String pattern;
        SplitCompoundLabel(copy.GetRowLabels().GetAt(r), text, pattern);
        figures.rowLabels.AddString(text);
        figures.rowPatterns.AddString(pattern);
    }
    for (int c = 0; c < copy.GetColumnLabels().GetCount(); ++c)
    {
        String text;
        String pattern;
        SplitCompoundLabel(copy.GetColumnLabels().GetAt(c), text, pattern);
        figures.columnLabels.AddString(text);
        figures.columnPatterns.AddString(pattern);
    }
    // A table without numeric cells ends here with counts and labels only; its values and totals
    // are left untouched.
    if (!copy.HasNumericCells())
        return;
    Vector rowMargins;
    Vector columnMargins;
    // The base percentages are filled in every mode. The margins that come with them are used only
    // when percentages are shown; mode 0 takes its totals from the cells instead.
    copy.GetPercentages(percentMode, figures.basePercentages, rowMargins, columnMargins);
    if (percentMode == 0)
    {
        figures.shown = copy.GetCells();
        figures.grandTotal = copy.GetTotals(figures.rowTotals, figures.columnTotals);
        return;
    }
    figures.shown = figures.basePercentages;
    figures.rowTotals = rowMargins;
    figures.columnTotals = columnMargins;
    figures.grandTotal = 100;
}
