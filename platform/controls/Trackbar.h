#pragma once

#include "platform/win/WinTypes.h"

// The trackbar ("msctls_trackbar32"): a thumb that slides along a channel
// over a range (0..100 at first), horizontal or vertical (TBS_VERT, the
// minimum at the left or the top), with tick marks (the ends, and every
// TBM_SETTICFREQ steps with TBS_AUTOTICKS). The arrows move it a line, Page
// Up/Down and a click beside the thumb a page, Home/End to the ends, and the
// thumb drags; each move tells the parent with WM_HSCROLL (WM_VSCROLL when
// vertical) and a TB_* code, then TB_ENDTRACK when the key or button is let go.

namespace platform {

constexpr const char* TrackbarClassName = "msctls_trackbar32";

LRESULT TrackbarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterTrackbarClass();

} // namespace platform
