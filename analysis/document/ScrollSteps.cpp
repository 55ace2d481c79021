/*
 * Works out where a scroll-bar code takes a position, then applies the result to a window.
 * ScrollWindowPosition hands the bar's current range to ScrolledPosition and touches the caller's
 * position, the bar and the screen only when the value changes.
 */
#include "analysis/document/ScrollSteps.h"

#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"

#include <algorithm>

namespace quorin
{

int ScrolledPosition(unsigned code, int position, int thumb, int minimum, int maximum)
{
    int next = position;
    switch (code)
    {
    case platform::SB_LINEUP: next = position - 1; break;
    case platform::SB_LINEDOWN: next = position + 1; break;
    case platform::SB_PAGEUP: next = position - ScrollPageSteps; break;
    case platform::SB_PAGEDOWN: next = position + ScrollPageSteps; break;
    case platform::SB_THUMBPOSITION: case platform::SB_THUMBTRACK: next = thumb; break;
    case platform::SB_TOP: next = minimum; break;
    case platform::SB_BOTTOM: next = maximum; break;
    default: return position;
    }
    // The inner max keeps the bounds in order, as std::clamp requires: a range of 0 to -1 gives 0.
    // A page down from 8 in a range of 0 to 10 reaches 13 and is held at 10.
    return std::clamp(next, minimum, std::max(minimum, maximum));
}

bool ScrollWindowPosition(platform::HWND window, int bar, int& position, unsigned code, int thumb)
{
    int minimum = 0;
    int maximum = 0;
    (void)platform::GetScrollRange(window, bar, &minimum, &maximum);
    const int next = ScrolledPosition(code, position, thumb, minimum, maximum);
    if (next == position)
        return false;
    position = next;
    (void)platform::SetScrollPos(window, bar, next, true);
    (void)platform::InvalidateRect(window, nullptr, true);
    (void)platform::UpdateWindow(window);
    return true;
}

} // namespace quorin
