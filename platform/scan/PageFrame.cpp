/*
 * Locates a form's printed frame in a page image and builds the map between sheet units and image
 * pixels. The search guesses each corner's place from the plain resolution scale, looks in a
 * window around it, and rejects corners that do not nearly form a parallelogram before it fits the
 * affine map. The fitted map then serves to probe for the code band's line near the bottom and the
 * top, which tells an upside-down page. The corner order top-left, top-right, bottom-left,
 * bottom-right is shared by the search, the error codes and the fit, so it must change in all of
 * them together.
 */
#include "platform/scan/PageFrame.h"

#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{

// Sheet units per inch.
constexpr double PageFrameSheetDpi = 96.0;
// The code band's top line stands 8 mm above the frame's bottom (sheet units).
constexpr double PageFrameBandHeight = 80.0 * PageFrameSheetDpi / 254.0;

// A dark pixel whose 3 x 3 neighbourhood is dark: part of a printed line, not speckle.
bool PageFrameSolid(const GreyPage& page, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!page.IsDark(x + dx, y + dy))
                return false;
    return true;
}

// Whether printed lines leave the point inward along both axes, as at a
// corner of the frame (not at the end of one line, nor at a speck).
bool PageFrameArms(const GreyPage& page, int x, int y, int dirX, int dirY)
{
    // At 200 dpi an arm must run 20 pixels and may drift up to 5 pixels inward; the lower bounds
    // keep the test meaningful at small resolutions.
    const int length = std::max(8, page.dpi / 10), width = std::max(3, page.dpi / 40);
    for (int k = 1; k <= length; ++k)
    {
        // At each step one dark pixel within the drift width is enough for an arm, so a slightly
        // slanted line still counts, while a single step without one on either axis rejects the
        // point.
        bool alongX = false, alongY = false;
        for (int t = 0; t <= width && !(alongX && alongY); ++t)
        {
            alongX = alongX || page.IsDark(x - dirX * k, y - dirY * t);
            alongY = alongY || page.IsDark(x - dirX * t, y - dirY * k);
        }
        if (!alongX || !alongY)
            return false;
    }
    return true;
}

// The outermost corner point in direction (dirX, dirY) within the window; false when none.
bool PageFrameCorner(const GreyPage& page, ScanPosition expected, int dirX, int dirY, ScanPosition& found)
{
    // A tenth of the page on each side of the expected point, so a sheet that lies further off
    // than that gives a missing corner.
    const int halfW = std::max(page.width / 10, 4), halfH = std::max(page.height / 10, 4);
    // The window stays one pixel inside the page so that the 3 x 3 test around a candidate never
    // leaves the image.
    const int x0 = std::max(1, static_cast<int>(expected.x) - halfW);
    const int x1 = std::min(page.width - 2, static_cast<int>(expected.x) + halfW);
    const int y0 = std::max(1, static_cast<int>(expected.y) - halfH);
    const int y1 = std::min(page.height - 2, static_cast<int>(expected.y) + halfH);
    bool any = false;
    long best = 0;
    for (int y = y0; y <= y1; ++y)
    {
        const std::uint8_t* row = &page.pixels[static_cast<std::size_t>(y) * page.width];
        for (int x = x0; x <= x1; ++x)
        {
            if (row[x] >= 128)
                continue;
            // The score grows towards the wanted corner. For the top-left, direction (-1, -1), the
            // point (10, 12) scores -22 and beats (15, 12) with -27.
            const long score = static_cast<long>(dirX) * x + static_cast<long>(dirY) * y;
            // The cheap score test comes before the neighbourhood tests, which then run only for
            // points that would improve the result. Scores can be negative, so the flag, not the
            // initial 0, tells whether there is a best yet; on a tie the first point in row order
            // stays.
            if (any && score <= best)
                continue;
            if (!PageFrameSolid(page, x, y) || !PageFrameArms(page, x, y, dirX, dirY))
                continue;
            any = true;
            best = score;
            found = {static_cast<double>(x), static_cast<double>(y)};
        }
    }
    return any;
}

// Whether a printed horizontal line runs at sheet height y across the middle of the frame.
bool PageFrameHasLine(const GreyPage& page, const PageMap& map, const ScanRectangle& frame, double y)
{
    // The 40 samples cover 15 to 85 percent of the width, which keeps the frame's vertical sides
    // out of the count.
    const double span = frame.right - frame.left;
    const int samples = 40;
    // Each sample accepts a dark pixel a little above or below the mapped height, 4 pixels at 200
    // dpi, to absorb what the fit leaves over.
    const int reach = std::max(2, page.dpi / 50);
    int dark = 0;
    for (int i = 0; i < samples; ++i)
    {
        const ScanPosition p = map.Map(frame.left + span * (0.15 + 0.7 * i / (samples - 1)), y);
        for (int d = -reach; d <= reach; ++d)
            if (page.IsDark(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)) + d))
            {
                ++dark;
                break;
            }
    }
    // At least 32 of the 40 samples must be dark, so small gaps in the print do not lose the line.
    return dark * 10 >= samples * 8;
}

} // namespace

PageMap PageMap::Scale(int dpi)
{
    PageMap map;
    // At 200 dpi one sheet unit is 200 / 96, about 2.08 pixels. Origin, base and shift stay 0, so
    // sheet point (0, 0) falls on pixel (0, 0).
    map.ax = map.by = (dpi > 0 ? dpi : 200) / PageFrameSheetDpi;
    return map;
}

PageMap PageMap::FromCorners(const ScanRectangle& frame, const ScanPosition c[4])
{
    PageMap map;
    // An empty or inverted frame counts as one unit wide or high, which keeps the divisions below
    // defined.
    const double w = std::max(1, frame.right - frame.left), h = std::max(1, frame.bottom - frame.top);
    map.baseX = frame.left;
    map.baseY = frame.top;
    // Each step is the mean of two opposite edges. With a frame 700 units wide whose top and
    // bottom edges span 1400 and 1404 pixels, ax is 2804 / 1400, about 2.003.
    map.ax = ((c[1].x - c[0].x) + (c[3].x - c[2].x)) / (2 * w);
    map.ay = ((c[1].y - c[0].y) + (c[3].y - c[2].y)) / (2 * w);
    map.bx = ((c[2].x - c[0].x) + (c[3].x - c[1].x)) / (2 * h);
    map.by = ((c[2].y - c[0].y) + (c[3].y - c[1].y)) / (2 * h);
    // The origin that puts the centre of the four corners where it belongs.
    const double cx = (c[0].x + c[1].x + c[2].x + c[3].x) / 4, cy = (c[0].y + c[1].y + c[2].y + c[3].y) / 4;
    map.originX = cx - (w / 2) * map.ax - (h / 2) * map.bx;
    map.originY = cy - (w / 2) * map.ay - (h / 2) * map.by;
    return map;
}

ScanPosition PageMap::Map(double x, double y) const
{
    const double u = x - baseX, v = y - baseY;
    return {originX + u * ax + v * bx + shiftX, originY + u * ay + v * by + shiftY};
}

ScanPosition PageMap::Unmap(double x, double y) const
{
    // The inverse of the 2 x 2 step matrix; a map that collapses the plane has none, and the point
    // then comes back unchanged.
    const double det = ax * by - bx * ay;
    if (std::fabs(det) < 1e-12)
        return {x, y};
    // The shift is taken off first because Map adds it in image pixels, after the affine part.
    const double px = x - shiftX - originX, py = y - shiftY - originY;
    return {baseX + (px * by - py * bx) / det, baseY + (py * ax - px * ay) / det};
}

namespace
{

template <typename Transform>
ScanRectangle PageFrameBounds(const ScanRectangle& r, Transform transform)
{
    // All four corners are needed: under a rotated map the extreme left or top can come from any
    // of them.
    const ScanPosition p[4] = {transform(r.left, r.top), transform(r.right, r.top), transform(r.left, r.bottom),
                               transform(r.right, r.bottom)};
    double l = p[0].x, t = p[0].y, rr = p[0].x, b = p[0].y;
    for (const ScanPosition& q : p)
    {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        b = std::max(b, q.y);
    }
    return {static_cast<int>(std::lround(l)), static_cast<int>(std::lround(t)), static_cast<int>(std::lround(rr)),
            static_cast<int>(std::lround(b))};
}

} // namespace

ScanRectangle PageMap::MapRect(const ScanRectangle& rect) const
{
    return PageFrameBounds(rect, [this](double x, double y) { return Map(x, y); });
}

ScanRectangle PageMap::UnmapRect(const ScanRectangle& rect) const
{
    return PageFrameBounds(rect, [this](double x, double y) { return Unmap(x, y); });
}

FrameSearch FindPageFrame(const GreyPage& page, const ScanRectangle& frame)
{
    FrameSearch search;
    // The plain scale gives the expected corner places, and it remains the result's map when the
    // search fails.
    search.map = PageMap::Scale(page.dpi);
    if (page.IsEmpty())
    {
        search.error = FrameTopLeftMissing;
        return search;
    }
    const int dirs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const double xs[4] = {double(frame.left), double(frame.right), double(frame.left), double(frame.right)};
    const double ys[4] = {double(frame.top), double(frame.top), double(frame.bottom), double(frame.bottom)};
    for (int i = 0; i < 4; ++i)
        if (!PageFrameCorner(page, search.map.Map(xs[i], ys[i]), dirs[i][0], dirs[i][1], search.corners[i]))
        {
            // The codes for missing corners are consecutive, so index 2, the bottom-left, gives 3.
            // The search stops at the first missing corner, and later ones are not looked for.
            search.error = FrameTopLeftMissing + i;
            return search;
        }
    const ScanPosition* c = search.corners;
    // In a parallelogram the bottom-right corner follows from the other three. The found one may
    // miss it by 1.5 percent of the diagonal, 30 pixels on a diagonal of 2000, but by no less than
    // 6 pixels on small images.
    const double predictedX = c[1].x + c[2].x - c[0].x, predictedY = c[1].y + c[2].y - c[0].y;
    const double diagonal = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
    if (std::hypot(predictedX - c[3].x, predictedY - c[3].y) > std::max(6.0, diagonal * 0.015))
    {
        search.error = FrameDeformed;
        return search;
    }
    search.map = PageMap::FromCorners(frame, search.corners);
    const double bandBottom = frame.bottom - PageFrameBandHeight, bandTop = frame.top + PageFrameBandHeight;
    // Both tests must agree: a page with the line at neither height, or at both, counts as
    // upright.
    search.upsideDown = !PageFrameHasLine(page, search.map, frame, bandBottom) &&
                        PageFrameHasLine(page, search.map, frame, bandTop);
    return search;
}

double PageDarkShare(const GreyPage& page)
{
    if (page.IsEmpty())
        return 0;
    // The limit of 128 is the same one the corner search uses for a dark pixel.
    const auto dark = std::count_if(page.pixels.begin(), page.pixels.end(), [](std::uint8_t v) { return v < 128; });
    return 100.0 * static_cast<double>(dark) / static_cast<double>(page.pixels.size());
}

} // namespace platform
