#pragma once

#include "platform/win/WinTypes.h"

// The "ScrollBar" class (SBS_HORZ or SBS_VERT): range, page, position and
// track position as scroll-info defines them (the position stays within
// min .. max - page + 1). Arrows, the track and the thumb send WM_HSCROLL /
// WM_VSCROLL to the parent with the bar as lParam; the parent moves the
// position itself, as with every scroll bar.

namespace platform {

constexpr const char* ScrollBarClassName = "ScrollBar";
LRESULT ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterScrollBarClass();

} // namespace platform
