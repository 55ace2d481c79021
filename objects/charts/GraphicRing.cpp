/*
 * Lays out and paints circular charts: a ring, a pie that can stand in relief, and a radar. Each
 * Layout fills the angles first and then calls FitLabelsAround, which shrinks the plot until the
 * labels around it stay inside the component; painting relies on both results. Angles run
 * clockwise from twelve o'clock, and PolarPoint turns them into points. Ring and flat pie share
 * PaintSectors, while the relief pie cuts its sectors and walls out of one pixel outline made by
 * EllipseOutline and walked by ArcPoints. The radar uses the angles for its axes and draws a
 * polygon per series.
 */
#include "objects/charts/GraphicRing.h"

#include "objects/charts/ChartMarkers.h"
#include "objects/charts/ChartTicks.h"
#include "objects/charts/PlotMapping.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/draw/PlatformObjects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr double RingPi = std::numbers::pi;

// A full turn starts and ends at the same point, so the painters draw it as a whole ellipse
// instead of a sector. The tolerance absorbs rounding in the end angle.
bool RingIsFullTurn(double start, double end)
{
    return start == 0 && end >= 2 * RingPi - 1e-9;
}

platform::Point RingCentre(const platform::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

// Keeps one angle per value, so that StartAngle can read the end of the previous sector. A missing
// value repeats the last angle and gives an empty sector: the values 1, missing, 3 give pi/2,
// pi/2, 2 pi. With a total of zero all angles stay 0.
void GraphicRing::ComputeAngles()
{
    double total = 0;
    for (const double v : values)
        if (!IsMissingValue(v))
            total += v;
    angles.clear();
    double running = 0, previous = 0;
    for (const double v : values)
    {
        if (!IsMissingValue(v))
        {
            running += v;
            if (total != 0)
                previous = running / total * 2 * RingPi;
        }
        angles.push_back(previous);
    }
}

// Has to run before ComputeAngles: with withNegative, values that are zero or below become missing
// in the values themselves and so no longer count in the total.
void GraphicRing::DeleteLabelsOfEmptyValues(bool withNegative)
{
    for (int i = 0; i < ValueCount(); ++i)
    {
        double& v = values[static_cast<std::size_t>(i)];
        if (withNegative && !IsMissingValue(v) && !(v > 0))
            v = MissingValue;
        if (IsMissingValue(v) || v == 0)
            DeleteLabel(i);
    }
}

// The octant decides which side of the label touches the anchor, so that the text lies outside the
// circle. In octant 6, at nine o'clock, a label of 40 by 10 at the anchor (100, 50) gets left 60
// and top 45. A label that does not exist counts as fitting.
bool GraphicRing::PlaceLabelAround(int i, double angle, platform::Point anchor)
{
    Label* label = LabelAt(i);
    if (!label)
        return true;
    const int w = label->rect.Width(), h = label->rect.Height();
    const int o = AngleOctant(angle);
    int left = anchor.x, top = anchor.y;
    if (o == 0 || o == 4)
        left -= w / 2;
    else if (o >= 5)
        left -= w;
    if (o == 0 || o == 1 || o == 7)
        top -= h;
    else if (o == 2 || o == 6)
        top -= h / 2;
    PlaceLabelAt(*label, left, top);
    const int firstLeft = left, firstTop = top;
    // Each pass clears the first overlap found with an earlier label; the move can cause another
    // one, hence the repetition up to a limit.
    for (int pass = 0; pass < ChartPassLimit; ++pass)
    {
        platform::Rect overlap;
        for (int j = 0; j < i && overlap.IsEmpty(); ++j)
            if (const Label* other = LabelAt(j))
                overlap = platform::IntersectRects(label->rect, other->rect);
        if (overlap.IsEmpty())
            break;
        const platform::Rect& r = label->rect;
        // A direction is open if it does not lead into the circle and does not undo an earlier
        // move. Octants 1 to 3 lie on the right and may not go left, for example, and a label
        // already moved right of firstLeft may not return, which prevents swinging between two
        // neighbours.
        const bool leftOk = !(o >= 1 && o <= 3) && r.left <= firstLeft;
        const bool rightOk = !(o >= 5 && o <= 7) && r.left >= firstLeft;
        const bool upOk = !(o >= 3 && o <= 5) && r.top <= firstTop;
        const bool downOk = !(o == 7 || o == 0 || o == 1) && r.top >= firstTop;
        // The distances that bring the label just past the overlap. A label from 0 to 40 with an
        // overlap from 30 to 40 needs 10 to the left or 40 to the right.
        const int toLeft = r.right - overlap.left, toRight = overlap.right - r.left;
        const int toUp = r.bottom - overlap.top, toDown = overlap.bottom - r.top;
        int dx = 0, dy = 0;
        if (leftOk && (!rightOk || toLeft < toRight))
            dx = -toLeft;
        else if (rightOk)
            dx = toRight;
        if (upOk && (!downOk || toUp < toDown))
            dy = -toUp;
        else if (downOk)
            dy = toDown;
        if (dx == 0 && dy == 0)
            break;
        // One axis is enough to part two rectangles, so the shorter move is kept; on a tie it is
        // the horizontal one.
        if (dx != 0 && dy != 0)
        {
            if (std::abs(dx) <= std::abs(dy))
                dy = 0;
            else
                dx = 0;
        }
        label->Offset(dx, dy);
    }
    // The plot edge moves by more than the overhang where the anchor follows it only in part. For
    // a label 12 beyond the left side, the factor is 1 at nine o'clock, where the anchor moves
    // with the edge, giving 13; at twelve o'clock the centre moves half as far, the factor is 2
    // and the edge moves 25.
    const double x = RingPi / 2 - angle;
    const platform::Rect& r = label->rect;
    const platform::Rect before = plot;
    if (r.left < 0)
        plot.left += 1 - static_cast<int>((std::cos(x) + 2) * r.left);
    if (r.top < 0)
        plot.top += 1 - static_cast<int>((2 - std::sin(x)) * r.top);
    if (r.right > rect.Width())
        plot.right -= 1 + static_cast<int>((2 - std::cos(x)) * (r.right - rect.Width()));
    if (r.bottom > rect.Height())
        plot.bottom -= 1 + static_cast<int>((std::sin(x) + 2) * (r.bottom - rect.Height()));
    return plot == before;
}

void GraphicRing::FitLabelsAround(bool perspective, bool axes)
{
    auto plotHeight = [&] { return perspective ? plot.Width() / 2 : plot.Width(); };
    const int count = axes ? LabelCount() : std::min(LabelCount(), ValueCount());
    for (int pass = 0; pass < ChartPassLimit; ++pass)
    {
        // PlaceLabelAround may have moved the four edges separately; the height is derived from
        // the width again, so the plot regains its proportions.
        plot.bottom = plot.top + plotHeight();
        // The room below the plot, such as the depth of a pie in relief, is kept when the height
        // is set again after the pass.
        const int beyond = rect.Height() - plot.bottom;
        bool changed = false;
        for (int i = 0; i < count; ++i)
        {
            if (!LabelAt(i))
                continue;
            double angle = 0;
            if (axes)
                angle = angles.size() > static_cast<std::size_t>(i) ? angles[static_cast<std::size_t>(i)] : 0;
            else
                angle = (StartAngle(i) + angles[static_cast<std::size_t>(i)]) / 2;
            platform::Rect circle = plot;
            // The lower half of a pie in relief has a wall an eighth of the width deep, the depth
            // Paint uses. Labels there start from the wall's lower edge.
            if (perspective && relief && angle > RingPi / 2 && angle < 3 * RingPi / 2)
                circle.Offset(0, plot.Width() / 8);
            // The remaining labels are still placed after one has changed the plot; they already
            // use the smaller plot, and the next pass places them all again.
            if (!PlaceLabelAround(i, angle, PolarPoint(circle, angle, 1)))
                changed = true;
        }
        if (!changed)
            break;
        EnsureWidth(50);
        if (perspective)
            rect.bottom = rect.top + plot.top + plotHeight() + beyond;
        else
            rect.bottom += plot.Width() - plot.Height();
    }
    // A plot that gave way to labels shrinks once more, which leaves a gap between them and the
    // circle. The labels are not moved.
    if (plot.Width() < rect.Width())
        plot.Inflate(-ChartMargin, -ChartMargin);
}

void GraphicRing::Layout(DC& dc)
{
    DeleteLabelsOfEmptyValues(false);
    Graphic::Layout(dc);
    ComputeAngles();
    // The bottom is left at 0 because FitLabelsAround sets it from the width.
    plot = {0, 0, rect.Width(), 0};
    EnsureWidth(50);
    rect.bottom = rect.top + rect.Width();
    FitLabelsAround(false, false);
}

void GraphicRing::PaintSectors(DC& dc)
{
    const platform::Rect p = PlotOnPage();
    Pen& black = GetBlackPen();
    for (int i = 0; i < static_cast<int>(angles.size()); ++i)
    {
        const double start = StartAngle(i), end = angles[static_cast<std::size_t>(i)];
        if (end == start)
            continue;
        if (RingIsFullTurn(start, end))
            dc.FillDrawEllipse(p, ColourOf(i, 0), black);
        else
            dc.FillDrawPie(p, RingPi / 2 - end, RingPi / 2 - start, ColourOf(i, 0), black);
    }
}

void GraphicRing::Paint(DC& dc)
{
    PaintSectors(dc);
    platform::Rect hole = PlotOnPage();
    // A quarter off each side leaves a hole of half the diameter. It is painted over the sectors,
    // so it has to come after them.
    hole.Inflate(-hole.Width() / 4, -hole.Height() / 4);
    if (backgroundColour == -1)
        dc.DrawEllipse(hole, GetBlackPen());
    else
        dc.FillDrawEllipse(hole, backgroundColour, GetBlackPen());
    Graphic::Paint(dc);
}

void GraphicPie::Layout(DC& dc)
{
    DeleteLabelsOfEmptyValues(true);
    Graphic::Layout(dc);
    ComputeAngles();
    plot = {0, 0, rect.Width(), 0};
    EnsureWidth(50);
    const int width = rect.Width();
    // In relief the ellipse is half as high as wide and the wall adds an eighth: a width of 200
    // gives 100 + 25 = 125.
    rect.bottom = rect.top + (relief ? width / 2 + width / 8 : width);
    FitLabelsAround(relief, false);
}

void GraphicPie::Paint(DC& dc)
{
    if (!relief)
    {
        PaintSectors(dc);
        Graphic::Paint(dc);
        return;
    }
    const platform::Rect p = PlotOnPage();
    Pen& black = GetBlackPen();
    std::vector<platform::Point> outline;
    EllipseOutline(p, outline);
    const int depth = p.Width() / 8;
    // Tops and walls advance along the outline separately, since a wall skips the back half; each
    // cursor lets the next search start where the last arc ended.
    std::size_t cursor = 0, wallCursor = 0;
    for (int c = 0; c < static_cast<int>(angles.size()); ++c)
    {
        const double start = StartAngle(c), end = angles[static_cast<std::size_t>(c)];
        if (end == start)
            continue;
        if (RingIsFullTurn(start, end))
            dc.FillDrawEllipse(p, ColourOf(c, 0), black);
        else
        {
            std::vector<platform::Point> top;
            ArcPoints(p, outline, start, end, top, cursor);
            top.push_back(RingCentre(p));
            dc.FillDrawPolygon(top, ColourOf(c, 0), black);
        }
        // Only the front half, from three to nine o'clock, shows a wall. A sector from pi/4 to 3
        // pi/4 gets one from pi/2 on; a sector wholly at the back is clamped to two equal angles
        // and gets none.
        const double wallStart = std::clamp(start, RingPi / 2, 3 * RingPi / 2);
        const double wallEnd = std::clamp(end, RingPi / 2, 3 * RingPi / 2);
        if (wallStart == wallEnd)
            continue;
        std::vector<platform::Point> wall;
        ArcPoints(p, outline, wallStart, wallEnd, wall, wallCursor);
        // The edge is followed back, lowered by the depth, which closes the wall into one band.
        // The start index is taken before the points are added, so only the original arc is
        // copied.
        for (std::size_t k = wall.size(); k-- > 0;)
            wall.push_back({wall[k].x, wall[k].y + depth});
        dc.FillDrawPolygon(wall, ColourOf(c, 2), black);
    }
    Graphic::Paint(dc);
}

// Steps through one quarter with the midpoint method, using a running error term instead of roots,
// and mirrors it three times. A rectangle of 4 by 4 gives the quarter (0,2), (1,2), (2,1), (2,0)
// and 16 points in all, as the points where quarters meet appear twice. Without an extent in
// either direction the outline is the centre alone.
void EllipseOutline(const platform::Rect& r, std::vector<platform::Point>& points)
{
    points.clear();
    const long long a = (r.right - r.left) / 2, b = (r.bottom - r.top) / 2;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    std::vector<platform::Point> quarter;
    if (a <= 0 || b <= 0)
    {
        points.push_back({cx, cy});
        return;
    }
    const double a2 = static_cast<double>(a * a), b2 = static_cast<double>(b * b);
    long long x = 0, y = b;
    double dx = 0, dy = 2 * a2 * static_cast<double>(y);
    double d1 = b2 - a2 * static_cast<double>(b) + a2 / 4;
    // While the curve is flatter than 45 degrees, x advances at each step and the error term
    // decides whether y drops too.
    while (dx < dy)
    {
        quarter.push_back({static_cast<int>(x), static_cast<int>(y)});
        ++x;
        dx += 2 * b2;
        if (d1 < 0)
            d1 += dx + b2;
        else
        {
            --y;
            dy -= 2 * a2;
            d1 += dx - dy + b2;
        }
    }
    double d2 = b2 * (static_cast<double>(x) + 0.5) * (static_cast<double>(x) + 0.5) +
                a2 * static_cast<double>(y - 1) * static_cast<double>(y - 1) - a2 * b2;
    // On the steep part the roles change: y drops at each step, down to 0, and x advances when
    // needed.
    while (y >= 0)
    {
        quarter.push_back({static_cast<int>(x), static_cast<int>(y)});
        --y;
        dy -= 2 * a2;
        if (d2 > 0)
            d2 += a2 - dy;
        else
        {
            ++x;
            dx += 2 * b2;
            d2 += dx - dy + a2;
        }
    }
    for (const platform::Point& q : quarter)
        points.push_back({cx + q.x, cy - q.y});
    // Every second quarter is read backwards so that the points continue clockwise without a jump.
    for (std::size_t k = quarter.size(); k-- > 0;)
        points.push_back({cx + quarter[k].x, cy + quarter[k].y});
    for (const platform::Point& q : quarter)
        points.push_back({cx - q.x, cy + q.y});
    for (std::size_t k = quarter.size(); k-- > 0;)
        points.push_back({cx - quarter[k].x, cy - quarter[k].y});
}

namespace
{

// Tries an exact match, then a neighbour within one pixel, then the nearest point, because the
// rounding of PolarPoint can miss the stepped outline. The first two searches go round from the
// given index, so of two equal points the next one ahead is found. The outline must not be empty.
std::size_t RingFindOutlinePoint(const std::vector<platform::Point>& outline, platform::Point target, std::size_t from)
{
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < n; ++k)
        if (outline[(from + k) % n] == target)
            return (from + k) % n;
    for (std::size_t k = 0; k < n; ++k)
    {
        const platform::Point& p = outline[(from + k) % n];
        if (std::abs(p.x - target.x) <= 1 && std::abs(p.y - target.y) <= 1)
            return (from + k) % n;
    }
    std::size_t best = from % n;
    long long bestDistance = -1;
    for (std::size_t k = 0; k < n; ++k)
    {
        const long long ddx = outline[k].x - target.x, ddy = outline[k].y - target.y;
        const long long distance = ddx * ddx + ddy * ddy;
        if (bestDistance < 0 || distance < bestDistance)
        {
            bestDistance = distance;
            best = k;
        }
    }
    return best;
}

} // namespace

void ArcPoints(const platform::Rect& rectangle, const std::vector<platform::Point>& outline, double startAngle,
               double endAngle, std::vector<platform::Point>& out, std::size_t& cursor)
{
    out.clear();
    if (outline.empty())
        return;
    const std::size_t n = outline.size();
    const std::size_t first = RingFindOutlinePoint(outline, PolarPoint(rectangle, startAngle, 1), cursor);
    const std::size_t last = RingFindOutlinePoint(outline, PolarPoint(rectangle, endAngle, 1), first);
    // Both ends are included and the walk wraps round: with 16 points, from 14 to 2 it takes 14,
    // 15, 0, 1, 2.
    for (std::size_t k = first;; k = (k + 1) % n)
    {
        out.push_back(outline[k]);
        if (k == last || out.size() > n)
            break;
    }
    cursor = last;
}

GraphicRadar::GraphicRadar()
{
    lineWidth = 1;
    filled = false;
}

// Values lie series after series with one per axis: 12 values over 4 labels make 3 series. An
// incomplete last series is not counted.
int GraphicRadar::SeriesCount() const
{
    return LabelCount() > 0 ? ValueCount() / LabelCount() : 0;
}

void GraphicRadar::Layout(DC& dc)
{
    Graphic::Layout(dc);
    // Starting from 0 and 1 keeps zero on the scale and the range above zero even without values.
    radarMin = 0;
    radarMax = 1;
    for (const double v : values)
    {
        if (IsMissingValue(v))
            continue;
        radarMin = std::min(radarMin, v);
        radarMax = std::max(radarMax, v);
    }
    // The limits replace the data's range only if both are given, ascend and overlap that range.
    if (!IsMissingValue(limitMin) && !IsMissingValue(limitMax) && limitMin < limitMax && limitMin < radarMax &&
        limitMax > radarMin)
    {
        radarMin = limitMin;
        radarMax = limitMax;
    }
    else
    {
        // The margin is taken from the range before either end moves: -1 to 19 gives 1, so the
        // scale becomes -2 to 20. A minimum of 0 stays, which keeps zero at the centre.
        const double d = 0.05 * (radarMax - radarMin);
        if (radarMin != 0)
            radarMin -= d;
        radarMax += d;
    }
    angles.clear();
    for (int i = 0; i < LabelCount(); ++i)
        angles.push_back(static_cast<double>(i) / LabelCount() * 2 * RingPi);
    plot = {0, 0, rect.Width(), 0};
    EnsureWidth(50);
    rect.bottom = rect.top + rect.Width();
    FitLabelsAround(false, true);
}

std::vector<platform::Point> GraphicRadar::SeriesPoints(int s) const
{
    std::vector<platform::Point> points;
    const int axes = LabelCount();
    if (radarMax == radarMin || s < 0 || s >= SeriesCount())
        return points;
    for (int i = 0; i < axes; ++i)
    {
        const double v = ValueAt(s * axes + i);
        // The axis is left out, so the polygon joins the neighbouring points directly.
        if (IsMissingValue(v))
            continue;
        points.push_back(PolarPoint(plot, angles[static_cast<std::size_t>(i)], (v - radarMin) / (radarMax - radarMin)));
    }
    return points;
}

void GraphicRadar::Paint(DC& dc)
{
    const int axes = LabelCount();
    if (axes == 0)
    {
        Graphic::Paint(dc);
        return;
    }
    const platform::Rect p = PlotOnPage();
    Pen& black = GetBlackPen();
    const double range = radarMax - radarMin;
    auto axisPoint = [&](int i, double fraction) { return PolarPoint(p, angles[static_cast<std::size_t>(i)], fraction); };
    if ((gradings || grid) && range > 0 && fontHeight > 0)
    {
        std::vector<double> ticks;
        MakeTicks(radarMin, radarMax, p.Width() / (4 * fontHeight), ticks);
        for (const double t : ticks)
        {
            // Ticks at the ends would fall on the centre or on the frame.
            if (!(t > radarMin && t < radarMax))
                continue;
            const double r = (t - radarMin) / range;
            const platform::Point first = axisPoint(0, r);
            if (grid)
            {
                dc.MoveTo(first.x, first.y);
                for (int i = 1; i <= axes; ++i)
                {
                    // The remainder leads back to axis 0 and closes the grid line.
                    const platform::Point next = axisPoint(i % axes, r);
                    dc.DottedLineTo(next.x, next.y, 0);
                }
            }
            if (gradings)
                dc.DrawText(font, 0, FormatValue(t), first.x + 2, first.y - 1);
        }
    }
    std::vector<platform::Point> frame;
    for (int i = 0; i < axes; ++i)
        frame.push_back(axisPoint(i, 1));
    dc.DrawPolygon(frame, black);
    const platform::Point centre = RingCentre(p);
    for (const platform::Point& end : frame)
    {
        dc.MoveTo(centre.x, centre.y);
        dc.DottedLineTo(end.x, end.y, 0);
    }
    if (!IsMissingValue(targetValue) && range > 0)
    {
        const platform::Point on = axisPoint(0, (targetValue - radarMin) / range);
        platform::Rect circle = p;
        // Axis 0 points straight up, so the distance from the top of the plot to the target's
        // point is the inset on all sides: halfway out on a plot 200 wide it is 50, and the circle
        // is 100 wide.
        const int inset = on.y - p.top;
        circle.Inflate(-inset, -inset);
        Pen target(targetColour, 0, 3);
        dc.DrawEllipse(circle, target);
    }
    for (int s = 0; s < SeriesCount(); ++s)
    {
        std::vector<platform::Point> points = SeriesPoints(s);
        if (points.empty())
            continue;
        for (platform::Point& point : points)
            point = {point.x + rect.left, point.y + rect.top};
        const int colour = ColourOf(s, 0);
        if (filled)
        {
            dc.SetGlobalOpacity(0.5);
            dc.FillDrawPolygon(points, colour, black);
            // The opacity holds for later drawing too, so it is set back before the markers and
            // the next series.
            dc.SetGlobalOpacity(1);
        }
        else
        {
            Pen pen(colour, 0, lineWidth);
            dc.MoveTo(points[0].x, points[0].y);
            for (std::size_t k = 1; k < points.size(); ++k)
                dc.LineTo(points[k].x, points[k].y, pen);
            dc.LineTo(points[0].x, points[0].y, pen);
        }
        if (radarMarkers)
            for (const platform::Point& point : points)
                DrawShapeMarker(dc, s, colour, point.x, point.y, 6, 100);
    }
    Graphic::Paint(dc);
}
