#pragma once

#include <cstdint>

#include "platform/gdi/Geometry.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// A plain rich-text-like edit ("RichEdit20A", also registered as "RICHEDIT"):
// everything the multi-line edit does, with one font for the whole text, plus
// a format per paragraph (PFM_ALIGNMENT, PFM_TABSTOPS in twips), selection by
// character range, text ranges, a background colour, an event mask
// (EN_CHANGE, EN_UPDATE and EN_VSCROLL only when asked; EN_SELCHANGE by
// WM_NOTIFY), plain-text streaming through a callback (SF_TEXT) and
// EM_FORMATRANGE, which lays the text out on a given context page by page.
// Character positions count the bytes of the text, "\r\n" being two.

namespace platform {

constexpr const char* RichEditClassName = "RichEdit20A";
constexpr const char* RichEditClassicClassName = "RICHEDIT";

struct CHARRANGE
{
    std::int32_t cpMin = 0;
    std::int32_t cpMax = 0;  // -1: the end of the text
};

struct TEXTRANGEA
{
    CHARRANGE chrg;
    char* lpstrText = nullptr;  // room for the range and a terminating zero
};

struct PARAFORMAT
{
    UINT cbSize = sizeof(PARAFORMAT);
    DWORD dwMask = 0;
    WORD wNumbering = 0;
    WORD wReserved = 0;
    std::int32_t dxStartIndent = 0;
    std::int32_t dxRightIndent = 0;
    std::int32_t dxOffset = 0;
    WORD wAlignment = PFA_LEFT;
    std::int16_t cTabCount = 0;
    std::int32_t rgxTabs[MAX_TAB_STOPS] = {};  // twips
};

// The record of EN_SELCHANGE (WM_NOTIFY).
struct SELCHANGE
{
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp = SEL_EMPTY;
};

// Gives (or takes) up to cb bytes; *pcb says how many. A non-zero result stops the stream and lands in dwError.
using EDITSTREAMCALLBACK = DWORD (*)(std::uintptr_t dwCookie, BYTE* pbBuff, std::int32_t cb, std::int32_t* pcb);

struct EDITSTREAM
{
    std::uintptr_t dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

// EM_FORMATRANGE: rc and rcPage in twips on hdc.
struct FORMATRANGE
{
    HDC hdc = nullptr;
    HDC hdcTarget = nullptr;
    Rect rc;
    Rect rcPage;
    CHARRANGE chrg;
};

LRESULT RichEditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers both class names.
[[nodiscard]] bool RegisterRichEditClass();

} // namespace platform
