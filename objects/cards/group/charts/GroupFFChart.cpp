// The charts of a group card's closed-question table: column and row layouts
// of stacked categories, the radar, the pie and the list radar, in the
// legacy order (kinds turned in list layout) or the current one (direction
// taken from the chart's transposition).
#include "objects/cards/group/GroupObject.h"

#include "objects/cards/group/charts/GroupChartFormats.h"
#include "objects/charts/Graphic2.h"
#include "objects/charts/GraphicBars.h"
#include "objects/results/formats/ResultsFormat.h"
#include "objects/results/ResultsTexts.h"
#include "objects/results/SeriesColours.h"

#include "core/MissingValue.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"

#include <cstdint>
#include <vector>

namespace
{

// What one cross table gives the chart: its counts with their margins, the
// percentages of the chart's mode with theirs, the margins of the label
// mode, and the tables the formats read.
struct GroupFFFigures
{
    // Stays null where the grid holds no table for a position. Rows() and Columns() then answer 0,
    // so loops bounded by them never reach a null pointer.
    const StatisticFF* cell = nullptr;
    Vector rowSums;
    Vector columnSums;
    double grandTotal = 0;
    Matrix percentages;
    Vector rowMargins;
    Vector columnMargins;
    // Kept apart from rowMargins because the two modes can differ: BuildFFChart feeds columns with
    // value mode 2 but label mode 1, so a segment's value and the total written on its stack come
    // from different percentages.
    Vector labelRowMargins;
    Vector labelColumnMargins;
    Matrix deviations;
    bool hasDeviations = false;
    Table<std::int8_t> marks;
    bool marked = false;

    int Rows() const { return cell ? cell->GetCounts().GetRowCount() : 0; }
    int Columns() const { return cell ? cell->GetCounts().GetColumnCount() : 0; }
};

// An index outside the vector reads as MissingValue instead of failing, so margins shorter than
// the category list leave gaps in the chart.
double GroupFFEntry(const Vector& v, int i)
{
    return i >= 0 && i < v.GetCount() ? v[i] : MissingValue;
}

// The same guard for a matrix: an empty or smaller one gives MissingValue for the cells it lacks,
// which keeps the number of values fed equal to the number of categories.
double GroupFFAt(const Matrix& m, int i, int j)
{
    return i >= 0 && j >= 0 && i < m.GetRowCount() && j < m.GetColumnCount() ? m(i, j) : MissingValue;
}

// A null statistic or an index past the labels gives an empty string, which still fills its label
// slot.
String GroupFFLabel(const StatisticF* statistic, int i)
{
    return statistic && i >= 0 && i < statistic->GetLabels().GetCount() ? statistic->GetLabels().GetAt(i) : String();
}

// Says which feeding method runs. None makes Feed return before it touches the chart or the card,
// which is what happens to a kind the callers don't map.
enum class GroupFFLayout
{
    Columns,
    Rows,
    Radar,
    ListRadar,
    Pie,
    None
};

// Feeds one chart from a grid of cross tables. It keeps references to the card, the chart and the
// grid, so it must not outlive them; the callers use it as a temporary for a single call. Feed and
// FeedOutside both run Prepare first, and everything that reads Figures depends on that.
class GroupFFChartFeeder
{
public:
    GroupFFChartFeeder(GroupObject& card, Graphic& chart, int kind, const TableOf<StatisticFF>& cells)
        : card(card), chart(chart), kind(kind), cells(cells)
    {
    }

    // valueMode: the percentage mode of the values; labelMode: that of the
    // stack total labels.
    void Feed(GroupFFLayout layout, int valueMode, int labelMode);
    // The outside library's categories and points, one category per stack.
    void FeedOutside(GraphicDundas& outside, bool transposed, int mode);

private:
    bool Percents() const { return card.chartFFBasis != 0; }
    bool Names() const { return card.chartFFNames != 0; }
    // This set of kinds and the next two don't overlap, so a stack gets its value labels in just
    // one way: one per segment (2, 4), one for each end (5), or one for the whole stack (1, 3, 6,
    // 7, 8).
    bool PerValueLabels() const { return kind == 2 || kind == 4; }
    bool EndLabels() const { return kind == 5; }
    bool StackTotalLabels() const { return kind == 1 || kind == 3 || kind == 6 || kind == 7 || kind == 8; }
    // The cut is worked out from the table in column 0 and used for the whole grid row, so tables
    // side by side show the same number of row categories.
    int LimitedRows(int r) const { return card.LimitCount(Figures(r, 0).Rows()); }
    const GroupFFFigures& Figures(int r, int c) const
    {
        // Row by row storage: with 3 grid columns, position (1, 2) is entry 1 * 3 + 2 = 5. Prepare
        // must use the same formula, and there is no bounds check here.
        return figures[static_cast<std::size_t>(r * cells.GetColumnCount() + c)];
    }
    String ValueText(double v) const { return Percents() ? card.FormatPercent(v) : card.FormatNumberForSheet(v); }
    void ValueLabel(double v, const ResultsFormat* format)
    {
        // With values switched off an empty label is added all the same, so labels stay in step
        // with the segments they belong to.
        if (card.chartFFValues)
            AddGroupChartLabel(chart, ValueText(v), format);
        else
            chart.AddEmptyLabel();
    }
    String TotalName(const StatisticF* outer) const;
    void Prepare(int valueMode, int labelMode);
    const ResultsFormat* CellFormat(const GroupFFFigures& f, int i, int j, double value, double previous) const;
    // One stack of segments; cell (i, j) of segment k is given by the caller.
    template <class CellOf>
    void FeedStack(int segments, const String& name, CellOf cellOf, double stackTotal, bool total);
    void SetGroupSizes(bool byRows);
    void FeedColumns();
    void FeedRows();
    void FeedRadar();
    void FeedListRadar();
    void FeedPie();

    GroupObject& card;
    Graphic& chart;
    int kind;
    const TableOf<StatisticFF>& cells;
    // Empty until Prepare has run; it then holds one entry per grid position, including the
    // positions without a table.
    std::vector<GroupFFFigures> figures;
};

// Reads every table once before any feeding, so that the layouts can walk the grid in either
// direction without asking the statistics again for margins and percentages.
void GroupFFChartFeeder::Prepare(int valueMode, int labelMode)
{
    const bool marked = card.formats.HasMode(FormatOverRepresented) || card.formats.HasMode(FormatUnderRepresented);
    // Replaces all entries with fresh ones, so null tables keep the defaults: no rows, no columns,
    // empty margins.
    figures.assign(static_cast<std::size_t>(cells.GetRowCount() * cells.GetColumnCount()), GroupFFFigures());
    for (int r = 0; r < cells.GetRowCount(); ++r)
        for (int c = 0; c < cells.GetColumnCount(); ++c)
        {
            GroupFFFigures& f = figures[static_cast<std::size_t>(r * cells.GetColumnCount() + c)];
            f.cell = cells(r, c);
            if (!f.cell)
                continue;
            f.grandTotal = f.cell->GetMargins(f.rowSums, f.columnSums);
            f.cell->GetPercentages(valueMode, f.percentages, f.rowMargins, f.columnMargins);
            // Only the margins of the label mode are wanted; the matrix is there because the call
            // has to fill one.
            Matrix unused;
            f.cell->GetPercentages(labelMode, unused, f.labelRowMargins, f.labelColumnMargins);
            if (card.ffDeviation != 0)
            {
                f.cell->GetCellValues(card.ffDeviation, f.deviations);
                f.hasDeviations = true;
            }
            // Marks are fetched only when a format tests for over or under representation.
            // Otherwise f.marked stays false and CellFormat leaves the mark at 0, which matches no
            // rule.
            if (marked)
            {
                f.cell->GetCellMarks(f.marks, false);
                f.marked = true;
            }
        }
}

// Gathers what the formats test for cell (i, j) and returns the first match. The table pointer
// must not be null; callers ensure this by feeding no segments, or skipping the position, where
// there is no table. The value is the one charted, while count and share are always read from the
// table.
const ResultsFormat* GroupFFChartFeeder::CellFormat(const GroupFFFigures& f, int i, int j, double value,
                                                    double previous) const
{
    // Without formats nothing can match, so the ranking and label work is skipped for each cell.
    if (card.formats.GetCount() == 0)
        return nullptr;
    GroupChartCell cell;
    cell.value = value;
    cell.previous = previous;
    cell.count = GroupFFAt(f.cell->GetCounts(), i, j);
    cell.share = GroupFFAt(f.percentages, i, j);
    // The mark table is bounds-checked because its size is set by GetCellMarks; a cell outside it
    // keeps mark 0.
    if (f.marked && i < f.marks.GetRowCount() && j < f.marks.GetColumnCount())
        cell.mark = f.marks(i, j);
    // Ranks among the counts when they are shown, else the chart's
    // percentages when the table shows some, else the deviations.
    const Matrix* ranked = card.ffCounts ? &f.cell->GetCounts()
                           : card.ffPercent != 0 ? &f.percentages
                           : f.hasDeviations ? &f.deviations
                                             : nullptr;
    // Ranks are computed only if a rule needs them. Otherwise they stay at 32767, which matches no
    // largest or smallest rule. A null ranked table is passed on when the card shows no counts,
    // percentages or deviations.
    if (card.formats.HasMode(FormatMaxValues))
        cell.rankAbove = f.cell->CountCellsAbove(card.formats.MaxValuesMode(), i, j, ranked, nullptr, nullptr);
    if (card.formats.HasMode(FormatMinValues))
        cell.rankBelow = f.cell->CountCellsBelow(card.formats.MinValuesMode(), i, j, ranked, nullptr, nullptr);
    // Positions are handed over counted from 1, since 0 stands for none in GroupChartCell.
    cell.row = i + 1;
    cell.rowLabel = GroupFFLabel(f.cell->GetRowStatistic(), i);
    cell.column = j + 1;
    cell.columnLabel = GroupFFLabel(f.cell->GetColumnStatistic(), j);
    return FindGroupChartFormat(card, cell, &f.cell->GetSamples());
}

// The name of the total group, empty when names are off. A single table just says "Total"; in a
// larger grid the caption of the outer question tells one total from the next, with "Total" as the
// fallback when there is no question.
String GroupFFChartFeeder::TotalName(const StatisticF* outer) const
{
    if (!Names())
        return String();
    if (cells.GetRowCount() == 1 && cells.GetColumnCount() == 1)
        return GroupBoldText(ResultsText(33514, "Total"));
    const Question* question = outer ? outer->GetQuestion() : nullptr;
    return GroupBoldText(question ? card.Caption(*question) : ResultsText(33514, "Total"));
}

// cellOf(k) answers {value, colour, figures or null, i, j}; figures are null
// for the total group, whose values take no format.
struct GroupFFSegment
{
    double value;
    int colour;
    const GroupFFFigures* figures;
    int i;
    int j;
};

// Feeds one stack in a fixed order: name, then value and colour per segment, then the closing
// labels. With no segments, kinds 2 and 4 add nothing, while the others still add the name and
// their closing labels, so a missing table keeps its place among the stacks.
template <class CellOf>
void GroupFFChartFeeder::FeedStack(int segments, const String& name, CellOf cellOf, double stackTotal, bool total)
{
    if (!PerValueLabels())
        chart.AddLabel(name);
    // Starts as missing for each stack, so the first segment is never compared with the last one
    // of the stack before.
    double previous = MissingValue;
    double firstValue = MissingValue, lastValue = MissingValue;
    const ResultsFormat* firstFormat = nullptr;
    const ResultsFormat* lastFormat = nullptr;
    for (int k = 0; k < segments; ++k)
    {
        const GroupFFSegment s = cellOf(k);
        // Kinds 2 and 4 need a name slot per segment. A stack of three gets the name, then two
        // empty labels, so the name appears once.
        if (PerValueLabels())
            chart.AddLabel(k == 0 ? name : String());
        // Segments of the total group carry null figures and so take no format; their colour
        // override below is then -1.
        const ResultsFormat* format = s.figures ? CellFormat(*s.figures, s.i, s.j, s.value, previous) : nullptr;
        previous = s.value;
        chart.AddValue(s.value);
        chart.AddCellColour(s.colour, GroupChartFormatColour(format));
        if (PerValueLabels())
            ValueLabel(s.value, format);
        // The first and last segments are remembered with their formats for the end labels of kind
        // 5, which can only be added once all values are in. With one segment both ends show the
        // same value.
        if (k == 0)
        {
            firstValue = s.value;
            firstFormat = format;
        }
        lastValue = s.value;
        lastFormat = format;
    }
    if (EndLabels())
    {
        ValueLabel(firstValue, firstFormat);
        ValueLabel(lastValue, lastFormat);
    }
    if (StackTotalLabels())
    {
        // Still one label per stack when values are off, so the count of labels doesn't depend on
        // that setting.
        if (!card.chartFFValues)
            chart.AddEmptyLabel();
        else if (total)
            chart.AddLabel(Percents() ? card.FormatPercent(100) : card.FormatNumberForSheet(stackTotal));
        else
            chart.AddLabel(ValueText(stackTotal));
    }
}

// Tells a bar chart how the coming stacks are divided. Rows are measured after the card's limit,
// as in the feeding loops, so sizes and values agree. Charts that aren't GraphicBars are left
// alone.
void GroupFFChartFeeder::SetGroupSizes(bool byRows)
{
    auto* bars = dynamic_cast<GraphicBars*>(&chart);
    if (!bars)
        return;
    const int stacks = byRows ? cells.GetRowCount() : cells.GetColumnCount();
    int sum = 0;
    for (int s = 0; s < stacks; ++s)
    {
        const int size = byRows ? LimitedRows(s) : Figures(0, s).Columns();
        sum += size;
        if (!PerValueLabels())
            bars->groupSizes.push_back(size);
    }
    // With two tables of 3 and 4 categories, kinds 2 and 4 get 7 series and no group sizes; other
    // kinds get sizes 3 and 4 and 2 series.
    bars->seriesCount = PerValueLabels() ? sum : stacks;
}

// Column layout: one group of stacks per column category, one stack per grid row inside it, and
// the row categories as segments. FeedRows is its mirror image.
void GroupFFChartFeeder::FeedColumns()
{
    SetGroupSizes(true);
    const bool totalShown = (card.totals & 1) != 0;
    // Bit 1 of totals shows the total group and bit 4 moves it ahead of the categories. With
    // totals 5 the categories wait for pass 1 and the total goes in pass 0; with 1 the order is
    // reversed; with 4 alone there is no total and the categories go in pass 0.
    const int categoriesPass = totalShown && (card.totals & 4) ? 1 : 0;
    for (int c = 0; c < cells.GetColumnCount(); ++c)
    {
        // The table in the top grid row supplies the categories and names for the whole column of
        // tables.
        const GroupFFFigures& head = Figures(0, c);
        const StatisticF* columnStatistic = head.cell ? head.cell->GetColumnStatistic() : nullptr;
        for (int pass = 0; pass < 2; ++pass)
        {
            if (pass == categoriesPass)
                for (int j = 0; j < head.Columns(); ++j)
                {
                    const String name = Names() ? GroupFFLabel(columnStatistic, j) : String();
                    for (int r = 0; r < cells.GetRowCount(); ++r)
                    {
                        const GroupFFFigures& f = Figures(r, c);
                        const StatisticF* rows = f.cell ? f.cell->GetRowStatistic() : nullptr;
                        // Reading f.cell here is sound only because a missing table is fed with 0
                        // segments, so the lambda is never called for it.
                        auto cellOf = [&](int i) {
                            const double v = Percents() ? GroupFFAt(f.percentages, i, j)
                                                        : GroupFFAt(f.cell->GetCounts(), i, j);
                            return GroupFFSegment{v, rows ? CategoryColour(card.palette, *rows, i) : 0, &f, i, j};
                        };
                        // The stack's label uses the margins of the label mode, not those of the
                        // plotted percentages. In counts mode it is the column sum.
                        const double total = Percents() ? GroupFFEntry(f.labelColumnMargins, j)
                                                        : GroupFFEntry(f.columnSums, j);
                        // Only the stack of the first grid row carries the category name; the
                        // stacks beside it get an empty label so the name isn't repeated.
                        FeedStack(f.cell ? LimitedRows(r) : 0, r == 0 ? name : String(), cellOf, total, false);
                    }
                }
            else if (totalShown)
            {
                const String name = TotalName(columnStatistic);
                for (int r = 0; r < cells.GetRowCount(); ++r)
                {
                    const GroupFFFigures& f = Figures(r, c);
                    const StatisticF* rows = f.cell ? f.cell->GetRowStatistic() : nullptr;
                    // Segments of the total stack are the row margins. Null figures keep formats
                    // off them.
                    auto cellOf = [&](int i) {
                        const double v = Percents() ? GroupFFEntry(f.rowMargins, i) : GroupFFEntry(f.rowSums, i);
                        return GroupFFSegment{v, rows ? CategoryColour(card.palette, *rows, i) : 0, nullptr, i, 0};
                    };
                    FeedStack(f.cell ? LimitedRows(r) : 0, r == 0 ? name : String(), cellOf, f.grandTotal, true);
                }
            }
        }
    }
    card.positiveMarkers = true;
    card.negativeMarkers = false;
}

// Row layout: one group of stacks per row category, one stack per grid column, and the column
// categories as segments. Bit 2 of totals shows the total here, where FeedColumns tests bit 1; bit
// 4 puts it first in both.
void GroupFFChartFeeder::FeedRows()
{
    SetGroupSizes(false);
    const bool totalShown = (card.totals & 2) != 0;
    const int categoriesPass = totalShown && (card.totals & 4) ? 1 : 0;
    for (int r = 0; r < cells.GetRowCount(); ++r)
    {
        const GroupFFFigures& head = Figures(r, 0);
        const StatisticF* rowStatistic = head.cell ? head.cell->GetRowStatistic() : nullptr;
        for (int pass = 0; pass < 2; ++pass)
        {
            // The row limit cuts whole groups here, whereas in FeedColumns it cuts segments inside
            // a stack.
            if (pass == categoriesPass)
                for (int i = 0; i < (head.cell ? LimitedRows(r) : 0); ++i)
                {
                    const String name = Names() ? GroupFFLabel(rowStatistic, i) : String();
                    for (int c = 0; c < cells.GetColumnCount(); ++c)
                    {
                        const GroupFFFigures& f = Figures(r, c);
                        const StatisticF* columns = f.cell ? f.cell->GetColumnStatistic() : nullptr;
                        auto cellOf = [&](int j) {
                            const double v = Percents() ? GroupFFAt(f.percentages, i, j)
                                                        : GroupFFAt(f.cell->GetCounts(), i, j);
                            return GroupFFSegment{v, columns ? CategoryColour(card.palette, *columns, j) : 0, &f, i,
                                                  j};
                        };
                        // The label is the row's margin, since a stack now runs across a row of
                        // the table.
                        const double total =
                            Percents() ? GroupFFEntry(f.labelRowMargins, i) : GroupFFEntry(f.rowSums, i);
                        FeedStack(f.Columns(), c == 0 ? name : String(), cellOf, total, false);
                    }
                }
            else if (totalShown)
            {
                const String name = TotalName(rowStatistic);
                for (int c = 0; c < cells.GetColumnCount(); ++c)
                {
                    const GroupFFFigures& f = Figures(r, c);
                    const StatisticF* columns = f.cell ? f.cell->GetColumnStatistic() : nullptr;
                    auto cellOf = [&](int j) {
                        const double v =
                            Percents() ? GroupFFEntry(f.columnMargins, j) : GroupFFEntry(f.columnSums, j);
                        return GroupFFSegment{v, columns ? CategoryColour(card.palette, *columns, j) : 0, nullptr, 0,
                                              j};
                    };
                    FeedStack(f.Columns(), c == 0 ? name : String(), cellOf, f.grandTotal, true);
                }
            }
        }
    }
    card.positiveMarkers = false;
    card.negativeMarkers = true;
}

// Each column category is an axis and each row category a series. All axis labels go in first,
// followed by one colour and a full round of values per series.
void GroupFFChartFeeder::FeedRadar()
{
    for (int c = 0; c < cells.GetColumnCount(); ++c)
    {
        const GroupFFFigures& head = Figures(0, c);
        for (int j = 0; j < head.Columns(); ++j)
            chart.AddLabel(Names() ? GroupFFLabel(head.cell->GetColumnStatistic(), j) : String());
    }
    for (int r = 0; r < cells.GetRowCount(); ++r)
    {
        const GroupFFFigures& head = Figures(r, 0);
        if (!head.cell)
            continue;
        for (int i = 0; i < LimitedRows(r); ++i)
        {
            const StatisticF* rows = head.cell->GetRowStatistic();
            chart.AddColour(rows ? CategoryColour(card.palette, *rows, i) : 0);
            for (int c = 0; c < cells.GetColumnCount(); ++c)
            {
                // The round runs across every table of the grid row, so a series has a value for
                // each axis label added above from the top row. A missing table reports 0 columns
                // and adds none.
                const GroupFFFigures& f = Figures(r, c);
                for (int j = 0; j < f.Columns(); ++j)
                    chart.AddValue(Percents() ? GroupFFAt(f.percentages, i, j) : GroupFFAt(f.cell->GetCounts(), i, j));
            }
        }
    }
    card.positiveMarkers = true;
    card.negativeMarkers = !Names();
}

// The radar turned round, from the first table alone: row categories are the axes and column
// categories the series.
void GroupFFChartFeeder::FeedListRadar()
{
    const GroupFFFigures& f = Figures(0, 0);
    if (!f.cell)
        return;
    const int rows = LimitedRows(0);
    for (int i = 0; i < rows; ++i)
        chart.AddLabel(Names() ? GroupFFLabel(f.cell->GetRowStatistic(), i) : String());
    const StatisticF* columns = f.cell->GetColumnStatistic();
    for (int j = 0; j < f.Columns(); ++j)
    {
        chart.AddColour(columns ? CategoryColour(card.palette, *columns, j) : 0);
        for (int i = 0; i < rows; ++i)
            chart.AddValue(Percents() ? GroupFFAt(f.percentages, i, j) : GroupFFAt(f.cell->GetCounts(), i, j));
    }
    card.positiveMarkers = !Names();
    card.negativeMarkers = true;
}

// Slices are the row categories of each table in the first grid column, measured in that table's
// first column category. Tables further down add their slices to the same pie.
void GroupFFChartFeeder::FeedPie()
{
    for (int r = 0; r < cells.GetRowCount(); ++r)
    {
        const GroupFFFigures& f = Figures(r, 0);
        if (!f.cell)
            continue;
        const StatisticF* rows = f.cell->GetRowStatistic();
        double previous = MissingValue;
        for (int i = 0; i < LimitedRows(r); ++i)
        {
            const bool hasColumn = f.Columns() > 0;
            // A table without columns still gives each row a slice of 0, with its colour and label
            // but no format.
            double value = 0;
            if (hasColumn)
                value = Percents() ? GroupFFAt(f.percentages, i, 0) : GroupFFAt(f.cell->GetCounts(), i, 0);
            const ResultsFormat* format = hasColumn ? CellFormat(f, i, 0, value, previous) : nullptr;
            previous = value;
            chart.AddCellColour(rows ? CategoryColour(card.palette, *rows, i) : 0, GroupChartFormatColour(format));
            String text = Names() ? GroupFFLabel(rows, i) : String();
            // The value goes in brackets after the name: the name "Yes" with the value text "40"
            // gives "Yes (40)". Without a name the value stands alone.
            if (card.chartFFValues)
                text = text.IsEmpty() ? ValueText(value) : text + " (" + ValueText(value) + ")";
            AddGroupChartLabel(chart, text, format);
            chart.AddValue(value);
        }
    }
    card.positiveMarkers = !Names();
    card.negativeMarkers = false;
}

// Runs one layout and then sets the chart-wide flags. With no layout or an empty grid it returns
// early and leaves the card's marker flags as they were.
void GroupFFChartFeeder::Feed(GroupFFLayout layout, int valueMode, int labelMode)
{
    if (layout == GroupFFLayout::None || cells.GetRowCount() == 0 || cells.GetColumnCount() == 0)
        return;
    Prepare(valueMode, labelMode);
    switch (layout)
    {
    case GroupFFLayout::Columns: FeedColumns(); break;
    case GroupFFLayout::Rows: FeedRows(); break;
    case GroupFFLayout::Radar: FeedRadar(); break;
    case GroupFFLayout::ListRadar: FeedListRadar(); break;
    case GroupFFLayout::Pie: FeedPie(); break;
    case GroupFFLayout::None: break;
    }
    chart.percentValues = card.chartFFBasis != 0;
    chart.valuesShown = (kind == 3 || kind == 6 || kind == 7) && card.chartFFInnerValues != 0;
    // Must come after the layouts, because each of them sets the marker flags itself; palette
    // modes 2 to 5 switch both off again.
    if (card.palette.mode >= 2 && card.palette.mode <= 5)
    {
        card.positiveMarkers = false;
        card.negativeMarkers = false;
    }
}

// Handles both directions in one set of loops: outer means grid columns when transposed and grid
// rows otherwise, inner the other way round. Each stack becomes a series and each segment a point.
void GroupFFChartFeeder::FeedOutside(GraphicDundas& outside, bool transposed, int mode)
{
    if (cells.GetRowCount() == 0 || cells.GetColumnCount() == 0)
        return;
    Prepare(mode, mode);
    const String pattern = Percents() ? card.MakeNumberPattern(true, true) : GroupChartCountPattern(card);
    const bool oneByOne = cells.GetRowCount() == 1 && cells.GetColumnCount() == 1;
    // Unlike TotalName this gives a name even when names are off; that setting is passed to
    // FinishOutsideChart by the caller.
    auto totalName = [&](const StatisticF* outer) {
        const Question* question = outer ? outer->GetQuestion() : nullptr;
        return GroupBoldText(!oneByOne && question ? card.Caption(*question) : ResultsText(33514, "Total"));
    };
    // Changes the caller's previous value, so calls must follow the order of the points for
    // progression formats to compare neighbours.
    auto addPoint = [&](const GroupFFFigures& f, const StatisticF* named, int k, double value, double& previous,
                        int i, int j, bool total) {
        const ResultsFormat* format = total ? nullptr : CellFormat(f, i, j, value, previous);
        previous = value;
        outside.AddPoint(GroupFFLabel(named, k), value, named ? CategoryColour(card.palette, *named, k) : 0,
                         GroupChartFormatColour(format));
    };
    const bool totalShown = (card.totals & (transposed ? 1 : 2)) != 0;
    const int categoriesPass = totalShown && (card.totals & 4) ? 1 : 0;
    const int outerCount = transposed ? cells.GetColumnCount() : cells.GetRowCount();
    const int innerCount = transposed ? cells.GetRowCount() : cells.GetColumnCount();
    for (int o = 0; o < outerCount; ++o)
    {
        const GroupFFFigures& head = transposed ? Figures(0, o) : Figures(o, 0);
        if (!head.cell)
            continue;
        const StatisticF* outerStatistic = transposed ? head.cell->GetColumnStatistic() : head.cell->GetRowStatistic();
        const int outerCategories = transposed ? head.Columns() : LimitedRows(o);
        for (int pass = 0; pass < 2; ++pass)
        {
            // The categories pass always runs; the other pass runs only if the total is shown.
            if (pass != categoriesPass && !totalShown)
                continue;
            const bool total = pass != categoriesPass;
            // The total pass runs the outer loop once, as it has no categories to step through.
            for (int a = 0; a < (total ? 1 : outerCategories); ++a)
                for (int n = 0; n < innerCount; ++n)
                {
                    const GroupFFFigures& f = transposed ? Figures(n, o) : Figures(o, n);
                    if (!f.cell)
                        continue;
                    const StatisticF* inner = transposed ? f.cell->GetRowStatistic() : f.cell->GetColumnStatistic();
                    outside.AddSeries(total ? totalName(outerStatistic) : GroupFFLabel(outerStatistic, a), pattern);
                    const int points = transposed ? LimitedRows(n) : f.Columns();
                    double previous = MissingValue;
                    for (int k = 0; k < points; ++k)
                    {
                        // Maps point k of category a to a table cell: for a = 0 and k = 2 it reads
                        // cell (2, 0) when transposed and (0, 2) otherwise.
                        const int i = transposed ? k : a;
                        const int j = transposed ? a : k;
                        double value;
                        if (total)
                            value = transposed ? (Percents() ? GroupFFEntry(f.rowMargins, k) : GroupFFEntry(f.rowSums, k))
                                               : (Percents() ? GroupFFEntry(f.columnMargins, k)
                                                             : GroupFFEntry(f.columnSums, k));
                        else
                            value = Percents() ? GroupFFAt(f.percentages, i, j) : GroupFFAt(f.cell->GetCounts(), i, j);
                        addPoint(f, inner, k, value, previous, i, j, total);
                    }
                }
        }
    }
    card.positiveMarkers = transposed;
    card.negativeMarkers = !transposed;
}

} // namespace

// PrepareOutsideChart comes before the feeding and FinishOutsideChart after it. Percentage mode 0
// is replaced by 1 so that there are percentages to read. The 13 belongs to none of the label
// kinds, and FeedOutside doesn't look at it.
GraphicDundas& GroupObject::BuildFFOutsideChart(GraphicDundas& chart, const TableOf<StatisticFF>& cells,
                                                bool transposed, int percentMode)
{
    PrepareOutsideChart(chart);
    GroupFFChartFeeder(*this, chart, 13, cells).FeedOutside(chart, transposed, percentMode == 0 ? 1 : percentMode);
    FinishOutsideChart(chart, chartFFLegend != 0, chartFFNames != 0, chartFFValues != 0, chartFFInnerValues != 0);
    return chart;
}

// The legacy order: the direction follows from the kind, which is first turned when the card has
// flat statistics. The percentage mode follows from the direction too: 2 for columns, 1 for
// everything else.
Graphic& GroupObject::BuildFFChart(Graphic& chart, int kind, const TableOf<StatisticFF>& cells)
{
    GroupFFLayout layout = GroupFFLayout::None;
    int shown = kind;
    bool columnBarometer = false;
    if (flatStatistics.GetCount() > 0)
    {
        // Swaps column kinds for their row partners: 1 becomes 3, 2 becomes 4 and 6 becomes 7. The
        // transposed branch does the reverse. Kind 5 has no partner number, so columnBarometer
        // carries its turn to the layout choice below.
        if (!chartTranspose)
            shown = kind == 1 ? 3 : kind == 2 ? 4 : kind == 6 ? 7 : kind;
        else
        {
            shown = kind == 3 ? 1 : kind == 4 ? 2 : kind == 7 ? 6 : kind;
            columnBarometer = kind == 5;
        }
        if (!chartTranspose && kind == 9)
            layout = GroupFFLayout::ListRadar;
    }
    int valueMode = 1;
    if (layout == GroupFFLayout::None)
    {
        if (shown == 1 || shown == 2 || shown == 6 || shown == 8 || columnBarometer)
        {
            layout = GroupFFLayout::Columns;
            valueMode = 2;
        }
        else if (shown == 3 || shown == 4 || shown == 5 || shown == 7)
            layout = GroupFFLayout::Rows;
        else if (shown == 9)
            layout = GroupFFLayout::Radar;
        else if (shown == 12)
            layout = GroupFFLayout::Pie;
    }
    // The turned kind is passed on, not the requested one, so the labelling matches the direction
    // drawn. A request for 1 turned into 3 also becomes able to show inner values.
    GroupFFChartFeeder(*this, chart, shown, cells).Feed(layout, valueMode, 1);
    return chart;
}

// The current order: transposed alone picks the direction for kinds 1 to 8 and the radar's roles
// for 9, and the kind goes through unturned to decide the labels. Values and stack totals share
// one percentage mode, with 0 read as 1. Other kinds, such as 10, feed nothing.
Graphic& GroupObject::BuildFFChartCompatible(Graphic& chart, int kind, const TableOf<StatisticFF>& cells,
                                             bool transposed, int percentMode)
{
    const int mode = percentMode == 0 ? 1 : percentMode;
    GroupFFLayout layout = GroupFFLayout::None;
    if (kind >= 1 && kind <= 8)
        layout = transposed ? GroupFFLayout::Columns : GroupFFLayout::Rows;
    else if (kind == 9)
        layout = transposed ? GroupFFLayout::ListRadar : GroupFFLayout::Radar;
    else if (kind == 12)
        layout = GroupFFLayout::Pie;
    GroupFFChartFeeder(*this, chart, kind, cells).Feed(layout, mode, mode);
    return chart;
}
