#pragma once

#include "platform/win/WinTypes.h"

// The tab control ("SysTabControl32"): one row of tabs with texts and item
// data, the current tab chosen by click or by Left/Right, TCN_SELCHANGING
// (a non-zero answer keeps the old tab) then TCN_SELCHANGE to the parent by
// WM_NOTIFY, TCM_ADJUSTRECT between the display area and the window.

namespace platform {

constexpr const char* TabControlClassName = "SysTabControl32";

struct TCITEM
{
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct TCHITTESTINFO
{
    Point pt;
    UINT flags = 0;
};

LRESULT TabControlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterTabControlClass();

} // namespace platform
