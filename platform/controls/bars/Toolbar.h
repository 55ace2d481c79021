#pragma once

#include "platform/win/WinTypes.h"

// The toolbar ("ToolbarWindow32"): a row of buttons with images from a
// bitmap strip (TB_ADDBITMAP, its light grey 0xC0C0C0 transparent when the
// strip is opaque) or from an image list (TB_SETIMAGELIST), separators
// (TBSTYLE_SEP; iBitmap, when positive, is the separator's width), check
// buttons (TBSTYLE_CHECK) and check groups (TBSTYLE_CHECKGROUP: adjacent ones
// form a group with one checked). A click sends WM_COMMAND with the button's
// command id (BN_CLICKED, lParam the toolbar) to the parent. TBSTYLE_FLAT
// buttons show their frame only under the mouse; TBSTYLE_TOOLTIPS asks the
// parent for each button's tip by TTN_NEEDTEXT with idFrom the command id.
// Disabled buttons draw their image greyed. TB_AUTOSIZE (also done on
// creation) places the bar across the top (CCS_TOP) or bottom (CCS_BOTTOM)
// of the parent, unless CCS_NORESIZE.

namespace platform {

constexpr const char* ToolbarClassName = "ToolbarWindow32";

struct TBBUTTON
{
    int iBitmap = 0;
    int idCommand = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    BYTE bReserved[6] = {};
    std::uintptr_t dwData = 0;
    INT_PTR iString = 0;
};

// hInst null: nID is a `const Bitmap*` (the strip), which the toolbar copies.
struct TBADDBITMAP
{
    HINSTANCE hInst = nullptr;
    UINT_PTR nID = 0;
};

LRESULT ToolbarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterToolbarClass();

} // namespace platform
