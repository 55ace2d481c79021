#pragma once

#include "objects/Object.h"

#include "core/containers/Array.h"
#include "platform/gdi/Geometry.h"

namespace platform
{
class Region;
}

// Values of `arrow`: heads at the last and the first point, or a closed polygon.
inline constexpr int ArrowAtEnd = 1;
inline constexpr int ArrowAtStart = 2;
inline constexpr int ClosedPolygon = 4;

// The program's point-edit cursors.
inline constexpr int InsertPointCursorId = 32781;
inline constexpr int DeletePointCursorId = 32774;

// A page object whose geometry is a list of points: an open line with
// optional arrow heads, or a closed polygon. It is the base of shapes and of
// relations, never made on its own.
class PolylineObject : public Object
{
public:
    PolylineObject(ObjectSheet* sheet, int arrow, unsigned kind);

    void Layout(DC& dc) override;
    void BeginTracking(int x, int y, bool newObject) override;
    void Track(const platform::Rect& bounds, int x, int y, int handle, const Object* reference) override;
    bool EndTracking(bool apply) override;
    int HitHandle(int x, int y) override;
    platform::Rect GetHandleRect(int handle) const override;
    int GetCursor(int handle) const override;
    bool IntersectsRect(const platform::Rect& other) const override;
    bool IsEmpty() const override { return points.GetCount() < 2; }
    bool UsesPoints() const override { return true; }
    void MoveBy(int dx, int dy, bool repaint) override;
    void DrawHandles(DC& dc) override;
    void DrawTrackingGhost(DC& dc) override;

    // Slot 62: puts the ends of the list on the objects it joins (relations).
    virtual void FitEnds(Array<platform::Point>&, bool) {}
    // Slot 63: the 1-based vertex under the point, the point count plus i for
    // segment i, twice the count for the closing segment, or -1.
    virtual int HitPoint(int x, int y) const;
    virtual bool IsClosed() const { return arrow == ClosedPolygon; }

    // Paints the list with the border pen, filling a closed one with the colour.
    void PaintPolyline(DC& dc, int fillColour);
    // Point-edit mode of the view: deletes an inner vertex or inserts one on a segment.
    void EditPointAt(int x, int y);
    int GetPointEditCursor(int x, int y) const;
    platform::Region ShapePolygon() const;
    // The closed list that a drawn pair A, B becomes: A, P1, P2, B.
    void MakeClosedFromPair();

    Array<platform::Point> points;
    Array<platform::Point> trackPoints;
    int arrow;
};

// The distance from the point to the segment, its foot clamped to the ends.
double DistanceToSegment(platform::Point point, platform::Point from, platform::Point to);
// Fills the head of an arrow from F to T drawn with a pen of that width.
void DrawArrowHead(DC& dc, platform::Point from, platform::Point to, int penWidth, int colour);
// The three corners of that head, as DrawArrowHead fills it.
void ComputeArrowHead(platform::Point from, platform::Point to, int penWidth, platform::Point corners[3]);
