/*
 * Lays out, hit-tests, edits and paints an object made of a point list, open with arrow heads or
 * closed. Layout cleans the list and derives rect from it. A drag starts in BeginTracking, which
 * copies points into trackPoints and sets the anchor; Track recomputes that copy on each move,
 * DrawTrackingGhost shows what differs and EndTracking takes it over. HitPoint's numbering of
 * vertices and segments is also used by Track, EditPointAt and GetPointEditCursor, so a change to
 * it must reach them all.
 */
#include "objects/drawn/Polyline.h"

#include "objects/ObjectServices.h"
#include "objects/RenderFlags.h"
#include "ui/draw/DC.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Region.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr int SegmentReach = 10;

platform::Rect VertexSquare(platform::Point point)
{
    // GDI rectangles leave out their right and bottom edges, hence 4 there: a point at (10, 10)
    // gives 7 to 14, seven pixels centred on it.
    return {point.x - 3, point.y - 3, point.x + 4, point.y + 4};
}

int SystemColour(int index)
{
    // The mask keeps the result from ever being -1, which PaintPolyline takes as no colour.
    return static_cast<int>(platform::GetSysColor(index) & 0xFFFFFF);
}

platform::Rect UnionOf(const platform::Rect& a, const platform::Rect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The sheet's content taken without a bottom limit.
platform::Rect OpenContent(const ObjectSheet* sheet)
{
    platform::Rect content = sheet ? sheet->GetContentRect() : platform::Rect{0, 0, 0x7FFFFFF, 0x7FFFFFF};
    content.bottom = 0x7FFFFFF;
    return content;
}
} // namespace

double DistanceToSegment(platform::Point point, platform::Point from, platform::Point to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = dx * dx + dy * dy;
    // length is the squared length, so t is the foot's place along the segment. From (0, 0) to
    // (10, 0), the point (14, 3) gives t = 1.4, held to 1, and a distance of 5. A segment of no
    // length measures to its single point.
    double t = length > 0 ? ((point.x - from.x) * dx + (point.y - from.y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double fx = from.x + t * dx - point.x;
    const double fy = from.y + t * dy - point.y;
    return std::sqrt(fx * fx + fy * fy);
}

// Needs two different points, since it divides by their distance. For (0, 0) to (100, 0) with
// width 1 the corners are (90, 5), (102, 0) and (90, -5): the tip runs past the end so that a
// thick line does not show beyond it.
void ComputeArrowHead(platform::Point from, platform::Point to, int penWidth, platform::Point corners[3])
{
    const int w = std::max(penWidth, 1);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length;
    const double uy = dy / length;
    const double k = 2.0 * w + 8;
    const double h = w + 4.0;
    const double bx = to.x - k * ux;
    const double by = to.y - k * uy;
    corners[0] = {static_cast<int>(bx - h * uy), static_cast<int>(by + h * ux)};
    corners[1] = {static_cast<int>(to.x + 2.0 * w * ux), static_cast<int>(to.y + 2.0 * w * uy)};
    corners[2] = {static_cast<int>(bx + h * uy), static_cast<int>(by - h * ux)};
}

void DrawArrowHead(DC& dc, platform::Point from, platform::Point to, int penWidth, int colour)
{
    // Equal points have no direction, and the corners would come from a division by zero.
    if (from == to)
        return;
    platform::Point corners[3];
    ComputeArrowHead(from, to, penWidth, corners);
    dc.FillPolygon(corners, colour);
}

PolylineObject::PolylineObject(ObjectSheet* sheet, int arrow, unsigned kind) : Object(sheet, kind), arrow(arrow) {}

// The inner loop runs backwards so that removing an entry does not shift the ones still to be
// compared; the first occurrence stays. An empty list leaves rect as it was.
void PolylineObject::Layout(DC&)
{
    // Every later repeat of a point goes, wherever it stands.
    for (int i = 0; i < points.GetCount(); ++i)
        for (int j = points.GetCount() - 1; j > i; --j)
            if (points[j] == points[i])
                points.RemoveAt(j);
    const platform::Rect content = OpenContent(sheet);
    for (platform::Point& point : points)
        (void)ClampPoint(content, point);
    if (points.IsEmpty())
        return;
    const int last = points.GetCount() - 1;
    // Matches the half width of the arrow head, so that ends with a head claim more room than a
    // plain vertex.
    const int reach = border.width + 4;
    for (int i = 0; i <= last; ++i)
    {
        platform::Rect square = VertexSquare(points[i]);
        if ((i == last && (arrow & ArrowAtEnd) && !IsClosed()) || (i == 0 && (arrow & ArrowAtStart) && !IsClosed()))
            square.Inflate(reach, reach);
        rect = i == 0 ? square : UnionOf(rect, square);
    }
}

void PolylineObject::BeginTracking(int x, int y, bool newObject)
{
    if (newObject)
    {
        (void)points.SetCount(0);
        // Both points start at the same place and part when one is dragged; a Layout before that
        // would merge them into one.
        points.Add({x, y});
        points.Add({x, y});
    }
    trackPoints.Assign(points);
    trackRect = {};
    anchor = {x, y};
}

void PolylineObject::Track(const platform::Rect& bounds, int x, int y, int handle, const Object*)
{
    // Starting again from points on each call keeps the offset from the anchor from adding up over
    // successive moves.
    trackPoints.Assign(points);
    platform::Point point{x, y};
    if (!ClampPoint(bounds, point))
        return;
    const int dx = point.x - anchor.x;
    const int dy = point.y - anchor.y;
    const int count = trackPoints.GetCount();
    if (handle == 0)
        for (platform::Point& p : trackPoints)
            OffsetPoint(p, dx, dy);
    else if (handle >= 1 && handle <= count)
        OffsetPoint(trackPoints[handle - 1], dx, dy);
    else if (handle > count && handle <= 2 * count)
    {
        // Handles above the count move both ends of a segment. With 4 points, handle 6 moves
        // vertices 2 and 3, and handle 8, the closing segment, moves 4 and 1 through the modulo.
        const int i = handle - count;
        OffsetPoint(trackPoints[i - 1], dx, dy);
        OffsetPoint(trackPoints[i % count], dx, dy);
    }
    // A derived class may put the ends back on the objects it joins, so this comes after the
    // offsets and before the final clamping.
    FitEnds(trackPoints, handle == 0);
    for (platform::Point& p : trackPoints)
        (void)ClampPoint(bounds, p);
}

// Tells whether the drag changed anything. Without apply it only reports, and points stay
// untouched.
bool PolylineObject::EndTracking(bool apply)
{
    if (trackPoints.Equals(points))
        return false;
    if (apply)
    {
        points.Assign(trackPoints);
        Invalidate();
    }
    return true;
}

// Vertices are tried before segments, because each vertex also lies on its segments, and the later
// vertex wins where squares overlap. With 3 points, the segment from vertex 2 to 3 gives 5 and the
// closing one 6.
int PolylineObject::HitPoint(int x, int y) const
{
    const int count = points.GetCount();
    for (int i = count; i >= 1; --i)
        if (VertexSquare(points[i - 1]).Contains({x, y}))
            return i;
    for (int i = count - 1; i >= 1; --i)
        if (DistanceToSegment({x, y}, points[i - 1], points[i]) <= SegmentReach)
            return count + i;
    if (IsClosed() && count > 1 && DistanceToSegment({x, y}, points[count - 1], points[0]) <= SegmentReach)
        return 2 * count;
    return -1;
}

int PolylineObject::HitHandle(int x, int y)
{
    const int hit = HitPoint(x, y);
    // A hit on a segment becomes handle 0, which drags the whole object; -1 passes through
    // unchanged.
    return hit > points.GetCount() ? 0 : hit;
}

platform::Rect PolylineObject::GetHandleRect(int handle) const
{
    if (handle == 0)
        return rect;
    if (handle >= 1 && handle <= points.GetCount())
        return VertexSquare(points[handle - 1]);
    return {};
}

int PolylineObject::GetCursor(int handle) const
{
    return handle == -1 ? static_cast<int>(platform::IDC_ARROW) : MoveCursorId;
}

// True when all vertices lie in the other rectangle; a line that crosses it with a vertex outside
// does not count.
bool PolylineObject::IntersectsRect(const platform::Rect& other) const
{
    return std::all_of(points.begin(), points.end(), [&](const platform::Point& p) { return other.Contains(p); });
}

void PolylineObject::MoveBy(int dx, int dy, bool repaint)
{
    Object::MoveBy(dx, dy, repaint);
    // Layout rebuilds rect from the points, so without this the next layout would undo the move.
    for (platform::Point& p : points)
        OffsetPoint(p, dx, dy);
}

void PolylineObject::PaintPolyline(DC& dc, int fillColour)
{
    if (points.IsEmpty())
        return;
    const std::span<const platform::Point> list(points.begin(), points.end());
    if (IsClosed())
    {
        // Fill and outline are independent, and -1 leaves either one out.
        if (fillColour != -1 && border.color != -1)
            dc.FillDrawPolygon(list, fillColour, border);
        else if (fillColour != -1)
            dc.FillPolygon(list, fillColour);
        else if (border.color != -1)
            dc.DrawPolygon(list, border);
        return;
    }
    // An open line always shows: no colour draws it black from then on.
    if (border.color == -1)
        border.Copy({0, border.style, border.width});
    dc.DrawPolyline(list, border);
    const int count = points.GetCount();
    if ((arrow & ArrowAtEnd) && count >= 2)
        DrawArrowHead(dc, points[count - 2], points[count - 1], border.width, border.color);
    if ((arrow & ArrowAtStart) && count >= 2)
        DrawArrowHead(dc, points[1], points[0], border.width, border.color);
}

void PolylineObject::DrawHandles(DC& dc)
{
    if (IsOutputRendering() || !selected)
        return;
    Pen pen(SystemColour(platform::COLOR_WINDOWTEXT), 0, 1);
    for (const platform::Point& p : points)
        dc.FillDrawRectangle(VertexSquare(p), SystemColour(platform::COLOR_BTNFACE), pen);
}

// Draws just the segments with a moved end, over the unchanged object.
void PolylineObject::DrawTrackingGhost(DC& dc)
{
    const int count = trackPoints.GetCount();
    if (count != points.GetCount())
        return;
    const bool previous = dc.IsGdiPlusMode();
    dc.SetGdiPlusMode(true);
    dc.SetOpacity(0.2);
    Pen pen(0xFF0000, 0, 1);
    // A closed pair has one segment, not two, since the closing one would run over the first.
    const int segments = IsClosed() && count > 2 ? count : count - 1;
    for (int i = 0; i < segments; ++i)
    {
        const int j = (i + 1) % count;
        if (trackPoints[i] == points[i] && trackPoints[j] == points[j])
            continue;
        dc.MoveTo(trackPoints[i].x, trackPoints[i].y);
        dc.LineTo(trackPoints[j].x, trackPoints[j].y, pen);
    }
    dc.SetOpacity(1.0);
    // The sheet's setting decides the mode left behind; the earlier mode counts only without a
    // sheet.
    dc.SetGdiPlusMode(sheet ? sheet->UsesAntiAliasing() : previous);
}

// The first and last vertices cannot be deleted. With 4 points, hit 6 is segment 2 and inserts at
// index 2, between vertices 2 and 3; hit 8 appends after the last.
void PolylineObject::EditPointAt(int x, int y)
{
    const int count = points.GetCount();
    const int hit = HitPoint(x, y);
    if (hit > 1 && hit < count)
        points.RemoveAt(hit - 1);
    else if (hit > count)
    {
        // Segment i ends at vertex i + 1; the closing segment ends after the last vertex.
        const int segment = hit - count;
        (void)points.Insert(segment < count ? segment : count, {x, y});
    }
    Invalidate();
}

// Its conditions mirror EditPointAt, so that the cursor announces what a click would do.
int PolylineObject::GetPointEditCursor(int x, int y) const
{
    const int hit = HitPoint(x, y);
    if (hit > points.GetCount())
        return InsertPointCursorId;
    if (hit > 1 && hit < points.GetCount())
        return DeletePointCursorId;
    return static_cast<int>(platform::IDC_ARROW);
}

platform::Region PolylineObject::ShapePolygon() const
{
    // ALTERNATE leaves areas that a self-crossing outline covers twice outside the region.
    return platform::Region::FromPolygon(std::span<const platform::Point>(points.begin(), points.end()),
                                         platform::ALTERNATE);
}

// Bends the pair into a zigzag, with each new point a third of the length from its end and turned
// by pi/8. (0, 0) and (90, 0) become (0, 0), (27, -11), (62, 11), (90, 0). Lists of other sizes
// stay as they are.
void PolylineObject::MakeClosedFromPair()
{
    if (points.GetCount() != 2)
        return;
    const platform::Point a = points[0];
    const platform::Point b = points[1];
    // 64 bits keep the squares below from overflowing.
    const long long dx = b.x - a.x;
    const long long dy = b.y - a.y;
    const int length = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) / 3;
    // Measured counter-clockwise with y pointing up.
    double theta = 0;
    if (dx == 0)
        theta = dy > 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    else
    {
        // atan covers only the right half plane, so the angle is taken with the absolute dx and
        // mirrored for lines going left.
        theta = std::atan(static_cast<double>(-dy) / std::abs(static_cast<double>(dx)));
        if (dx < 0)
            theta = std::numbers::pi - theta;
    }
    const double phi = theta + std::numbers::pi / 8;
    const platform::Point p1{static_cast<int>(a.x + length * std::cos(phi)),
                             static_cast<int>(a.y - length * std::sin(phi))};
    // Adding pi turns the same slant back from b toward a; y is subtracted because it grows
    // downward on the screen.
    const platform::Point p2{static_cast<int>(b.x + length * std::cos(phi + std::numbers::pi)),
                             static_cast<int>(b.y - length * std::sin(phi + std::numbers::pi))};
    (void)points.SetCount(0);
    points.Add(a);
    points.Add(p1);
    points.Add(p2);
    points.Add(b);
}
