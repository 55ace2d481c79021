/*
 * Runs a scroll bar as a window of its own: it turns clicks, drags and keys into scroll messages
 * for the parent and paints arrows, track and thumb. LayoutOf is the shared geometry: hit testing,
 * dragging and painting use it, so what is seen and what is hit agree. User input never changes
 * the position; the parent does that with a set message, which ends in Normalize. A press is held
 * in the state from button down until button up or loss of the capture, and a timer repeats it for
 * arrows and track.
 */
#include "platform/controls/ScrollBarControl.h"

#include <algorithm>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

constexpr UINT_PTR ScrollBarControlRepeatTimer = 1;

enum class ScrollBarControlPart
{
    None,
    LineUp,
    PageUp,
    Thumb,
    PageDown,
    LineDown,
};

// Between messages that set values, Normalize keeps min <= max, page no larger than the range and
// pos within what the page allows.
struct ScrollBarControlBarState
{
    int min = 0;
    // The maximum is inclusive: 0..100 holds 101 positions.
    int max = 100;
    UINT page = 0;
    int pos = 0;
    // The position under the dragged thumb. It runs ahead of pos until the parent sets the new
    // position.
    int track = 0;
    bool arrowsDisabled = false;
    // The part held down by the mouse, None when there is no press. It decides which position
    // LayoutOf uses and whether the timer repeats.
    ScrollBarControlPart pressed = ScrollBarControlPart::None;
    // Distance from the thumb's start to the point where it was grabbed, so that the thumb doesn't
    // jump to the pointer when a drag begins.
    int grabOffset = 0;
    bool focused = false;
};

bool IsVertical(HWND hwnd) { return (StyleOf(hwnd) & SBS_VERT) != 0; }

// Must run after a change to min, max, page or pos, since layout and hit testing rely on its
// limits. It also sets track to pos, so a position set by the parent during a drag moves the thumb
// there.
void Normalize(ScrollBarControlBarState& s)
{
    if (s.max < s.min)
        s.max = s.min;
    int range = s.max - s.min + 1;
    s.page = std::min<UINT>(s.page, static_cast<UINT>(range));
    // The last position is the one where the page just reaches max: 0..100 with page 10 stops at
    // 91, so 95 becomes 91. Pages of 0 and 1 both allow the full range.
    int top = s.max - std::max(static_cast<int>(s.page) - 1, 0);
    s.pos = std::clamp(s.pos, s.min, std::max(s.min, top));
    s.track = s.pos;
}

struct ScrollBarControlLayout
{
    int length;  // along the bar
    int arrow;
    int thumbStart;
    int thumbSize;
};

// Computes the geometry from the current client size on each call, so nothing has to be updated
// when the window is resized.
ScrollBarControlLayout LayoutOf(HWND hwnd, const ScrollBarControlBarState& s)
{
    Rect r;
    GetClientRect(hwnd, &r);
    bool vertical = IsVertical(hwnd);
    ScrollBarControlLayout l;
    l.length = vertical ? r.Height() : r.Width();
    int thickness = vertical ? r.Width() : r.Height();
    // Arrows are square until the bar is too short for two of them; then each takes half and no
    // track is left.
    l.arrow = std::min(thickness, l.length / 2);
    int trackLength = std::max(0, l.length - 2 * l.arrow);
    int range = s.max - s.min + 1;
    int minThumb = std::min(8, trackLength);
    // A bar 200 long and 16 thick has a track of 168. With 0..100 and page 10 the thumb is 168 *
    // 10 / 101 = 16 pixels. It doesn't shrink below 8 while the track has room for that. Without a
    // page it is as long as the bar is thick.
    l.thumbSize = s.page ? std::max(minThumb, static_cast<int>(static_cast<long long>(trackLength) * s.page / std::max(range, 1)))
                         : std::min(thickness, trackLength);
    int travel = range - std::max<int>(static_cast<int>(s.page), 1);
    int room = trackLength - l.thumbSize;
    // During a drag the thumb follows the mouse, even if the parent leaves the position alone
    // until the button is released.
    int at = s.pressed == ScrollBarControlPart::Thumb ? s.track : s.pos;
    // In the same example travel is 91 and room 152, so position 50 puts the thumb at 16 + 152 *
    // 50 / 91 = 99. The product is taken in 64 bits because a large range would overflow int.
    l.thumbStart = l.arrow + (travel > 0 && room > 0 ? static_cast<int>(static_cast<long long>(room) * (at - s.min) / travel) : 0);
    return l;
}

// True when there are at least two positions to choose from. For 0..100 a page of 100 still
// scrolls, one of 101 doesn't.
bool Scrollable(const ScrollBarControlBarState& s) { return s.max > s.min && static_cast<int>(s.page) <= s.max - s.min; }

ScrollBarControlPart ScrollBarControlPartAt(HWND hwnd, const ScrollBarControlBarState& s, Point p)
{
    // The arrows are tested before Scrollable, so they still send line messages when the thumb has
    // nowhere to go.
    ScrollBarControlLayout l = LayoutOf(hwnd, s);
    int at = IsVertical(hwnd) ? p.y : p.x;
    if (at < 0 || at >= l.length)
        return ScrollBarControlPart::None;
    if (at < l.arrow)
        return ScrollBarControlPart::LineUp;
    if (at >= l.length - l.arrow)
        return ScrollBarControlPart::LineDown;
    if (!Scrollable(s))
        return ScrollBarControlPart::None;
    if (at < l.thumbStart)
        return ScrollBarControlPart::PageUp;
    if (at < l.thumbStart + l.thumbSize)
        return ScrollBarControlPart::Thumb;
    return ScrollBarControlPart::PageDown;
}

// SendMessage returns only after the parent has handled the scroll, so the position may already be
// different afterwards. The code shares wParam with pos, which keeps just its low 16 bits; for
// larger ranges the parent can read nTrackPos through SBM_GETSCROLLINFO.
void ScrollBarControlSend(HWND hwnd, UINT code, int pos = 0)
{
    SendMessage(GetParent(hwnd), IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(code, static_cast<unsigned>(pos)), reinterpret_cast<LPARAM>(hwnd));
}

// One set of codes serves both directions, since the left and right codes have the same values as
// up and down. Callers pass only arrows and track parts, so the default isn't reached.
UINT CodeOf(ScrollBarControlPart part)
{
    switch (part)
    {
    case ScrollBarControlPart::LineUp: return SB_LINEUP;
    case ScrollBarControlPart::LineDown: return SB_LINEDOWN;
    case ScrollBarControlPart::PageUp: return SB_PAGEUP;
    case ScrollBarControlPart::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// The inverse of the thumb placement in LayoutOf. With no room or no travel the only answer is
// min.
int TrackFromPoint(HWND hwnd, const ScrollBarControlBarState& s, Point p)
{
    ScrollBarControlLayout l = LayoutOf(hwnd, s);
    int trackLength = std::max(0, l.length - 2 * l.arrow);
    int room = trackLength - l.thumbSize;
    int travel = (s.max - s.min + 1) - std::max<int>(static_cast<int>(s.page), 1);
    if (room <= 0 || travel <= 0)
        return s.min;
    int start = (IsVertical(hwnd) ? p.y : p.x) - s.grabOffset - l.arrow;
    start = std::clamp(start, 0, room);
    // Adding half of room rounds to the nearest position. A thumb start of 83 in a room of 152
    // with travel 91 gives 50; plain division would give 49, and a thumb that was merely grabbed
    // could slip back by one.
    return s.min + static_cast<int>((static_cast<long long>(start) * travel + room / 2) / room);
}

LRESULT ScrollBarControlMouse(HWND hwnd, ScrollBarControlBarState& s, UINT message, LPARAM lParam)
{
    Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so the second of two quick clicks arrives as this message
    // and has to count as a press as well.
    case WM_LBUTTONDBLCLK:
    {
        if (s.arrowsDisabled || !IsWindowEnabled(hwnd))
            return 0;
        ScrollBarControlPart part = ScrollBarControlPartAt(hwnd, s, p);
        if (part == ScrollBarControlPart::None)
            return 0;
        if (StyleOf(hwnd) & WS_TABSTOP)
            SetFocus(hwnd);
        s.pressed = part;
        // The capture brings the moves and the button release here even when the pointer leaves
        // the bar.
        SetCapture(hwnd);
        if (part == ScrollBarControlPart::Thumb)
        {
            s.grabOffset = (IsVertical(hwnd) ? p.y : p.x) - LayoutOf(hwnd, s).thumbStart;
            s.track = s.pos;
        }
        else
        {
            // The first step goes out at once; the timer adds further ones while the button is
            // held.
            ScrollBarControlSend(hwnd, CodeOf(part));
            SetTimer(hwnd, ScrollBarControlRepeatTimer, 100, nullptr);
        }
        Redraw(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.pressed == ScrollBarControlPart::Thumb && GetCapture() == hwnd)
        {
            int track = TrackFromPoint(hwnd, s, p);
            // Several pixels can map to one position, so the parent hears only of real changes.
            if (track != s.track)
            {
                s.track = track;
                Redraw(hwnd);
                ScrollBarControlSend(hwnd, SB_THUMBTRACK, track);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.pressed != ScrollBarControlPart::None)
        {
            // Copied first because ReleaseCapture causes WM_CAPTURECHANGED, whose handler clears
            // pressed. Reading it afterwards would lose the final SB_THUMBPOSITION.
            ScrollBarControlPart part = s.pressed;
            KillTimer(hwnd, ScrollBarControlRepeatTimer);
            if (GetCapture() == hwnd)
                ReleaseCapture();
            // Cleared before the parent is told, so that a repaint from its handler already shows
            // the thumb at pos.
            s.pressed = ScrollBarControlPart::None;
            if (part == ScrollBarControlPart::Thumb)
                ScrollBarControlSend(hwnd, SB_THUMBPOSITION, s.track);
            ScrollBarControlSend(hwnd, SB_ENDSCROLL);
            Redraw(hwnd);
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT ScrollBarControlKeyDown(HWND hwnd, ScrollBarControlBarState& s, WPARAM key)
{
    bool vertical = IsVertical(hwnd);
    UINT code;
    switch (key)
    {
    // Arrow keys across the bar's direction are ignored; page, home and end keys work in both.
    // Each accepted key sends its request and then the end of scrolling, as a short click would.
    case VK_UP: if (!vertical) return 0; code = SB_LINEUP; break;
    case VK_DOWN: if (!vertical) return 0; code = SB_LINEDOWN; break;
    case VK_LEFT: if (vertical) return 0; code = SB_LINELEFT; break;
    case VK_RIGHT: if (vertical) return 0; code = SB_LINERIGHT; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return 0;
    }
    (void)s;
    ScrollBarControlSend(hwnd, code);
    ScrollBarControlSend(hwnd, SB_ENDSCROLL);
    return 0;
}

void ScrollBarControlDrawArrow(HDC dc, Rect r, bool vertical, bool down, bool pressed, bool enabled)
{
    dc->FillRect(r, GetSysColor(COLOR_3DFACE));
    Rect edge = r;
    if (pressed)
        dc->FrameRect(edge, Brush(LogBrush{BS_SOLID, GetSysColor(COLOR_3DSHADOW), 0}));
    else
        dc->DrawEdge(edge, EDGE_RAISED, BF_RECT);
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
    ColorRef color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < 4; ++i)
    {
        // Four slices make the triangle, with k as half the width: pointing up or left they are 1,
        // 3, 5 and 7 pixels wide, pointing down or right the reverse.
        int k = down ? 3 - i : i;
        if (vertical)
            dc->FillRect(Rect{cx - k, cy - 2 + i, cx + k + 1, cy - 1 + i}, color);
        else
            dc->FillRect(Rect{cx - 2 + i, cy - k, cx - 1 + i, cy + k + 1}, color);
    }
}

void ScrollBarControlPaint(HWND hwnd, ScrollBarControlBarState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect r = paint.Client();
    bool vertical = IsVertical(hwnd);
    bool enabled = IsWindowEnabled(hwnd) && !s.arrowsDisabled;
    ScrollBarControlLayout l = LayoutOf(hwnd, s);
    // Turns a stretch along the bar into a rectangle across its full thickness, so the drawing
    // below needs no case for the direction.
    auto span = [&](int from, int to) {
        return vertical ? Rect{r.left, from, r.right, to} : Rect{from, r.top, to, r.bottom};
    };
    dc->FillRect(r, GetSysColor(COLOR_SCROLLBAR));
    if (s.pressed == ScrollBarControlPart::PageUp)
        dc->FillRect(span(l.arrow, l.thumbStart), GetSysColor(COLOR_3DDKSHADOW));
    if (s.pressed == ScrollBarControlPart::PageDown)
        dc->FillRect(span(l.thumbStart + l.thumbSize, l.length - l.arrow), GetSysColor(COLOR_3DDKSHADOW));
    ScrollBarControlDrawArrow(dc, span(0, l.arrow), vertical, false, s.pressed == ScrollBarControlPart::LineUp, enabled);
    ScrollBarControlDrawArrow(dc, span(l.length - l.arrow, l.length), vertical, true, s.pressed == ScrollBarControlPart::LineDown, enabled);
    if (enabled && Scrollable(s))
    {
        Rect thumb = span(l.thumbStart, l.thumbStart + l.thumbSize);
        dc->FillRect(thumb, GetSysColor(COLOR_3DFACE));
        dc->DrawEdge(thumb, EDGE_RAISED, BF_RECT);
    }
}

// Takes over only the fields named in fMask. Normalize runs after the last of them, so a new
// position is checked against the new range and page. The result is the position after clamping,
// which may differ from the one asked for.
LRESULT SetInfo(HWND hwnd, ScrollBarControlBarState& s, const SCROLLINFO* info, bool redraw)
{
    if (!info)
        return s.pos;
    if (info->fMask & SIF_RANGE)
    {
        s.min = info->nMin;
        s.max = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        s.page = info->nPage;
    if (info->fMask & SIF_POS)
        s.pos = info->nPos;
    Normalize(s);
    if (redraw)
        Redraw(hwnd);
    return s.pos;
}

LRESULT GetInfo(const ScrollBarControlBarState& s, SCROLLINFO* info)
{
    if (!info)
        return 0;
    if (info->fMask & SIF_RANGE)
    {
        info->nMin = s.min;
        info->nMax = s.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s.page;
    if (info->fMask & SIF_POS)
        info->nPos = s.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s.track;
    return 1;
}

LRESULT ScrollBarControlHandle(HWND hwnd, ScrollBarControlBarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case SBM_SETPOS:
    {
        int old = s.pos;
        s.pos = static_cast<int>(static_cast<std::intptr_t>(wParam));
        Normalize(s);
        if (lParam)
            Redraw(hwnd);
        return old;
    }
    case SBM_GETPOS: return s.pos;
    case SBM_SETRANGE:
    {
        int old = s.pos;
        s.min = static_cast<int>(static_cast<std::intptr_t>(wParam));
        s.max = static_cast<int>(lParam);
        Normalize(s);
        Redraw(hwnd);
        return old;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = s.min;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = s.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        // Any value but ESB_DISABLE_BOTH enables the bar again. When set, the flag also stops
        // mouse presses on the track and thumb.
        s.arrowsDisabled = wParam == ESB_DISABLE_BOTH;
        Redraw(hwnd);
        return 1;
    case SBM_SETSCROLLINFO: return SetInfo(hwnd, s, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: return GetInfo(s, reinterpret_cast<SCROLLINFO*>(lParam));
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return ScrollBarControlMouse(hwnd, s, message, lParam);
    case WM_TIMER:
        if (wParam == ScrollBarControlRepeatTimer && s.pressed != ScrollBarControlPart::None && s.pressed != ScrollBarControlPart::Thumb)
        {
            Point p;
            GetCursorPos(&p);
            ScreenToClient(hwnd, &p);
            // Repeats only while the pointer is still over the pressed part. Paging therefore
            // stops once the thumb arrives under the pointer, as the hit test then returns Thumb.
            if (ScrollBarControlPartAt(hwnd, s, p) == s.pressed)
                ScrollBarControlSend(hwnd, CodeOf(s.pressed));
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Ends a press when the capture goes elsewhere; otherwise the timer would go on scrolling
        // with no button release to stop it.
        if (s.pressed != ScrollBarControlPart::None && reinterpret_cast<HWND>(lParam) != hwnd)
        {
            KillTimer(hwnd, ScrollBarControlRepeatTimer);
            s.pressed = ScrollBarControlPart::None;
            Redraw(hwnd);
        }
        return 0;
    case WM_KEYDOWN: return ScrollBarControlKeyDown(hwnd, s, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: s.focused = message == WM_SETFOCUS; return 0;
    case WM_PAINT: ScrollBarControlPaint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window layer drops a window's timers when it is destroyed.
    return DispatchWithState<ScrollBarControlBarState>(hwnd, message, wParam, lParam, ScrollBarControlHandle);
}

bool RegisterScrollBarClass() { return RegisterControlClass(ScrollBarClassName, ScrollBarWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform
