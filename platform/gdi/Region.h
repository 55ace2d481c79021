#pragma once

#include "platform/gdi/Geometry.h"

#include <memory>
#include <span>
#include <vector>

// A set of whole pixels, kept as non-overlapping rectangles. Shapes become the
// pixels GDI would fill: a pixel belongs to a polygon or ellipse when its
// centre lies inside it.

namespace platform {

class Region {
public:
    Region();                         // empty
    explicit Region(const Rect& rect);
    Region(const Region& other);
    Region& operator=(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;
    ~Region();

    static Region FromRect(const Rect& rect) { return Region(rect); }
    // Corner width and height are the full size of the corner ellipse.
    static Region FromRoundRect(const Rect& rect, int cornerWidth, int cornerHeight);
    static Region FromEllipse(const Rect& rect);
    // fillMode ALTERNATE or WINDING; fewer than three points give an empty region.
    static Region FromPolygon(std::span<const Point> points, int fillMode);
    static Region FromRects(std::span<const Rect> rects);

    // Replaces this region with a combined with b (RGN_AND ... RGN_COPY);
    // returns NULLREGION, SIMPLEREGION, COMPLEXREGION, or RGN_ERROR for a bad mode.
    [[nodiscard]] int Combine(const Region& a, const Region& b, int mode);
    // Combines this region with another in place.
    [[nodiscard]] int CombineWith(const Region& other, int mode);
    void Offset(int dx, int dy);
    void SetRect(const Rect& rect);
    void SetEmpty();

    bool IsEmpty() const;
    bool Contains(Point p) const;
    bool Contains(int x, int y) const { return Contains(Point{x, y}); }
    // True when some pixel of the rectangle is in the region.
    bool Intersects(const Rect& rect) const;
    // The bounding box and the kind: NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int GetBox(Rect& box) const;
    Rect Box() const;
    std::vector<Rect> Rects() const;
    bool operator==(const Region& other) const;

    struct Impl;
    const Impl& Internal() const { return *impl; }

private:
    std::unique_ptr<Impl> impl;
};

} // namespace platform
