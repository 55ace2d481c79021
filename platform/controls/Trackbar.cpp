/*
 * Maps a position in a range to a pixel along a channel and back, draws the thumb and ticks from
 * that mapping, and reports the user's moves to the parent as scroll messages. GeometryOf measures
 * the window anew at each use; painting, mouse handling and the rectangle queries all build on it
 * with PixelOf and ValueAt. Lengths are reckoned along and across the channel, and Oriented turns
 * them into x and y at the end, so one set of code serves both directions. User moves pass through
 * MoveBy, which clamps, redraws and notifies; the TBM_ messages change the state without telling
 * the parent.
 */
#include "platform/controls/Trackbar.h"

#include <algorithm>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

constexpr UINT_PTR TrackbarRepeatTimer = 1;
// A held page click waits 400 ms before its first repeat; the timer is then set again at 100 ms
// for the following ones.
constexpr UINT TrackbarFirstRepeatMs = 400;
constexpr UINT TrackbarRepeatMs = 100;
// An odd length puts the thumb's pixel in its middle, with 5 pixels on each side.
constexpr int ThumbLength = 11;    // along the channel
constexpr int ThumbThickness = 20; // across it
constexpr int Margin = 3;
constexpr int TickLength = 3;

// What the held mouse button acts on. PageUp is the side of the lower values, left of or above the
// thumb.
enum class TrackbarPart
{
    None,
    Thumb,
    PageUp,
    PageDown
};

// The position is clamped whenever it or the range changes. A maximum below the minimum is kept as
// given, but the position is then pinned to the minimum.
struct TrackState
{
    int min = 0;
    int max = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    bool pageSet = false;   // a program's page size stays when the range changes
    int ticFreq = 1;
    TrackbarPart pressed = TrackbarPart::None;
    // Distance along the channel from the thumb's pixel to the point where it was seized; taking
    // it off while dragging keeps the thumb from jumping to the mouse.
    int grabOffset = 0;
    Point mouse;            // where the page-clicking mouse is
    // Set by a key that moves the thumb, so that its release sends one TB_ENDTRACK however often
    // the key repeated.
    bool keyHeld = false;
    bool focused = false;
};

bool TrackbarVertical(HWND hwnd) { return (StyleOf(hwnd) & TBS_VERT) != 0; }
// The upper bound is raised to the minimum if need be, since std::clamp is undefined for reversed
// bounds. Values come in as long long so that position plus page cannot overflow before the clamp.
int TrackbarClamp(const TrackState& s, long long v) { return static_cast<int>(std::clamp<long long>(v, s.min, std::max(s.min, s.max))); }

// The geometry along the channel (x when horizontal, y when vertical) and across it.
struct Geometry
{
    int first = 0;      // the pixel of the minimum
    int last = 0;       // the pixel of the maximum
    int thumbFrom = 0;  // across
    int thumbTo = 0;
    int length = 0;     // the client's length along
};

// A horizontal bar of 200 by 30 pixels gets first = 5 + 3 + 2 = 10 and last = 200 - 5 - 3 - 3 =
// 189. The thumb's thickness is 30 - 6 - 3 - 2 = 19, held between 8 and 20, and by default it
// spans 3 to 22 across, with the ticks beyond it.
Geometry GeometryOf(HWND hwnd)
{
    Rect r;
    GetClientRect(hwnd, &r);
    bool vertical = TrackbarVertical(hwnd);
    Geometry g;
    g.length = vertical ? r.Height() : r.Width();
    int across = vertical ? r.Width() : r.Height();
    g.first = ThumbLength / 2 + Margin + 2;
    // In a window too short for the thumb both ends fall on the same pixel; ValueAt and DrawTicks
    // check for this before they divide by the distance.
    g.last = std::max(g.first, g.length - ThumbLength / 2 - Margin - 3);
    DWORD style = StyleOf(hwnd);
    int thickness = std::clamp(across - 2 * Margin - TickLength - 2, 8, ThumbThickness);
    if (style & TBS_BOTH)
        g.thumbFrom = (across - thickness) / 2;
    else if (style & TBS_TOP)
        g.thumbFrom = std::max(0, across - Margin - thickness);
    else
        g.thumbFrom = Margin;
    // Comes after the side styles on purpose: without ticks the thumb is centred even if TBS_TOP
    // is set.
    if (style & TBS_NOTICKS)
        g.thumbFrom = (across - thickness) / 2;
    g.thumbTo = g.thumbFrom + thickness;
    return g;
}

// Linear and rounded down: with the range 0 to 100 on pixels 10 to 189, position 50 gives 10 + 50
// * 179 / 100 = 99. The product is taken in long long since a wide range times the pixel count
// exceeds an int. An empty range puts everything on the first pixel.
int PixelOf(const TrackState& s, const Geometry& g, long long value)
{
    long long span = static_cast<long long>(s.max) - s.min;
    if (span <= 0)
        return g.first;
    return g.first + static_cast<int>((value - s.min) * (g.last - g.first) / span);
}

// The inverse of PixelOf, rounded to the nearest value to make up for its rounding down: pixel 99
// gives (89 * 100 + 89) / 179 = 50 again. Pixels beyond the ends count as the ends, so a drag may
// leave the channel.
int ValueAt(const TrackState& s, const Geometry& g, int pixel)
{
    long long span = static_cast<long long>(s.max) - s.min;
    int extent = g.last - g.first;
    if (span <= 0 || extent <= 0)
        return s.min;
    long long offset = std::clamp(pixel - g.first, 0, extent);
    return TrackbarClamp(s, s.min + (offset * span + extent / 2) / extent);
}

Rect Oriented(bool vertical, int alongFrom, int alongTo, int acrossFrom, int acrossTo)
{
    return vertical ? Rect{acrossFrom, alongFrom, acrossTo, alongTo} : Rect{alongFrom, acrossFrom, alongTo, acrossTo};
}

// With the thumb's pixel at 99 the rectangle runs from 94 to 105 along the channel, the far edge
// excluded.
Rect ThumbRect(HWND hwnd, const TrackState& s)
{
    Geometry g = GeometryOf(hwnd);
    int at = PixelOf(s, g, s.pos);
    return Oriented(TrackbarVertical(hwnd), at - ThumbLength / 2, at - ThumbLength / 2 + ThumbLength, g.thumbFrom, g.thumbTo);
}

// Reaches half a thumb past the first and last pixels, so that the thumb still lies over the
// channel at both ends.
Rect ChannelRect(HWND hwnd)
{
    Geometry g = GeometryOf(hwnd);
    int middle = (g.thumbFrom + g.thumbTo) / 2;
    return Oriented(TrackbarVertical(hwnd), g.first - ThumbLength / 2, g.last + ThumbLength / 2 + 1, middle - 3, middle + 3);
}

void TrackbarSend(HWND hwnd, const TrackState& s, UINT code)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // The other codes carry 0. The position shares wParam with the code and keeps only its low 16
    // bits, so a parent with a wider range has to ask by TBM_GETPOS.
    unsigned pos = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<unsigned>(s.pos) : 0;
    SendMessage(parent, TrackbarVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hwnd));
}

// A user's move: the new position, then the code to the parent.
void MoveBy(HWND hwnd, TrackState& s, long long to, UINT code)
{
    int old = s.pos;
    s.pos = TrackbarClamp(s, to);
    // The code is sent even if the position did not change, as with an arrow key at the end of the
    // range; only the redraw is saved.
    if (s.pos != old)
        Redraw(hwnd);
    TrackbarSend(hwnd, s, code);
}

void TrackbarSetRange(HWND hwnd, TrackState& s, int min, int max, bool redraw)
{
    s.min = min;
    s.max = max;
    // Until a program sets a page size, a page is a fifth of the range and at least 1: 0 to 100
    // gives 20, 0 to 3 gives 1.
    if (!s.pageSet)
        s.page = std::max(1, static_cast<int>((static_cast<long long>(std::max(min, max)) - min) / 5));
    // Must follow the new limits, or the position could lie outside them.
    s.pos = TrackbarClamp(s, s.pos);
    if (redraw)
        Redraw(hwnd);
}

// Counts the ticks strictly between the ends. For 0 to 100 every 10 this is 99 / 10 = 9, the ticks
// 10 to 90; taking 1 off the span keeps a tick on the maximum from being counted twice. A
// frequency of zero or less gives none and never reaches the division.
long long IntermediateTicks(const TrackState& s)
{
    if (s.ticFreq <= 0 || s.max <= s.min)
        return 0;
    long long span = static_cast<long long>(s.max) - s.min;
    return std::max(0LL, (span - 1) / s.ticFreq);
}

int TrackbarTickCount(HWND hwnd, const TrackState& s)
{
    DWORD style = StyleOf(hwnd);
    if (style & TBS_NOTICKS)
        return 0;
    // The two end ticks always count. This is the number the range calls for, not the number
    // drawn, which may be smaller when ticks crowd together.
    long long n = 2 + ((style & TBS_AUTOTICKS) ? IntermediateTicks(s) : 0);
    return static_cast<int>(std::min<long long>(n, 0x7FFFFFFF));
}

// ---- Painting ------------------------------------------------------------------

void DrawTick(HDC dc, bool vertical, int at, int from, int to)
{
    dc->FillRect(Oriented(vertical, at, at + 1, from, to), GetSysColor(COLOR_BTNTEXT));
}

void DrawTicks(HWND hwnd, HDC dc, const TrackState& s, const Geometry& g)
{
    DWORD style = StyleOf(hwnd);
    if (style & TBS_NOTICKS)
        return;
    bool vertical = TrackbarVertical(hwnd);
    bool after = (style & TBS_BOTH) || !(style & TBS_TOP);
    bool before = (style & TBS_BOTH) || (style & TBS_TOP);
    // Draws one mark on each side that has ticks, two pixels clear of the thumb; the end marks are
    // one pixel longer.
    auto tick = [&](int at, bool end) {
        int extra = end ? 1 : 0;
        if (after)
            DrawTick(dc, vertical, at, g.thumbTo + 2, g.thumbTo + 2 + TickLength + extra);
        if (before)
            DrawTick(dc, vertical, at, g.thumbFrom - 2 - TickLength - extra, g.thumbFrom - 2);
    };
    tick(g.first, true);
    tick(g.last, true);
    if (!(style & TBS_AUTOTICKS) || IntermediateTicks(s) == 0)
        return;
    // Ticks closer than two pixels would merge: one every other pixel at most.
    // After each tick the loop jumps to the first one two pixels on, so that a
    // wide range costs the channel's length, not the range's.
    const long long span = static_cast<long long>(s.max) - s.min, length = g.last - g.first;
    if (length <= 0)
        return;
    int lastDrawn = g.first;
    for (long long k = 1;;)
    {
        long long v = s.min + k * s.ticFreq;
        if (v >= s.max)
            break;
        int at = PixelOf(s, g, v);
        if (at - lastDrawn >= 2)
        {
            tick(at, false);
            lastDrawn = at;
        }
        // The smallest distance from the minimum whose pixel lies two past the last tick, rounded
        // up. For 0 to 1000 every 1 over 179 pixels, the first jump is (2 * 1000 + 178) / 179 =
        // 12, and value 12 does land two pixels on, at 12 * 179 / 1000 = 2.
        long long need = ((lastDrawn + 2 - g.first) * span + length - 1) / length;
        // Turns that distance into a tick number, again rounded up; k + 1 makes sure that the loop
        // advances.
        k = std::max(k + 1, (need + s.ticFreq - 1) / s.ticFreq);
    }
}

// The thumb points toward the ticks when they are on one side only: drawn
// row by row across the channel, the last rows narrowing to the tip.
void DrawPointedThumb(HDC dc, Rect t, bool vertical, bool tipAfter, ColorRef face)
{
    int length = vertical ? t.Height() : t.Width();
    int thickness = vertical ? t.Width() : t.Height();
    // For a thumb of 11 by 19 the tip takes 6 rows and the body 13. From row 13 on each row loses
    // a pixel at both ends, down to a single pixel in row 17; in row 18 the ends have crossed and
    // the loop stops.
    int tip = length / 2 + 1;
    int body = std::max(1, thickness - tip);
    // Takes a place along the channel and a row counted from the flat end, and mirrors the rows
    // when the tip points the other way.
    auto at = [&](int a, int c) {
        int across = tipAfter ? c : thickness - 1 - c;
        return vertical ? Point{t.left + across, t.top + a} : Point{t.left + a, t.top + across};
    };
    auto pixel = [&](int a, int c, ColorRef color) {
        Point p = at(a, c);
        dc->SetPixel(p.x, p.y, color);
    };
    ColorRef light = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW),
             dark = GetSysColor(COLOR_3DDKSHADOW);
    for (int c = 0; c < thickness; ++c)
    {
        int k = c < body ? 0 : c - body + 1;
        int from = k, to = length - 1 - k;
        if (from > to)
            break;
        // The flat end is lit when it is the upper or left side and dark when it is the lower or
        // right one.
        for (int a = from; a <= to; ++a)
            pixel(a, c, c == 0 ? (tipAfter ? light : dark) : face);
        pixel(from, c, light);
        pixel(to, c, dark);
        if (to - 1 > from && c > 0)
            pixel(to - 1, c, shadow);
    }
}

void DrawThumb(HWND hwnd, HDC dc, const TrackState& s)
{
    Rect t = ThumbRect(hwnd, s);
    DWORD style = StyleOf(hwnd);
    ColorRef face = GetSysColor(IsWindowEnabled(hwnd) ? COLOR_3DFACE : COLOR_3DLIGHT);
    // With ticks on both sides or on none there is no side to point to, so the thumb is a plain
    // raised box.
    if (!(style & (TBS_BOTH | TBS_NOTICKS)))
    {
        DrawPointedThumb(dc, t, TrackbarVertical(hwnd), !(style & TBS_TOP), face);
        return;
    }
    dc->FillRect(t, face);
    Rect edge = t;
    dc->DrawEdge(edge, EDGE_RAISED, BF_RECT);
}

void TrackbarPaint(HWND hwnd, const TrackState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    // Painted from back to front: the thumb comes after the channel it covers.
    dc->FillRect(client, GetSysColor(COLOR_3DFACE));
    Geometry g = GeometryOf(hwnd);
    Rect channel = ChannelRect(hwnd);
    dc->FillRect(channel, GetSysColor(COLOR_WINDOW));
    dc->DrawEdge(channel, EDGE_SUNKEN, BF_RECT);
    DrawTicks(hwnd, dc, s, g);
    if (!(StyleOf(hwnd) & TBS_NOTHUMB))
        DrawThumb(hwnd, dc, s);
    if (s.focused)
    {
        Rect f = client;
        dc->DrawFocusRect(f);
    }
}

// ---- Mouse and keys ------------------------------------------------------------

int Along(HWND hwnd, Point p) { return TrackbarVertical(hwnd) ? p.y : p.x; }

// One page toward the mouse, unless the thumb has reached it.
void PageTowardMouse(HWND hwnd, TrackState& s)
{
    // Measured afresh on each call, with the latest mouse place, so a held button stops paging
    // once the thumb arrives and goes on if the mouse moves further the same way.
    Geometry g = GeometryOf(hwnd);
    int at = PixelOf(s, g, s.pos);
    int mouse = Along(hwnd, s.mouse);
    if (s.pressed == TrackbarPart::PageUp && mouse < at - ThumbLength / 2)
        MoveBy(hwnd, s, static_cast<long long>(s.pos) - s.page, TB_PAGEUP);
    else if (s.pressed == TrackbarPart::PageDown && mouse >= at + ThumbLength / 2)
        MoveBy(hwnd, s, static_cast<long long>(s.pos) + s.page, TB_PAGEDOWN);
}

void EndPress(HWND hwnd, TrackState& s)
{
    TrackbarPart part = s.pressed;
    KillTimer(hwnd, TrackbarRepeatTimer);
    // Cleared before the capture is released: the release brings WM_CAPTURECHANGED, whose handler
    // would otherwise end the same press a second time.
    s.pressed = TrackbarPart::None;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    Redraw(hwnd);
    // A drag reports its final position first; TB_ENDTRACK then closes drags and page clicks
    // alike.
    if (part == TrackbarPart::Thumb)
        TrackbarSend(hwnd, s, TB_THUMBPOSITION);
    TrackbarSend(hwnd, s, TB_ENDTRACK);
}

LRESULT TrackbarMouse(HWND hwnd, TrackState& s, UINT message, Point p)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        if (s.pressed != TrackbarPart::None)
            return 0;
        SetFocus(hwnd);
        Rect thumb = ThumbRect(hwnd, s);
        s.mouse = p;
        SetCapture(hwnd);
        if (thumb.Contains(p) && !(StyleOf(hwnd) & TBS_NOTHUMB))
        {
            s.pressed = TrackbarPart::Thumb;
            // Seizing the thumb at pixel 102 while it stands at 99 stores 3, and that press alone
            // moves nothing.
            s.grabOffset = Along(hwnd, p) - PixelOf(s, GeometryOf(hwnd), s.pos);
            Redraw(hwnd);
            return 0;
        }
        s.pressed = Along(hwnd, p) < PixelOf(s, GeometryOf(hwnd), s.pos) ? TrackbarPart::PageUp : TrackbarPart::PageDown;
        // The first page moves at once; the timer only serves the repeats.
        PageTowardMouse(hwnd, s);
        SetTimer(hwnd, TrackbarRepeatTimer, TrackbarFirstRepeatMs, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        s.mouse = p;
        if (s.pressed == TrackbarPart::Thumb)
        {
            int value = ValueAt(s, GeometryOf(hwnd), Along(hwnd, p) - s.grabOffset);
            // Several pixels may share one value, so the parent hears of a drag only when the
            // value changes.
            if (value != s.pos)
                MoveBy(hwnd, s, value, TB_THUMBTRACK);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.pressed != TrackbarPart::None)
            EndPress(hwnd, s);
        return 0;
    default: return 0;
    }
}

LRESULT TrackbarKeyDown(HWND hwnd, TrackState& s, WPARAM key)
{
    // Widened so that a step past the limits of int is still a correct number when MoveBy clamps
    // it.
    long long pos = s.pos;
    UINT code;
    switch (key)
    {
    case VK_LEFT:
    case VK_UP: code = TB_LINEUP; pos -= s.line; break;
    case VK_RIGHT:
    case VK_DOWN: code = TB_LINEDOWN; pos += s.line; break;
    case VK_PRIOR: code = TB_PAGEUP; pos -= s.page; break;
    case VK_NEXT: code = TB_PAGEDOWN; pos += s.page; break;
    case VK_HOME: code = TB_TOP; pos = s.min; break;
    case VK_END: code = TB_BOTTOM; pos = s.max; break;
    // Other keys leave keyHeld alone, so their release sends no TB_ENDTRACK of its own.
    default: return 0;
    }
    s.keyHeld = true;
    MoveBy(hwnd, s, pos, code);
    return 0;
}

LRESULT KeyUp(HWND hwnd, TrackState& s)
{
    if (s.keyHeld)
    {
        s.keyHeld = false;
        TrackbarSend(hwnd, s, TB_ENDTRACK);
    }
    return 0;
}

// ---- Messages ------------------------------------------------------------------

LRESULT SizeMessage(TrackState& s, UINT message, LPARAM lParam)
{
    // The setters answer with the former size and raise anything below 1 to 1, so a key or page
    // click cannot stand still or run backwards.
    int value = static_cast<int>(lParam);
    int old = 0;
    switch (message)
    {
    case TBM_SETPAGESIZE: old = s.page; s.page = std::max(1, value); s.pageSet = true; return old;
    case TBM_GETPAGESIZE: return s.page;
    case TBM_SETLINESIZE: old = s.line; s.line = std::max(1, value); return old;
    default: return s.line;  // TBM_GETLINESIZE
    }
}

LRESULT TrackbarHandle(HWND hwnd, TrackState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Meaningful only for the messages that carry a redraw flag in wParam; the others ignore it.
    bool redraw = wParam != 0;
    switch (message)
    {
    case TBM_GETPOS: return s.pos;
    case TBM_SETPOS:
        s.pos = TrackbarClamp(s, static_cast<int>(lParam));
        if (redraw)
            Redraw(hwnd);
        return 0;
    case TBM_GETRANGEMIN: return s.min;
    case TBM_GETRANGEMAX: return s.max;
    case TBM_SETRANGE:
        // Both limits are packed into lParam, the minimum in the low word, and read as signed
        // 16-bit numbers: 0xFFFF means -1. Wider limits need TBM_SETRANGEMIN and TBM_SETRANGEMAX.
        TrackbarSetRange(hwnd, s, static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam))), redraw);
        return 0;
    case TBM_SETRANGEMIN: TrackbarSetRange(hwnd, s, static_cast<int>(lParam), s.max, redraw); return 0;
    case TBM_SETRANGEMAX: TrackbarSetRange(hwnd, s, s.min, static_cast<int>(lParam), redraw); return 0;
    case TBM_SETTICFREQ: s.ticFreq = static_cast<int>(static_cast<std::intptr_t>(wParam)); Redraw(hwnd); return 0;
    case TBM_GETNUMTICS: return TrackbarTickCount(hwnd, s);
    case TBM_SETPAGESIZE:
    case TBM_GETPAGESIZE:
    case TBM_SETLINESIZE:
    case TBM_GETLINESIZE: return SizeMessage(s, message, lParam);
    case TBM_GETTHUMBRECT:
        if (auto* r = reinterpret_cast<Rect*>(lParam))
            *r = ThumbRect(hwnd, s);
        return 0;
    case TBM_GETCHANNELRECT:
        if (auto* r = reinterpret_cast<Rect*>(lParam))
            *r = ChannelRect(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return TrackbarMouse(hwnd, s, message, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_TIMER:
        if (wParam == TrackbarRepeatTimer && (s.pressed == TrackbarPart::PageUp || s.pressed == TrackbarPart::PageDown))
        {
            // Setting a timer with the same id replaces it, which turns the long first wait into
            // the short interval.
            SetTimer(hwnd, TrackbarRepeatTimer, TrackbarRepeatMs, nullptr);
            PageTowardMouse(hwnd, s);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // The capture went to another window, so the button's release may never arrive here; the
        // press ends now.
        if (s.pressed != TrackbarPart::None && reinterpret_cast<HWND>(lParam) != hwnd)
            EndPress(hwnd, s);
        return 0;
    case WM_KEYDOWN: return TrackbarKeyDown(hwnd, s, wParam);
    case WM_KEYUP: return KeyUp(hwnd, s);
    // Asks a dialog to leave the arrow keys to this control rather than move the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: s.focused = message == WM_SETFOCUS; Redraw(hwnd); return 0;
    case WM_PAINT: TrackbarPaint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT TrackbarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window layer drops a window's timers when it is destroyed.
    return DispatchWithState<TrackState>(hwnd, message, wParam, lParam, TrackbarHandle);
}

// CS_DBLCLKS makes a quick second press arrive as WM_LBUTTONDBLCLK; the mouse code treats it as an
// ordinary press, so fast clicking keeps paging.
bool RegisterTrackbarClass() { return RegisterControlClass(TrackbarClassName, TrackbarWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform
