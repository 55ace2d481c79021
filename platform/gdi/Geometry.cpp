/*
 * Intersects and unites rectangles edge by edge, giving the all-zero Rect for every empty result.
 */
#include "platform/gdi/Geometry.h"

#include <algorithm>

namespace platform {

Rect IntersectRects(const Rect& a, const Rect& b)
{
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

Rect UnionRects(const Rect& a, const Rect& b)
{
    // Without this test an all-zero Rect would stretch the union to the origin.
    if (a.IsEmpty())
        return b.IsEmpty() ? Rect{} : b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace platform
