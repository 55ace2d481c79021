#pragma once

#include "platform/win/WinTypes.h"

// The tooltip ("tooltips_class32"): tools are a window (TTF_IDISHWND) or a
// rectangle of one; the owner relays mouse messages (TTM_RELAYEVENT). After
// the mouse rests on a tool for the initial delay the tip shows its text, or
// asks the tool's window for it when the text is LPSTR_TEXTCALLBACK: first
// in wide characters (TTN_GETDISPINFOW, a 160-unit UTF-16 buffer in the
// record, or a pointer), then, when that gave nothing, in 8-bit text
// (TTN_GETDISPINFO, an 80-byte buffer, or a pointer).

namespace platform {

constexpr const char* TooltipClassName = "tooltips_class32";
// The wide form of TTN_GETDISPINFO.
constexpr int TTN_GETDISPINFOW = -530;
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

struct NMTTDISPINFOW
{
    NMHDR hdr;
    char16_t* lpszText = nullptr;
    char16_t szText[160] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};

LRESULT TooltipWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterTooltipClass();

} // namespace platform
