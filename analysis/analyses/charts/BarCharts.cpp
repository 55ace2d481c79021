/*
 * Draws a result table as flat, grouped or stacked bars or as a class histogram. Each chart
 * measures its fonts and sizes, builds its rectangle from them, moves it to the origin, and only
 * then turns cell values into bar heights above a baseline. Bar heights and the largest value come
 * from cells stored as int, while percentage labels are worked out from the cells as counted. The
 * returned layout keeps the chart rectangle and the bars before any 3D raising, and a finished
 * chart also leaves its rectangle in the table's graphRect.
 */
#include "analysis/analyses/charts/BarCharts.h"

#include "analysis/analyses/charts/BarBlocks.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::Rect;

constexpr unsigned Centred = platform::DT_CENTER | platform::DT_WORDBREAK;
constexpr unsigned OneLineCentred = platform::DT_CENTER | platform::DT_SINGLELINE;
constexpr unsigned OneLineRight = platform::DT_RIGHT | platform::DT_SINGLELINE;

// W is the width given to one row, H the height of a bar that reaches the scale, C and L the label
// and text line heights, T the title band (0 without a title) and w4 the room for scale figures
// left of the axis.
struct BarFrame
{
    int W = 0, H = 0, C = 0, L = 0, T = 0, w4 = 0;
};

// The fonts must be measured before C and L are read from the shared metrics. The label font is
// left selected on return, and MeasureLegend, called right after, measures the column names with
// it.
BarFrame MeasureBarFrame(platform::DeviceContext& dc, ResultTable& t)
{
    MeasureChartFonts(&dc);
    BarFrame f;
    f.W = std::max(1, static_cast<int>(t.BarThickness()));
    f.H = std::max(1, static_cast<int>(t.GraphHeight()));
    f.C = Charts().metrics.labelLine;
    f.L = Charts().metrics.textLine;
    f.T = ShowTitle(t) ? f.L + f.C : 0;
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    f.w4 = ChartTextWidth(dc, "4444");
    return f;
}

int CellValue(const ResultTable& t, int r, int c) { return ToStoredInt(t.Cells[r][c]); }

double PercentageBase(const ResultTable& t)
{
    // Row RowCount lies one past the last row the charts loop over, so the table must hold that
    // extra row when this setting is 1.
    if (t.Profile[15] == 1)
        return t.Cells[t.RowCount][t.ColumnCount - 1];
    return SelectedObservationCount();
}

void DrawAxes(platform::DeviceContext& dc, const Rect& chart, int axisX, int axisTop, int baseline)
{
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    DrawLine(dc, axisX, axisTop, axisX, baseline);
    DrawLine(dc, axisX, baseline, chart.right, baseline);
    (void)dc.SelectPen(pen);
}

// A filled bar, or in 3D its top raised by 5 x width / 12 and drawn as a block.
void PaintBar(platform::DeviceContext& dc, const ResultTable& t, Rect bar, int colour)
{
    if (ThreeD(t))
    {
        // DrawBarBlock3D lowers the front face by this same depth, so raising the top first keeps
        // the front at the height of the value: a bar 24 wide is raised by 10 and its front
        // lowered by 10.
        bar.top -= 5 * (bar.right - bar.left) / 12;
        DrawPaletteBarBlock3D(dc, bar, colour, VerticalBlock);
        return;
    }
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    FillPaletteRect(dc, bar, colour);
    (void)dc.SelectPen(pen);
}

void DrawScaleMarks(platform::DeviceContext& dc, int axisX, int axisTop, int baseline, int H, int scale, int largest, int w4)
{
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    const int C = Charts().metrics.labelLine;
    DrawChartText(dc, "0", Rect{axisX - w4, baseline - C / 2, axisX - 3, baseline + C / 2}, OneLineRight);
    DrawLine(dc, axisX - 2, axisTop, axisX + 3, axisTop);
    DrawChartText(dc, CountText(scale), Rect{axisX - w4, axisTop - C / 2, axisX - 3, axisTop + C / 2}, OneLineRight);
    // The largest value gets its own mark only when it differs from the scale. With H 200, scale
    // 100 and largest 75 it stands 50 pixels below the top mark; the test for a positive scale
    // also protects the division.
    if (scale != largest && scale > 0)
    {
        const int y = axisTop + static_cast<int>((1.0 - static_cast<double>(largest) / scale) * H);
        DrawLine(dc, axisX - 2, y, axisX + 3, y);
        DrawChartText(dc, CountText(largest), Rect{axisX - w4, y - C / 2, axisX - 3, y + C / 2}, OneLineRight);
    }
    (void)dc.SelectPen(pen);
}

// The note of charts in percentages over only some columns.
void DrawPercentNote(platform::DeviceContext& dc, const ResultTable& t, const Rect& chart, int text)
{
    // Both charts that call this take a row's percentages over its shown columns, so the note
    // matters only when some data columns are left out.
    if (!(GraphFlags(t) & GraphShowPercentages) || static_cast<int>(ShownColumns(t).size()) == ResultTableDataColumns(t))
        return;
    const int C = Charts().metrics.labelLine;
    DrawChartText(dc, PaperText(text, "Les pourcentages sont calculés sur les seules colonnes représentées"),
                  Rect{chart.left + 2, chart.bottom - C, chart.right, chart.bottom}, platform::DT_LEFT | platform::DT_SINGLELINE);
}

struct Legend
{
    int itemWidth = 0;
    int perLine = 2;
    int height = 0;
};

// Works on width in both directions: it decides how many names fit on a line, and is widened when
// two names need more. With C 12 and a widest name of 76 an item takes 100, so a width of 150
// becomes 200 with 2 names a line; 5 columns then take 5 / 2 + 1 = 3 lines, 36 pixels. Call it
// before the chart rectangle is built.
Legend MeasureLegend(platform::DeviceContext& dc, const ResultTable& t, const std::vector<int>& columns, int& width)
{
    const int C = Charts().metrics.labelLine;
    Legend legend;
    int widest = 0;
    for (int c : columns)
        widest = std::max(widest, ChartTextWidth(dc, t.ColumnHeaders[static_cast<std::size_t>(c)]));
    legend.itemWidth = std::max(1, widest + 2 * C);
    legend.perLine = std::max(2, width / legend.itemWidth);
    width = std::max(width, legend.perLine * legend.itemWidth);
    legend.height = (static_cast<int>(columns.size()) / legend.perLine + 1) * C;
    return legend;
}

void DrawLegend(platform::DeviceContext& dc, const ResultTable& t, const std::vector<int>& columns, const Legend& legend,
                int left, int top)
{
    const int C = Charts().metrics.labelLine;
    for (std::size_t k = 0; k < columns.size(); k++)
    {
        const int c = columns[k];
        const int x = left + static_cast<int>(k % static_cast<std::size_t>(legend.perLine)) * legend.itemWidth;
        const int y = top + static_cast<int>(k / static_cast<std::size_t>(legend.perLine)) * C;
        const int side = std::max(2, C - 4);
        const int middle = y + C / 2;
        const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
        // The palette index is c - 1, as for the bars of column c, so the squares and the bars
        // must change together.
        FillPaletteRect(dc, Rect{x + 10 - side / 2, middle - side / 2, x + 10 - side / 2 + side, middle - side / 2 + side}, c - 1);
        (void)dc.SelectPen(pen);
        DrawChartText(dc, t.ColumnHeaders[static_cast<std::size_t>(c)], Rect{x + 25, y, x + legend.itemWidth, y + C},
                      platform::DT_LEFT | platform::DT_SINGLELINE);
    }
}


// The scale marks when asked, the frame, and the chart rectangle kept.
void FinishBarChart(platform::DeviceContext& dc, ResultTable& t, const BarFrame& f, const Rect& chart, int baseline,
                    int scale, int largest, bool marks)
{
    // In 3D the upper marks move down by a quarter of W. The frame is drawn after the marks, and
    // graphRect is set only here for the flat, grouped and stacked charts, so their early returns
    // leave its former value.
    if (marks)
        DrawScaleMarks(dc, chart.left + f.w4, chart.top + f.T + (ThreeD(t) ? f.W / 4 : 0), baseline, f.H, scale, largest, f.w4);
    FrameChart(dc, t, chart);
    t.graphRect = chart;
}

} // namespace

// The extreme scale wins over the fixed one, and a fixed scale below the largest value gives way
// to it: 50 set with a largest of 80 gives 80. The result can be 0, so callers raise it to at
// least 1 before dividing.
int BarScale(const ResultTable& t, int largest)
{
    const int flags = GraphFlags(t);
    if (flags & GraphExtremeScale)
        return ToStoredInt(PercentageBase(t));
    if (flags & GraphFixedScale)
        return std::max(static_cast<int>(t.Profile[22]), largest);
    return largest;
}

// Percentages come from the cells as counted (weighted counts keep their
// fractions); counts are written whole.
std::string BarValueLabel(const ResultTable& t, double value, double base)
{
    // Percentages win when both flags are set; a base of 0 falls through to the count, or to an
    // empty label when counts are not asked for.
    if ((GraphFlags(t) & GraphShowPercentages) && base != 0.0)
        return PercentText(value * 100.0 / base);
    if (GraphFlags(t) & GraphShowCounts)
        return CountText(value);
    return std::string();
}

// One bar for each row from 1 to RowCount - 1, valued by the last column. When all values are 0 it
// returns before drawing anything, with only the chart rectangle filled in.
BarChartLayout DrawFlatBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    const BarFrame f = MeasureBarFrame(dc, t);
    BarChartLayout out;
    const int n = t.RowCount - 1;
    int m = 0;
    for (int i = 1; i <= n; i++)
        m = std::max(m, CellValue(t, i, t.ColumnCount - 1));
    const bool touching = GraphFlags(t) & GraphTouchingBars;
    // From the bottom up the height holds the row names (3 x C + 5), the bars (H), a value label
    // (C + 5) and the title (T). With C 12, T 30 and H 200 that is 41 + 200 + 17 + 30 = 288.
    Rect chart{0, 0, n * f.W + f.w4, (f.C + 5) + (3 * f.C + 5) + f.T + f.H};
    if (ThreeD(t))
    {
        // Room for the side face of the last block: with W 48 a touching bar is 48 wide and 20
        // deep, within the 24 added; a spaced one is 24 wide and 10 deep, within 12.
        chart.right += touching ? f.W / 2 : f.W / 4;
        chart.bottom += f.W / 4;
    }
    chart.Offset(origin.x, origin.y);
    out.chart = chart;
    if (m == 0)
        return out;
    out.drawn = true;
    const int scale = std::max(1, BarScale(t, m));
    out.scale = scale;
    const int axisX = chart.left + f.w4;
    const int baseline = chart.bottom - (3 * f.C + 5);
    out.baseline = baseline;
    DrawAxes(dc, chart, axisX, chart.top + f.T, baseline);
    const double base = PercentageBase(t);
    int slot = axisX;
    // Slots advance by W - 1, so neighbours share one pixel column and touching bars share an
    // edge: with W 40 they start 39 apart.
    for (int i = 1; i <= n; i++, slot += f.W - 1)
    {
        DrawChartText(dc, t.RowLabels[static_cast<std::size_t>(i)], Rect{slot, baseline + 5, slot + f.W, chart.bottom}, Centred);
        const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
        DrawLine(dc, slot + f.W - 1, baseline + 1, slot + f.W - 1, baseline + 9);
        (void)dc.SelectPen(pen);
        const int value = CellValue(t, i, t.ColumnCount - 1);
        // The conversion to double comes before the product, which keeps value x H from
        // overflowing an int. A value of 30 with H 200 and scale 80 gives 75.
        const int h = static_cast<int>(static_cast<double>(value) * f.H / scale);
        Rect bar{slot, baseline + 1 - h, slot + f.W, baseline + 1};
        if (!touching)
        {
            bar.left += f.W / 4;
            bar.right -= f.W / 4;
        }
        // Kept even when the height is 0, so entry i - 1 of the bars belongs to row i.
        out.bars.push_back(bar);
        if (h > 0)
            PaintBar(dc, t, bar, 0);
        // Counts win over percentages here, the reverse of BarValueLabel.
        std::string label;
        if (GraphFlags(t) & GraphShowCounts)
            label = CountText(value);
        else if ((GraphFlags(t) & GraphShowPercentages) && base != 0.0)
            label = PercentText(t.Cells[i][t.ColumnCount - 1] * 100.0 / base);
        // PaintBar raises its own copy of the bar, so the same rise is worked out again to put the
        // label above the block.
        const int top = ThreeD(t) ? bar.top - 5 * (bar.right - bar.left) / 12 : bar.top;
        DrawChartText(dc, label, Rect{slot, top - f.C, slot + f.W, top}, OneLineCentred);
    }
    DrawChartTitleBand(dc, t, chart, FlatChartTitle(t));
    FinishBarChart(dc, t, f, chart, baseline, scale, m, GraphFlags(t) & GraphShowCounts);
    return out;
}

// One group for each shown row, with a bar for each shown column. Title and axes are drawn before
// the largest value is known, so a table of zeros still shows them, but no names, legend or frame.
BarChartLayout DrawGroupedBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    const BarFrame f = MeasureBarFrame(dc, t);
    BarChartLayout out;
    const std::vector<int> rows = ShownRows(t), columns = ShownColumns(t);
    const int k = std::max(1, static_cast<int>(columns.size()));
    const bool touching = GraphFlags(t) & GraphTouchingBars;
    const int gap = touching ? 0 : 2;
    // With W 60 and 4 columns a bar is 60 / 4 - 2 = 13 wide, or 15 when touching. The floor of 1
    // pixel lets a group with very many columns run past its slot.
    const int bw = std::max(1, f.W / k - gap);
    out.barWidth = bw;
    int width = f.W * static_cast<int>(rows.size()) + 2 * f.w4;
    const Legend legend = MeasureLegend(dc, t, columns, width);
    Rect chart{0, 0, width, (f.C + 5) + (3 * f.C + 5) + f.T + f.H + legend.height};
    chart.Offset(origin.x, origin.y);
    out.chart = chart;
    DrawChartTitleBand(dc, t, chart, CrossChartTitle(t));
    const int axisX = chart.left + f.w4;
    const int baseline = chart.bottom - legend.height - (3 * f.C + 5);
    out.baseline = baseline;
    DrawAxes(dc, chart, axisX, chart.top + f.T, baseline);
    int m = 0;
    for (int r : rows)
        for (int c : columns)
            m = std::max(m, CellValue(t, r, c));
    if (m < 1)
        return out;
    out.drawn = true;
    const int scale = std::max(1, BarScale(t, m));
    out.scale = scale;
    int slot = axisX;
    for (int r : rows)
    {
        DrawChartText(dc, t.RowLabels[static_cast<std::size_t>(r)], Rect{slot, baseline + 5, slot + f.W + 1, baseline + 3 * f.C + 5}, Centred);
        const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
        DrawLine(dc, slot + f.W, baseline + 1, slot + f.W, baseline + 9);
        (void)dc.SelectPen(pen);
        // The percentage base of the row: the sum of its shown columns as counted, not the whole
        // row.
        double s = 0.0;
        for (int c : columns)
            s += t.Cells[r][c];
        int x = slot + gap / 2;
        for (int c : columns)
        {
            const int value = CellValue(t, r, c);
            const int h = static_cast<int>(static_cast<double>(value) * f.H / scale);
            const Rect bar{x, baseline + 1 - h, x + bw, baseline + 1};
            out.bars.push_back(bar);
            // Moves on before the height test, so an empty bar keeps its place and its entry in
            // the bars.
            x += bw + gap;
            if (h <= 0)
                continue;
            PaintBar(dc, t, bar, c - 1);
            const int top = ThreeD(t) ? bar.top - 5 * bw / 12 : bar.top;
            const int right = bar.right + (ThreeD(t) ? 5 : 0);
            // Right-aligned to the bar's right edge and wider than most narrow bars, so a long
            // label extends to the left, over the neighbouring bar's space.
            DrawChartText(dc, BarValueLabel(t, t.Cells[r][c], s), Rect{right - 2 * f.w4, top - f.C, right, top}, OneLineRight);
        }
        slot += f.W;
    }
    DrawLegend(dc, t, columns, legend, chart.left, chart.bottom - legend.height);
    DrawPercentNote(dc, t, chart, 365);
    FinishBarChart(dc, t, f, chart, baseline, scale, m, GraphFlags(t) & GraphShowCounts);
    return out;
}

// One bar for each shown row, its shown columns piled up from the baseline in column order. The
// scale is set by the largest row sum rather than the largest cell.
BarChartLayout DrawStackedBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    const BarFrame f = MeasureBarFrame(dc, t);
    BarChartLayout out;
    const std::vector<int> rows = ShownRows(t), columns = ShownColumns(t);
    int width = f.W * static_cast<int>(rows.size()) + f.w4 + (ThreeD(t) ? f.W / 4 : 0);
    const Legend legend = MeasureLegend(dc, t, columns, width);
    Rect chart{0, 0, width, (f.C + 5) + 3 * f.C + f.T + f.H + legend.height};
    chart.Offset(origin.x, origin.y);
    out.chart = chart;
    DrawChartTitleBand(dc, t, chart, CrossChartTitle(t));
    const int axisX = chart.left + f.w4;
    const int baseline = chart.bottom - legend.height - 3 * f.C;
    out.baseline = baseline;
    DrawAxes(dc, chart, axisX, chart.top + f.T, baseline);
    int m = 0;
    for (int r : rows)
    {
        int s = 0;
        for (int c : columns)
            s += CellValue(t, r, c);
        m = std::max(m, s);
    }
    if (m == 0)
        return out;
    out.drawn = true;
    const bool equal = GraphFlags(t) & GraphEqualBars;
    const int scale = std::max(1, BarScale(t, m));
    out.scale = scale;
    const bool labelled = GraphFlags(t) & (GraphShowCounts | GraphShowPercentages);
    int slot = axisX;
    for (int r : rows)
    {
        DrawChartText(dc, t.RowLabels[static_cast<std::size_t>(r)], Rect{slot, baseline + 2, slot + f.W + 1, baseline + 3 * f.C}, Centred);
        const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
        DrawLine(dc, slot + f.W, baseline + 1, slot + f.W, baseline + 9);
        (void)dc.SelectPen(pen);
        int s = 0;
        for (int c : columns)
            s += CellValue(t, r, c);
        // Equal bars all take the full H, whatever the row's sum; otherwise the height follows the
        // sum against the scale.
        const int height = equal ? f.H : static_cast<int>(static_cast<double>(s) * f.H / scale);
        // The bar is half a slot wide. Labels shift it right by a quarter to make room on its
        // left: with W 60 it spans 15 to 45 without labels and 30 to 60 with them.
        const int left = slot + f.W / 4 + (labelled ? f.W / 4 : 0);
        const int right = slot + f.W - f.W / 4 + (labelled ? f.W / 4 : 0);
        // Advances before the test below, so an empty row still takes up its slot.
        slot += f.W;
        if (height <= 0 || s == 0)
            continue;
        const int bottom = baseline + 1;
        int previousTop = bottom;
        // running adds the stored ints that shape the segments, while amount adds the cells as
        // counted and serves only as the base of the percentage labels.
        double running = 0.0, amount = 0.0;
        for (int c : columns)
            amount += t.Cells[r][c];
        for (int c : columns)
        {
            const int value = CellValue(t, r, c);
            if (value == 0)
                continue;
            running += value;
            // Each top comes from the running sum, not from adding cut segment heights, so the
            // last one lands exactly on the bar's height. Three values of 1 in a height of 100 end
            // at 33, 66 and 100; separately cut segments would reach only 99.
            const int top = bottom - static_cast<int>(running / s * height);
            const Rect segment{left, top, right, previousTop};
            out.bars.push_back(segment);
            PaintBar(dc, t, segment, c - 1);
            DrawChartText(dc, BarValueLabel(t, t.Cells[r][c], amount), Rect{left - 2 * f.w4, (top + previousTop) / 2 - f.C / 2, left - 2, (top + previousTop) / 2 + f.C / 2},
                          OneLineRight);
            previousTop = top;
        }
        // Equal bars no longer show the row totals by their height, so the total is written above;
        // the scale marks are left out for the same reason.
        if (equal)
            DrawChartText(dc, CountText(s), Rect{left - f.W, bottom - height - f.L, right + f.W, bottom - height}, OneLineCentred);
    }
    DrawLegend(dc, t, columns, legend, chart.left, chart.bottom - legend.height);
    DrawPercentNote(dc, t, chart, 366);
    FinishBarChart(dc, t, f, chart, baseline, scale, m, !equal);
    return out;
}

// Bars whose area follows the count: the width comes from the class width, the height from count
// divided by class width. They are filled flat, with no 3D form.
BarChartLayout DrawClassHistogram(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    const BarFrame f = MeasureBarFrame(dc, t);
    BarChartLayout out;
    const bool heading = t.RowOrder[0] != -1;
    // When RowOrder[0] is not -1, the first and the last row are left out of the classes.
    const int r0 = heading ? 2 : 1;
    const int r1 = heading ? t.RowCount - 2 : t.RowCount - 1;
    // dmax is the highest count per unit of width and A the sum of the widths. Rows without a
    // positive width are kept out of dmax, which avoids dividing by zero.
    double dmax = 0.0, A = 0.0;
    for (int i = r0; i <= r1; i++)
    {
        const double width = t.RowWidths[static_cast<std::size_t>(i)];
        A += width;
        if (width > 0.0)
            dmax = std::max(dmax, CellValue(t, i, t.ColumnCount - 1) / width);
    }
    Rect chart{0, 0, 2 * std::max(0, r1) * f.W + f.w4, (3 * f.C + 5) + 4 * f.C + f.T + f.H + 10};
    chart.Offset(origin.x, origin.y);
    out.chart = chart;
    DrawChartTitleBand(dc, t, chart, FlatChartTitle(t));
    const int axisX = chart.left + f.w4;
    const int baseline = chart.bottom - (3 * f.C + 5);
    out.baseline = baseline;
    DrawAxes(dc, chart, axisX, chart.top + f.T, baseline);
    // With no classes, widths or counts the frame is still drawn and graphRect set, unlike the
    // other charts. Returning here also keeps A and dmax from being zero divisors below.
    if (r1 < r0 || A <= 0.0 || dmax <= 0.0)
    {
        FrameChart(dc, t, chart);
        t.graphRect = chart;
        return out;
    }
    out.drawn = true;
    int slot = axisX;
    for (int i = r0; i <= r1; i++)
    {
        const double width = t.RowWidths[static_cast<std::size_t>(i)];
        // The classes share 2 x r1 x W pixels, the plot width of the chart, in proportion to their
        // widths: with r1 2, W 40 and widths 10 and 30 they get 40 and 120.
        const int w = static_cast<int>(width * 2 * r1 * f.W / A);
        const int value = CellValue(t, i, t.ColumnCount - 1);
        DrawChartText(dc, t.RowLabels[static_cast<std::size_t>(i)], Rect{slot, baseline + 5, slot + w, chart.bottom}, Centred);
        const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
        DrawLine(dc, slot + w - 1, baseline + 1, slot + w - 1, baseline + 9);
        // Counts of 20 and 30 over widths 10 and 30 have densities 2 and 1, so with H 200 the bars
        // are 200 and 100 high, although the second count is larger.
        const int h = width > 0.0 ? static_cast<int>(value * f.H / width / dmax) : 0;
        const Rect bar{slot, baseline + 1 - h, slot + w, baseline + 1};
        out.bars.push_back(bar);
        if (h > 0)
            FillPaletteRect(dc, bar, 0);
        (void)dc.SelectPen(pen);
        // Both labels reach W beyond the bar on each side, so that narrow classes can still show
        // them; the class width goes one line above the count.
        DrawChartText(dc, "n = " + CountText(value), Rect{slot - f.W, bar.top - f.C, slot + w + f.W, bar.top}, OneLineCentred);
        DrawChartText(dc, FillPlaceholders("a = #", {ValueText(width)}),
                      Rect{slot - f.W, bar.top - 2 * f.C, slot + w + f.W, bar.top - f.C}, OneLineCentred);
        slot += w - 1;
    }
    FrameChart(dc, t, chart);
    t.graphRect = chart;
    return out;
}

} // namespace quorin
