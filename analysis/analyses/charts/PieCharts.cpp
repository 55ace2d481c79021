/*
 * Draws a result table as a flat pie, a 3D pie or a ring, with value labels around it and a legend
 * at its right. DrawPieOrRing does this for both public drawing functions and returns the geometry
 * in a PieLayout. A sector's sweep is PieSectorValue times PieDegreesPerUnit; both follow the
 * percentage flag and the same selection, so they must change together. Angles are in degrees,
 * clockwise from the top. Drawing also writes to the table: its subtitle may be filled in and its
 * graphRect is set.
 */
#include "analysis/analyses/charts/PieCharts.h"

#include "analysis/analyses/charts/BarBlocks.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Shapes.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quorin
{

namespace
{

using platform::Point;
using platform::Rect;

constexpr double Radians = std::numbers::pi / 180.0;

bool IsFlat(const ResultTable& t) { return t.Kind == 1; }

// The selected column of a cross table's pie, the total column when none.
int PieColumn(const ResultTable& t)
{
    // The selection helpers treat a result of 0 or less as no selection.
    const int c = FirstSelected(t, SelectionColumns);
    return c > 0 ? c : t.ColumnCount;
}

bool RowsSelected(const ResultTable& t) { return FirstSelected(t, SelectionRows) > 0; }

// Must follow the same choice of row or column as RawSectorValue, or the sectors would not add up
// to a full turn.
double PieTotal(const ResultTable& t)
{
    // A flat table is read from its last column but one, with the total in the last row.
    if (IsFlat(t))
        return t.Cells[t.RowCount][t.ColumnCount - 1];
    // A selected row wins over a selected column: the sectors then run along that row and the
    // total is in its last column.
    if (RowsSelected(t))
        return t.Cells[FirstSelected(t, SelectionRows)][t.ColumnCount];
    return t.Cells[t.RowCount][PieColumn(t)];
}

double RawSectorValue(const ResultTable& t, int i)
{
    if (IsFlat(t))
        return t.Cells[i][t.ColumnCount - 1];
    if (RowsSelected(t))
        return t.Cells[FirstSelected(t, SelectionRows)][i];
    return t.Cells[i][PieColumn(t)];
}

Point CentreOf(const Rect& box) { return {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }

// Points of the ellipse of the box from one angle to another, clockwise, in
// steps of at most two degrees.
std::vector<Point> ArcPoints(const Rect& box, double from, double to, int down = 0)
{
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    // Never more than one full turn, even when the caller's rounding asks for 361 degrees.
    const double sweep = std::min(360.0, to - from);
    // A sweep of 45 degrees takes 23 steps and so 24 points. At least one step is kept, because
    // the loop divides by this number.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / 2.0)));
    std::vector<Point> points;
    // Room for the steps + 1 points of the arc and for the centre that FillSector inserts.
    points.reserve(static_cast<std::size_t>(steps) + 2);
    for (int k = 0; k <= steps; k++)
    {
        const double a = (from + sweep * k / steps) * Radians;
        // Sine goes to x and the cosine is subtracted from y, so 0 degrees is the top and 90 the
        // right on a screen whose y grows downwards.
        points.push_back({static_cast<int>(std::lround(cx + rx * std::sin(a))), static_cast<int>(std::lround(cy - ry * std::cos(a))) + down});
    }
    return points;
}

// The sector as a polygon of the centre and its arc (filling a polygon costs
// far less than a pie region), outlined in the current pen.
void FillSector(platform::DeviceContext& dc, const Rect& box, double from, double to)
{
    std::vector<Point> points = ArcPoints(box, from, to);
    // A full disc leaves out the centre, since its outline would otherwise show a radius.
    if (to - from < 360.0)
        points.insert(points.begin(), CentreOf(box));
    dc.Polygon(points);
}

int EvenAngle(double angle)
{
    // Rounds down to an even degree: 91.7 becomes 90. A value of 360 is kept and not turned into
    // 0, so that a whole turn does not collapse to an empty sector.
    int a = 2 * static_cast<int>(angle / 2);
    while (a > 360)
        a -= 360;
    return a;
}

// The side of a 3D sector: the part of its arc on the near half of the pie
// (from 90 to 270 degrees), lowered by the depth.
void DrawSectorSide(platform::DeviceContext& dc, const Rect& box, int depth, double from, double to, int colour)
{
    const platform::ColorRef dark = DarkenByPercent(GetPaletteColor(colour), 20);
    // The near half is tested on two turns because a sector crossing the top ends beyond 360. From
    // 300 to 460, the first turn gives nothing and the second gives 450 to 460.
    for (double turn : {0.0, 360.0})
    {
        const double a = std::max(from, 90.0 + turn), b = std::min(to, 270.0 + turn);
        if (b <= a)
            continue;
        const std::vector<Point> top = ArcPoints(box, a, b);
        (void)SelectPen(dc, platform::PS_SOLID, 2, dark);
        // The wall is built from copies of the arc, each one pixel lower than the last, down to
        // the full depth.
        for (int k = 1; k <= depth; k++)
        {
            std::vector<Point> lower = top;
            for (Point& p : lower)
                p.y += k;
            dc.Polyline(lower);
        }
        (void)SelectColourPen(dc, 1, ChartAxisColour);
        // The lower edge and the two vertical edges come after the wall so that its strokes do not
        // cover them.
        dc.Polyline(ArcPoints(box, a, b, depth));
        DrawLine(dc, top.front().x, top.front().y, top.front().x, top.front().y + depth);
        DrawLine(dc, top.back().x, top.back().y, top.back().x, top.back().y + depth);
    }
}

void Draw3DSector(platform::DeviceContext& dc, const Rect& box, int depth, double start, double end, int colour)
{
    int s0 = EvenAngle(start), s1 = EvenAngle(end);
    // A sector whose ends round to the same even degree is not drawn.
    if (std::abs(s1 - s0) < 1)
        return;
    // A sector that passes the top gets its end on the next turn, which keeps the sweep positive.
    if (s1 < s0)
        s1 += 360;
    const platform::PenHandle previous = SelectColourPen(dc, 1, ChartAxisColour);
    // The side comes before the top face, so the face covers the strokes that reach over its edge.
    DrawSectorSide(dc, box, depth, s0, s1, colour);
    (void)SelectColourPen(dc, 1, ChartAxisColour);
    DrawWithPaletteFill(dc, colour, [&] { FillSector(dc, box, s0, s1); });
    (void)dc.SelectPen(previous);
}

PieLayout DrawPieOrRing(platform::DeviceContext& dc, ResultTable& t, Point origin, bool ring)
{
    // The fonts are measured on this device first, because the line heights used below come from
    // the metrics.
    MeasureChartFonts(&dc);
    const ChartMetrics& m = Charts().metrics;
    const int C = m.labelLine, L = m.textLine;
    const int T = ShowTitle(t) ? C + L : 0;
    // A ring is drawn flat even when the table asks for 3D.
    const bool solid = ThreeD(t) && !ring;
    const int d = std::max(1, static_cast<int>(t.GraphDiameter()));
    const int depth = solid ? std::max(10, Charts().pieDepth) : 0;
    const int n = PieSectorCount(t);
    (void)dc.SelectFont(GetChartFont(ChartFont::Text));
    // Width kept free on both sides of the pie for the value labels.
    const int w = ChartTextWidth(dc, "100.0% ");
    PieLayout out;
    // In 3D the height is the flattened disc plus its wall: a diameter of 200, a ratio of 0.5 and
    // a depth of 20 give 120. The box below takes the depth off again and holds the disc alone.
    const int h = solid ? static_cast<int>(d * std::clamp(Charts().pieRatio, 0.1, 1.0)) + depth : d;
    Rect chart{origin.x, origin.y, origin.x + 2 * w + d, origin.y + 2 * L + T + h};
    if ((chart.bottom - chart.top) % 2 != 0)
        chart.bottom += 1;
    // The frame must also be tall enough for the legend, one label line per sector.
    chart.bottom = std::max(chart.bottom, origin.y + 2 * L + T + n * C);
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    // Measured in the label font, the one the legend is drawn with, so that the frame fits its
    // longest text.
    int widest = 0;
    for (int i = 1; i <= n; i++)
        widest = std::max(widest, ChartTextWidth(dc, PieSectorLabel(t, i)));
    chart.right += L + widest + 3;
    out.chart = chart;
    DrawChartTitleBand(dc, t, chart, PieChartTitle(t));
    Rect box{chart.left + w, chart.top + L + T, chart.left + w + d, chart.top + L + T + h - depth};
    out.box = box;
    const Point centre = CentreOf(box);
    out.centre = centre;
    (void)dc.SelectFont(GetChartFont(ChartFont::Text));
    double a = t.graphOffset;
    const double perUnit = PieDegreesPerUnit(t);
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    for (int i = 1; i <= n; i++)
    {
        const double value = PieSectorValue(t, i);
        const std::string label = PieValueLabel(t, value);
        const int labelWidth = ChartTextWidth(dc, label);
        double s = value * perUnit;
        Point p{};
        if (solid)
        {
            if (i == n)
                s = 360.5 - a;
            // Both ends are rounded down from the running angle, so the end of one sector is the
            // start of the next and no gap opens. Palette colours count from 0, sectors from 1.
            Draw3DSector(dc, box, depth, std::floor(a), std::floor(a + s), i - 1);
            out.filled.push_back(true);
            // The label sits at the middle angle of its sector.
            p = PointOnEllipse(centre.x, centre.y, box, a + s / 2);
            // Left of the centre, the label moves back by its own width so that it ends beside the
            // pie instead of running over it.
            p.x = p.x > centre.x ? p.x + 5 : p.x - 5 - labelWidth;
            // Labels of the lower half go below the wall, those of the upper half one text line
            // above the edge.
            p.y = p.y > centre.y ? p.y + depth : p.y - L;
        }
        else
        {
            // A sector of one degree or less is not painted, but it still gets its layout entries
            // and its legend line.
            const bool fill = s > 1.0;
            if (fill)
            {
                (void)SelectColourPen(dc, 1, ChartAxisColour);
                const platform::BrushHandle brush = dc.SelectBrush(MakeFillBrush(i - 1));
                const double from = std::trunc(a);
                // The extra degree closes the gaps left by truncation. A start of 10.7 with a
                // sweep of 20.6 paints 10 to 31, and the next sector starts at 31.3, painted from
                // 31. Where the degree overlaps, the next sector paints over it.
                FillSector(dc, box, from, from + std::trunc(s) + 1);
                (void)dc.SelectBrush(brush);
            }
            out.filled.push_back(fill);
            p = PointOnCircle(centre.x, centre.y, d / 2, a + s / 2);
            p.x = p.x > centre.x ? p.x + 5 : p.x - 5 - labelWidth;
            p.y = p.y < centre.y ? p.y - L : p.y;
        }
        // Starts, sweeps, labels and fill marks each get one entry per sector, so index i - 1
        // describes sector i in each of them.
        out.starts.push_back(a);
        out.sweeps.push_back(s);
        out.labels.push_back(p);
        DrawChartText(dc, label, Rect{p.x, p.y, p.x + labelWidth + 2, p.y + L}, platform::DT_LEFT | platform::DT_SINGLELINE);
        a += s;
    }
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    for (int i = 1; i <= n; i++)
    {
        // The legend starts level with the top of the pie, beyond the width reserved for the
        // right-hand labels.
        const int x = box.right + w, y = box.top + (i - 1) * C;
        (void)SelectColourPen(dc, 1, ChartAxisColour);
        FillPaletteRect(dc, Rect{x, y, x + C - 2, y + C - 2}, i - 1);
        DrawChartText(dc, PieSectorLabel(t, i), Rect{x + C + 1, y, chart.right, y + C},
                      platform::DT_LEFT | platform::DT_SINGLELINE);
    }
    if (ring)
    {
        // A fifth of the diameter is left on each side: with 200, the inner disc is 120 wide. It
        // is painted after the sectors because it hides their middle.
        const int inset = d / 5;
        out.innerDisc = Rect{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
        const platform::BrushHandle brush = dc.SelectBrush(platform::CreateSolidBrush(GetPaletteColor(ChartInnerDiscColour)));
        dc.Ellipse(out.innerDisc.left, out.innerDisc.top, out.innerDisc.right, out.innerDisc.bottom);
        (void)dc.SelectBrush(brush);
    }
    (void)dc.SelectPen(pen);
    FrameChart(dc, t, chart);
    t.graphRect = chart;
    return out;
}

} // namespace

// Coordinates are cut towards the centre, not rounded as in ArcPoints, so the two can differ by a
// pixel.
Point PointOnCircle(int cx, int cy, int radius, double angle)
{
    return {cx + static_cast<int>(radius * std::sin(angle * Radians)),
            cy - static_cast<int>(radius * std::cos(angle * Radians))};
}

Point PointOnEllipse(int cx, int cy, const Rect& box, double angle)
{
    // The half axes come from the box, which is how labels follow the flattened disc of a 3D pie.
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    return {cx + static_cast<int>(rx * std::sin(angle * Radians)), cy - static_cast<int>(ry * std::cos(angle * Radians))};
}

int PieSectorCount(const ResultTable& t)
{
    // The last row of a flat table is the total and makes no sector.
    if (IsFlat(t))
        return t.RowCount - 1;
    if (RowsSelected(t) && ResultTableDataColumns(t) > 1)
        return ResultTableDataColumns(t);
    return ResultTableDataRows(t);
}

double PieSectorValue(const ResultTable& t, int i)
{
    const double value = RawSectorValue(t, i);
    if ((GraphFlags(t) & GraphShowPercentages) && value != 0.0)
    {
        // With percentages on, 25 out of 80 becomes 31.25; a zero total gives 0 instead of a
        // division by zero.
        const double total = PieTotal(t);
        return total != 0.0 ? value * 100.0 / total : 0.0;
    }
    return value;
}

double PieDegreesPerUnit(const ResultTable& t)
{
    // Percentages add up to 100, so each takes 3.6 degrees. Otherwise the total sets the scale:
    // with 80 a unit takes 4.5 degrees, and 25 gives 112.5, the same as 31.25 percent.
    if (GraphFlags(t) & GraphShowPercentages)
        return 3.6;
    const double total = PieTotal(t);
    return total != 0.0 ? 360.0 / total : 0.0;
}

std::string PieSectorLabel(const ResultTable& t, int i)
{
    if (!IsFlat(t) && RowsSelected(t))
        return t.ColumnHeaders[static_cast<std::size_t>(i)];
    return t.RowLabels[static_cast<std::size_t>(i)];
}

std::string PieChartTitle(ResultTable& t)
{
    // A subtitle already present is returned as it is, so a later change of selection does not
    // alter it unless the subtitle has been emptied. Kind 13 returns its subtitle even when empty.
    if (!t.subtitle.empty() || t.Kind == 13)
        return t.subtitle;
    if (IsFlat(t))
        t.subtitle = ChartQuestionName(t.RowQuestion());
    else
    {
        // Keeps the first line of the title; without a line break, substr takes the whole text.
        t.subtitle = t.Title.substr(0, t.Title.find_first_of("\r\n"));
        if (const int r = FirstSelected(t, SelectionRows); r > 0)
            t.subtitle += " : " + t.RowLabels[static_cast<std::size_t>(r)];
        else if (const int c = FirstSelected(t, SelectionColumns); c > 0)
            t.subtitle += " : " + t.ColumnHeaders[static_cast<std::size_t>(c)];
    }
    return t.subtitle;
}

std::string PieValueLabel(const ResultTable& t, double value)
{
    // Zero sectors get no label, since these would pile up at the same angle.
    if (value == 0.0)
        return std::string();
    if (GraphFlags(t) & GraphShowCounts)
        return CountText(value);
    if (GraphFlags(t) & GraphShowPercentages)
        return PercentText(value);
    return std::string();
}

PieLayout DrawPieChart(platform::DeviceContext& dc, ResultTable& t, Point origin) { return DrawPieOrRing(dc, t, origin, false); }

PieLayout DrawRingChart(platform::DeviceContext& dc, ResultTable& t, Point origin) { return DrawPieOrRing(dc, t, origin, true); }

} // namespace quorin
