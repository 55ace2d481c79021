/*
 * Draws horizontal bar charts of a result table: one bar per item, or one bar per row cut into a
 * segment for each shown column. The item functions turn an item number, counted from 1, into a
 * value and a title according to the table's kind. Both drawing functions measure texts first,
 * size the chart from them, then paint title, bars and frame, and leave the chart's rectangle in
 * the table. Drawing also changes the table: it can clear the columns flag and it stores a made
 * title as the subtitle.
 */
#include "analysis/analyses/charts/ProfileBars.h"

#include "analysis/analyses/charts/BarBlocks.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::Rect;

// Compared with ==, so a cell has to hold exactly this double to be left out; IsProfileItemShown
// tests it for kinds 3 and 13 alone.
constexpr double NotCountedValue = 32767.32767;

bool ItemsAreRows(const ResultTable& t) { return !(GraphFlags(t) & GraphOnColumns); }

// Percentages win when both flags are set. Kinds 3 and 13 use plain value text whichever of the
// two flags is on, and with neither flag the text is empty.
std::string FormatProfileValue(const ResultTable& t, double value)
{
    if (!(GraphFlags(t) & (GraphShowCounts | GraphShowPercentages)))
        return std::string();
    if (t.Kind == 3 || t.Kind == 13)
        return ValueText(value);
    return (GraphFlags(t) & GraphShowPercentages) ? PercentText(value) : CountText(value);
}

// The table's extra height is cut to an integer and a negative one counts as 0, so a line is at
// least one text line high: 16 plus 4.7 gives 20.
int LineHeight(const ResultTable& t) { return std::max(0, static_cast<int>(t.Profile[3])) + Charts().metrics.textLine; }

void PaintSegment(platform::DeviceContext& dc, const ResultTable& t, const Rect& bar, int colour)
{
    if (ThreeD(t))
        return DrawPaletteBarBlock3D(dc, bar, colour, HorizontalBlock);
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    FillPaletteRect(dc, bar, colour);
    (void)dc.SelectPen(pen);
}

// A table of means is titled with its statistic, the row question and the
// criterion or category the bars were taken from.
std::string MeansProfileTitle(ResultTable& t)
{
    // The order is fixed by the cell content mode, which picks entry mode - 1; a new statistic has
    // to go at the place of its mode.
    static constexpr struct
    {
        int text;
        const char* french;
    } statistics[] = {{164, "# : moyennes de #"},
                      {165, "# : écart-types de #"},
                      {166, "# : effectifs de #"},
                      {167, "# : sommes de #"},
                      {168, "# : parts de #"}};
    const int mode = t.CellContentMode();
    // Guards the index below. The empty title leaves the subtitle empty, so the next call to
    // ProfileBarsTitle tries again.
    if (mode < 1 || mode > 5)
        return std::string();
    const auto& statistic = statistics[mode - 1];
    // The source is the line that crosses the items: a column header when items are rows, a row
    // label otherwise. Without a selection it falls back to 1, the same default as in
    // ProfileItemValue, so title and bars agree.
    const std::string source = ItemsAreRows(t)
                                   ? t.ColumnHeaders[static_cast<std::size_t>(std::max(1, FirstSelected(t, SelectionColumns)))]
                                   : t.RowLabels[static_cast<std::size_t>(std::max(1, FirstSelected(t, SelectionRows)))];
    return FillPlaceholders(PaperText(statistic.text, statistic.french), {ChartQuestionName(t.RowQuestion()), source});
}

} // namespace

// A made title is handed back unchanged until something clears the subtitle. Kinds other than 1,
// 2, 3 and 13 get no made title.
std::string ProfileBarsTitle(ResultTable& t)
{
    if (!t.subtitle.empty())
        return t.subtitle;
    if (t.Kind == 1 || t.Kind == 2)
        t.subtitle = ChartQuestionName(t.RowQuestion());
    else if (t.Kind == 3)
        t.subtitle = MeansProfileTitle(t);
    else if (t.Kind == 13)
        t.subtitle = t.ColumnHeaders[static_cast<std::size_t>(std::max(1, FirstSelected(t, SelectionColumns)))];
    return t.subtitle;
}

namespace
{

// Shares the subtitle with ProfileBarsTitle, so for kind 2 whichever runs first fixes the text:
// the row question alone there, both questions here.
std::string StackedChartTitle(ResultTable& t)
{
    if (t.subtitle.empty() && t.Kind == 2)
        t.subtitle = FillPlaceholders("# x #", {ChartQuestionName(t.RowQuestion()), ChartQuestionName(t.ColumnQuestion())});
    return t.subtitle;
}

} // namespace

// Also the number of the last item. The last row is left out for kinds 1 and 15, while kinds 3 (on
// rows), 13 and 21 bring the total back with the total curve flag: 6 rows give 5 items, or 6 with
// the flag.
int ProfileItemCount(const ResultTable& t)
{
    const int plus = (GraphFlags2(t) & Graph2TotalCurve) ? 1 : 0;
    switch (t.Kind)
    {
    case 1:
    case 15: return t.RowCount - 1;
    case 3: return ItemsAreRows(t) ? t.RowCount - 1 + plus : t.ColumnCount;
    case 13: return t.RowCount - 1 + plus;
    case 21: return t.ColumnCount - 1 + plus;
    default: return ResultTableDataRows(t);
    }
}

double ProfileItemValue(const ResultTable& t, int item)
{
    switch (t.Kind)
    {
    case 1:
    {
        // A count of 30 on a total of 120 gives 30, or 25 with percentages; a total of 0 gives 0
        // instead of dividing.
        const double count = t.Cells[item][t.ColumnCount - 1];
        if (!(GraphFlags(t) & GraphShowPercentages))
            return count;
        const double total = t.Cells[t.RowCount][t.ColumnCount - 1];
        return total != 0.0 ? count * 100.0 / total : 0.0;
    }
    case 3:
    {
        // Items on columns read along one row, the first selected or row 1; items on rows read
        // down one column in the same way.
        if (!ItemsAreRows(t))
            return t.ShownValues[std::max(1, FirstSelected(t, SelectionRows))][item];
        return t.ShownValues[item][std::max(1, FirstSelected(t, SelectionColumns))];
    }
    case 13: return t.ShownValues[item][std::max(1, FirstSelected(t, SelectionColumns))];
    case 15: return t.Cells[item][2];
    default: return 0.0;
    }
}

std::string ProfileItemTitle(const ResultTable& t, int item)
{
    if (t.Kind == 1 || t.Kind == 13 || ItemsAreRows(t))
        return t.RowLabels[static_cast<std::size_t>(item)];
    return t.ColumnHeaders[static_cast<std::size_t>(item)];
}

// Kinds 3 and 13 ignore requirePositive, so zero and negative values stay shown. For the other
// kinds 0 is shown unless requirePositive is set.
bool IsProfileItemShown(const ResultTable& t, double value, bool requirePositive)
{
    if (t.Kind == 3 || t.Kind == 13)
        return value != NotCountedValue && value != ChartMissingValue;
    return !requirePositive || value > 0.0;
}

ProfileBarsLayout DrawProfileBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    MeasureChartFonts(&dc);
    // Has to come before the first item call, because count, value, title and source all follow
    // this flag.
    if (t.Kind == 3 && ResultTableDataColumns(t) <= 1)
        SetGraphFlag(t, GraphOnColumns, false);
    const int n = ProfileItemCount(t);
    const int C = Charts().metrics.labelLine, L = Charts().metrics.textLine;
    const int barsZone = t.BarWidth2() > 0 ? static_cast<int>(t.BarWidth2()) : 400;
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    int valueWidth = 0, titleWidth = 0;
    double largest = 0.0;
    // This pass and the drawing pass apply the same test, so the widths cover just the texts that
    // get drawn. As largest starts at 0, a table with no positive value gives bars of length 0.
    for (int i = 1; i <= n; i++)
    {
        const double v = ProfileItemValue(t, i);
        if (!IsProfileItemShown(t, v, false))
            continue;
        largest = std::max(largest, v);
        valueWidth = std::max(valueWidth, ChartTextWidth(dc, FormatProfileValue(t, v)));
        titleWidth = std::max(titleWidth, ChartTextWidth(dc, ProfileItemTitle(t, i)));
    }
    valueWidth += ChartTextWidth(dc, "i");
    titleWidth += 10;
    const int lineHeight = LineHeight(t);
    const int header = std::max(2 * C, ShowTitle(t) ? L + C : 2 * C);
    ProfileBarsLayout out;
    // The value width counts twice: once left of the axis and once for the text after the longest
    // bar. Titles of 80, values of 30 and a zone of 400 make 540, plus a text line in 3D.
    out.chart = Rect{origin.x, origin.y, origin.x + titleWidth + 2 * valueWidth + barsZone + (ThreeD(t) ? L : 0),
                     origin.y + header + n * lineHeight};
    // The label font is selected again afterwards, so the item texts don't depend on the font the
    // title band leaves behind.
    DrawChartTitleBand(dc, t, out.chart, ProfileBarsTitle(t));
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    const int zoneLeft = origin.x + titleWidth + valueWidth;
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    DrawLine(dc, zoneLeft, origin.y + header, zoneLeft, out.chart.bottom);
    (void)dc.SelectPen(pen);
    for (int i = 1; i <= n; i++)
    {
        const double v = ProfileItemValue(t, i);
        // The line follows the item number, so a hidden item leaves a blank line. It adds nothing
        // to out.bars, whose index can therefore lag behind the item number.
        const int y = origin.y + header + (i - 1) * lineHeight;
        if (!IsProfileItemShown(t, v, false))
            continue;
        DrawChartText(dc, ProfileItemTitle(t, i), Rect{origin.x, y, origin.x + titleWidth, y + lineHeight},
                      platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER);
        // With a largest value of 80 and a zone of 400, a value of 20 gives 100. A negative value
        // gives an empty bar that is recorded but not painted, and its text is still written.
        const int length = largest > 0.0 ? static_cast<int>(v / largest * barsZone) : 0;
        const Rect bar{zoneLeft, y + 2, zoneLeft + std::max(0, length), y + lineHeight - 2};
        out.bars.push_back(bar);
        if (length > 0)
            PaintSegment(dc, t, bar, i - 1);
        DrawChartText(dc, FormatProfileValue(t, v), Rect{bar.right + 4, y, bar.right + 4 + valueWidth, y + lineHeight},
                      platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER);
    }
    FrameChart(dc, t, out.chart);
    t.graphRect = out.chart;
    return out;
}

ProfileBarsLayout DrawStackedProfileBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    // A single column has nothing to stack, so it is drawn as plain bars with the items on rows.
    if (ResultTableDataColumns(t) <= 1)
    {
        SetGraphFlag(t, GraphOnColumns, false);
        return DrawProfileBars(dc, t, origin);
    }
    MeasureChartFonts(&dc);
    const int C = Charts().metrics.labelLine, L = Charts().metrics.textLine;
    const int barsZone = t.BarWidth2() > 0 ? static_cast<int>(t.BarWidth2()) : 400;
    // One bar a row, whatever its first column holds.
    const std::vector<int> rows = ShownRows(t);
    const std::vector<int> columns = ShownColumns(t);
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    // Sized for the survey's observation count rather than for the totals in the table.
    const int valueWidth = ChartTextWidth(dc, CountText(EngineSurvey().observationCount)) + ChartTextWidth(dc, "i");
    int titleWidth = 0;
    double largest = 0.0;
    for (int r : rows)
    {
        titleWidth = std::max(titleWidth, ChartTextWidth(dc, t.RowLabels[static_cast<std::size_t>(r)]));
        // The row's total stands in the column just after the data columns.
        largest = std::max(largest, t.Cells[r][ResultTableDataColumns(t) + 1]);
    }
    titleWidth += 10;
    const int width = titleWidth + valueWidth + barsZone + 10;
    int widestColumn = 0;
    for (int c : columns)
        widestColumn = std::max(widestColumn, ChartTextWidth(dc, t.ColumnHeaders[static_cast<std::size_t>(c)]) + C + 10);
    // At least two entries a line. With a width of 500 and entries of 120 there are 4 a line, and
    // 9 columns then take (9 + 3) / 4 = 3 lines.
    const int perLine = std::max(2, width / std::max(1, widestColumn));
    const int legendHeight = ((static_cast<int>(columns.size()) + perLine - 1) / perLine) * C + 5;
    const int header = ShowTitle(t) ? L + C : 2 * C;
    const int lineHeight = LineHeight(t);
    ProfileBarsLayout out;
    out.chart = Rect{origin.x, origin.y, origin.x + width, origin.y + header + static_cast<int>(rows.size()) * lineHeight + legendHeight};
    DrawChartTitleBand(dc, t, out.chart, StackedChartTitle(t));
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    const int zoneLeft = origin.x + titleWidth + valueWidth;
    const bool own = GraphFlags(t) & GraphEqualBars;
    int y = origin.y + header;
    for (int r : rows)
    {
        const double total = t.Cells[r][ResultTableDataColumns(t) + 1];
        if (total >= 0.0)
            DrawChartText(dc, CountText(total), Rect{origin.x + titleWidth, y, zoneLeft - 4, y + lineHeight},
                          platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_VCENTER);
        DrawChartText(dc, t.RowLabels[static_cast<std::size_t>(r)], Rect{origin.x, y, origin.x + titleWidth, y + lineHeight},
                      platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER);
        // With equal bars each row is scaled to its own total. Otherwise a row of 50 beside a
        // largest of 200 takes 100 of a 400 zone.
        const double base = own ? total : largest;
        int x = zoneLeft;
        for (int c : columns)
        {
            // Each segment is cut to a whole number, so a bar can end slightly short: three equal
            // thirds of 400 make 3 x 133 = 399.
            const int length = base > 0.0 ? static_cast<int>(t.Cells[r][c] / base * barsZone) : 0;
            const Rect segment{x, y + 2, x + length, y + lineHeight - 2};
            out.bars.push_back(segment);
            // The colour comes from the column's number, not its place among the shown ones, so it
            // matches the legend and stays put when other columns are hidden.
            if (length > 0)
                PaintSegment(dc, t, segment, c - 1);
            x += length;
        }
        y += lineHeight;
    }
    for (std::size_t k = 0; k < columns.size(); k++)
    {
        const int c = columns[k];
        const int lx = origin.x + static_cast<int>(k % static_cast<std::size_t>(perLine)) * widestColumn;
        const int ly = y + 5 + static_cast<int>(k / static_cast<std::size_t>(perLine)) * C;
        const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
        FillPaletteRect(dc, Rect{lx, ly, lx + C - 4, ly + C - 4}, c - 1);
        (void)dc.SelectPen(pen);
        DrawChartText(dc, t.ColumnHeaders[static_cast<std::size_t>(c)], Rect{lx + C, ly, lx + widestColumn, ly + C},
                      platform::DT_LEFT | platform::DT_SINGLELINE);
    }
    FrameChart(dc, t, out.chart);
    t.graphRect = out.chart;
    return out;
}

} // namespace quorin
