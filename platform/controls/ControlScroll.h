#pragma once

#include "platform/controls/ControlSupport.h"

// The scroll-bar bookkeeping shared by the controls that scroll their own
// content (list view, tree view).

namespace platform::controls {

// Shows [0, total) on a window bar with a page and a position; an empty range
// hides the bar (or disables it, with SIF_DISABLENOSCROLL styles).
void SetScrollBar(HWND hwnd, int bar, int total, int page, int pos);

// Where a position moves on WM_VSCROLL / WM_HSCROLL.
struct ScrollMove
{
    int pos = 0;   // where it is now
    int step = 1;  // one line
    int page = 1;  // one page (at least 1 is used)
    int end = 0;   // what SB_BOTTOM goes to
};

// The position that the scroll code in wParam asks for, or false for a code
// that moves nothing. Thumb positions past 16 bits come from the bar itself.
[[nodiscard]] bool ScrollTarget(HWND hwnd, int bar, WPARAM wParam, const ScrollMove& move, int& target);

// The whole wheel notches of a WM_MOUSEWHEEL; what is left of a notch stays in
// pending for the next message.
int WheelNotches(int& pending, WPARAM wParam);

// Runs pass(), which brings the scroll state in range and sets the bars, again
// while a bar that came or went changed the client (three passes at most);
// pass returns false when the control keeps no bars. busy turns away the
// call that a bar's WM_SIZE makes meanwhile.
template <class Pass>
void FitScrollBars(HWND hwnd, bool& busy, Pass pass)
{
    if (busy)
        return;
    busy = true;
    for (int i = 0; i < 3; ++i)
    {
        DWORD before = StyleOf(hwnd) & (WS_VSCROLL | WS_HSCROLL);
        if (!pass())
            break;
        if ((StyleOf(hwnd) & (WS_VSCROLL | WS_HSCROLL)) == before)
            break;
    }
    busy = false;
}

} // namespace platform::controls
