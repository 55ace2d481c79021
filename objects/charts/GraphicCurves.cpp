/*
 * Draws each series as a line or a filled area on top of the column and bar chart layouts.
 * ComputeSideBySideScale turns the values into pixel offsets from the low end of the value axis
 * and keeps them in segmentEnds and zeroPosition. SeriesPoints joins those offsets to positions
 * along the category axis, and Paint shifts the points from component to page coordinates before
 * stroking them. The scale must therefore be computed before any points are asked for.
 */
#include "objects/charts/GraphicCurves.h"

#include "objects/charts/ChartMarkers.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/draw/PlatformObjects.h"

#include <algorithm>

namespace
{

constexpr int CurveMarkerSize = 6;

// Takes the largest group that still has values behind it, as the values may run out before the
// groups do. With two groups of 3 and only 2 values, the groups give 2 and 0, so the result is 2.
int CurveSeriesCount(const GraphicBars& chart)
{
    int count = 0;
    int start = 0;
    for (int c = 0; c < chart.CategoryCount(); ++c)
    {
        const int n = std::min(chart.GroupSize(c), std::max(0, chart.ValueCount() - start));
        count = std::max(count, n);
        start += chart.GroupSize(c);
    }
    return count;
}

// The points of series s; along is the position of category c's slot,
// across the offset of a value along the value axis.
template <typename Place>
std::vector<CurvePoint> CurveSeriesPoints(const GraphicBars& chart, int s, Place place)
{
    std::vector<CurvePoint> points;
    bool broken = true;
    for (int c = 0; c < chart.CategoryCount(); ++c)
    {
        const int start = chart.CategoryStart(c);
        const double v = chart.ValueAt(start + s);
        const bool has = s < chart.GroupSize(c) && start + s < chart.ValueCount();
        if (!has || (IsMissingValue(v) && !chart.joinNaN))
        {
            broken = true;
            // The call is needed even without a value, because place advances the caller's running
            // coordinate; without it the later points would slide back by one category.
            place(c, 0, false);
            continue;
        }
        // A missing value that reaches this line is being joined, so it sits on the zero line and
        // the curve runs through it.
        int offset = chart.zeroPosition;
        if (!IsMissingValue(v) && c < static_cast<int>(chart.segmentEnds.size()) &&
            s < static_cast<int>(chart.segmentEnds[static_cast<std::size_t>(c)].size()))
            offset = chart.segmentEnds[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)];
        points.push_back({place(c, offset, true), v, broken});
        broken = false;
    }
    return points;
}

// Even labels belong to the categories and odd ones to the values. Paint writes the values beside
// the points itself, so the odd labels go before the base layout can reserve room for them.
void CurveDeleteValueLabels(Graphic& chart)
{
    for (int i = 1; i < chart.LabelCount(); i += 2)
        chart.DeleteLabel(i);
}

} // namespace

void ComputeSideBySideScale(GraphicBars& chart, int length)
{
    const int categories = chart.CategoryCount();
    int columns = 0;
    for (int c = 0; c < categories; ++c)
        columns = std::max(columns, chart.GroupSize(c));
    chart.segmentEnds.assign(static_cast<std::size_t>(categories),
                             std::vector<int>(static_cast<std::size_t>(columns), 0));
    // Starting both ends at 0 keeps zero on the automatic scale: values from 20 to 80 give a scale
    // of 0 to 80.
    chart.scaleMin = chart.scaleMax = 0;
    for (const double v : chart.values)
    {
        if (IsMissingValue(v))
            continue;
        chart.scaleMin = std::min(chart.scaleMin, v);
        chart.scaleMax = std::max(chart.scaleMax, v);
    }
    // The limits apply only when both are present, in ascending order and overlapping the
    // automatic scale; they may leave zero outside.
    if (!IsMissingValue(chart.limitMin) && !IsMissingValue(chart.limitMax) && chart.limitMin < chart.limitMax &&
        chart.limitMin < chart.scaleMax && chart.limitMax > chart.scaleMin)
    {
        chart.scaleMin = chart.limitMin;
        chart.scaleMax = chart.limitMax;
    }
    const double range = chart.scaleMax - chart.scaleMin;
    if (range == 0)
    {
        chart.zeroPosition = 0;
        return;
    }
    // With a scale of -20 to 80 and a length of 200, zero lands at 40, a value of 30 at 100 and 80
    // at 200. Limits of 50 to 100 would put zero at -200, below the plot.
    chart.zeroPosition = ChartPixel(-chart.scaleMin * length / range);
    for (int c = 0; c < categories; ++c)
    {
        const int start = chart.CategoryStart(c);
        for (int j = 0; j < chart.GroupSize(c); ++j)
            if (const double v = chart.ValueAt(start + j); !IsMissingValue(v))
                chart.segmentEnds[static_cast<std::size_t>(c)][static_cast<std::size_t>(j)] =
                    ChartPixel(length * (v - chart.scaleMin) / range);
    }
    if (!IsMissingValue(chart.targetValue))
        chart.targetPosition = length * (chart.targetValue - chart.scaleMin) / range;
}

GraphicHCurve::GraphicHCurve()
{
    lineWidth = 1;
}

void GraphicHCurve::ComputeScale(int length)
{
    ComputeSideBySideScale(*this, length);
}

void GraphicHCurve::Layout(DC& dc)
{
    relief = false;
    if (valuesShown)
        CurveDeleteValueLabels(*this);
    GraphicHistogram::Layout(dc);
}

int GraphicHCurve::SeriesCount() const
{
    return CurveSeriesCount(*this);
}

std::vector<CurvePoint> GraphicHCurve::SeriesPoints(int s) const
{
    // Starts at the middle of the first bar, half a gap in. With a gap of 10, bars of 20 and one
    // series per group, the points lie 15, 45 and 75 from the plot's left edge.
    int x = plot.left + (groupGap + barThickness) / 2;
    return CurveSeriesPoints(*this, s, [&](int c, int offset, bool used) {
        const platform::Point point{x, plot.bottom - offset};
        x += barThickness;
        if ((c + 1) % seriesCount == 0)
            x += groupGap;
        (void)used;
        return point;
    });
}

void GraphicHCurve::Paint(DC& dc)
{
    PaintColumnAxes(dc);
    const platform::Rect p = PlotOnPage();
    auto saved = dc.GetClipRegion();
    dc.SetClipRect(p);
    Pen& black = GetBlackPen();
    Font small = ScaledFont(3, 4);
    for (int s = 0; s < SeriesCount(); ++s)
    {
        const int colour = ColourOf(s, 0);
        Pen pen(colour, 0, lineWidth);
        std::vector<CurvePoint> points = SeriesPoints(s);
        for (CurvePoint& point : points)
            point.point = {point.point.x + rect.left, point.point.y + rect.top};
        if (IsArea())
        {
            if (points.empty())
                continue;
            // The outline follows the points, runs level to the right edge, drops to the zero
            // line, returns to the left and climbs to the first point's height. It does not look
            // at startsLine, so a gap is spanned by a straight edge.
            std::vector<platform::Point> polygon;
            for (const CurvePoint& point : points)
                polygon.push_back(point.point);
            const int zero = p.bottom - zeroPosition;
            polygon.push_back({p.right, points.back().point.y});
            polygon.push_back({p.right, zero});
            polygon.push_back({p.left - 1, zero});
            polygon.push_back({p.left - 1, points.front().point.y});
            dc.SetGlobalOpacity(0.5);
            dc.FillDrawPolygon(polygon, colour, black);
            dc.SetGlobalOpacity(1);
            continue;
        }
        for (const CurvePoint& point : points)
        {
            if (point.startsLine)
                dc.MoveTo(point.point.x, point.point.y);
            else
                dc.LineTo(point.point.x, point.point.y, pen);
        }
        for (const CurvePoint& point : points)
        {
            if (markers)
                DrawShapeMarker(dc, s, colour, point.point.x, point.point.y, CurveMarkerSize, 100);
            if (!valuesShown || IsMissingValue(point.value))
                continue;
            const String text = FormatValue(point.value);
            const int w = dc.MeasureTextWidth(small, text);
            const int ascent = dc.GetTextMetrics(small).ascent;
            // The text goes above the point if it fits there, else below. With the plot's top at 0
            // and a width of 40, a point at 100 starts its text at 95, while one at 30 starts it
            // at 75 and ends it at 35.
            const int y = p.top < point.point.y - w - 5 ? point.point.y - 5 : point.point.y + w + 5;
            // Escapement counts tenths of a degree, so 900 makes the text read upwards, and half
            // the ascent centres it across the point.
            small.AcquireWithEscapement(900);
            dc.DrawText(small, 0, text, point.point.x + ascent / 2, y);
        }
    }
    PaintTargetLine(dc, true);
    dc.SetClipRegion(std::move(saved));
    Graphic::Paint(dc);
}

GraphicVCurve::GraphicVCurve()
{
    lineWidth = 1;
}

void GraphicVCurve::ComputeScale(int length)
{
    ComputeSideBySideScale(*this, length);
}

void GraphicVCurve::Layout(DC& dc)
{
    relief = false;
    if (valuesShown)
        CurveDeleteValueLabels(*this);
    GraphicBars::Layout(dc);
}

int GraphicVCurve::SeriesCount() const
{
    return CurveSeriesCount(*this);
}

std::vector<CurvePoint> GraphicVCurve::SeriesPoints(int s) const
{
    int y = plot.top + (groupGap + barThickness) / 2;
    return CurveSeriesPoints(*this, s, [&](int c, int offset, bool) {
        const platform::Point point{plot.left + offset, y};
        // A category with extra text lines takes a taller slot: bars of 20 with two extra lines of
        // 12 move the next point down by 44.
        y += ExtraLinesOf(c) * fontHeight + barThickness;
        if ((c + 1) % seriesCount == 0)
            y += groupGap;
        return point;
    });
}

void GraphicVCurve::Paint(DC& dc)
{
    PaintBarAxes(dc);
    const platform::Rect p = PlotOnPage();
    auto saved = dc.GetClipRegion();
    dc.SetClipRect(p);
    Font small = ScaledFont(3, 4);
    const platform::TextMetrics metrics = dc.GetTextMetrics(small);
    const int cap = metrics.ascent - metrics.internalLeading;
    for (int s = 0; s < SeriesCount(); ++s)
    {
        const int colour = ColourOf(s, 0);
        Pen pen(colour, 0, lineWidth);
        std::vector<CurvePoint> points = SeriesPoints(s);
        for (CurvePoint& point : points)
        {
            point.point = {point.point.x + rect.left, point.point.y + rect.top};
            if (point.startsLine)
                dc.MoveTo(point.point.x, point.point.y);
            else
                dc.LineTo(point.point.x, point.point.y, pen);
        }
        for (const CurvePoint& point : points)
        {
            if (markers)
                DrawShapeMarker(dc, s, colour, point.point.x, point.point.y, CurveMarkerSize, 100);
            if (!valuesShown || IsMissingValue(point.value))
                continue;
            const String text = FormatValue(point.value);
            const int w = dc.MeasureTextWidth(small, text);
            // The text flips to the left of the point when it would reach the plot's right edge:
            // with the edge at 200, a point at 180 and a width of 30, it starts at 145.
            const int x = point.point.x + 5 + w < p.right ? point.point.x + 5 : point.point.x - 5 - w;
            dc.DrawText(small, 0, text, x, point.point.y + cap / 2);
        }
    }
    PaintTargetLine(dc, false);
    dc.SetClipRegion(std::move(saved));
    Graphic::Paint(dc);
}
