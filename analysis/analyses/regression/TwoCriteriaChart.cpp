#include "analysis/analyses/regression/ChartDrawing.h"
#include "analysis/analyses/regression/RegressionDisplays.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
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

struct TwoCritPoint
{
    int entry = 0;
    double x = 0.0;
    double y = 0.0;
    double deviation = 0.0;
    Point at;
};

std::vector<TwoCritPoint> TwoCritPoints()
{
    const RegressionState& s = Regression();
    const bool ignoreSign = (RegressionDisplaySettings().twoCriteriaOptions & TwoCritIgnoreSign) != 0;
    std::vector<TwoCritPoint> points;
    for (int i = 1; i < s.work.n; i++)
    {
        const double mean = s.work.means[static_cast<std::size_t>(i)];
        // A mean that could not be computed leaves the point out.
        if (mean == RegressionMissing || std::isnan(mean))
            continue;
        const double r = s.work.R(0, i);
        points.push_back({i, mean, ignoreSign ? std::fabs(r) : r, s.work.deviations[static_cast<std::size_t>(i)], {}});
    }
    return points;
}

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
    if (largest <= smallest)
        return size;
    return static_cast<int>((deviation - smallest) * 2.0 * size / (largest - smallest)) + 2;
}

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
    const int oy = plot.bottom - TwoCritPixel(y0, yr, plot.Height());
    const bool xInside = x0 > xr.low && x0 < xr.high;
    const bool yInside = y0 > yr.low && y0 < yr.high;
    if (yInside)
        c.Line(plot.left, oy, plot.right, oy, -10, 1);
    if (xInside)
        c.Line(ox, plot.top, ox, plot.bottom, -10, 1);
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

Rect DrawTwoCriteriaChart(platform::DeviceContext& dc, Point origin)
{
    RegressionDisplay& d = RegressionDisplaySettings();
    RegressionCanvas c(dc);
    if (d.pointScale == 0)
        d.pointScale = 100;
    if (d.criteriaMarkerSize == 0)
        d.criteriaMarkerSize = 5;
    std::vector<TwoCritPoint> points = TwoCritPoints();
    TwoCriteriaTitles defaults{LoadScreenString(13382), PaperText(961, "Moyennes"), PaperText(962, "Corrélations")};
    if (d.subtitle.empty())
        d.subtitle = defaults.chart;
    const TwoCriteriaTitles titles = SplitTwoCriteriaTitle(d.subtitle, defaults);
    Point at{RegressionMargin - origin.x, RegressionMargin - origin.y};
    Rect drawn{at.x, at.y, at.x, at.y};
    if (d.showTitle)
    {
        drawn = c.TitleBand(titles.chart, at, 4 * d.pointScale + 160);
        at.y = drawn.bottom + c.line;
    }
    const int left = at.x + 90;
    const Rect plot{left, at.y + c.line, left + 4 * d.pointScale, at.y + c.line + std::max(1, d.criteriaScale)};
    double xs = 0, xl = 0, ys = 0, yl = 0, ds = 0, dl = 0;
    for (std::size_t k = 0; k < points.size(); k++)
    {
        const TwoCritPoint& p = points[k];
        xs = k == 0 ? p.x : std::min(xs, p.x);
        xl = k == 0 ? p.x : std::max(xl, p.x);
        ys = k == 0 ? p.y : std::min(ys, p.y);
        yl = k == 0 ? p.y : std::max(yl, p.y);
        ds = k == 0 ? p.deviation : std::min(ds, p.deviation);
        dl = k == 0 ? p.deviation : std::max(dl, p.deviation);
    }
    const bool fixedLimits = (d.twoCriteriaOptions & TwoCritFixedLimits) != 0;
    const TwoCriteriaAxis xr = TwoCriteriaRange(xs, xl, fixedLimits, d.xMin, d.xMax);
    const TwoCriteriaAxis yr = TwoCriteriaRange(ys, yl, fixedLimits, d.yMin, d.yMax);
    const bool fixedOrigins = (d.twoCriteriaOptions & TwoCritFixedOrigins) != 0;
    const double x0 = fixedOrigins ? d.x0 : (xr.low + xr.high) / 2.0;
    const double y0 = fixedOrigins ? d.y0 : (yr.low + yr.high) / 2.0;
    TwoCritDrawAxes(c, plot, xr, yr, x0, y0, titles);
    for (TwoCritPoint& p : points)
        p.at = Point{plot.left + TwoCritPixel(p.x, xr, plot.Width()), plot.bottom - TwoCritPixel(p.y, yr, plot.Height())};
    if ((d.twoCriteriaOptions & TwoCritLinkCorrelated) != 0)
        for (std::size_t a = 0; a < points.size(); a++)
            for (std::size_t b = a + 1; b < points.size(); b++)
                if (100.0 * std::fabs(Regression().work.R(points[a].entry, points[b].entry)) > d.linkThresholds[0])
                    c.Line(points[a].at.x, points[a].at.y, points[b].at.x, points[b].at.y, -1, 2);
    std::vector<RegressionLabelOffset>& offsets = RegressionLabelOffsets();
    if (offsets.size() < static_cast<std::size_t>(Regression().work.n + 1))
        offsets.resize(static_cast<std::size_t>(Regression().work.n + 1));
    std::vector<RegressionLabelPlace>& places = RegressionLabelPlaces();
    places.assign(offsets.size(), RegressionLabelPlace{});
    Rect all = plot;
    for (const TwoCritPoint& p : points)
    {
        const bool byDeviation = (d.twoCriteriaOptions & TwoCritByDeviation) != 0;
        const int half = byDeviation ? TwoCritMarkerHalf(2 * d.criteriaMarkerSize, p.deviation, ds, dl) : 2 * d.criteriaMarkerSize;
        const Rect marker{p.at.x - half, p.at.y - half, p.at.x + half, p.at.y + half};
        std::string label = RegressionVariableName(p.entry);
        if ((d.twoCriteriaOptions & TwoCritShowCoordinates) != 0)
            label += " : " + TwoCritTick(p.x) + " ; " + TwoCritTick(p.y);
        const RegressionLabelOffset& moved = offsets[static_cast<std::size_t>(p.entry)];
        const int width = c.Width(label);
        const Rect box{p.at.x - width / 2 + moved.dx, marker.top - c.line - 2 + moved.dy, p.at.x + width / 2 + 1 + moved.dx,
                       marker.top - 2 + moved.dy};
        c.Text(label, box, platform::DT_CENTER | platform::DT_SINGLELINE);
        places[static_cast<std::size_t>(p.entry)] = RegressionLabelPlace{box.left, box.top, box.right, box.bottom};
        Rect grown = marker;
        grown.left -= 3;
        grown.top -= 3;
        grown.right += 3;
        grown.bottom += 3;
        const Rect meet = platform::IntersectRects(grown, box);
        if (meet.Width() <= 0 || meet.Height() <= 0)
            c.Line(p.at.x, p.at.y, (box.left + box.right) / 2, box.bottom, -10, 1);
        if (byDeviation)
            c.FillDiamond(marker, p.entry);
        else
            c.FillSquare(marker, p.entry);
        all.left = std::min(all.left, box.left);
        all.right = std::max(all.right, box.right);
        all.top = std::min(all.top, box.top);
    }
    all.left = std::min(all.left, at.x);
    all.right = std::max(all.right + 10, drawn.right);
    all.bottom = plot.bottom + 2 * c.line + 10;
    all.top = std::min(all.top, drawn.top);
    if (d.showFrame)
        c.Frame(all, -10);
    RegressionGraphRect() = all;
    return all;
}

} // namespace quorin
