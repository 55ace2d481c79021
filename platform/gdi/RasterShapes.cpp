/*
 * Works out which whole pixels belong to thin lines, dashes, shrunken regions and pies, using
 * integer stepping or tests at pixel centres. WalkLine reports pixels one at a time, and
 * DashWalker answers one on or off per call from the lengths DashPattern gives, so the two can
 * advance in step. Erode and PieRegion build their results by intersecting Region objects.
 */
#include "platform/gdi/RasterShapes.h"

#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace platform {

// Bresenham stepping along the longer axis, with error deciding when the shorter one moves. It
// visits max(dx, dy) pixels, so equal end points visit none.
void WalkLine(Point a, Point b, const std::function<void(int x, int y)>& visit)
{
    const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int sx = b.x > a.x ? 1 : -1, sy = b.y > a.y ? 1 : -1;
    int x = a.x, y = a.y;
    if (dx >= dy) {
        int error = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            visit(x, y);
            // An exact tie steps only when walking backwards, so both directions pick the same
            // pixel. Between (0,0) and (2,1) the middle pixel is (1,0) either way.
            if (error > 0 || (error == 0 && sx < 0)) {
                y += sy;
                error -= 2 * dx;
            }
            error += 2 * dy;
            x += sx;
        }
    } else {
        int error = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            visit(x, y);
            if (error > 0 || (error == 0 && sy < 0)) {
                x += sx;
                error -= 2 * dy;
            }
            error += 2 * dx;
            y += sy;
        }
    }
}

std::span<const int> DashPattern(int penStyle)
{
    // Static, because the returned span points into these arrays. Even entries are on and odd ones
    // off, and each length is even, so the parity still holds when DashWalker wraps round.
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (penStyle) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return {};
    }
}

bool DashWalker::Next()
{
    if (pattern.empty())
        return true;
    const bool on = (index % 2) == 0;
    // The position survives between calls, so a dash can run on round a corner. With {3, 3} the
    // first three calls return true and the next three false.
    if (++used >= pattern[index]) {
        used = 0;
        index = (index + 1) % pattern.size();
    }
    return on;
}

Region Erode(const Region& region, int wx, int wy)
{
    Region result = region;
    // A pixel stays only if its neighbours up to wx away on both sides are in the region: columns
    // 0 to 9 with wx 2 leave 2 to 7. The shorter shifts are needed too, since shifting by wx alone
    // would miss a hole narrower than that.
    for (int i = 1; i <= wx && !result.IsEmpty(); ++i)
        for (int s : {-i, i}) {
            Region shifted = region;
            shifted.Offset(s, 0);
            (void)result.CombineWith(shifted, RGN_AND);
        }
    for (int j = 1; j <= wy && !result.IsEmpty(); ++j)
        for (int s : {-j, j}) {
            Region shifted = region;
            shifted.Offset(0, s);
            (void)result.CombineWith(shifted, RGN_AND);
        }
    return result;
}

Region PieRegion(const Rect& box, Point from, Point to)
{
    Region ellipse = Region::FromEllipse(box);
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    // The minimum of 0.5 avoids dividing by zero for a box without width or height.
    const double rx = std::max(0.5, (box.right - box.left) / 2.0), ry = std::max(0.5, (box.bottom - box.top) / 2.0);
    // Angles on the unit circle the ellipse comes from, counter-clockwise with y up.
    double a1 = std::atan2(-(from.y - cy) / ry, (from.x - cx) / rx);
    double a2 = std::atan2(-(to.y - cy) / ry, (to.x - cx) / rx);
    if (std::abs(a1 - a2) < 1e-12)
        return ellipse;
    // Makes the sweep positive, so that the fan runs counter-clockwise from a1 to a2.
    if (a2 <= a1)
        a2 += 2 * std::numbers::pi;
    // A fan far beyond the box, so that rounding its corners moves the edges by nothing visible.
    const double reach = 8.0 * (rx + ry) + 64;
    std::vector<Point> fan;
    fan.push_back({static_cast<int>(std::lround(cx * 64)), static_cast<int>(std::lround(cy * 64))});
    const int steps = std::max(2, static_cast<int>((a2 - a1) / (std::numbers::pi / 32)) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = a1 + (a2 - a1) * i / steps;
        const double px = cx + reach * std::cos(a) * rx / std::max(rx, ry);
        const double py = cy - reach * std::sin(a) * ry / std::max(rx, ry);
        fan.push_back({static_cast<int>(std::lround(px * 64)), static_cast<int>(std::lround(py * 64))});
    }
    // Rasterised at 64 sub-steps per pixel and sampled at pixel centres.
    Region wedge;
    const Rect b = box;
    for (int y = b.top; y < b.bottom; ++y) {
        const double sy = (y + 0.5) * 64;
        std::vector<double> xs;
        for (std::size_t i = 0; i < fan.size(); ++i) {
            const Point& p = fan[i];
            const Point& q = fan[(i + 1) % fan.size()];
            // The half-open test counts a vertex lying exactly on the sample row once, and skips
            // horizontal edges, which would divide by zero below.
            if ((p.y <= sy) == (q.y <= sy))
                continue;
            xs.push_back(p.x + (sy - p.y) * (q.x - p.x) / double(q.y - p.y));
        }
        std::sort(xs.begin(), xs.end());
        std::vector<Rect> spans;
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // The first pixel whose centre is at or right of the crossing: 96 / 64 is 1.5, which
            // gives pixel 1.
            const int x0 = static_cast<int>(std::ceil(xs[i] / 64 - 0.5));
            const int x1 = static_cast<int>(std::ceil(xs[i + 1] / 64 - 0.5));
            if (x1 > x0)
                spans.push_back({x0, y, x1, y + 1});
        }
        if (!spans.empty())
            (void)wedge.CombineWith(Region::FromRects(spans), RGN_OR);
    }
    (void)ellipse.CombineWith(wedge, RGN_AND);
    return ellipse;
}

} // namespace platform
