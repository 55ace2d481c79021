#pragma once

#include "platform/win/WinTypes.h"

namespace platform {

// The drawn popup menu of an interactive display: the menu opens at the
// screen point (kept on the screen) and cascades into its submenus; the
// mouse highlights and chooses, the arrows walk (Right opens a submenu, Left
// and Escape close one), Enter or Space chooses, a mnemonic letter chooses
// or opens its item, and a click outside the menus or Escape on the first
// level cancels. Disabled items and separators are never chosen. Each
// submenu gets WM_INITMENUPOPUP at the owner before it opens. Returns the
// chosen command id, 0 when cancelled.
UINT RunPopupMenuWindow(HMENU menu, int x, int y, HWND owner);

// The window of an open level of the menu being run (0 the first), null
// when there is none.
HWND GetPopupMenuWindow(int level);

// The class of its windows, to tell them from the program's own.
constexpr const char* PopupMenuWindowClassName = "#32768";

} // namespace platform
