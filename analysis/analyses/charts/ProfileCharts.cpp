/*
 * Turns a result table into curve series and draws them as profile lines, filled areas or a radar.
 * ReadCurveSeries settles direction, counts, labels, values and limits first; the drawing
 * functions then measure, place the chart, scale values between the low and high limits and paint.
 * Series numbers count from 1, while the vectors of values and labels count from 0, and the
 * layout's points follow the order of the shown series. Reading can change the table's columns
 * flag, and the title functions store what they make as the subtitle.
 */
#include "analysis/analyses/charts/ProfileCharts.h"

#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quorin
{

namespace
{

using platform::Point;
using platform::Rect;

// The kinds whose values come from the raw cells and can become percentages. SeriesValue and
// CurveValueText both rely on this test, so that the number and its text stay of the same sort.
bool CountKind(int kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 15; }

// 30 on a base of 120 gives 25; a base of 0 gives 0 instead of dividing.
double Share(double value, double base) { return base != 0.0 ? value * 100.0 / base : 0.0; }

// The value of series s at point p (both from 1).
double SeriesValue(const ResultTable& t, const CurveSeries& c, int s, int p)
{
    const bool percent = GraphFlags(t) & GraphShowPercentages;
    // Kinds 1, 13 and 23 have a fixed direction and are settled here; the others go on to the swap
    // of row and column below.
    switch (t.Kind)
    {
    case 1:
    {
        const double v = t.Cells[p][t.ColumnCount - 1];
        return percent ? Share(v, t.Cells[t.RowCount][t.ColumnCount - 1]) : v;
    }
    case 13: return t.ShownValues[p][std::max(1, FirstSelected(t, SelectionColumns))];
    case 23: return t.ShownValues[p][s];
    default: break;
    }
    // Series 2 at point 5 reads row 2, column 5 when the series are rows, and row 5, column 2 when
    // they are columns.
    const int r = c.onRows ? s : p, col = c.onRows ? p : s;
    if (CountKind(t.Kind))
    {
        const double v = t.Cells[r][col];
        if (!percent)
            return v;
        // The base is the total of the point, not of the series: the last row for series on rows,
        // the last column otherwise. All series at one point thus share one base.
        return c.onRows ? Share(v, t.Cells[t.RowCount][col]) : Share(v, t.Cells[r][t.ColumnCount]);
    }
    return t.ShownValues[r][col];
}

int Rows(const ResultTable& t) { return ResultTableDataRows(t); }
int Columns(const ResultTable& t) { return ResultTableDataColumns(t); }

// Series and point counts by kind, and the total series.
void CountSeries(const ResultTable& t, CurveSeries& c)
{
    // The flag adds the total as one more series or one more point, depending on the direction.
    // Kinds 1, 23 and those under default ignore it.
    const int plus = (GraphFlags2(t) & Graph2TotalCurve) ? 1 : 0;
    switch (t.Kind)
    {
    case 1: c.count = 1; c.points = Rows(t); return;
    case 13: c.count = 1; c.points = Rows(t) + plus; return;
    case 23: c.count = 2; c.points = t.RowCount; return;
    case 3:
        c.count = c.onRows ? Rows(t) + plus : Columns(t);
        c.points = c.onRows ? Columns(t) : Rows(t) + plus;
        // On columns the total is a point of each series, not a series, so no total series is set.
        if (c.onRows)
            c.totalSeries = t.RowCount;
        return;
    case 20:
    case 21:
        c.count = c.onRows ? Rows(t) + plus : Columns(t) + plus;
        c.points = c.onRows ? Columns(t) + plus : Rows(t) + plus;
        // Here the flag lengthens both directions, so the total can be a series and a point at
        // once. The number is set whether or not the flag adds that series.
        c.totalSeries = c.onRows ? t.RowCount : t.ColumnCount;
        return;
    default:
        c.count = c.onRows ? Rows(t) : Columns(t);
        c.points = c.onRows ? Columns(t) : Rows(t);
        return;
    }
}

// Kinds 1 and 13 have a single series, and a legend needs two, so an empty label is enough.
std::string SeriesLabel(const ResultTable& t, const CurveSeries& c, int s)
{
    if (t.Kind == 1 || t.Kind == 13)
        return std::string();
    return c.onRows ? t.RowLabels[static_cast<std::size_t>(s)] : t.ColumnHeaders[static_cast<std::size_t>(s)];
}

// Point labels come from the axis the series don't use; kinds 1 and 13 have their points on the
// rows.
std::string PointLabel(const ResultTable& t, const CurveSeries& c, int p)
{
    if (t.Kind == 1 || t.Kind == 13 || !c.onRows)
        return t.RowLabels[static_cast<std::size_t>(p)];
    return t.ColumnHeaders[static_cast<std::size_t>(p)];
}

bool Missing(double v) { return v == ChartMissingValue; }

// Taken from the series number, not its place among the shown ones, so hiding a series doesn't
// recolour the rest: series 3 gets colour 2, and the total has its own.
int SeriesColour(const CurveSeries& c, int s) { return s == c.totalSeries ? ChartTotalColour : s - 1; }

// Measures shared by layout and drawing: heights of a label line, a text line and the title, then
// the legend grid. The title and legend heights stay 0 when there is none, so they can be added
// without a test.
struct CurveFrame
{
    int C = 0, L = 0, T = 0;
    int legendItem = 0, legendPerLine = 1, legendHeight = 0;
};

// The label font has to be selected before the call, as the widths are measured with it. The 30
// added holds the line sample that DrawCurveLegend puts before each label.
void MeasureLegend(platform::DeviceContext& dc, const CurveSeries& c, int room, CurveFrame& f)
{
    int widest = 0;
    for (int s : c.shown)
        widest = std::max(widest, ChartTextWidth(dc, c.seriesLabels[static_cast<std::size_t>(s - 1)]));
    f.legendItem = widest + 30;
    if (c.shown.size() < 2)
        return;
    f.legendPerLine = std::max(1, room / f.legendItem);
    // With room for 400 and entries of 90 there are 4 a line, so 5 series take (5 - 1) / 4 + 1 = 2
    // lines, plus one text line of space above.
    f.legendHeight = ((static_cast<int>(c.shown.size()) - 1) / f.legendPerLine + 1) * f.C + f.L;
}

// Needs the frame that MeasureLegend filled for the same series; both use the same limit of two
// shown series.
void DrawCurveLegend(platform::DeviceContext& dc, const ResultTable& t, const CurveSeries& c, const CurveFrame& f, int left,
                     int top)
{
    if (c.shown.size() < 2)
        return;
    for (std::size_t k = 0; k < c.shown.size(); k++)
    {
        const int s = c.shown[k];
        const int x = left + static_cast<int>(k % static_cast<std::size_t>(f.legendPerLine)) * f.legendItem;
        // The middle of the entry's line, so sample, marker and text share one axis. With 4 a
        // line, the entry at k = 5 stands in the second column of the second line.
        const int y = top + f.L + static_cast<int>(k / static_cast<std::size_t>(f.legendPerLine)) * f.C + f.C / 2;
        const platform::PenHandle pen = SelectColourPen(dc, 3, SeriesColour(c, s));
        DrawLine(dc, x + 5, y, x + 25, y);
        (void)dc.SelectPen(pen);
        DrawCurveMarker(dc, t, {x + 15, y}, 5, s, s == c.totalSeries);
        DrawChartText(dc, c.seriesLabels[static_cast<std::size_t>(s - 1)], Rect{x + 30, y - f.C / 2, x + f.legendItem, y + f.C / 2},
                      platform::DT_LEFT | platform::DT_SINGLELINE);
    }
}

// The chart of profiles or areas.
CurveLayout DrawProfileOrArea(platform::DeviceContext& dc, ResultTable& t, Point origin, bool area)
{
    MeasureChartFonts(&dc);
    // Comes before all measuring, since it may turn the series round and so change the number of
    // points and the labels.
    const CurveSeries c = ReadCurveSeries(t);
    CurveFrame f;
    f.C = Charts().metrics.labelLine;
    f.L = Charts().metrics.textLine;
    f.T = ShowTitle(t) ? f.C + f.L : 0;
    // A thickness or marker size of 0 or less falls back to 50 and 5, and the height is at least
    // 1.
    const int px = t.BarThickness() > 0 ? static_cast<int>(t.BarThickness()) : 50;
    const int mk = t.MarkerSize() > 0 ? static_cast<int>(t.MarkerSize()) : 5;
    const int H = std::max(1, static_cast<int>(t.GraphHeight()));
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    // Room left of the axis for the two limits, the only values written there.
    const int a = std::max(ChartTextWidth(dc, CurveValueText(t, c.low)), ChartTextWidth(dc, CurveValueText(t, c.high))) + 5;
    MeasureLegend(dc, c, px * c.points + a, f);
    int bandLines = 1;
    for (int p = 1; p <= c.points; p++)
        bandLines = std::max(bandLines, ChartTextWidth(dc, c.pointLabels[static_cast<std::size_t>(p - 1)]) / px + 1);
    const int band = bandLines * f.C + 5;
    int width = px * c.points + a;
    if (width < f.legendItem + 50 && c.shown.size() >= 2)
        width = f.legendItem;
    CurveLayout out;
    out.chart = Rect{origin.x, origin.y, origin.x + width, origin.y + band + 2 * mk + f.T + f.legendHeight + H};
    out.low = c.low;
    out.high = c.high;
    // The marker size is kept free above the plot, so that a marker at the high limit doesn't run
    // into the title.
    const int X0 = origin.x, top = origin.y + f.T + mk;
    out.axisX = X0 + a;
    out.baseline = top + H;
    // Keeps the pen found on entry. Later selections in this function drop theirs, and this one is
    // put back at the end.
    platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    DrawLine(dc, X0 + a, top, X0 + a, out.baseline + 2);
    DrawLine(dc, X0 + a - 2, out.baseline, X0 + a + px * c.points, out.baseline);
    DrawChartTitleBand(dc, t, out.chart, ProfileChartTitle(t));
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    const double range = c.high - c.low;
    for (int s : c.shown)
    {
        std::vector<Point> points;
        std::vector<bool> present;
        for (int p = 1; p <= c.points; p++)
        {
            // A missing value still gets an entry, marked as not present, so that index p keeps
            // pointing at the same label and value.
            const double v = c.values[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(p - 1)];
            // With limits 10 and 30, a value of 25 has a share of 0.75 and, for a height of 200,
            // lies 50 below the top. Equal limits put all points on the baseline.
            const double share = range > 0.0 ? (v - c.low) / range : 0.0;
            // Points stand in the middle of their slot: the second one, with slots of 50, is 75
            // right of the axis.
            points.push_back({X0 + a + (p - 1) * px + px / 2, top + static_cast<int>((1.0 - share) * H)});
            present.push_back(!Missing(v));
        }
        out.points.push_back(points);
        out.present.push_back(present);
    }
    (void)SelectColourPen(dc, 1, ChartDropLineColour);
    // The drop lines are drawn before the curves, so curves and markers lie over them.
    for (std::size_t k = 0; k < out.points.size(); k++)
        for (std::size_t p = 0; p < out.points[k].size(); p++)
            if (out.present[k][p])
                DrawLine(dc, out.points[k][p].x, out.points[k][p].y, out.points[k][p].x, out.baseline);
    DrawChartText(dc, CurveValueText(t, c.high), Rect{X0, top, X0 + a - 3, top + f.C}, platform::DT_RIGHT | platform::DT_SINGLELINE);
    DrawChartText(dc, CurveValueText(t, c.low), Rect{X0, out.baseline - f.C, X0 + a - 3, out.baseline},
                  platform::DT_RIGHT | platform::DT_SINGLELINE);
    // Profiles are drawn twice: the values are written in the second pass, once each curve has
    // been painted, and segments are counted in the first pass alone. Areas need one pass and
    // write no values.
    for (int pass = 0; pass < (area ? 1 : 2); pass++)
        for (std::size_t k = 0; k < c.shown.size(); k++)
        {
            const int s = c.shown[k];
            const bool total = s == c.totalSeries;
            const std::vector<Point>& pts = out.points[k];
            const std::vector<bool>& ok = out.present[k];
            (void)SelectColourPen(dc, 2, SeriesColour(c, s));
            if (area)
            {
                const std::vector<double>& values = c.values[static_cast<std::size_t>(s - 1)];
                // An area needs all its points, so one missing value, or one of -1, stops the
                // whole series. The message takes its place, the layout is marked impossible, and
                // the other series are still drawn.
                const bool broken = std::any_of(values.begin(), values.end(), [](double v) { return Missing(v) || v == -1.0; });
                if (broken || pts.empty())
                {
                    out.impossible = true;
                    DrawChartText(dc, PaperText(171, "Graphique impossible, des valeurs sont indéfinies"),
                                  Rect{X0 + a, out.baseline - 2 * f.C, X0 + a + px * c.points, out.baseline},
                                  platform::DT_CENTER | platform::DT_WORDBREAK);
                    continue;
                }
                // The outline starts and ends on the baseline below the first and last points, so
                // n points make n + 2 corners.
                std::vector<Point> path{{pts.front().x, out.baseline}};
                path.insert(path.end(), pts.begin(), pts.end());
                path.push_back({pts.back().x, out.baseline});
                out.segments += static_cast<int>(pts.size()) - 1;
                FillPalettePolygon(dc, path, SeriesColour(c, s));
                continue;
            }
            // A line needs both neighbours, so a missing point leaves a gap: with point 3 of 5
            // missing, 1-2 and 4-5 are drawn. A point left alone still shows by its marker.
            for (std::size_t p = 1; p < pts.size(); p++)
                if (ok[p - 1] && ok[p])
                {
                    DrawLine(dc, pts[p - 1].x, pts[p - 1].y, pts[p].x, pts[p].y);
                    if (pass == 0)
                        out.segments++;
                }
            for (std::size_t p = 0; p < pts.size(); p++)
                if (ok[p])
                    DrawCurveMarker(dc, t, pts[p], mk, s, total);
            if (pass == 1 && (GraphFlags(t) & (GraphShowCounts | GraphShowPercentages)))
                for (std::size_t p = 0; p < pts.size(); p++)
                {
                    if (!ok[p])
                        continue;
                    const std::string text = CurveValueText(t, c.values[static_cast<std::size_t>(s - 1)][p]);
                    // A small marker has its value above it; one larger than half a label line
                    // holds the text inside. With a label line of 14, a size of 5 writes above and
                    // 8 writes inside.
                    const Rect box = mk <= f.C / 2 ? Rect{pts[p].x - 100, pts[p].y - mk - 2 - f.C, pts[p].x + 100, pts[p].y - mk - 2}
                                                   : Rect{pts[p].x - mk, pts[p].y - f.C / 2, pts[p].x + mk, pts[p].y + f.C / 2};
                    DrawChartText(dc, text, box, platform::DT_CENTER | platform::DT_SINGLELINE);
                }
        }
    for (int p = 1; p <= c.points; p++)
    {
        const int x = X0 + a + (p - 1) * px;
        DrawChartText(dc, c.pointLabels[static_cast<std::size_t>(p - 1)], Rect{x, out.baseline + 5, x + px, out.baseline + band},
                      platform::DT_CENTER | platform::DT_WORDBREAK);
    }
    DrawCurveLegend(dc, t, c, f, X0, out.chart.bottom - f.legendHeight);
    (void)dc.SelectPen(pen);
    FrameChart(dc, t, out.chart);
    t.graphRect = out.chart;
    return out;
}

// The distance is a diameter, hence the half. As y grows downwards, angles run clockwise from 3
// o'clock: with 200, angle 0 ends 100 to the right.
Point SpokeEnd(Point centre, int d, double angle)
{
    return {centre.x + static_cast<int>(d / 2.0 * std::cos(angle)), centre.y + static_cast<int>(d / 2.0 * std::sin(angle))};
}

// 0 right, 1 bottom, 2 left, 3 top.
int Quadrant(double angle)
{
    // Each side covers a quarter turn centred on its direction. fmod keeps the sign, so a negative
    // angle gets a full turn added: -pi/2 becomes 3pi/2, which is the top.
    constexpr double q = std::numbers::pi / 4;
    double a = std::fmod(angle, 2 * std::numbers::pi);
    if (a < 0)
        a += 2 * std::numbers::pi;
    if (a < q || a >= 7 * q)
        return 0;
    if (a < 3 * q)
        return 1;
    if (a < 5 * q)
        return 2;
    return 3;
}

// The gap applies to left and right; above and below use a fixed 5. At (100, 100), side 0 with
// width 40, height 14 and gap 10 spans x 110 to 150 and y 93 to 107.
Rect SideBox(int side, Point at, int width, int height, int gap)
{
    switch (side)
    {
    case 0: return Rect{at.x + gap, at.y - height / 2, at.x + gap + width, at.y + height / 2};
    case 1: return Rect{at.x - width / 2, at.y + 5, at.x + width / 2, at.y + 5 + height};
    case 2: return Rect{at.x - gap - width, at.y - height / 2, at.x - gap, at.y + height / 2};
    default: return Rect{at.x - width / 2, at.y - 5 - height, at.x + width / 2, at.y - 5};
    }
}

// Aligns the text to the box edge nearest the point, so a short text in a wide box stays next to
// it.
unsigned LabelFormat(int side)
{
    const unsigned align = side == 0 ? platform::DT_LEFT : side == 2 ? platform::DT_RIGHT : platform::DT_CENTER;
    return align | platform::DT_SINGLELINE | platform::DT_VCENTER;
}

} // namespace

CurveSeries ReadCurveSeries(ResultTable& t)
{
    // The order of the tests matters: kind 23 and single columns come on columns whatever is
    // selected, then a row selection or a column selection picks the direction. With neither, the
    // table's flag stays as it was.
    if (t.Kind == 23 || Columns(t) <= 1)
        SetGraphFlag(t, GraphOnColumns, true);
    else if (IsRowSelectionOn(t))
        SetGraphFlag(t, GraphOnColumns, false);
    else if (IsColumnSelectionOn(t))
        SetGraphFlag(t, GraphOnColumns, true);
    CurveSeries c;
    c.onRows = !(GraphFlags(t) & GraphOnColumns) && t.Kind != 1 && t.Kind != 13 && t.Kind != 23;
    CountSeries(t, c);
    const int axis = c.onRows ? SelectionRows : SelectionColumns;
    // A selection counts when it lies on the axis of the series. Otherwise all series are shown;
    // with one, the total is still kept beside the marked series.
    const bool selected = t.Kind != 1 && t.Kind != 13 && FirstSelected(t, axis) > 0;
    for (int s = 1; s <= c.count; s++)
    {
        c.seriesLabels.push_back(SeriesLabel(t, c, s));
        if (!selected || s == c.totalSeries || t.SelectionMarks[static_cast<std::size_t>(s)])
            c.shown.push_back(s);
        // Values are read for hidden series too, so that series s is found at index s - 1.
        std::vector<double> values;
        for (int p = 1; p <= c.points; p++)
            values.push_back(SeriesValue(t, c, s, p));
        c.values.push_back(values);
    }
    for (int p = 1; p <= c.points; p++)
        c.pointLabels.push_back(PointLabel(t, c, p));
    // The limits start crossed, so if no shown series has a value they are still crossed
    // afterwards and both become 0.
    c.low = 1e12;
    c.high = -1e12;
    for (int s : c.shown)
        for (double v : c.values[static_cast<std::size_t>(s - 1)])
            if (!Missing(v))
            {
                c.low = std::min(c.low, v);
                c.high = std::max(c.high, v);
            }
    if (c.low > c.high)
        c.low = c.high = 0.0;
    // Fixed limits can widen the range but not cut into it: 0 and 100 on values from 20 to 130
    // give 0 to 130.
    if (GraphFlags2(t) & Graph2FixedLimits)
    {
        if (Charts().lowerLimit <= c.low)
            c.low = Charts().lowerLimit;
        if (Charts().upperLimit >= c.high)
            c.high = Charts().upperLimit;
    }
    return c;
}

std::string CurveValueText(const ResultTable& t, double value)
{
    if (CountKind(t.Kind))
        return (GraphFlags(t) & GraphShowPercentages) ? PercentText(value) : CountText(value);
    return ValueText(value);
}

void DrawCurveMarker(platform::DeviceContext& dc, const ResultTable& t, Point p, int h, int series, bool total)
{
    const int i = series - 1;
    // The total is drawn in its own colour throughout. Other markers take the axis colour as
    // outline when the profile setting is not 0, else the colour of their fill.
    const int outline = total ? ChartTotalColour : (t.Profile[13] != 0 ? ChartAxisColour : i);
    const int fill = total ? ChartTotalColour : i;
    const platform::PenHandle pen = SelectColourPen(dc, 1, outline);
    const platform::BrushHandle brush = dc.SelectBrush(MakeFillBrush(fill));
    if (total)
    {
        // How far the middle of each side is drawn in, at least 2. A half-size of 8 gives 4, which
        // makes a four-pointed star.
        const int pinch = std::max(2, (2 * h) / 4);
        const std::array<Point, 8> star{{{p.x - h, p.y - h}, {p.x, p.y - h + pinch}, {p.x + h, p.y - h}, {p.x + h - pinch, p.y},
                                         {p.x + h, p.y + h}, {p.x, p.y + h - pinch}, {p.x - h, p.y + h}, {p.x - h + pinch, p.y}}};
        dc.Polygon(star);
    }
    else
    {
        // Series 1 and 2 are both circles, then square, triangle and circle repeat from series 3
        // on.
        const int shape = i == 0 ? 0 : (i - 1) % 3;
        // GDI leaves out the right and bottom edges of the box, so the 1 added keeps the marker
        // centred on its point.
        if (shape == 0)
            dc.Ellipse(p.x - h, p.y - h, p.x + h + 1, p.y + h + 1);
        else if (shape == 1)
            dc.Rectangle(p.x - h, p.y - h, p.x + h + 1, p.y + h + 1);
        else
        {
            const std::array<Point, 3> triangle{{{p.x, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}}};
            dc.Polygon(triangle);
        }
    }
    (void)dc.SelectBrush(brush);
    (void)dc.SelectPen(pen);
}

CurveLayout DrawProfileChart(platform::DeviceContext& dc, ResultTable& t, Point origin)
{
    return DrawProfileOrArea(dc, t, origin, false);
}

CurveLayout DrawAreaChart(platform::DeviceContext& dc, ResultTable& t, Point origin)
{
    return DrawProfileOrArea(dc, t, origin, true);
}

CurveLayout DrawRadarChart(platform::DeviceContext& dc, ResultTable& t, Point origin)
{
    MeasureChartFonts(&dc);
    const CurveSeries c = ReadCurveSeries(t);
    CurveFrame f;
    f.C = Charts().metrics.labelLine;
    f.L = Charts().metrics.textLine;
    f.T = ShowTitle(t) ? f.C + f.L : 0;
    // Unlike in the profile chart, a marker size of 0 stays 0 here and gets no default.
    const int d = std::max(2, static_cast<int>(t.GraphDiameter()));
    const int mk = std::max(0, static_cast<int>(t.MarkerSize()));
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    int w = 0;
    for (const std::string& label : c.pointLabels)
        w = std::max(w, ChartTextWidth(dc, label));
    MeasureLegend(dc, c, d + 2 * w, f);
    CurveLayout out;
    out.low = c.low;
    out.high = c.high;
    // Each side leaves room for a marker and the widest point label. The two label lines and 10
    // are split evenly above and below the circle, which the centre takes into account.
    out.chart = Rect{origin.x, origin.y, origin.x + 2 * (mk + w) + d, origin.y + f.legendHeight + f.T + 2 * f.C + 10 + d};
    out.centre = {origin.x + w + mk + d / 2, origin.y + f.T + (2 * f.C + 10) / 2 + d / 2};
    DrawChartTitleBand(dc, t, out.chart, RadarChartTitle(t, c));
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartDropLineColour);
    std::vector<double> angles;
    for (int p = 1; p <= c.points; p++)
    {
        // The spokes share the full turn evenly, moved by the offset in radians. With 4 points and
        // no offset they point right, down, left and up.
        const double angle = (p - 1) * 2 * std::numbers::pi / c.points + t.graphOffset;
        angles.push_back(angle);
        const Point end = SpokeEnd(out.centre, d, angle);
        out.spokeEnds.push_back(end);
        DrawLine(dc, end.x, end.y, out.centre.x, out.centre.y);
    }
    // Without points there is no first end to close the outline with.
    if (!out.spokeEnds.empty())
    {
        std::vector<Point> outline = out.spokeEnds;
        outline.push_back(outline.front());
        dc.Polyline(outline);
    }
    for (int p = 1; p <= c.points; p++)
    {
        const int side = Quadrant(angles[static_cast<std::size_t>(p - 1)]);
        DrawChartText(dc, c.pointLabels[static_cast<std::size_t>(p - 1)],
                      SideBox(side, out.spokeEnds[static_cast<std::size_t>(p - 1)], side % 2 == 0 ? w : w, f.C, mk + 10), LabelFormat(side));
    }
    const double range = c.high - c.low;
    int drawn = 0;
    for (int s : c.shown)
    {
        const std::vector<double>& values = c.values[static_cast<std::size_t>(s - 1)];
        std::vector<Point> pts;
        std::vector<bool> ok;
        for (int p = 1; p <= c.points; p++)
        {
            const double v = values[static_cast<std::size_t>(p - 1)];
            // The low limit lies at the centre and the high one at the spoke's end: with limits 0
            // and 50 and a diameter of 200, a value of 25 is 50 from the centre. Equal limits put
            // all points on the centre.
            const double r = range > 0.0 ? (v - c.low) / range * d / 2.0 : 0.0;
            const double angle = angles[static_cast<std::size_t>(p - 1)];
            pts.push_back({out.centre.x + static_cast<int>(r * std::cos(angle)), out.centre.y + static_cast<int>(r * std::sin(angle))});
            ok.push_back(!Missing(v));
        }
        // Missing points are dropped here, so the line runs straight to the next present one,
        // where a profile would break. The full lists are kept for markers, values and the layout.
        std::vector<Point> polygon;
        for (std::size_t p = 0; p < pts.size(); p++)
            if (ok[p])
                polygon.push_back(pts[p]);
        (void)SelectColourPen(dc, 2, SeriesColour(c, s));
        for (std::size_t k = 1; k < polygon.size(); k++)
        {
            DrawLine(dc, polygon[k - 1].x, polygon[k - 1].y, polygon[k].x, polygon[k].y);
            out.segments++;
        }
        // Style 0 leaves the curve open. Two points are not closed, as the line would just run
        // back over itself.
        if (Charts().radarStyle != 0 && polygon.size() > 2)
        {
            DrawLine(dc, polygon.back().x, polygon.back().y, polygon.front().x, polygon.front().y);
            out.segments++;
        }
        for (std::size_t p = 0; p < pts.size(); p++)
            if (ok[p])
                DrawCurveMarker(dc, t, pts[p], mk, s, s == c.totalSeries);
        // The total takes colour index 0 here in place of its own colour; other series keep the
        // index of their line.
        if (Charts().radarStyle == 2 && polygon.size() > 2)
            FillPalettePolygon(dc, polygon, (s == c.totalSeries ? 0 : s - 1) + 1000);
        if (GraphFlags(t) & (GraphShowCounts | GraphShowPercentages))
            for (std::size_t p = 0; p < pts.size(); p++)
            {
                if (!ok[p])
                    continue;
                int side = Quadrant(angles[p]);
                const double r = std::hypot(pts[p].x - out.centre.x, pts[p].y - out.centre.y);
                // Beyond three quarters of the radius, left becomes right and top becomes bottom,
                // which turns those texts towards the centre and away from the spoke's label. With
                // a diameter of 200 this starts past 75.
                if (r > 3.0 * d / 8.0)
                    side = side % 2 == 0 ? 0 : 1;
                // Every second series drawn moves its texts on by one side, for example from right
                // to bottom, so that the values of two series at nearly the same point are less
                // likely to overlap.
                if (drawn % 2 == 1)
                    side = (side + 1) % 4;
                const std::string text = CurveValueText(t, values[p]);
                const int tw = ChartTextWidth(dc, text) + 2;
                const Rect box = mk <= f.C / 2 ? SideBox(side, pts[p], tw, f.C, mk + 5)
                                               : Rect{pts[p].x - mk, pts[p].y - f.C / 2, pts[p].x + mk, pts[p].y + f.C / 2};
                DrawChartText(dc, text, box, mk <= f.C / 2 ? LabelFormat(side) : platform::DT_CENTER | platform::DT_SINGLELINE);
            }
        out.points.push_back(pts);
        out.present.push_back(ok);
        drawn++;
    }
    DrawCurveLegend(dc, t, c, f, origin.x, out.chart.bottom - f.legendHeight);
    (void)dc.SelectPen(pen);
    FrameChart(dc, t, out.chart);
    t.graphRect = out.chart;
    return out;
}

// Shares the subtitle with RadarChartTitle, so a title made by one is reused by the other. Kinds
// not listed here stay without a title.
std::string ProfileChartTitle(ResultTable& t)
{
    if (!t.subtitle.empty())
        return t.subtitle;
    if (t.Kind == 1 || t.Kind == 3)
        t.subtitle = ChartQuestionName(t.RowQuestion());
    else if (t.Kind == 2 || t.Kind == 20)
        t.subtitle = FillPlaceholders("'#' x '#'", {ChartQuestionName(t.RowQuestion()), ChartQuestionName(t.ColumnQuestion())});
    else if (t.Kind == 21)
        t.subtitle = t.RowLabels[0];
    return t.subtitle;
}

std::string RadarChartTitle(ResultTable& t, const CurveSeries& c)
{
    if (!t.subtitle.empty() || t.Kind == 13)
        return t.subtitle;
    if (t.Kind == 1)
        t.subtitle = ChartQuestionName(t.RowQuestion());
    else if (t.Kind == 21)
        t.subtitle = t.RowLabels[0];
    else
    {
        // Just the first line of the table's title; with no line break the whole text is taken.
        std::string title = t.Title.substr(0, t.Title.find_first_of("\r\n"));
        const int axis = c.onRows ? SelectionRows : SelectionColumns;
        int selected = 0;
        for (int s = 1; s <= c.count; s++)
            if (t.SelectionAxis == axis && t.SelectionMarks[static_cast<std::size_t>(s)])
                selected++;
        // A single selected series is named in the title; with several, the names are left to the
        // legend.
        if (selected == 1)
            title += " : " + c.seriesLabels[static_cast<std::size_t>(FirstSelected(t, axis) - 1)];
        // More series shown than selected means that ReadCurveSeries added an unmarked total,
        // which the title then mentions.
        if (selected > 0 && static_cast<int>(c.shown.size()) > selected)
            title += " - " + PaperText(172, "Ensemble");
        t.subtitle = title;
    }
    return t.subtitle;
}

} // namespace quorin
