#pragma once

#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// The scroll bars of a window with WS_HSCROLL or WS_VSCROLL (SB_HORZ,
// SB_VERT), drawn in its frame, and of scroll bar controls (SB_CTL, passed
// on as SBM_* messages). A press on a bar sends WM_HSCROLL / WM_VSCROLL with
// SB_LINE*, SB_PAGE*, SB_THUMBTRACK and SB_THUMBPOSITION, then SB_ENDSCROLL.

namespace platform {

// The position after the change. The page is at most the range; the position
// stays within min .. max - page + 1. A bar with nothing to scroll is hidden,
// or disabled with SIF_DISABLENOSCROLL.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool redraw);
bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw);
int GetScrollPos(HWND hwnd, int bar);
bool SetScrollRange(HWND hwnd, int bar, int min, int max, bool redraw);
bool GetScrollRange(HWND hwnd, int bar, int* min, int* max);
// Shows or hides the bar (the client area changes size; WM_SIZE follows).
bool ShowScrollBar(HWND hwnd, int bar, bool show);
bool EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

} // namespace platform
