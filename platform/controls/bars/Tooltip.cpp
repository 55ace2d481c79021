/*
 * Implements a tooltip window that serves many tools, each a rectangle in a window or a whole
 * window. It sees the mouse only through TTM_RELAYEVENT: TooltipRelay finds the tool under the
 * pointer and starts a show timer, whose expiry calls Show to fetch the text, place the window and
 * start the hide timer. Hide undoes this for a timeout, a click, a change of tool or deactivation.
 * TipState holds the tool list and the hovered and shown indexes into it, so removing a tool must
 * deal with those indexes too.
 */
#include "platform/controls/bars/Tooltip.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/String.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

constexpr UINT_PTR ShowTimer = 1;
constexpr UINT_PTR HideTimer = 2;

// The window and id together form the key. With TTF_IDISHWND the id is itself a window handle and
// the rectangle is not used for finding the tool.
struct Tool
{
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    Rect rect;
    bool callback = false;
    std::string text;
    LPARAM data = 0;
};

// The tool under the mouse and the tool whose tip is visible are tracked apart, because a tip
// appears after a delay and can go away while the mouse stays put. Both use -1 for none, and the
// delays are in milliseconds.
struct TipState
{
    std::vector<Tool> tools;
    bool active = true;
    int hovered = -1;  // the tool under the mouse
    int shown = -1;
    UINT initialDelay = 500;
    UINT autoPop = 5000;
};

bool Same(const Tool& t, HWND hwnd, UINT_PTR id) { return t.hwnd == hwnd && t.id == id; }

int FindTool(const TipState& s, const TOOLINFO* info)
{
    if (!info)
        return -1;
    for (size_t i = 0; i < s.tools.size(); ++i)
        if (Same(s.tools[i], info->hwnd, info->uId))
            return static_cast<int>(i);
    return -1;
}

// The text is copied, so the caller's string need not outlive the message. A resource id in place
// of a pointer is stored as empty text, which shows no tip.
void Store(Tool& t, const TOOLINFO& info)
{
    t.flags = info.uFlags;
    t.hwnd = info.hwnd;
    t.id = info.uId;
    t.rect = info.rect;
    t.data = info.lParam;
    t.callback = info.lpszText == LPSTR_TEXTCALLBACK;
    t.text = (!t.callback && info.lpszText && !IS_INTRESOURCE(info.lpszText)) ? info.lpszText : "";
}

// UTF-16 units up to the first zero as the program's 8-bit text.
std::string FromWideText(const char16_t* units, std::size_t maximum)
{
    std::string utf8;
    for (std::size_t i = 0; i < maximum && units[i] != 0; ++i)
    {
        char32_t c = units[i];
        // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600. The bound on i + 1 is tested before the second unit is read. An
        // unpaired half falls through and is encoded like any other unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < maximum && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        // Each branch writes one more UTF-8 byte than the last: U+00E9 becomes C3 A9, from 0xC0 |
        // 3 and 0x80 | 0x29.
        if (c < 0x80)
            utf8 += static_cast<char>(c);
        else if (c < 0x800)
            utf8 += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            utf8 += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))};
        else
            utf8 += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                     static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return String(utf8.c_str()).FromUTF8().GetText();
}

// The callback marker and resource ids are values in a pointer's place and must not be read as
// strings.
bool IsTextPointer(const void* text)
{
    return text && text != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(static_cast<const char*>(text));
}

// The wide request first; empty when the window gave no text that way.
std::string WideTextOf(HWND tip, const Tool& t, HWND target)
{
    NMTTDISPINFOW info;
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = t.id;
    info.hdr.code = static_cast<UINT>(TTN_GETDISPINFOW);
    info.uFlags = t.flags;
    info.lParam = t.data;
    // The handler may either write into this buffer or replace the pointer with one to its own
    // text; both are read back through lpszText.
    info.lpszText = info.szText;
    SendMessage(target, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
    info.szText[std::size(info.szText) - 1] = 0;  // a full buffer still ends
    if (!IsTextPointer(info.lpszText))
        return {};
    // The built-in buffer has a known size, while a handler's own string is bounded only by its
    // terminating zero.
    const std::size_t maximum = info.lpszText == info.szText ? std::size(info.szText) : SIZE_MAX;
    return FromWideText(info.lpszText, maximum);
}

// The tool's text now: its own, or the one its window gives.
std::string TooltipTextOf(HWND tip, const Tool& t)
{
    if (!t.callback)
        return t.text;
    // A tool that is a window is answered by that window's parent; if it has none, the request
    // goes to the window registered with the tool.
    HWND target = (t.flags & TTF_IDISHWND) ? GetParent(reinterpret_cast<HWND>(t.id)) : t.hwnd;
    if (!target)
        target = t.hwnd;
    // The 8-bit request is sent only if the wide one gave nothing, so a window that answers just
    // one form still works.
    if (std::string wide = WideTextOf(tip, t, target); !wide.empty())
        return wide;
    NMTTDISPINFO info;
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = t.id;
    info.hdr.code = static_cast<UINT>(TTN_GETDISPINFO);
    info.uFlags = t.flags;
    info.lParam = t.data;
    info.lpszText = info.szText;
    SendMessage(target, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
    info.szText[sizeof info.szText - 1] = 0;  // a full buffer still ends
    if (!IsTextPointer(info.lpszText))
        return {};
    return info.lpszText;
}

// The tool under a point of a window's client area.
int ToolAt(const TipState& s, HWND hwnd, Point p)
{
    // The first match wins, so where rectangles overlap the tool added earlier is chosen.
    for (size_t i = 0; i < s.tools.size(); ++i)
    {
        const Tool& t = s.tools[i];
        if (t.flags & TTF_IDISHWND)
        {
            if (reinterpret_cast<HWND>(t.id) == hwnd)
                return static_cast<int>(i);
        }
        else if (t.hwnd == hwnd && t.rect.Contains(p))
            return static_cast<int>(i);
    }
    return -1;
}

void Hide(HWND tip, TipState& s)
{
    // The timers stop even when no tip is visible, which is how a pending show is cancelled.
    KillTimer(tip, ShowTimer);
    KillTimer(tip, HideTimer);
    if (s.shown < 0)
        return;
    const Tool& t = s.tools[static_cast<size_t>(s.shown)];
    // Cleared before the window is hidden and TTN_POP is sent, so that a handler causing another
    // Hide finds nothing left to do.
    s.shown = -1;
    ShowWindow(tip, SW_HIDE);
    NMHDR header{tip, t.id, static_cast<UINT>(TTN_POP)};
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&header));
}

void Show(HWND tip, TipState& s)
{
    if (s.hovered < 0 || !s.active)
        return;
    const Tool& t = s.tools[static_cast<size_t>(s.hovered)];
    std::string text = TooltipTextOf(tip, t);
    // A tool without text shows no window, sends no TTN_SHOW and starts no hide timer.
    if (text.empty())
        return;
    SetWindowText(tip, text.c_str());
    // This size is the fallback if no device context can be had. Otherwise the text extent grows
    // by 8 and 4, matching the margins of 4 and 2 per side that TooltipPaint takes off.
    Size size{40, 16};
    {
        ClientDC dc(tip);
        if (dc)
        {
            Size extent = dc->GetTextExtent(text);
            size = Size{extent.cx + 8, extent.cy + 4};
        }
    }
    Point at;
    GetCursorPos(&at);
    // The tip sits 20 pixels below the cursor position and is shown without taking activation from
    // the window in use.
    SetWindowPos(tip, HWND_TOPMOST, at.x, at.y + 20, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    s.shown = s.hovered;
    NMHDR header{tip, t.id, static_cast<UINT>(TTN_SHOW)};
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&header));
    SetTimer(tip, HideTimer, s.autoPop, nullptr);
}

void TooltipRelay(HWND tip, TipState& s, const MSG* msg)
{
    if (!msg || !s.active)
        return;
    if (msg->message == WM_MOUSEMOVE)
    {
        int tool = ToolAt(s, msg->hwnd, Point{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)});
        // Moving within one tool does not restart the timer. A tip that timed out or was clicked
        // away therefore stays hidden until the mouse has gone to another tool or to none.
        if (tool == s.hovered)
            return;
        Hide(tip, s);
        s.hovered = tool;
        if (tool >= 0)
            SetTimer(tip, ShowTimer, s.initialDelay, nullptr);
    }
    else if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN || msg->message == WM_MBUTTONDOWN ||
             msg->message == WM_MOUSELEAVE)
    {
        // A click keeps the hovered index, so the tip does not return at once. Leaving the window
        // clears it, so coming back to the same tool starts a new delay.
        Hide(tip, s);
        if (msg->message == WM_MOUSELEAVE)
            s.hovered = -1;
    }
}

void TooltipPaint(HWND tip)
{
    PaintScope paint(tip);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect r = paint.Client();
    dc->FillRect(r, GetSysColor(COLOR_INFOBK));
    dc->FrameRect(r, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_INFOTEXT), 0}));
    dc->SelectFont(ControlFont(tip));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_INFOTEXT));
    // Longer text is cut to 511 characters when painted.
    char text[512];
    GetWindowText(tip, text, sizeof text);
    Rect inner = r;
    inner.Inflate(-4, -2);
    // DT_NOPREFIX draws an ampersand as it stands instead of underlining the next letter.
    dc->DrawText(text, inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT TooltipCopyText(HWND tip, const TipState& s, WPARAM size, LPARAM lParam)
{
    auto* info = reinterpret_cast<TOOLINFO*>(lParam);
    int i = FindTool(s, info);
    // A null info gives index -1, and testing that first keeps the later conditions from reading
    // through it.
    if (i < 0 || !info->lpszText || IS_INTRESOURCE(info->lpszText) || info->lpszText == LPSTR_TEXTCALLBACK)
        return 0;
    std::string text = TooltipTextOf(tip, s.tools[static_cast<size_t>(i)]);
    // An older form gives no size: the classic tip buffer then.
    size_t room = size ? static_cast<size_t>(size) : 80;
    // One place is kept for the ending zero: with room for 10, a text of 15 characters is cut to
    // 9. The result is the number copied, without the zero.
    size_t n = std::min(text.size(), room - 1);
    std::memcpy(info->lpszText, text.data(), n);
    info->lpszText[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT TooltipHandle(HWND tip, TipState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case TTM_ADDTOOL:
    {
        auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        // A second tool with the same window and id is refused, because lookups would only ever
        // find the first.
        if (!info || FindTool(s, info) >= 0)
            return 0;
        Tool t;
        Store(t, *info);
        s.tools.push_back(t);
        return 1;
    }
    case TTM_DELTOOL:
    {
        int i = FindTool(s, reinterpret_cast<const TOOLINFO*>(lParam));
        if (i < 0)
            return 0;
        // Hide has to run before the erase, since it reads the shown tool to send its TTN_POP.
        if (s.shown == i || s.hovered == i)
        {
            Hide(tip, s);
            s.hovered = -1;
        }
        s.tools.erase(s.tools.begin() + i);
        if (s.hovered > i)
            --s.hovered;
        return 0;
    }
    case TTM_NEWTOOLRECT:
    case TTM_UPDATETIPTEXT:
    {
        auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        int i = FindTool(s, info);
        if (i < 0)
            return 0;
        // Only the stored tool changes; a tip already on screen keeps its text and place until it
        // is shown again.
        Tool& t = s.tools[static_cast<size_t>(i)];
        if (message == TTM_NEWTOOLRECT)
            t.rect = info->rect;
        else
        {
            t.callback = info->lpszText == LPSTR_TEXTCALLBACK;
            t.text = (!t.callback && info->lpszText && !IS_INTRESOURCE(info->lpszText)) ? info->lpszText : "";
        }
        return 0;
    }
    case TTM_GETTOOLINFO:
    {
        auto* info = reinterpret_cast<TOOLINFO*>(lParam);
        int i = FindTool(s, info);
        if (i < 0)
            return 0;
        const Tool& t = s.tools[static_cast<size_t>(i)];
        // The caller fills in the window and id as the key, and the text is left out here because
        // TTM_GETTEXT delivers it.
        info->uFlags = t.flags;
        info->rect = t.rect;
        info->lParam = t.data;
        return 1;
    }
    case TTM_GETTEXT: return TooltipCopyText(tip, s, wParam, lParam);
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s.tools.size());
    case TTM_RELAYEVENT: TooltipRelay(tip, s, reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_ACTIVATE:
        s.active = wParam != 0;
        // Also cancels a pending show; while inactive, relayed mouse messages are ignored as well.
        if (!s.active)
            Hide(tip, s);
        return 0;
    case TTM_POP: Hide(tip, s); return 0;
    case TTM_SETDELAYTIME:
    {
        // The low word is read as signed, so a passed -1 arrives as -1 and selects the default of
        // 500.
        int ms = static_cast<int>(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        UINT value = ms < 0 ? 500u : static_cast<UINT>(ms);
        if (wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC)
            s.initialDelay = value;
        // The automatic setting derives the display time from the delay: 300 gives a 300 ms delay
        // and 3000 ms on screen, and -1 restores the starting values 500 and 5000.
        if (wParam == TTDT_AUTOPOP || wParam == TTDT_AUTOMATIC)
            s.autoPop = wParam == TTDT_AUTOMATIC ? value * 10 : value;
        return 0;
    }
    case WM_TIMER:
        if (wParam == ShowTimer)
        {
            // Timers repeat until killed, and the tip must be tried only once per hover.
            KillTimer(tip, ShowTimer);
            Show(tip, s);
        }
        else if (wParam == HideTimer)
            Hide(tip, s);
        return 0;
    // The tip lets the mouse through to the window beneath, so it does not disturb the hovering
    // that made it appear.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_PAINT: TooltipPaint(tip); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(tip, message, wParam, lParam);
    }
}

} // namespace

LRESULT TooltipWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window layer drops a window's timers when it is destroyed.
    return DispatchWithState<TipState>(hwnd, message, wParam, lParam, TooltipHandle);
}

// CS_SAVEBITS asks the system to keep the screen area under the tip, which suits a small window
// shown briefly.
bool RegisterTooltipClass() { return RegisterControlClass(TooltipClassName, TooltipWindowProc, CS_SAVEBITS); }

} // namespace platform
