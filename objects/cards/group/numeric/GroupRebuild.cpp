// The rebuild of a group card after a recomputation: working copies of its
// tables in the order their rules ask, then its labels, table, charts and
// legend placed on the card's grid.
#include "objects/cards/group/GroupObject.h"

#include "objects/ObjectServices.h"
#include "objects/charts/Graphic.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/cells/Cells.h"

#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/Statistics.h"

#include <memory>
#include <vector>

namespace
{

// The working copies of one rebuild; the card's statistics stay as computed.
struct GroupWorkingTables
{
    // The tables hold plain pointers to copies that the owned list keeps alive.
    TableOf<StatisticFF> cross;
    TableOf<StatisticFN> mixed;
    StatisticFFN* threeWay = nullptr;
    // The map's analysis of a list layout's one table; none: the computed one.
    StatisticXXX* analysis = nullptr;
    // Owns each copy made during the rebuild and frees them when the rebuild returns.
    std::vector<std::unique_ptr<Statistic>> owned;

    // Takes ownership and hands back a typed pointer. The cast is unchecked, so T must be the type
    // really made. The pointer stays good while the list grows, because only the unique_ptr moves,
    // not the statistic.
    template <class T>
    T* Keep(std::unique_ptr<Statistic> copy)
    {
        owned.push_back(std::move(copy));
        return static_cast<T*>(owned.back().get());
    }
};

// Puts the rebuild's analysis in the card's place for the rebuild, and the
// computed one back after it.
class GroupRebuildAnalysis
{
public:
    // Binds to the card's own pointer, not to a copy of it, and remembers its value before the
    // body changes it. A null replacement leaves the computed analysis in place.
    GroupRebuildAnalysis(StatisticXXX*& slot, StatisticXXX* replacement) : slot(slot), kept(slot)
    {
        if (replacement)
            slot = replacement;
    }
    // Runs on every way out of the scope, an exception included, so the card cannot be left
    // pointing at a working analysis that has been freed.
    ~GroupRebuildAnalysis() { slot = kept; }
    GroupRebuildAnalysis(const GroupRebuildAnalysis&) = delete;
    GroupRebuildAnalysis& operator=(const GroupRebuildAnalysis&) = delete;

private:
    StatisticXXX*& slot;
    StatisticXXX* kept;
};

} // namespace

// Finds the question by address and uses its index for the rules, as the two lists run in
// parallel. A question not in the list, or one without rules at its index, gets the default rules.
// These are static, so the returned reference outlives the call.
const StatisticRules& GroupObject::ClosedRulesOf(const Question* question) const
{
    static const StatisticRules none;
    for (int i = 0; i < closedQuestions.GetCount(); ++i)
        if (closedQuestions[i] == question && static_cast<std::size_t>(i) < closedRules.size())
            return *closedRules[static_cast<std::size_t>(i)];
    return none;
}

// Runs the rebuild a second time at most: if the first pass placed nothing, the title part is
// switched on and stays on. There is no loop, so a second empty result is accepted.
void GroupObject::RebuildParts()
{
    RebuildPartsOnce();
    if (GetChildCount() == 0)
    {
        // A card with nothing left to show still shows its name.
        parts[TitlePart] = 1;
        RebuildPartsOnce();
    }
}

// Works in three stages: copy and order the statistics, build each part from the copies, then
// place the parts that exist on the grid. Parts are built before any is placed, because the layout
// depends on which of them came out non-null.
void GroupObject::RebuildPartsOnce()
{
    // The members reset below only point at components the card held, so they are cleared together
    // with them and set again during placement.
    RemoveAll();
    nameLabel = variablesLabel = commentLabel = mapMessage = nullptr;
    descriptionLabel = nullptr;
    label = nullptr;
    table = nullptr;
    legends = nullptr;
    chartLabels.clear();
    charts.clear();

    GroupWorkingTables working;
    Statistics* owner = study ? study->GetStatistics() : nullptr;
    // A flat list takes precedence: the cross table is looked at only when there is no flat
    // statistic. The mixed and three-way tables are handled in either case.
    if (flatStatistics.GetCount() > 0)
    {
        // A second list of the same pointers, so that sorting it leaves the order of the card's
        // own list alone.
        ArrayList<StatisticF> list;
        for (int i = 0; i < flatStatistics.GetCount(); ++i)
            list.Add(flatStatistics[i]);
        SortFlatStatistics(list);
        // Collected after the sort, so that caption i belongs to statistic i when the two lists
        // are stacked into one table.
        Strings captions;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            const Question* q = list[i]->GetQuestion();
            captions.Add((q ? Caption(*q) : String()).GetText());
        }
        auto stacked = std::make_unique<StatisticFF>(owner, list[0]->GetSamples(), list, captions);
        // The list only borrowed the card's statistics, so it is emptied before it goes out of
        // scope.
        list.SetCount(0);
        working.cross.SetSize(1, 1);
        StatisticFF* one = working.Keep<StatisticFF>(std::move(stacked));
        working.cross(0, 0) = one;
        if (ChartKind(chartModel) == 11)
        {
            // The map of a list layout analyses the list's own table.
            ArrayList<StatisticFF> tables;
            tables.Add(one);
            auto map = std::make_unique<StatisticAFC>(owner, tables, nullptr);
            tables.SetCount(0);
            map->Compute();
            working.analysis = working.Keep<StatisticAFC>(std::move(map));
        }
    }
    else if (crossStatistics.GetRowCount() > 0 && crossStatistics.GetColumnCount() > 0)
    {
        const int rows = crossStatistics.GetRowCount();
        const int columns = crossStatistics.GetColumnCount();
        // Counts category pairs over the cells that have both margins: cells of 3 by 4 and 3 by 2
        // categories give 12 + 6 = 18. A sum of 0 leaves the working table without rows, which the
        // later steps read as no cross table.
        int size = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (const StatisticFF* ff = crossStatistics(r, c);
                    ff && ff->GetRowStatistic() && ff->GetColumnStatistic())
                    size += ff->GetRowStatistic()->GetCategoryCount() * ff->GetColumnStatistic()->GetCategoryCount();
        if (size != 0)
        {
            working.cross.SetSize(rows, columns);
            const StatisticRules unsorted;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    if (const StatisticFF* ff = crossStatistics(r, c))
                    {
                        auto* copy = working.Keep<StatisticFF>(ff->Clone());
                        // Row categories may be reordered only when each row of the table has a
                        // single cell. With several columns, cells side by side share their row
                        // headings, and an order of their own would break that. The same holds for
                        // columns when there are several rows. A 1 by 1 table gets both rules, a 1
                        // by 3 table only the column rules.
                        const StatisticRules& rowRules =
                            columns == 1 ? ClosedRulesOf(ff->GetFirstQuestion()) : unsorted;
                        const StatisticRules& columnRules =
                            rows == 1 ? ClosedRulesOf(ff->GetSecondQuestion()) : unsorted;
                        copy->OrderCategories(rowRules, columnRules);
                        working.cross(r, c) = copy;
                    }
        }
    }
    if (closedNumericStatistics.GetRowCount() > 0 && closedNumericStatistics.GetColumnCount() > 0)
    {
        int size = 0;
        // Only the first column is counted, since the cells of a row share its categories. If it
        // yields no category at all, the mixed table stays empty.
        for (int r = 0; r < closedNumericStatistics.GetRowCount(); ++r)
            if (const StatisticFN* fn = closedNumericStatistics(r, 0))
                size += fn->GetCategoryCount();
        if (size != 0)
        {
            working.mixed.SetSize(closedNumericStatistics.GetRowCount(), closedNumericStatistics.GetColumnCount());
            for (int r = 0; r < closedNumericStatistics.GetRowCount(); ++r)
                for (int c = 0; c < closedNumericStatistics.GetColumnCount(); ++c)
                    if (const StatisticFN* fn = closedNumericStatistics(r, c))
                        working.mixed(r, c) = working.Keep<StatisticFN>(fn->Clone());
            // Sorted once all the copies are in place, as the sort takes the whole table and not
            // one cell.
            SortClosedNumericRows(working.mixed);
        }
    }
    if (threeWayStatistic)
    {
        working.threeWay = working.Keep<StatisticFFN>(threeWayStatistic->Clone());
        if (!numericRules.empty())
            working.threeWay->SortRows(fnShown, *numericRules[0]);
    }
    // Points at the card's own statistic, not at a copy; null stands for a statistic without
    // categories, and the builders below receive it in that form.
    const StatisticNNN* numeric = numericStatistics.GetCategoryCount() > 0 ? &numericStatistics : nullptr;
    // Done before the table and the charts are built, so that both read the same order.
    if (numeric && nnReference == 0 && !numericRules.empty())
        numericStatistics.SortCategories(nnShown, *numericRules[0]);
    const StatisticNNN* reference = referenceStatistics.GetCategoryCount() > 0 ? &referenceStatistics : nullptr;

    // Must be declared after the working tables: locals are destroyed in reverse order, so the
    // card gets its computed analysis back before the replacement is freed. It must also come
    // before the builders, which read the analysis through the card.
    const GroupRebuildAnalysis rebuildAnalysis(analysis, working.analysis);
    UpdateHeaderColour();
    std::unique_ptr<Label> name = BuildNameLabel();
    const String list = showVariables == 1 ? MakeQuestionListText() : String();
    std::unique_ptr<Label> questions = list.IsEmpty() ? nullptr : MakeGroupLabel(DescriptionGroup, list, true);
    std::unique_ptr<Label> profileCaption = MakeDescriptionLabel();
    std::unique_ptr<Label> text = MakeLabel();
    std::unique_ptr<Cells> madeTable = MakeTable(working.cross, working.mixed, working.threeWay, numeric, reference);
    std::unique_ptr<Label> values = BuildValuesLabel(working.cross, working.mixed, String());
    // Handed to the chart builder to be filled; when set, it is placed last, below the charts.
    std::unique_ptr<Label> message;
    std::vector<std::unique_ptr<Graphic>> madeCharts =
        BuildCharts(working.cross, working.mixed, working.threeWay, numeric, reference, message);
    // A legend is made only for charts that stand without a table.
    std::unique_ptr<Legends> legend =
        madeTable || madeCharts.empty() ? nullptr : BuildChartLegend(working.cross, working.mixed);

    // The grid: labels on top, then the table with the values below or the
    // charts beside it.
    const bool beside = chartPosition == 0;
    const bool totalRow = totals != 0 && truncation <= 0;
    int row = 0;
    int column = 0;
    // Hands the part over to the card and returns the plain pointer the card's members keep. The
    // pointer is read before the move, which empties the unique_ptr.
    auto place = [&](auto made, int r, int c, int rowSpan, int columnSpan)
    {
        auto* kept = made.get();
        AddComponent(std::move(made), r, c, rowSpan, columnSpan);
        return kept;
    };
    // The row advances only for a label that exists, so a missing one leaves no empty row in the
    // grid.
    if (name)
        nameLabel = place(std::move(name), row++, 0, 1, 0);
    if (questions)
        variablesLabel = place(std::move(questions), row++, 0, 1, 0);
    if (profileCaption)
        descriptionLabel = place(std::move(profileCaption), row++, 0, 1, 0);
    if (text)
        label = place(std::move(text), row++, 0, 1, 0);
    int tableRows = 1;
    if (madeTable)
    {
        // Beside two or more charts the table spans a row for its headings, one per chart and one
        // for its totals when shown: 3 charts with totals give 3 + 1 + 1 = 5 rows. One chart needs
        // a single row.
        if (beside && madeCharts.size() >= 2)
            tableRows = static_cast<int>(madeCharts.size()) + 1 + (totalRow ? 1 : 0);
        table = place(std::move(madeTable), row, 0, tableRows, 1);
        // With charts beside and no values label, the row stays at the table's top and the charts
        // start in column 1. Otherwise the row moves below the table, where the values label or
        // the first chart goes.
        if (!beside || values)
            row += tableRows;
        else
            column = 1;
    }
    if (values)
    {
        commentLabel = place(std::move(values), row, column, 1, 0);
        if (beside && table)
        {
            // Goes back up to the table's top row for the charts. With the table at row 2 spanning
            // 5 rows, the values go to row 7, then the row returns to 2 and the column becomes 1.
            row -= tableRows;
            ++column;
        }
        else
            ++row;
    }
    // The legend takes the current column and pushes the charts into the next one, starting on the
    // same row.
    if (legend)
        legends = place(std::move(legend), row, column++, 1, 1);
    // An empty label fills the row beside the table's headings, so that the first chart starts on
    // the row after them.
    if (tableRows > 1)
        chartLabels.push_back(place(std::make_unique<Label>(0, false, false), row++, column, 1, 1));
    for (auto& chart : madeCharts)
    {
        Graphic* placed = place(std::move(chart), row++, column, 1, 1);
        // Beside the table, each chart sits at the left and bottom of its cell.
        if (beside)
            placed->align = 1 | 8;
        charts.push_back(placed);
    }
    // The counterpart at the bottom: an empty label beside the totals uses up the last row the
    // table spans.
    if (tableRows > 1 && totalRow)
        chartLabels.push_back(place(std::make_unique<Label>(0, false, false), row++, column, 1, 1));
    if (message)
        mapMessage = place(std::move(message), row, column, 1, 1);
}

// Picks the legend by chart kind and by the table that is filled. The cross table is tried first;
// the mixed one is reached only if there is no cross table or its legend is off. Null means that
// no legend is placed.
std::unique_ptr<Legends> GroupObject::BuildChartLegend(const TableOf<StatisticFF>& cross,
                                                       const TableOf<StatisticFN>& mixed)
{
    const int kind = ChartKind(chartModel);
    if (kind == 11 || kind == 13)
        return nullptr;
    if (cross.GetRowCount() > 0 && cross.GetColumnCount() > 0 && chartFFLegend)
    {
        const bool endsOnly = kind == 5;
        if (kind == 12)
            return chartFFNames == 0 ? BuildRowLegends(cross, endsOnly) : nullptr;
        // Kind 9 reads the transpose flag the other way round: its legend lists the rows when the
        // flag is 0, that of the other kinds when it is 1.
        const bool rows = kind == 9 ? chartTranspose == 0 : chartTranspose == 1;
        return rows ? BuildRowLegends(cross, endsOnly) : BuildColumnLegends(cross, endsOnly);
    }
    if (mixed.GetRowCount() > 0 && mixed.GetColumnCount() > 0 && chartFNLegend)
    {
        if (GetDualMode() == 1)
        {
            // This changes the card's own setting, so the legend stays off after this rebuild too.
            chartFNLegend = 0;
            return nullptr;
        }
        // Kinds 5 and 10 fall outside these ranges and get no legend here; kind 12 gets one only
        // while chartFNNames is 0.
        const bool legendKind =
            (kind >= 1 && kind <= 4) || (kind >= 6 && kind <= 9) || (kind == 12 && chartFNNames == 0);
        if (!legendKind)
            return nullptr;
        const Statistics* statistics = study ? study->GetStatistics() : nullptr;
        const bool compatible = statistics && statistics->GetCompatible() != 0;
        // In compatible mode the chart's own flag decides between categories and questions,
        // otherwise the orientation of the table. Without a study the mode counts as not
        // compatible.
        const bool categories = compatible ? chartTranspose != 0 : tableTransposed;
        return categories ? BuildCategoryLegends(mixed) : BuildQuestionLegends(mixed);
    }
    return nullptr;
}
