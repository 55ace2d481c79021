/*
 * Implements a set of pixels on top of a cairo region held by Impl. The shape builders go row by
 * row, find where the outline crosses the row's centre line, and add the pixels whose centres lie
 * between the crossings. Combine does the set operations on a separate copy and swaps it in on
 * success. Rectangles are put in order before use, and empty ones contribute no pixels.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RegionImpl.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {

Region::Impl::Impl() : region(cairo_region_create()) {}
Region::Impl::Impl(const Impl& other) : region(cairo_region_copy(other.region)) {}
Region::Impl::~Impl() { cairo_region_destroy(region); }

Region::Region() : impl(std::make_unique<Impl>()) {}

Region::Region(const Rect& rect) : Region() { SetRect(rect); }

Region::Region(const Region& other) : impl(std::make_unique<Impl>(*other.impl)) {}

Region& Region::operator=(const Region& other)
{
    if (this != &other)
        impl = std::make_unique<Impl>(*other.impl);
    return *this;
}

// Leaves other without an impl, so it must be assigned again before it is used for anything but
// destruction.
Region::Region(Region&& other) noexcept : impl(std::move(other.impl)) {}

Region& Region::operator=(Region&& other) noexcept
{
    // Swapping hands this region's old pixels to other, which releases them when it is destroyed
    // or reassigned.
    impl.swap(other.impl);
    return *this;
}

Region::~Region() = default;

namespace {

void AddSpan(cairo_region_t* region, int x0, int x1, int y)
{
    if (x1 <= x0)
        return;
    const cairo_rectangle_int_t r{x0, y, x1 - x0, 1};
    cairo_region_union_rectangle(region, &r);
}

// The pixels whose centres lie in [from, to).
void AddCentreSpan(cairo_region_t* region, double from, double to, int y)
{
    // Both ends round the same way, so spans that share an edge neither overlap nor leave a gap.
    // From 1.5 to 3.5 gives pixels 1 and 2: centre 1.5 counts, centre 3.5 does not.
    AddSpan(region, static_cast<int>(std::ceil(from - 0.5)), static_cast<int>(std::ceil(to - 0.5)), y);
}

Rect Normalized(const Rect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

} // namespace

Region Region::FromRoundRect(const Rect& rect, int cornerWidth, int cornerHeight)
{
    const Rect r = Normalized(rect);
    Region result;
    // Half the corner size is the radius. Signs are ignored, and the cap at the rectangle's own
    // size keeps opposite corners from overlapping.
    const double a = std::min(std::abs(cornerWidth), r.Width()) / 2.0;
    const double b = std::min(std::abs(cornerHeight), r.Height()) / 2.0;
    if (a <= 0 || b <= 0) {
        result.SetRect(r);
        return result;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        const double cy = y + 0.5;
        // How far the row's centre reaches into the top or bottom corner band; it stays 0 for rows
        // between them, which get the full width.
        double dy = 0;
        if (cy < r.top + b)
            dy = r.top + b - cy;
        else if (cy > r.bottom - b)
            dy = cy - (r.bottom - b);
        const double ratio = dy / b;
        // The ellipse equation gives the half width at this height. In a 10 by 10 rectangle with
        // corner size 4, row 0 has dy 1.5 and ratio 0.75, so dx is about 1.32, the inset about
        // 0.68, and pixels 1 to 8 are set.
        const double dx = ratio >= 1 ? 0 : a * std::sqrt(1 - ratio * ratio);
        const double inset = dy > 0 ? a - dx : 0;
        AddCentreSpan(result.impl->region, r.left + inset, r.right - inset, y);
    }
    return result;
}

Region Region::FromEllipse(const Rect& rect)
{
    const Rect r = Normalized(rect);
    // Corners as large as the rectangle leave no straight sides, so the outline is the whole
    // ellipse.
    return FromRoundRect(r, r.Width(), r.Height());
}

Region Region::FromPolygon(std::span<const Point> points, int fillMode)
{
    Region result;
    if (points.size() < 3)
        return result;
    int top = points[0].y, bottom = points[0].y;
    for (const auto& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    struct Crossing { double x; int direction; };
    std::vector<Crossing> crossings;
    // Stops before bottom, because the centre of that row lies below the lowest vertex.
    for (int y = top; y < bottom; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            const Point& q = points[(i + 1) % points.size()];
            // An edge counts when its ends fall on different sides of the centre line. Horizontal
            // edges never do, which also keeps the division below away from zero.
            if ((p.y <= cy) == (q.y <= cy))
                continue;
            const double x = p.x + (cy - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y);
            // Edges going down count +1 and edges going up -1, which the winding rule adds up from
            // left to right.
            crossings.push_back({x, q.y > p.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].direction;
            // Any mode but WINDING fills alternate gaps between crossings. A square traced twice
            // in the same direction is filled under WINDING, with a count of 2 inside, but comes
            // out empty under the alternate rule.
            const bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            if (inside)
                AddCentreSpan(result.impl->region, crossings[i].x, crossings[i + 1].x, y);
        }
    }
    return result;
}

Region Region::FromRects(std::span<const Rect> rects)
{
    Region result;
    for (const auto& r : rects) {
        const Rect n = Normalized(r);
        if (n.IsEmpty())
            continue;
        const cairo_rectangle_int_t c{n.left, n.top, n.Width(), n.Height()};
        cairo_region_union_rectangle(result.impl->region, &c);
    }
    return result;
}

int Region::Combine(const Region& a, const Region& b, int mode)
{
    if (mode < RGN_AND || mode > RGN_COPY)
        return RGN_ERROR;
    // All work happens on this copy, so a or b may be this very region, and a failed operation
    // leaves the region as it was.
    cairo_region_t* r = cairo_region_copy(a.impl->region);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    switch (mode) {
    case RGN_AND: status = cairo_region_intersect(r, b.impl->region); break;
    case RGN_OR: status = cairo_region_union(r, b.impl->region); break;
    case RGN_XOR: status = cairo_region_xor(r, b.impl->region); break;
    case RGN_DIFF: status = cairo_region_subtract(r, b.impl->region); break;
    // RGN_COPY lands here: r is already a copy of a, and b is ignored.
    default: break;
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_region_destroy(r);
        return RGN_ERROR;
    }
    cairo_region_destroy(impl->region);
    impl->region = r;
    Rect box;
    return GetBox(box);
}

int Region::CombineWith(const Region& other, int mode)
{
    const Region copy(*this);
    return Combine(copy, other, mode);
}

void Region::Offset(int dx, int dy) { cairo_region_translate(impl->region, dx, dy); }

void Region::SetRect(const Rect& rect)
{
    // The old region is released first, so both outcomes below must store a new one for the
    // destructor to free.
    cairo_region_destroy(impl->region);
    const Rect n = Normalized(rect);
    const cairo_rectangle_int_t c{n.left, n.top, n.Width(), n.Height()};
    impl->region = n.IsEmpty() ? cairo_region_create() : cairo_region_create_rectangle(&c);
}

void Region::SetEmpty()
{
    cairo_region_destroy(impl->region);
    impl->region = cairo_region_create();
}

bool Region::IsEmpty() const { return cairo_region_is_empty(impl->region); }

bool Region::Contains(Point p) const { return cairo_region_contains_point(impl->region, p.x, p.y); }

bool Region::Intersects(const Rect& rect) const
{
    const Rect n = Normalized(rect);
    // An empty rectangle has no pixels and so meets nothing, even when it lies inside the region.
    if (n.IsEmpty())
        return false;
    const cairo_rectangle_int_t c{n.left, n.top, n.Width(), n.Height()};
    // Partial overlap counts as well as full containment.
    return cairo_region_contains_rectangle(impl->region, &c) != CAIRO_REGION_OVERLAP_OUT;
}

int Region::GetBox(Rect& box) const
{
    const int count = cairo_region_num_rectangles(impl->region);
    if (count == 0) {
        box = Rect{};
        return NULLREGION;
    }
    cairo_rectangle_int_t e;
    cairo_region_get_extents(impl->region, &e);
    // cairo stores a size while Rect stores exclusive right and bottom edges: x 2 with width 3
    // becomes left 2, right 5.
    box = Rect{e.x, e.y, e.x + e.width, e.y + e.height};
    // The kind follows from the number of rectangles cairo needs, so two touching rectangles that
    // merge into one are still SIMPLEREGION.
    return count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Rect Region::Box() const
{
    Rect box;
    (void)GetBox(box);
    return box;
}

std::vector<Rect> Region::Rects() const
{
    std::vector<Rect> rects;
    const int count = cairo_region_num_rectangles(impl->region);
    rects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t e;
        cairo_region_get_rectangle(impl->region, i, &e);
        rects.push_back({e.x, e.y, e.x + e.width, e.y + e.height});
    }
    return rects;
}

bool Region::operator==(const Region& other) const
{
    return cairo_region_equal(impl->region, other.impl->region);
}

} // namespace platform
