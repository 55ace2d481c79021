#pragma once

#include "platform/win/WinTypes.h"

// The "ListBox" class: single, multiple (LBS_MULTIPLESEL) and extended
// (LBS_EXTENDEDSEL: Shift extends from the anchor, Ctrl toggles) selection,
// the caret item, the top index and vertical scrolling, item rectangles, the
// horizontal extent, item data, sorted insertion (without regard to case) and
// owner-drawn fixed items (one WM_MEASUREITEM, WM_DRAWITEM per item).
// LBS_MULTICOLUMN lays the items out downwards in columns of LB_SETCOLUMNWIDTH
// pixels, as many to a column as the height holds whole (a grid of thumbnails
// when owner-drawn); the list then scrolls across by columns (WS_HSCROLL, the
// wheel), and Left / Right move by a column.
// LBN_SELCHANGE and LBN_DBLCLK go to the parent with LBS_NOTIFY, and only for
// the user's changes. Before painting, the list sends WM_CTLCOLORLISTBOX to
// its parent (wParam the drawing context, lParam the list): a parent that
// answers non-zero has set the context's background colour, which fills the
// list where no item lies; one that answers 0 leaves the system's colour.

namespace platform {

constexpr const char* ListBoxClassName = "ListBox";
// The window that hears the list's notifications and owner-draw requests in
// place of its parent (a combo box's drop-down list); wParam is the window, 0 = the parent.
constexpr unsigned LBM_SETNOTIFYWINDOW = 0x01AF;
// With LBS_USETABSTOPS: wParam stops (dialog units) at lParam (an int array);
// none gives a stop every 32 units, one a stop every so many units.
constexpr unsigned LB_SETTABSTOPS = 0x0192;
LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterListBoxClass();

} // namespace platform
