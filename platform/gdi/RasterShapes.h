#pragma once

// Pixel geometry of the raster side: one-pixel lines, dashes, erosion of
// regions and the wedges of pies. Internal to the drawing layer.

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Region.h"

#include <functional>
#include <span>
#include <vector>

namespace platform {

// The pixels of a one-pixel line from a to b, b itself left out, as GDI draws them.
void WalkLine(Point a, Point b, const std::function<void(int x, int y)>& visit);

// On and off lengths of the dashed pen styles (empty for solid).
std::span<const int> DashPattern(int penStyle);

// Follows a dash pattern pixel by pixel, across the segments of one figure.
class DashWalker {
public:
    explicit DashWalker(std::span<const int> pattern) : pattern(pattern) {}
    // True when the next pixel is drawn (on), false for a gap.
    bool Next();

private:
    std::span<const int> pattern;
    std::size_t index = 0;
    int used = 0;
};

// The region shrunk by wx pixels horizontally and wy vertically (what stays
// inside an outline of that width).
Region Erode(const Region& region, int wx, int wy);
// The pixels of the ellipse in the box that lie in the angular sector from the
// radial through `from` counter-clockwise to the one through `to` (equal radials:
// the whole ellipse).
Region PieRegion(const Rect& box, Point from, Point to);

} // namespace platform
