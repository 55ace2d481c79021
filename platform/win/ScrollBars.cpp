/*
 * Keeps the standard scroll bars of a window: their range, page and position, their drawing in the
 * frame, and the mouse on them. The state lives in the window's ScrollState, one for each
 * direction, and the setters pass through SetScrollInfo, which clamps it and shows or hides the
 * bar. Painting, hit testing and tracking share BarRect and ThumbOf, so what is drawn is what the
 * mouse meets. Tracking only sends scroll messages: the position changes when the program answers
 * with SetScrollInfo or SetScrollPos. SB_CTL calls are passed on to the control itself.
 */
#include "platform/win/ScrollBars.h"

#include <algorithm>

#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowTable.h"
#include "platform/win/Windows.h"

namespace platform {

using namespace detail;

namespace {

DWORD BarStyle(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Brings page and position into range. The last position leaves a full page in view: for 0 to 99
// with a page of 10 it is 90, so 95 becomes 90. Without a page it is max, and an empty range gives
// min.
void Normalize(ScrollState& s)
{
    int range = s.max - s.min + 1;
    if (range < 0)
        range = 0;
    s.page = std::min<UINT>(s.page, static_cast<UINT>(range));
    int top = s.max - std::max(static_cast<int>(s.page) - 1, 0);
    s.pos = std::max(s.min, std::min(s.pos, top));
    s.track = s.pos;
}

// True when the page covers the range: for 0 to 99 a page of 100 does, while 99 still leaves one
// step.
bool NothingToScroll(const ScrollState& s) { return s.max <= s.min || static_cast<int>(s.page) > s.max - s.min; }

void Redraw(HWND hwnd)
{
    if (auto w = Find(hwnd))
    {
        // The bars belong to the frame, so that is marked for painting; a null rectangle here
        // would ask for the whole client area as well.
        w->frameNeeded = true;
        InvalidateRect(hwnd, &w->update, false);
    }
}

// The bar's rectangle in window coordinates.
Rect BarRect(const WindowData& w, int bar)
{
    // Insets of the frame as if it had no bars, which gives the area the bars are cut from.
    WindowData frame = w;
    frame.style &= ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);
    Rect in = ClientInsets(frame);
    Rect inside{in.left, in.top, w.rect.Width() - in.right, w.rect.Height() - in.bottom};
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    // With both bars each stops short of the corner. In an area of 200 by 100 with bars 16 thick,
    // the vertical one is 84 high and the horizontal one 184 wide.
    bool both = (w.style & WS_VSCROLL) && (w.style & WS_HSCROLL);
    if (bar == SB_VERT)
        return Rect{inside.right - cx, inside.top, inside.right, inside.bottom - (both ? cy : 0)};
    return Rect{inside.left, inside.bottom - cy, inside.right - (both ? cx : 0), inside.bottom};
}

struct Thumb
{
    int start;  // from the start of the track
    int size;
    int track;  // length of the track between the arrows
};

// A bar 200 long with arrows of 16 has a track of 168. For 0 to 99 with a page of 10 the thumb is
// 168 * 10 / 100 = 16 long, and position 45 puts it at 45 * 152 / 90 = 76. Position 90 gives 152,
// flush with the end. Without a page the thumb is as long as an arrow.
Thumb ThumbOf(const ScrollState& s, int length, int arrow)
{
    Thumb t{0, 0, std::max(0, length - 2 * arrow)};
    int range = s.max - s.min + 1;
    if (range <= 0 || t.track <= 0)
        return t;
    t.size = s.page ? std::max(8, static_cast<int>(static_cast<long long>(t.track) * s.page / range)) : arrow;
    t.size = std::min(t.size, t.track);
    int span = range - std::max(static_cast<int>(s.page), 1);
    t.start = span > 0 ? static_cast<int>(static_cast<long long>(s.pos - s.min) * (t.track - t.size) / span) : 0;
    return t;
}

} // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool redraw)
{
    if (!info)
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    auto w = Find(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT))
        return 0;
    ScrollState& s = w->scroll[bar];
    if (info->fMask & SIF_RANGE)
    {
        s.min = info->nMin;
        s.max = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        s.page = info->nPage;
    if (info->fMask & SIF_POS)
        s.pos = info->nPos;
    // Comes before ShowScrollBar, which can send WM_SIZE: a handler that reads the bar then must
    // find its position in range.
    Normalize(s);
    if (info->fMask & (SIF_RANGE | SIF_PAGE))
    {
        bool nothing = NothingToScroll(s);
        // With this flag a bar with nothing to scroll stays visible but disabled; without it the
        // bar is hidden.
        if (info->fMask & SIF_DISABLENOSCROLL)
        {
            s.disabled = nothing;
            if (nothing)
                ShowScrollBar(hwnd, bar, true);
        }
        else
            ShowScrollBar(hwnd, bar, !nothing);
    }
    if (redraw)
        Redraw(hwnd);
    return s.pos;
}

bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (!info)
        return false;
    if (bar == SB_CTL)
        return SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
    auto w = Find(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT))
        return false;
    const ScrollState& s = w->scroll[bar];
    if (info->fMask & SIF_RANGE)
    {
        info->nMin = s.min;
        info->nMax = s.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s.page;
    if (info->fMask & SIF_POS)
        info->nPos = s.pos;
    // Differs from nPos while the thumb is dragged. It is the full value, where the scroll message
    // carries just 16 bits.
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s.tracking ? s.track : s.pos;
    return true;
}

int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw)
{
    // Read before the change, as SetScrollInfo returns the new position.
    int old = GetScrollPos(hwnd, bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

bool SetScrollRange(HWND hwnd, int bar, int min, int max, bool redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = min;
    info.nMax = max;
    SetScrollInfo(hwnd, bar, &info, redraw);
    // Tells whether the window exists, since SetScrollInfo returns a position and not success.
    return IsWindow(hwnd);
}

bool GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!GetScrollInfo(hwnd, bar, &info))
        return false;
    if (min)
        *min = info.nMin;
    if (max)
        *max = info.nMax;
    return true;
}

bool ShowScrollBar(HWND hwnd, int bar, bool show)
{
    auto w = Find(hwnd);
    if (!w)
        return false;
    if (bar == SB_CTL)
        return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), true;
    DWORD bits = bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : BarStyle(bar);
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    // This also stops a recursion: a WM_SIZE handler that sets the same range again finds the
    // style unchanged, and no further WM_SIZE follows.
    if (style == w->style)
        return true;
    w->style = style;
    Rect client;
    GetClientRect(hwnd, &client);
    InvalidateRect(hwnd, nullptr, true);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    return true;
}

bool EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    if (bar == SB_CTL)
        return SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0) != 0;
    auto w = Find(hwnd);
    if (!w)
        return false;
    // Disabling holds for a bar as a whole: ESB_DISABLE_BOTH sets it and other values clear it.
    for (int b : {SB_HORZ, SB_VERT})
        if (static_cast<int>(bar) == b || bar == static_cast<UINT>(SB_BOTH))
            w->scroll[b].disabled = arrows == ESB_DISABLE_BOTH;
    Redraw(hwnd);
    return true;
}

namespace detail {

void PaintScrollBars(HWND hwnd, DeviceContext* dc, const Rect&)
{
    auto w = Find(hwnd);
    if (!w || !dc)
        return;
    EdgeColors colors;
    colors.face = GetSysColor(COLOR_3DFACE);
    for (int bar : {SB_HORZ, SB_VERT})
    {
        if (!(w->style & BarStyle(bar)))
            continue;
        Rect r = BarRect(*w, bar);
        dc->FillRect(r, GetSysColor(COLOR_SCROLLBAR));
        bool vertical = bar == SB_VERT;
        // Square arrows, but at most half the bar each so that they do not overlap: a bar 16 wide
        // and 20 high gets arrows of 10.
        int arrow = vertical ? std::min(r.Width(), r.Height() / 2) : std::min(r.Height(), r.Width() / 2);
        Rect first = vertical ? Rect{r.left, r.top, r.right, r.top + arrow} : Rect{r.left, r.top, r.left + arrow, r.bottom};
        Rect last = vertical ? Rect{r.left, r.bottom - arrow, r.right, r.bottom} : Rect{r.right - arrow, r.top, r.right, r.bottom};
        for (Rect box : {first, last})
        {
            dc->FillRect(box, colors.face);
            dc->DrawEdge(box, EDGE_RAISED, BF_RECT, colors);
        }
        const ScrollState& s = w->scroll[bar];
        if (s.disabled || NothingToScroll(s))
            continue;
        Thumb t = ThumbOf(s, vertical ? r.Height() : r.Width(), arrow);
        Rect thumb = vertical ? Rect{r.left, r.top + arrow + t.start, r.right, r.top + arrow + t.start + t.size}
                              : Rect{r.left + arrow + t.start, r.top, r.left + arrow + t.start + t.size, r.bottom};
        dc->FillRect(thumb, colors.face);
        dc->DrawEdge(thumb, EDGE_RAISED, BF_RECT, colors);
    }
}

int ScrollBarHitTest(HWND hwnd, Point screen)
{
    auto w = Find(hwnd);
    if (!w)
        return HTNOWHERE;
    Rect window;
    GetWindowRect(hwnd, &window);
    Point p{screen.x - window.left, screen.y - window.top};
    for (int bar : {SB_VERT, SB_HORZ})
        if ((w->style & BarStyle(bar)) && BarRect(*w, bar).Contains(p))
            return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    return HTNOWHERE;
}

// Runs from the press until the button is released, Escape is pressed or the capture is lost. A
// press on an arrow or beside the thumb sends its one step at once; a press on the thumb starts a
// drag.
void TrackScrollBar(HWND hwnd, int hit, Point screen)
{
    auto w = Find(hwnd);
    if (!w)
        return;
    int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    ScrollState& s = w->scroll[bar];
    if (s.disabled || NothingToScroll(s))
        return;
    bool vertical = bar == SB_VERT;
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    Rect window;
    GetWindowRect(hwnd, &window);
    Rect r = BarRect(*w, bar);
    r.Offset(window.left, window.top);
    int length = vertical ? r.Height() : r.Width();
    int arrow = vertical ? std::min(r.Width(), length / 2) : std::min(r.Height(), length / 2);
    int at = vertical ? screen.y - r.top : screen.x - r.left;
    Thumb t = ThumbOf(s, length, arrow);
    auto send = [&](UINT code, int pos) {
        SendMessage(hwnd, message, MAKEWPARAM(code, static_cast<unsigned>(pos)), 0);
    };
    bool onThumb = at >= arrow + t.start && at < arrow + t.start + t.size;
    // The line and page codes have the same values for left and right as for up and down, so one
    // set serves both bars.
    if (at < arrow)
        send(SB_LINEUP, 0);
    else if (at >= length - arrow)
        send(SB_LINEDOWN, 0);
    else if (!onThumb)
        send(at < arrow + t.start ? SB_PAGEUP : SB_PAGEDOWN, 0);
    // Until the button is released: the thumb follows the mouse.
    SetCapture(hwnd);
    // Where in the thumb it was pressed, kept so that it does not jump: a press at 100 with the
    // thumb at 76 gives 100 - 16 - 76 = 8.
    int grab = at - arrow - t.start;
    s.tracking = onThumb;
    MSG msg;
    while (GetCapture() == hwnd && GetMessage(&msg, nullptr, 0, 0))
    {
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwnd && onThumb)
        {
            Point p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            ClientToScreen(hwnd, &p);
            int now = (vertical ? p.y - r.top : p.x - r.left) - arrow - grab;
            // Looked up on each move, as a handler may have destroyed the window or changed its
            // range.
            auto cw = Find(hwnd);
            if (!cw)
                return;
            ScrollState& live = cw->scroll[bar];
            int range = live.max - live.min + 1 - std::max(static_cast<int>(live.page), 1);
            int room = t.track - t.size;
            // The reverse of ThumbOf: a thumb at 76 in a room of 152 with 90 positions gives 76 *
            // 90 / 152 = 45. A mouse beyond the track is held at its ends.
            int pos = room > 0 ? live.min + static_cast<int>(static_cast<long long>(std::clamp(now, 0, room)) * range / room) : live.min;
            live.track = pos;
            send(SB_THUMBTRACK, pos);
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            continue; // the bar has the mouse
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage has taken WM_QUIT off the queue, so it is posted again for the outer loop.
    if (msg.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(msg.wParam));
    if (GetCapture() == hwnd)
        ReleaseCapture();
    auto cw = Find(hwnd);
    if (!cw)
        return;
    if (onThumb)
    {
        cw->scroll[bar].tracking = false;
        send(SB_THUMBPOSITION, cw->scroll[bar].track);
    }
    // Closes arrow and page clicks as well as drags, unless a handler has destroyed the window.
    if (IsWindow(hwnd))
        send(SB_ENDSCROLL, 0);
}

} // namespace detail

} // namespace platform
