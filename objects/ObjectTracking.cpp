// Handles, hit tests and interactive tracking of page objects.
#include "objects/Object.h"

#include "objects/ObjectServices.h"

#include "platform/win/WinConstants.h"

#include <algorithm>

namespace
{
// With an edge of 7 and the offset of 3 used below, an edge of the object runs through the middle
// of its handle: for rect.left = 100 the handle spans 97 to 104.
constexpr int HandleSize = 7;
} // namespace

// Number 0 is the whole object, 1 to 4 are the middles of the left, top, right and bottom sides, 5
// to 8 the corners: top left, top right, bottom left, bottom right. HitHandle, GetCursor and Track
// rely on this numbering.
platform::Rect Object::GetHandleRect(int handle) const
{
    const int midX = rect.left + (rect.Width() - HandleSize) / 2;
    const int midY = rect.top + (rect.Height() - HandleSize) / 2;
    int x = 0;
    int y = 0;
    switch (handle)
    {
    case 0: return rect;
    case 1: x = rect.left - 3; y = midY; break;
    case 2: x = midX; y = rect.top - 3; break;
    case 3: x = rect.right - 3; y = midY; break;
    case 4: x = midX; y = rect.bottom - 3; break;
    case 5: x = rect.left - 3; y = rect.top - 3; break;
    case 6: x = rect.right - 3; y = rect.top - 3; break;
    case 7: x = rect.left - 3; y = rect.bottom - 3; break;
    case 8: x = rect.right - 3; y = rect.bottom - 3; break;
    default: return {};
    }
    return {x, y, x + HandleSize, y + HandleSize};
}

int Object::HitHandle(int x, int y)
{
    // Counts down so that the body, number 0, is tried last: it covers the inner part of the
    // handles and would otherwise win over them.
    for (int handle = 8; handle >= 0; --handle)
        if (GetHandleRect(handle).Contains({x, y}))
            return handle;
    return -1;
}

int Object::GetCursor(int handle) const
{
    switch (handle)
    {
    case 0: return MoveCursorId;
    case 1:
    case 3: return static_cast<int>(platform::IDC_SIZEWE);
    case 2:
    case 4: return static_cast<int>(platform::IDC_SIZENS);
    case 5:
    case 8: return static_cast<int>(platform::IDC_SIZENWSE);
    case 6:
    case 7: return static_cast<int>(platform::IDC_SIZENESW);
    default: return static_cast<int>(platform::IDC_ARROW);
    }
}

bool Object::HitAction(int x, int y, int record, int page)
{
    // Page -1 stands for any page.
    return (page == -1 || page == pageIndex) && IsVisibleFor(record) && rect.Contains({x, y}) &&
           action != ActionNone && action != ActionQuery;
}

void Object::BeginTracking(int x, int y, bool move)
{
    // Shifts the object by the distance from its top left corner to the point, so that the drag
    // starts at that corner.
    if (move)
        Offset(x - rect.left, y - rect.top);
    trackRect = {};
    anchor = {x, y};
}

void Object::Track(const platform::Rect& bounds, int x, int y, int handle, const Object* reference)
{
    platform::Point point{x, y};
    // An empty trackRect tells EndTracking that there is nothing to apply.
    if (!ClampPoint(bounds, point))
    {
        trackRect = {};
        return;
    }
    const int dx = point.x - anchor.x;
    const int dy = point.y - anchor.y;
    // Starts from rect each time, not from the last trackRect, because dx and dy are measured from
    // the anchor and would otherwise add up.
    platform::Rect r = rect;
    if (handle != 0 && reference)
        r = {rect.left, rect.top, rect.left + reference->rect.Width(), rect.top + reference->rect.Height()};
    if (handle == 0)
        r.Offset(dx, dy);
    else
    {
        // An edge stops at the opposite one instead of crossing it: left 10, right 50 and dx -60
        // give right 10, a width of 0.
        if (handle == 3 || handle == 6 || handle == 8)
            r.right = std::max(r.right + dx, r.left);
        else if (handle == 1 || handle == 5 || handle == 7)
            r.left = std::min(r.left + dx, r.right);
        if (handle == 4 || handle == 7 || handle == 8)
            r.bottom = std::max(r.bottom + dy, r.top);
        else if (handle == 2 || handle == 5 || handle == 6)
            r.top = std::min(r.top + dy, r.bottom);
    }
    int fx = 0;
    int fy = 0;
    if (FitRectInto(bounds, r, fx, fy))
        r.Offset(fx, fy);
    trackRect = r;
}

bool Object::EndTracking(bool apply)
{
    if (trackRect == platform::Rect{})
        return false;
    if (apply)
    {
        Resize(trackRect.Width(), trackRect.Height());
        MoveTo(trackRect.left, trackRect.top);
    }
    return true;
}
