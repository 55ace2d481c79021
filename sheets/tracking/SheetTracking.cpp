// Hit-testing, mouse tracking of the selection, the rubber band and the
// header and trailer lines of a sheet.
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "core/draw/ScreenUnits.h"
#include "objects/Object.h"
#include "objects/drawn/Relation.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// How near the band lines' ends a point grabs them.
constexpr int BandLineGrabHeight = 5;
constexpr int BandLineGrabWidth = 10;
constexpr int TrackingBottom = 1000000000;

// The comparisons are strict: a point grabs up to 4 pixels above or below the line and up to 9
// pixels beside its left or right end. The middle of the line does not react.
bool NearBandLineEnd(int x, int y, int lineY, const platform::Rect& band)
{
    return std::abs(y - lineY) < BandLineGrabHeight &&
           (std::abs(x - band.left) < BandLineGrabWidth || std::abs(x - band.right) < BandLineGrabWidth);
}

} // namespace

// The first object in collection order whose handle is hit wins, and its handle number comes back
// through the reference.
Object* Sheet::HandleAt(int x, int y, int& handle) const
{
    handle = -1;
    ObjectList list;
    CollectObjects(static_cast<unsigned>(AllButRelations), false, true, list);
    for (Object* object : list)
        if ((handle = object->HitHandle(x, y)) >= 0)
            return object;
    // Relations get a second pass, so that another object at the same point is found before them.
    CollectObjects(KindRelation, false, true, list);
    for (Object* object : list)
        if ((handle = object->HitHandle(x, y)) >= 0)
            return object;
    // A failed hit test may leave some other negative number, so the result is set to -1 again.
    handle = -1;
    return nullptr;
}

Object* Sheet::ObjectAt(int x, int y, unsigned kindMask) const
{
    ObjectList list;
    CollectObjects(kindMask, false, true, list);
    for (Object* object : list)
        if (object->GetKind() != KindRelation && object->HitHandle(x, y) >= 0)
            return object;
    // Relations are tried only for a mask of 0 or one that includes them.
    if (kindMask != 0 && (kindMask & KindRelation) == 0)
        return nullptr;
    CollectObjects(KindRelation, false, true, list);
    for (Object* object : list)
        if (object->HitHandle(x, y) >= 0)
            return object;
    return nullptr;
}

int Sheet::BandLineAt(int x, int y) const
{
    const platform::Rect header = GetHeaderRect(0);
    if (NearBandLineEnd(x, y, header.bottom, header))
        return 1;
    const platform::Rect trailer = GetTrailerRect(0);
    if (NearBandLineEnd(x, y, trailer.top, trailer))
        return 2;
    return 0;
}

void Sheet::StartTracking(int x, int y)
{
    for (const auto& object : objects)
        object->BeginTracking(x, y, false);
}

void Sheet::TrackSelection(const platform::Rect& limits, int x, int y, int handle, const Object* dragged)
{
    for (const auto& object : objects)
    {
        const bool line = object->GetKind() == KindRelation;
        // A selected relation is tracked by handle 0 alone; with another handle it falls through
        // both branches and stays untouched.
        if (object->selected && (!line || handle == 0))
            object->Track(limits, x, y, handle, dragged);
        else if (line && !object->selected)
        {
            // An unselected relation follows the ends being moved.
            if (auto* relation = dynamic_cast<RelationObject*>(object.get()))
                relation->FollowEnds();
        }
    }
}

void Sheet::PaintTrackingGhosts(DC& dc)
{
    for (const auto& object : objects)
        object->DrawTrackingGhost(dc);
}

bool Sheet::CommitTracking(bool apply)
{
    bool any = false;
    // EndTracking stands before the || so that it runs for every object, even once one has
    // reported a change.
    for (const auto& object : objects)
        any = object->EndTracking(apply) || any;
    return any;
}

// Works in two phases: with an end point it only moves the free corner, and with null it applies
// the selection.
void Sheet::SelectInRectangle(platform::Rect& rect, const platform::Point* end, bool selectOnly)
{
    if (end)
    {
        rect.right = end->x;
        rect.bottom = end->y;
        return;
    }
    // A drag up or to the left leaves the corners reversed. From (80, 60) to (20, 10) the band
    // becomes 20, 10, 80, 60 before the objects are tested.
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    for (const auto& object : objects)
    {
        if (!object->IntersectsRect(rect))
            continue;
        // Objects outside the band keep their state, so a select-only caller clears the old
        // selection beforehand.
        object->SetSelected(selectOnly ? true : object->selected == 0);
    }
}

// The line carries the position from one call to the next: the null call reads what the last call
// with a point stored there.
void Sheet::TrackBandLine(platform::Rect& line, int band, const platform::Point* point)
{
    const platform::Rect content = GetContentRect(0);
    const int third = content.Height() / 3;
    if (point)
    {
        line = band == 1 ? GetHeaderRect(0) : GetTrailerRect(0);
        const int low = band == 1 ? content.top : content.bottom - third;
        const int high = band == 1 ? content.top + third : content.bottom;
        // Each band can take at most a third of the content. With content from 100 to 1000 the
        // header line stays within 100 to 400 and the trailer line within 700 to 1000.
        const int y = std::clamp(point->y, low, high);
        line.top = y;
        line.bottom = y;
        return;
    }
    if (band == 1)
        headerHeight = ScreenPixelsToMmTenthsY(line.top - content.top);
    else
        trailerHeight = ScreenPixelsToMmTenthsY(content.bottom - line.top);
    MoveObjects(0, 0, false);
}

platform::Rect Sheet::GetTrackingLimits() const
{
    platform::Rect limits = GetContentRect(0);
    // The far bottom keeps the page's lower edge from limiting a drag, while the other three edges
    // still do.
    limits.bottom = TrackingBottom;
    return limits;
}
