/*
 * Keeps a range, a position and a step for a progress bar window and paints the filled share of
 * it. Messages arrive in ProgressBarHandle, which answers queries from the state and sends
 * position changes through Move, the one place that writes the position, so it stays inside the
 * range. A new range passes through Move too, to pull the old position in. Painting only reads the
 * state and works out the fill afresh.
 */
#include "platform/controls/ProgressBar.h"

#include <algorithm>

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

struct ProgressState
{
    // low may be greater than high, as the range setters store both as given. Code that needs
    // ordered bounds takes the min and max of the two.
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
};

// Every change returns the position before it.
LRESULT Move(HWND hwnd, ProgressState& s, long long to)
{
    // The target is long long so that position plus step or delta can't overflow before clamping.
    // std::clamp needs its bounds in order, hence min and max.
    int old = s.pos;
    s.pos = static_cast<int>(std::clamp<long long>(to, std::min(s.low, s.high), std::max(s.low, s.high)));
    if (s.pos != old)
        Redraw(hwnd);
    return old;
}

LRESULT ProgressBarSetRange(HWND hwnd, ProgressState& s, int low, int high)
{
    LRESULT old = static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(s.low), static_cast<unsigned>(s.high)));
    s.low = low;
    s.high = high;
    // Clamps the old position to the new bounds. The redraw after it is still needed: an unchanged
    // position fills a different share of a new range, and Move then repaints nothing.
    Move(hwnd, s, s.pos);
    Redraw(hwnd);
    return old;
}

void ProgressBarPaint(HWND hwnd, const ProgressState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect r = paint.Client();
    dc->FillRect(r, GetSysColor(COLOR_3DFACE));
    Rect inside = r;
    dc->DrawEdge(inside, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    inside.Inflate(-1, -1);
    bool vertical = (StyleOf(hwnd) & PBS_VERTICAL) != 0;
    int length = vertical ? inside.Height() : inside.Width();
    long long span = static_cast<long long>(s.high) - s.low;
    // With range 0..100, position 30 and a length of 200 this gives 60 pixels. An empty or
    // reversed range gives 0, which also avoids dividing by zero.
    int filled = span > 0 ? static_cast<int>(length * (static_cast<long long>(s.pos) - s.low) / span) : 0;
    ColorRef bar = GetSysColor(COLOR_HIGHLIGHT);
    if (StyleOf(hwnd) & PBS_SMOOTH)
    {
        Rect part = inside;
        if (vertical)
            part.top = part.bottom - filled;
        else
            part.right = part.left + filled;
        dc->FillRect(part, bar);
    }
    else
    {
        int thickness = vertical ? inside.Width() : inside.Height();
        int block = std::max(2, thickness * 2 / 3);
        // Blocks stand 2 pixels apart. A thickness of 15 gives blocks of 10, so a fill of 60 draws
        // five, starting at 0, 12, 24, 36 and 48. The last block may reach past the fill but is
        // cut at the bar's length.
        for (int at = 0; at + 1 < filled; at += block + 2)
        {
            int end = std::min(at + block, length);
            Rect part = vertical ? Rect{inside.left, inside.bottom - end, inside.right, inside.bottom - at}
                                 : Rect{inside.left + at, inside.top, inside.left + end, inside.bottom};
            dc->FillRect(part, bar);
        }
    }
}

LRESULT ProgressBarHandle(HWND hwnd, ProgressState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case PBM_SETRANGE:
        return ProgressBarSetRange(hwnd, s, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
    case PBM_SETRANGE32:
        return ProgressBarSetRange(hwnd, s, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
        {
            range->iLow = s.low;
            range->iHigh = s.high;
        }
        // A non-zero wParam asks for the low limit, zero for the high one; the structure is
        // optional.
        return wParam ? s.low : s.high;
    case PBM_SETPOS: return Move(hwnd, s, static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_DELTAPOS: return Move(hwnd, s, static_cast<long long>(s.pos) + static_cast<int>(static_cast<std::intptr_t>(wParam)));
    case PBM_SETSTEP:
    {
        int old = s.step;
        s.step = static_cast<int>(static_cast<std::intptr_t>(wParam));
        return old;
    }
    case PBM_STEPIT:
    {
        // Stepping past the end starts again from the beginning.
        long long next = static_cast<long long>(s.pos) + s.step;
        // In 0..100 with step 10, position 95 goes to 105 and wraps to 5. A negative step wraps
        // the other way. If a step is longer than the range, Move clamps what is left.
        if (next > std::max(s.low, s.high))
            next = std::min(s.low, s.high) + (next - std::max(s.low, s.high));
        if (next < std::min(s.low, s.high))
            next = std::max(s.low, s.high) - (std::min(s.low, s.high) - next);
        return Move(hwnd, s, next);
    }
    case PBM_GETPOS: return s.pos;
    case WM_PAINT: ProgressBarPaint(hwnd, s); return 0;
    // Painting fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ProgressBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<ProgressState>(hwnd, message, wParam, lParam, ProgressBarHandle);
}

bool RegisterProgressBarClass() { return RegisterControlClass(ProgressBarClassName, ProgressBarWindowProc, CS_PARENTDC); }

} // namespace platform
