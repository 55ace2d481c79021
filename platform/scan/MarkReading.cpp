/*
 * Reads marks on a grey page by counting dark pixels, those below 128. MarkReadingShare measures
 * how full a zone is and serves both ZoneDarkness and ReadCodeBox; MarkReadingOutline measures how
 * well a zone's edge lies on a printed frame and serves AdjustZone. AdjustZone changes the
 * caller's zone, so it has to run before a reading that should use the corrected place. No state
 * is kept between calls.
 */
#include "platform/scan/MarkReading.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform
{

namespace
{

constexpr double MarkReadingPi = 3.14159265358979323846;

// The dark share of the zone shrunk by margin (a fraction of each side), in percent.
double MarkReadingShare(const GreyPage& page, const ScanRectangle& zone, bool oval, double margin)
{
    const int w = zone.right - zone.left, h = zone.bottom - zone.top;
    if (w <= 0 || h <= 0)
        return -1;
    // A zone 50 wide with margin 0.2 loses 10 pixels on each side and is measured over 30. At
    // least one pixel goes, so a zone 2 wide has nothing left and gives -1.
    const int mx = std::max(1, static_cast<int>(w * margin)), my = std::max(1, static_cast<int>(h * margin));
    const int x0 = zone.left + mx, x1 = zone.right - mx, y0 = zone.top + my, y1 = zone.bottom - my;
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    const double rx = std::max(0.5, (x1 - x0) / 2.0), ry = std::max(0.5, (y1 - y0) / 2.0);
    long inside = 0, dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            if (x < 0 || y < 0 || x >= page.width || y >= page.height)
                continue;
            if (oval)
            {
                // The pixel's centre is tested against the ellipse; the radii are at least 0.5, so
                // the division is always defined.
                const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
                if (u * u + v * v > 1)
                    continue;
            }
            ++inside;
            dark += page.At(x, y) < 128;
        }
    // Pixels off the page were skipped, so the share covers only what the page holds; -1 tells
    // "nothing measured" apart from 0, "all light".
    return inside ? 100.0 * static_cast<double>(dark) / static_cast<double>(inside) : -1;
}

// Dark pixels on the outline of the zone (a rectangle or its ellipse), as a share of its samples.
double MarkReadingOutline(const GreyPage& page, const ScanRectangle& z, bool oval)
{
    int samples = 0, dark = 0;
    auto probe = [&](double x, double y) {
        ++samples;
        const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
        // The right and lower neighbours count as well, so a frame one pixel off in those
        // directions still scores.
        dark += page.IsDark(ix, iy) || page.IsDark(ix + 1, iy) || page.IsDark(ix, iy + 1);
    };
    if (oval)
    {
        const double cx = (z.left + z.right) / 2.0, cy = (z.top + z.bottom) / 2.0;
        const double rx = (z.right - z.left) / 2.0, ry = (z.bottom - z.top) / 2.0;
        for (int i = 0; i < 64; ++i)
            probe(cx + rx * std::cos(2 * MarkReadingPi * i / 64), cy + ry * std::sin(2 * MarkReadingPi * i / 64));
    }
    else
    {
        for (int x = z.left; x <= z.right; x += 2)
        {
            probe(x, z.top);
            probe(x, z.bottom - 1);
        }
        for (int y = z.top; y <= z.bottom; y += 2)
        {
            probe(z.left, y);
            probe(z.right - 1, y);
        }
    }
    return samples ? static_cast<double>(dark) / samples : 0;
}

} // namespace

// Returns 0 to 100, or -1 when no pixel could be measured. The margin of 0.2 keeps a frame printed
// at the zone's edge out of the count.
int ZoneDarkness(const GreyPage& page, const ScanRectangle& zone, bool oval)
{
    const double share = MarkReadingShare(page, zone, oval, 0.2);
    return share < 0 ? -1 : static_cast<int>(std::lround(share));
}

// Gives the mark's place along the zone's longer side as 1 to 100, from the left or the top, or 0
// when there is no mark.
int LineMarkPosition(const GreyPage& page, const ScanRectangle& zone)
{
    const bool across = zone.right - zone.left >= zone.bottom - zone.top;
    const int length = across ? zone.right - zone.left : zone.bottom - zone.top;
    const int thickness = across ? zone.bottom - zone.top : zone.right - zone.left;
    // A length of 1 would make the scaling at the end divide by zero.
    if (length <= 1 || thickness <= 0)
        return 0;
    std::vector<int> counts(static_cast<std::size_t>(length), 0);
    for (int i = 0; i < length; ++i)
        for (int j = 0; j < thickness; ++j)
            counts[static_cast<std::size_t>(i)] +=
                across ? page.IsDark(zone.left + i, zone.top + j) : page.IsDark(zone.left + j, zone.top + i);
    // The printed track darkens every column alike; a mark stands above it.
    std::vector<int> sorted = counts;
    // The median is taken on a copy because counts must stay in order of position. With a median
    // of 2 and a thickness of 12, the limit is 2 + 4 = 6 dark pixels.
    std::nth_element(sorted.begin(), sorted.begin() + length / 2, sorted.end());
    const int limit = sorted[static_cast<std::size_t>(length / 2)] + std::max(3, thickness / 3);
    double sum = 0;
    int marked = 0;
    for (int i = 0; i < length; ++i)
        if (counts[static_cast<std::size_t>(i)] >= limit)
        {
            sum += i;
            ++marked;
        }
    if (marked == 0)
        return 0;
    const double centre = sum / marked;
    // With length 101 and centre 50, 99 * 50 / 100 = 49.5 rounds to 50, and the result is 51.
    // Several marks are averaged into one position.
    return std::clamp(1 + static_cast<int>(std::lround(99.0 * centre / (length - 1))), 1, 100);
}

// Reads a row of squares as a binary number, lowest bit at the right. A box 100 wide and 20 high
// has five squares; the first and third from the right filled give 1 + 4 = 5.
bool ReadCodeBox(const GreyPage& page, const PageMap& map, const ScanRectangle& box, int& number, int& failed)
{
    const int h = box.bottom - box.top;
    number = 0;
    failed = 0;
    if (h <= 0)
        return false;
    int bit = 0;
    // Stopping at 31 bits keeps the shift within a positive int; a leftover at the left narrower
    // than a square is not read.
    for (int right = box.right; right - h >= box.left && bit < 31; right -= h, ++bit)
    {
        const ScanRectangle square = map.MapRect({right - h, box.top, right, box.bottom});
        const double share = MarkReadingShare(page, square, false, 0.25);
        if (share > 50)
            number |= 1 << bit;
        else if (share < 0 || share >= 25)
        {
            failed = bit;
            number = 0;
            return false;
        }
    }
    return bit > 0;
}

// Tries each shift within reach and moves the zone, size unchanged, to the one whose outline is
// darkest. At 200 dpi the reach is 5 pixels, which makes 11 by 11 positions.
bool AdjustZone(const GreyPage& page, ScanRectangle& zone, bool oval)
{
    const int reach = std::max(3, page.dpi / 40);
    double best = -1;
    int bestX = 0, bestY = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
        {
            const ScanRectangle moved{zone.left + dx, zone.top + dy, zone.right + dx, zone.bottom + dy};
            const double score = MarkReadingOutline(page, moved, oval);
            // Ties keep the smaller move.
            if (score > best + 1e-9 || (std::fabs(score - best) <= 1e-9 && std::abs(dx) + std::abs(dy) < std::abs(bestX) + std::abs(bestY)))
            {
                best = score;
                bestX = dx;
                bestY = dy;
            }
        }
    // With under 60 percent of the outline samples dark, no frame is taken as found and the zone
    // stays where it was.
    if (best < 0.6)
        return false;
    zone = {zone.left + bestX, zone.top + bestY, zone.right + bestX, zone.bottom + bestY};
    return true;
}

} // namespace platform
