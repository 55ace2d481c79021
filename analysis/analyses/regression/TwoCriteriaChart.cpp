/*
 * Draws the regression's explanatory variables as labelled markers, mean across and correlation
 * with the variable to explain upwards, on a plot with two crossing axes. DrawTwoCriteriaChart
 * gathers points, titles, links and label offsets from the shared regression state and hands them
 * to DrawTwoCriteriaPoints, which reads its data from the setup and the points it receives. Two
 * numberings meet here: points and links go by position in the point list, stored offsets and
 * label places by variable number. The drawn extent and the label boxes are stored back once the
 * drawing is done.
 */
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/regression/ChartDrawing.h"
#include "analysis/analyses/regression/RegressionDisplays.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace quorin
{

namespace
{

using platform::Point;
using platform::Rect;

// One point per explanatory variable at (mean, correlation with the variable to explain).
std::vector<TwoCriteriaPoint> RegressionTwoCriteriaPoints()
{
    // Variable 0 is the one to explain, so the points start at variable 1. As some variables may
    // be skipped, a point keeps its variable number: with variable 2 left out, variable 3 is the
    // second point.
    const RegressionState& s = Regression();
    const bool ignoreSign = (RegressionMap().twoCriteriaOptions & TwoCritIgnoreSign) != 0;
    std::vector<TwoCriteriaPoint> points;
    for (int i = 1; i < s.work.n; i++)
    {
        const double mean = s.work.means[static_cast<std::size_t>(i)];
        // A mean that could not be computed leaves the point out.
        if (mean == RegressionMissing || std::isnan(mean))
            continue;
        const double r = s.work.R(0, i);
        const double deviation = s.work.deviations[static_cast<std::size_t>(i)];
        // There is one deviation per variable, given for both directions, so markers sized by
        // deviation come out as high as they are wide.
        points.push_back({i, mean, ignoreSign ? std::fabs(r) : r, deviation, deviation, RegressionVariableName(i)});
    }
    return points;
}

// Distance in pixels from the low end of the range: 2.5 in a range of 0 to 10 over 400 pixels
// gives 100. An empty range or a result that is not finite gives the middle. Values outside the
// range are not cut at the plot's edge; the clamp at a million merely keeps the conversion to int
// within bounds.
int TwoCritPixel(double value, const TwoCriteriaAxis& range, int length)
{
    if (range.high <= range.low)
        return length / 2;
    const double at = (value - range.low) / (range.high - range.low) * length;
    return std::isfinite(at) ? static_cast<int>(std::lround(std::clamp(at, -1e6, 1e6))) : length / 2;
}

// The half-size of a marker between 2 and 2 + 2 x size by the point's
// deviation among the points' deviations.
int TwoCritMarkerHalf(int size, double deviation, double smallest, double largest)
{
    // With equal deviations there is nothing to compare and the division would be by zero, so the
    // plain size serves. Otherwise, for size 10 and deviations from 1 to 5, a deviation of 3 gives
    // 2 x 2 x 10 / 4 + 2 = 12.
    if (largest <= smallest)
        return size;
    return static_cast<int>((deviation - smallest) * 2.0 * size / (largest - smallest)) + 2;
}

// Axis ticks and the coordinates added to labels both pass through here, so they show the same
// decimals and punctuation.
std::string TwoCritTick(double value)
{
    char text[NumberTextCapacity];
    std::snprintf(text, sizeof text, "%.*f", RegressionDecimals(), value);
    (void)ApplyNumberPunctuation(text, sizeof text);
    return text;
}

void TwoCritDrawAxes(RegressionCanvas& c, const Rect& plot, const TwoCriteriaAxis& xr, const TwoCriteriaAxis& yr, double x0, double y0,
                      const TwoCriteriaTitles& titles)
{
    const int ox = plot.left + TwoCritPixel(x0, xr, plot.Width());
    // Screen y grows downwards, so heights are taken off the bottom of the plot.
    const int oy = plot.bottom - TwoCritPixel(y0, yr, plot.Height());
    const bool xInside = x0 > xr.low && x0 < xr.high;
    const bool yInside = y0 > yr.low && y0 < yr.high;
    if (yInside)
        c.Line(plot.left, oy, plot.right, oy, -10, 1);
    if (xInside)
        c.Line(ox, plot.top, ox, plot.bottom, -10, 1);
    // An origin on or beyond the limits has no axis line inside the plot; the ticks then sit on
    // the bottom or left edge instead.
    const int axisY = yInside ? oy : plot.bottom;
    const int axisX = xInside ? ox : plot.left;
    for (double v : {xr.low, x0, xr.high})
    {
        const int x = plot.left + TwoCritPixel(v, xr, plot.Width());
        c.Line(x, axisY - 3, x, axisY + 3, -10, 1);
        c.Text(TwoCritTick(v), Rect{x - 40, axisY + 4, x + 40, axisY + 4 + c.line}, platform::DT_CENTER | platform::DT_SINGLELINE);
    }
    for (double v : {yr.low, y0, yr.high})
    {
        const int y = plot.bottom - TwoCritPixel(v, yr, plot.Height());
        c.Line(axisX - 3, y, axisX + 3, y, -10, 1);
        c.Text(TwoCritTick(v), Rect{axisX - 84, y - c.line / 2, axisX - 4, y + c.line / 2}, platform::DT_RIGHT | platform::DT_SINGLELINE);
    }
    c.Text(titles.x, Rect{plot.left, plot.bottom + c.line + 6, plot.right, plot.bottom + 2 * c.line + 6},
           platform::DT_RIGHT | platform::DT_SINGLELINE);
    c.Text(titles.y, Rect{plot.left + 4, plot.top - c.line, plot.right, plot.top}, platform::DT_LEFT | platform::DT_SINGLELINE);
}

} // namespace

Rect DrawTwoCriteriaPoints(platform::DeviceContext& dc, Point origin, const TwoCriteriaSetup& setup,
                           std::vector<TwoCriteriaPoint>& points, std::vector<platform::Rect>& labelBoxes)
{
    RegressionCanvas c(dc);
    Point at{RegressionMargin - origin.x, RegressionMargin - origin.y};
    Rect drawn{at.x, at.y, at.x, at.y};
    if (setup.showTitle)
    {
        drawn = c.TitleBand(setup.titles.chart, at, 4 * setup.pointScale + 160);
        // The plot moves down by the title band and one line; without a title it starts from the
        // margin.
        at.y = drawn.bottom + c.line;
    }
    // The 90 pixels on the left make room for the vertical tick texts, which reach 84 pixels left
    // of the axis when it stands on the plot's edge. A point scale of 100 gives a plot 400 pixels
    // wide.
    const int left = at.x + 90;
    const Rect plot{left, at.y + c.line, left + 4 * setup.pointScale, at.y + c.line + std::max(1, setup.height)};
    double xs = 0, xl = 0, ys = 0, yl = 0, dxs = 0, dxl = 0, dys = 0, dyl = 0;
    for (std::size_t k = 0; k < points.size(); k++)
    {
        const TwoCriteriaPoint& p = points[k];
        // The first point sets all the extremes, so the zeros they start from can't widen the
        // range. Those zeros remain when there are no points.
        const bool first = k == 0;
        xs = first ? p.x : std::min(xs, p.x);
        xl = first ? p.x : std::max(xl, p.x);
        ys = first ? p.y : std::min(ys, p.y);
        yl = first ? p.y : std::max(yl, p.y);
        dxs = first ? p.xDeviation : std::min(dxs, p.xDeviation);
        dxl = first ? p.xDeviation : std::max(dxl, p.xDeviation);
        dys = first ? p.yDeviation : std::min(dys, p.yDeviation);
        dyl = first ? p.yDeviation : std::max(dyl, p.yDeviation);
    }
    const bool fixedLimits = (setup.options & TwoCritFixedLimits) != 0;
    const TwoCriteriaAxis xr = TwoCriteriaRange(xs, xl, fixedLimits, setup.xMin, setup.xMax);
    const TwoCriteriaAxis yr = TwoCriteriaRange(ys, yl, fixedLimits, setup.yMin, setup.yMax);
    const bool fixedOrigins = (setup.options & TwoCritFixedOrigins) != 0;
    // Without fixed origins the axes cross in the middle of the plot, whatever the data.
    const double x0 = fixedOrigins ? setup.x0 : (xr.low + xr.high) / 2.0;
    const double y0 = fixedOrigins ? setup.y0 : (yr.low + yr.high) / 2.0;
    TwoCritDrawAxes(c, plot, xr, yr, x0, y0, setup.titles);
    // All positions are worked out before anything is drawn on them, so the links go down first
    // and the markers are painted over their ends.
    std::vector<Point> where(points.size());
    for (std::size_t k = 0; k < points.size(); k++)
        where[k] = Point{plot.left + TwoCritPixel(points[k].x, xr, plot.Width()),
                         plot.bottom - TwoCritPixel(points[k].y, yr, plot.Height())};
    for (const auto& [a, b] : setup.links)
        if (a >= 0 && b >= 0 && a < static_cast<int>(where.size()) && b < static_cast<int>(where.size()))
            c.Line(where[static_cast<std::size_t>(a)].x, where[static_cast<std::size_t>(a)].y,
                   where[static_cast<std::size_t>(b)].x, where[static_cast<std::size_t>(b)].y, -1, 2);
    // The boxes are handed back in the order of the points, which the caller relies on to match
    // them with variables.
    labelBoxes.assign(points.size(), Rect{});
    Rect all = plot;
    const bool byDeviation = (setup.options & TwoCritByDeviation) != 0;
    // This is a half-size: a marker size of 5 gives 10 on either side of the point, a square 20
    // pixels wide.
    const int size = 2 * setup.markerSize;
    for (std::size_t k = 0; k < points.size(); k++)
    {
        const TwoCriteriaPoint& p = points[k];
        const Point pt = where[k];
        const int halfWidth = byDeviation ? TwoCritMarkerHalf(size, p.xDeviation, dxs, dxl) : size;
        const int halfHeight = byDeviation ? TwoCritMarkerHalf(size, p.yDeviation, dys, dyl) : size;
        const Rect marker{pt.x - halfWidth, pt.y - halfHeight, pt.x + halfWidth, pt.y + halfHeight};
        std::string label = p.label;
        if ((setup.options & TwoCritShowCoordinates) != 0)
            label += " : " + TwoCritTick(p.x) + " ; " + TwoCritTick(p.y);
        // A point beyond the end of the offsets keeps its label in the standard place, centred
        // just above the marker.
        const Point moved = k < setup.offsets.size() ? setup.offsets[k] : Point{};
        const int width = c.Width(label);
        // Halving an odd width loses a pixel, which the + 1 gives back: 31 becomes 15 on the left
        // and 16 on the right.
        const Rect box{pt.x - width / 2 + moved.x, marker.top - c.line - 2 + moved.y, pt.x + width / 2 + 1 + moved.x,
                       marker.top - 2 + moved.y};
        c.Text(label, box, platform::DT_CENTER | platform::DT_SINGLELINE);
        labelBoxes[k] = box;
        c.Leader(marker, box, -10);
        if (byDeviation)
            c.FillDiamond(marker, p.number);
        else
            c.FillSquare(marker, p.number);
        // Labels can stick out of the plot, by their length or because they were moved, so the
        // extent grows with them.
        all.left = std::min(all.left, box.left);
        all.right = std::max(all.right, box.right);
        all.top = std::min(all.top, box.top);
    }
    // Going back to the starting margin takes in the tick texts left of the plot.
    all.left = std::min(all.left, at.x);
    all.right = std::max(all.right + 10, drawn.right);
    // Two lines and 10 pixels hold the tick texts and, under them, the horizontal title, which
    // ends 4 pixels higher.
    all.bottom = plot.bottom + 2 * c.line + 10;
    all.top = std::min(all.top, drawn.top);
    if (setup.showFrame)
        c.Frame(all, -10);
    return all;
}

// Joins the sizes and options of the map block with the limits and origins of the display
// settings. Without a table both title and frame are shown. Titles, links and offsets are left for
// the caller to fill in.
TwoCriteriaSetup TwoCriteriaSetupOf(const MapBlock& block, int height, const ResultTable* table)
{
    const RegressionDisplay& limits = RegressionDisplaySettings();
    TwoCriteriaSetup setup;
    setup.pointScale = block.pointScale;
    setup.height = height;
    setup.markerSize = block.criteriaMarkerSize;
    setup.options = block.twoCriteriaOptions;
    setup.xMin = limits.xMin;
    setup.xMax = limits.xMax;
    setup.yMin = limits.yMin;
    setup.yMax = limits.yMax;
    setup.x0 = limits.x0;
    setup.y0 = limits.y0;
    setup.showTitle = table == nullptr || table->Profile[1] != 0;
    setup.showFrame = table == nullptr || table->Profile[2] != 0;
    return setup;
}

Rect DrawTwoCriteriaChart(platform::DeviceContext& dc, Point origin)
{
    MapBlock& d = RegressionMap();
    ResultTable* table = RegressionTable();
    std::string standingTitle;
    // A reference, so a default title put in below stays in the table; without a table it goes to
    // a local string and is lost on return.
    std::string& subtitle = table != nullptr ? table->subtitle : standingTitle;
    // Zero stands for a size not yet chosen; the default is written into the map block and holds
    // for later drawings too.
    if (d.pointScale == 0)
        d.pointScale = 100;
    if (d.criteriaMarkerSize == 0)
        d.criteriaMarkerSize = 5;
    std::vector<TwoCriteriaPoint> points = RegressionTwoCriteriaPoints();
    TwoCriteriaTitles defaults{LoadScreenString(13382), PaperText(961, "Moyennes"), PaperText(962, "Corrélations")};
    if (subtitle.empty())
        subtitle = defaults.chart;
    TwoCriteriaSetup setup = TwoCriteriaSetupOf(d, d.criteriaScale, table);
    setup.titles = SplitTwoCriteriaTitle(subtitle, defaults);
    // The threshold is a percentage compared with |r|, strictly: with 70, r = -0.8 gives 80 and a
    // link, r = 0.7 at most equals it. Correlations are looked up by variable number, but the link
    // stores positions in the point list.
    if ((d.twoCriteriaOptions & TwoCritLinkCorrelated) != 0)
        for (std::size_t a = 0; a < points.size(); a++)
            for (std::size_t b = a + 1; b < points.size(); b++)
                if (100.0 * std::fabs(Regression().work.R(points[a].number, points[b].number)) > d.linkThresholds[0])
                    setup.links.emplace_back(static_cast<int>(a), static_cast<int>(b));
    std::vector<RegressionLabelOffset>& offsets = RegressionLabelOffsets();
    // The list grows but is not shortened here, so labels already moved keep their offsets.
    if (offsets.size() < static_cast<std::size_t>(Regression().work.n + 1))
        offsets.resize(static_cast<std::size_t>(Regression().work.n + 1));
    // Turns offsets kept by variable number into the order of the points, as the drawing expects.
    for (const TwoCriteriaPoint& p : points)
    {
        const RegressionLabelOffset& moved = offsets[static_cast<std::size_t>(p.number)];
        setup.offsets.push_back(Point{moved.dx, moved.dy});
    }
    std::vector<Rect> boxes;
    const Rect all = DrawTwoCriteriaPoints(dc, origin, setup, points, boxes);
    std::vector<RegressionLabelPlace>& places = RegressionLabelPlaces();
    // Back to variable numbers; a variable without a point keeps an empty place. The boxes are in
    // drawing coordinates, with the origin already taken off.
    places.assign(offsets.size(), RegressionLabelPlace{});
    for (std::size_t k = 0; k < points.size(); k++)
        places[static_cast<std::size_t>(points[k].number)] =
            RegressionLabelPlace{boxes[k].left, boxes[k].top, boxes[k].right, boxes[k].bottom};
    RegressionGraphRect() = all;
    return all;
}

} // namespace quorin
