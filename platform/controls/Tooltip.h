#pragma once

#include "platform/win/WinTypes.h"

// The tooltip ("tooltips_class32"): tools are a window (TTF_IDISHWND) or a
// rectangle of one; the owner relays mouse messages (TTM_RELAYEVENT). After
// the mouse rests on a tool for the initial delay the tip shows its text, or
// asks the tool's window for it by TTN_GETDISPINFO when the text is
// LPSTR_TEXTCALLBACK (an 80-character buffer in the record, or a pointer).

namespace platform {

constexpr const char* TooltipClassName = "tooltips_class32";
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));

struct TOOLINFO
{
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    Rect rect;
    HINSTANCE hinst = nullptr;
    char* lpszText = nullptr;
    LPARAM lParam = 0;
};

struct NMTTDISPINFO
{
    NMHDR hdr;
    char* lpszText = nullptr;
    char szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};

LRESULT TooltipWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterTooltipClass();

} // namespace platform
