/*
 * Turns window, sheet and pointer measures into zoom percents, offsets and scroll positions by
 * integer arithmetic. No state is kept between calls: values come in as arguments or as
 * ViewMapping's fields, and ComputeZoomPercent writes one back through its reference. ToDevice and
 * ToLogical undo each other but for rounding, so a change to one needs its mirror in the other.
 */
#include "shell/view/ViewGeometry.h"

#include "ui/draw/GDIHandleFactory.h"

#include <algorithm>

int ComputeZoomPercent(int mode, int& storedPercent, platform::Size client, platform::Size document)
{
    if (mode <= 0)
        return 100;
    if (mode == 2)
    {
        storedPercent = std::max(storedPercent, 10);
        return storedPercent;
    }
    if (document.cx <= 0 || document.cy <= 0)
        return 100;
    // A client of 800 by 600 over a document of 1000 by 1500 gives 80 and 40, so fit shows 40.
    const int across = MulDiv(client.cx, 100, document.cx);
    const int down = MulDiv(client.cy, 100, document.cy);
    return std::clamp(std::min(across, down), 1, 100);
}

ZoomChoice ToggleZoom(int mode) { return {mode == 2 ? -1 : -mode, 0}; }

ZoomChoice StepZoom(int mode, int percent, int step)
{
    const int next = mode == 2 ? percent + step : 100 + step;
    return next == 100 ? ZoomChoice{-1, 0} : ZoomChoice{2, next};
}

ZoomChoice TypedZoom(int percent) { return percent == 100 ? ZoomChoice{-1, 0} : ZoomChoice{2, percent}; }

// Multiplying first keeps part notches: 60 gives 5, where dividing first would give 0.
int WheelZoomStep(int delta) { return delta * 10 / 120; }

int CentringOffset(int clientWidth, int zoomedWidth)
{
    return zoomedWidth < clientWidth ? (clientWidth - zoomedWidth) / 2 : 0;
}

platform::Point ViewMapping::ToDevice(platform::Point logical) const
{
    return {MulDiv(logical.x, percent, 100) - scroll.x + centring, MulDiv(logical.y, percent, 100) - scroll.y + top};
}

platform::Point ViewMapping::ToLogical(platform::Point device) const
{
    if (percent <= 0)
        return device;
    return {MulDiv(device.x + scroll.x - centring, 100, percent), MulDiv(device.y + scroll.y - top, 100, percent)};
}

int ViewMapping::Zoomed(int length) const { return MulDiv(length, percent, 100); }

namespace
{

// The move toward one edge pair: negative near the low edge, positive near the high one.
int AutoScrollAxis(int low, int high, int value)
{
    constexpr int margin = 10;
    // Three units from the low edge give -5 * 7 = -35. This edge wins where both margins overlap.
    if (value - low < margin)
        return -5 * (margin - (value - low));
    if (high - value < margin)
        return 5 * (margin - (high - value));
    return 0;
}

} // namespace

platform::Point AutoScrollStep(const platform::Rect& visible, platform::Point point)
{
    if (!visible.Contains(point))
        return {};
    return {AutoScrollAxis(visible.left, visible.right, point.x), AutoScrollAxis(visible.top, visible.bottom, point.y)};
}

platform::Point ClampScroll(platform::Point wanted, platform::Size total, platform::Size client)
{
    // The floor of 0 keeps std::clamp's bounds in order when the client is larger than the total.
    const int maxX = std::max(total.cx - client.cx, 0);
    const int maxY = std::max(total.cy - client.cy, 0);
    return {std::clamp(wanted.x, 0, maxX), std::clamp(wanted.y, 0, maxY)};
}
