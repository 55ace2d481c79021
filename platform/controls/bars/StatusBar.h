#pragma once

#include "platform/win/WinTypes.h"

// The status bar ("msctls_statusbar32"): a band at the bottom of its parent
// (at the top with CCS_TOP) split into parts by their right edges (-1: up to
// the right edge), each with a text (a tab centres what follows, a second one
// right-aligns it), a sunken, flat (SBT_NOBORDERS) or raised (SBT_POPOUT) look,
// or owner drawing (SBT_OWNERDRAW: the text word is the item data of
// WM_DRAWITEM). SB_SIMPLE shows one text over the whole band instead. With
// SBARS_SIZEGRIP a grip at the right corner resizes the top-level window.
// The parent passes its WM_SIZE on, and the bar then fits itself to the
// parent's width.

namespace platform {

constexpr const char* StatusBarClassName = "msctls_statusbar32";

LRESULT StatusBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterStatusBarClass();

} // namespace platform
