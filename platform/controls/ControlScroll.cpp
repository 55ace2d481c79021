/*
 * Turns a control's content size into scroll bar settings, and scroll and wheel messages into new
 * positions; the control itself keeps the position.
 */
#include "platform/controls/ControlScroll.h"

#include <algorithm>

#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

namespace platform::controls {

void SetScrollBar(HWND hwnd, int bar, int total, int page, int pos)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range is inclusive, so 10 lines give 0 to 9.
    info.nMax = std::max(0, total - 1);
    info.nPage = static_cast<UINT>(total > 0 ? std::max(0, page) : 0);
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, true);
}

// The target is not limited: from position 2, a page up of 5 gives -3, which the caller must bring
// into range.
bool ScrollTarget(HWND hwnd, int bar, WPARAM wParam, const ScrollMove& move, int& target)
{
    int page = std::max(1, move.page);
    switch (LOWORD(wParam))
    {
    case SB_LINEUP: target = move.pos - move.step; return true;
    case SB_LINEDOWN: target = move.pos + move.step; return true;
    case SB_PAGEUP: target = move.pos - page; return true;
    case SB_PAGEDOWN: target = move.pos + page; return true;
    case SB_TOP: target = 0; return true;
    case SB_BOTTOM: target = move.end; return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        GetScrollInfo(hwnd, bar, &info);
        target = info.nMax > 0xFFFF ? info.nTrackPos : HIWORD(wParam);
        return true;
    }
    default: return false;
    }
}

int WheelNotches(int& pending, WPARAM wParam)
{
    pending += GET_WHEEL_DELTA_WPARAM(wParam);
    // Division truncates towards zero, so both directions work: two deltas of -90 give 0 notches,
    // then -1 with -60 left pending.
    int notches = pending / WHEEL_DELTA;
    pending -= notches * WHEEL_DELTA;
    return notches;
}

} // namespace platform::controls
