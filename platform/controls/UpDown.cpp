/*
 * Runs a pair of arrow buttons that step a number and, if the styles ask for it, keep that number
 * as text in a neighbouring buddy window. Mouse presses, timer repeats and arrow keys all end in
 * Step, which reads the buddy's text, lets the parent cancel or alter the step, then updates the
 * text and sends a scroll message. To get the arrow keys while the buddy has the focus, the
 * buddy's window procedure is replaced by BuddyProc; a map shared by all up-downs remembers the
 * original. SetBuddy, WM_DESTROY and the buddy's own WM_NCDESTROY keep that map and the state in
 * step.
 */
#include "platform/controls/UpDown.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/text/NumberText.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;
using Clock = std::chrono::steady_clock;

constexpr UINT_PTR UpDownRepeatTimer = 1;
// The first repeat comes after 400 ms, the following ones every 80 ms.
constexpr UINT UpDownFirstRepeatMs = 400;
constexpr UINT UpDownRepeatMs = 80;

// Up is the arrow that moves toward max, whatever the sign of that move; in a horizontal control
// it is the right half.
enum class Arrow
{
    None,
    Up,
    Down
};

// The range may be reversed, and is so at first: with min 100 and max 0 the up arrow counts down.
// Code that needs ordered limits takes Low and High.
struct UpDownState
{
    int min = 100;
    int max = 0;
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    // Seconds held and the step from then on. Increment relies on rising times, which SetAccel
    // restores by sorting.
    std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
    Arrow pressed = Arrow::None;   // the arrow held with the mouse
    Arrow keyHeld = Arrow::None;   // the arrow held with the keyboard
    bool inside = false;           // the mouse is still over the held arrow
    // Start of the mouse press or of the held key; both use it for the acceleration.
    Clock::time_point pressStart;
};

// ---- The buddy's keys ---------------------------------------------------------

struct BuddyHook
{
    WNDPROC original = nullptr;
    // Null once the up-down has let go of a buddy whose procedure it could not restore; BuddyProc
    // then only passes messages on.
    HWND updown = nullptr;
};

// Keyed by buddy, so a window has at most one hook. BuddyProc is given only the buddy's handle and
// finds its up-down here.
std::map<HWND, BuddyHook>& Hooks()
{
    static std::map<HWND, BuddyHook> hooks;
    return hooks;
}

// A remembered handle may belong to a window that is gone, or be in use by another one, so the
// window procedure is compared before anything is sent to it or its state is read.
bool IsUpDown(HWND hwnd)
{
    return IsWindow(hwnd) && reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWL_WNDPROC)) == UpDownWindowProc;
}

LRESULT BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Hooks().find(hwnd);
    if (it == Hooks().end())
        return DefWindowProc(hwnd, message, wParam, lParam);
    // A copy, because the entry may be erased below while the original procedure still has to be
    // called.
    BuddyHook hook = it->second;
    bool arrow = wParam == VK_UP || wParam == VK_DOWN;
    // The arrow keys go to the up-down and not to the buddy, so an edit field does not move its
    // caret as well.
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && arrow && IsUpDown(hook.updown))
    {
        SendMessage(hook.updown, message, wParam, lParam);
        return 0;
    }
    // The buddy is going away: its entry and the up-down's pointer to it are dropped, and the
    // original procedure still gets the message through the copy.
    if (message == WM_NCDESTROY)
    {
        Hooks().erase(hwnd);
        if (IsUpDown(hook.updown))
            if (auto* s = StateOf<UpDownState>(hook.updown); s && s->buddy == hwnd)
                s->buddy = nullptr;
    }
    LRESULT result = CallWindowProc(hook.original, hwnd, message, wParam, lParam);
    // Added to the buddy's own answer, so that a dialog lets the arrow keys through to it.
    if (message == WM_GETDLGCODE && IsUpDown(hook.updown))
        result |= DLGC_WANTARROWS;
    return result;
}

void Hook(HWND updown, HWND buddy)
{
    // Hooking twice would record BuddyProc as its own original, and it would then call itself
    // without end.
    if (!buddy || Hooks().count(buddy))
        return;
    auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(buddy, GWL_WNDPROC));
    if (!original)
        return;
    // The entry is stored before the procedure is switched, so BuddyProc finds it from its first
    // message on.
    Hooks()[buddy] = BuddyHook{original, updown};
    SetWindowLongPtr(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
}

// Gives the buddy its own procedure back, unless another hook came after ours
// (then ours stays in the chain and only forwards).
void Unhook(HWND updown, HWND buddy)
{
    auto it = Hooks().find(buddy);
    // Only the up-down that owns the hook may take it away.
    if (it == Hooks().end() || it->second.updown != updown)
        return;
    if (IsWindow(buddy) && reinterpret_cast<WNDPROC>(GetWindowLongPtr(buddy, GWL_WNDPROC)) == BuddyProc)
    {
        SetWindowLongPtr(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
        Hooks().erase(it);
    }
    else
        it->second.updown = nullptr;
}

// ---- Position and buddy text ----------------------------------------------------

int Low(const UpDownState& s) { return std::min(s.min, s.max); }
int High(const UpDownState& s) { return std::max(s.min, s.max); }
// Uses the ordered limits, since std::clamp needs them even when the range is reversed.
int UpDownClamp(const UpDownState& s, long long v) { return static_cast<int>(std::clamp<long long>(v, Low(s), High(s))); }
bool UpDownVertical(HWND hwnd) { return (StyleOf(hwnd) & UDS_HORZ) == 0; }

// Base 16 gives at least four digits, so 255 becomes 0x00FF; decimal numbers are grouped by
// thousands unless UDS_NOTHOUSANDS is set.
std::string PositionText(HWND hwnd, const UpDownState& s)
{
    if (s.base == 16)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(s.pos));
        return buffer;
    }
    return FormatInteger(s.pos, (StyleOf(hwnd) & UDS_NOTHOUSANDS) == 0).GetText();
}

// The number the buddy shows; group blanks are skipped. False for any other text.
bool ParseBuddyText(const std::string& text, int base, long long& value)
{
    // Blanks, tabs and no-break spaces are dropped wherever they stand, so that "-1 234" reads as
    // -1234 and the grouped text can be read back.
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '\xA0' && c != '\t')
            digits += c;
    size_t i = 0;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+'))
        negative = digits[i++] == '-';
    if (base == 16 && digits.compare(i, 2, "0x") == 0)
        i += 2;
    // Ten digits at most, leading zeros included, keep the sum well within a long long even in
    // base 16. A sign or prefix with nothing behind it is no number.
    if (i >= digits.size() || digits.size() - i > 10)
        return false;
    value = 0;
    for (; i < digits.size(); ++i)
    {
        // Letters count only in base 16: 'f' lies 5 after 'a' and gives 15.
        int d = std::isdigit(static_cast<unsigned char>(digits[i])) ? digits[i] - '0'
                : base == 16 && std::isxdigit(static_cast<unsigned char>(digits[i]))
                    ? std::tolower(static_cast<unsigned char>(digits[i])) - 'a' + 10
                    : -1;
        if (d < 0)
            return false;
        value = value * base + d;
    }
    if (negative)
        value = -value;
    return true;
}

// Takes the buddy's number as the position; false when its text is no number.
bool ReadBuddy(HWND hwnd, UpDownState& s)
{
    // With no text to read the stored position is the truth, which counts as success.
    if (!(StyleOf(hwnd) & UDS_SETBUDDYINT) || !IsWindow(s.buddy))
        return true;
    char buffer[64];
    int n = GetWindowText(s.buddy, buffer, sizeof buffer);
    long long value = 0;
    if (!ParseBuddyText(std::string(buffer, static_cast<size_t>(std::max(0, n))), s.base, value))
        return false;
    // Text beyond the range is taken as the nearest limit; the buddy's text itself is not
    // rewritten here. When parsing fails the position stays as it was.
    s.pos = UpDownClamp(s, value);
    return true;
}

void ShowInBuddy(HWND hwnd, const UpDownState& s)
{
    if ((StyleOf(hwnd) & UDS_SETBUDDYINT) && IsWindow(s.buddy))
        SetWindowText(s.buddy, PositionText(hwnd, s).c_str());
}

// A program's own change: the buddy's text follows, but the parent gets neither UDN_DELTAPOS nor a
// scroll message. Returns the former position.
LRESULT SetPosition(HWND hwnd, UpDownState& s, long long to)
{
    int old = s.pos;
    s.pos = UpDownClamp(s, to);
    ShowInBuddy(hwnd, s);
    return old;
}

void SendScroll(HWND hwnd, const UpDownState& s, UINT code)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    UINT message = UpDownVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
    // Only the low 16 bits of the position fit beside the code; UDM_GETPOS32 gives the whole
    // number.
    SendMessage(parent, message, MAKEWPARAM(code, static_cast<unsigned>(s.pos)), reinterpret_cast<LPARAM>(hwnd));
}

// The last entry whose time has been reached wins. With the first table, an arrow held for 3
// seconds has passed 0 and 2 but not 5, so the step is 5.
int Increment(const UpDownState& s)
{
    double seconds = std::chrono::duration<double>(Clock::now() - s.pressStart).count();
    int inc = 1;
    for (const UDACCEL& a : s.accel)
        if (seconds >= a.nSec)
            inc = static_cast<int>(a.nInc);
    return inc;
}

// One step of an arrow: the parent may cancel it or change its size.
void Step(HWND hwnd, UpDownState& s, Arrow arrow)
{
    // A number typed into the buddy becomes the starting point; text that is no number leaves the
    // last position in force.
    ReadBuddy(hwnd, s);
    int inc = Increment(s);
    bool towardMax = arrow == Arrow::Up;
    // Up adds when max is the larger limit and subtracts when it is the smaller: with min 100 and
    // max 0, Up gives -1.
    int delta = (towardMax == (s.max >= s.min)) ? inc : -inc;
    NMUPDOWN nm;
    nm.iPos = s.pos;
    nm.iDelta = delta;
    // A non-zero answer cancels the step. Otherwise the parent may have changed iDelta, which is
    // read back below; a changed iPos has no effect.
    if (SendNotify(hwnd, nm.hdr, UDN_DELTAPOS))
        return;
    long long next = static_cast<long long>(s.pos) + nm.iDelta;
    // Passing a limit jumps to the opposite one and drops the remainder: in 0 to 10, a step of 5
    // from 8 gives 13 and lands on 0.
    if (StyleOf(hwnd) & UDS_WRAP)
    {
        if (next > High(s))
            next = Low(s);
        else if (next < Low(s))
            next = High(s);
    }
    int old = s.pos;
    s.pos = UpDownClamp(s, next);
    // At a limit without wrapping nothing moves, so neither text nor scroll message is sent.
    if (s.pos == old)
        return;
    // The text is set first, so that a parent reading the buddy in its scroll handler finds the
    // new number.
    ShowInBuddy(hwnd, s);
    SendScroll(hwnd, s, SB_THUMBPOSITION);
}

// ---- Buddy placement ------------------------------------------------------------

Rect RectInParent(HWND hwnd)
{
    // MoveWindow wants a child's place in its parent's coordinates while GetWindowRect gives
    // screen ones, so both corners are converted. A window without a parent keeps its screen
    // coordinates.
    Rect r;
    GetWindowRect(hwnd, &r);
    HWND parent = GetParent(hwnd);
    Point a{r.left, r.top}, b{r.right, r.bottom};
    if (parent)
    {
        ScreenToClient(parent, &a);
        ScreenToClient(parent, &b);
    }
    return Rect{a.x, a.y, b.x, b.y};
}

// Takes the up-down's width out of the buddy, so both together fill the buddy's former place.
// Aligned right, a buddy from 10 to 110 and a width of 16 become 10 to 94 and 94 to 110. Each call
// narrows the buddy, so it is made only when a buddy is set.
void SitAgainstBuddy(HWND hwnd, const UpDownState& s)
{
    DWORD style = StyleOf(hwnd);
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || !IsWindow(s.buddy))
        return;
    Rect own = RectInParent(hwnd);
    Rect buddy = RectInParent(s.buddy);
    int width = own.Width() > 0 ? own.Width() : GetSystemMetrics(SM_CXVSCROLL);
    // Never wider than the buddy, whose remaining width would otherwise be negative.
    width = std::min(width, buddy.Width());
    if (style & UDS_ALIGNRIGHT)
    {
        MoveWindow(s.buddy, buddy.left, buddy.top, buddy.Width() - width, buddy.Height(), true);
        MoveWindow(hwnd, buddy.right - width, buddy.top, width, buddy.Height(), true);
    }
    else
    {
        MoveWindow(s.buddy, buddy.left + width, buddy.top, buddy.Width() - width, buddy.Height(), true);
        MoveWindow(hwnd, buddy.left, buddy.top, width, buddy.Height(), true);
    }
}

LRESULT SetBuddy(HWND hwnd, UpDownState& s, HWND buddy)
{
    HWND old = s.buddy;
    // The old buddy gets its procedure back before its handle is overwritten.
    if (old)
        Unhook(hwnd, old);
    // A handle that is no window means no buddy; the hook and the placement then do nothing.
    s.buddy = IsWindow(buddy) ? buddy : nullptr;
    if (s.buddy && (StyleOf(hwnd) & UDS_ARROWKEYS))
        Hook(hwnd, s.buddy);
    SitAgainstBuddy(hwnd, s);
    return reinterpret_cast<LRESULT>(old);
}

// ---- Mouse, keys and timer -------------------------------------------------------

Arrow ArrowAt(HWND hwnd, Point p)
{
    // Halves the client area the same way as the painting does, so a click meets the arrow drawn
    // there.
    Rect r;
    GetClientRect(hwnd, &r);
    if (!r.Contains(p))
        return Arrow::None;
    if (UpDownVertical(hwnd))
        return p.y < r.Height() / 2 ? Arrow::Up : Arrow::Down;
    return p.x >= r.Width() / 2 ? Arrow::Up : Arrow::Down;
}

void Release(HWND hwnd, UpDownState& s)
{
    KillTimer(hwnd, UpDownRepeatTimer);
    // Cleared before the capture is released, since the WM_CAPTURECHANGED that follows would
    // otherwise release the press again and send a second SB_ENDSCROLL.
    s.pressed = Arrow::None;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    Redraw(hwnd);
    SendScroll(hwnd, s, SB_ENDSCROLL);
}

LRESULT UpDownMouse(HWND hwnd, UpDownState& s, UINT message, Point p)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        Arrow arrow = ArrowAt(hwnd, p);
        if (arrow == Arrow::None || !IsWindowEnabled(hwnd) || s.pressed != Arrow::None)
            return 0;
        // The focus goes to the buddy and not to the arrows, so the user can go on typing there.
        if (IsWindow(s.buddy))
            SetFocus(s.buddy);
        s.pressed = arrow;
        s.inside = true;
        // Must be set before Step, which works out the increment from it.
        s.pressStart = Clock::now();
        SetCapture(hwnd);
        Redraw(hwnd);
        Step(hwnd, s, arrow);
        SetTimer(hwnd, UpDownRepeatTimer, UpDownFirstRepeatMs, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.pressed != Arrow::None)
        {
            // Sliding off the held arrow raises it and pauses the steps, while the timer and the
            // acceleration clock run on; sliding back resumes them.
            bool inside = ArrowAt(hwnd, p) == s.pressed;
            if (inside != s.inside)
            {
                s.inside = inside;
                Redraw(hwnd);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.pressed != Arrow::None)
            Release(hwnd, s);
        return 0;
    default: return 0;
    }
}

void Repeat(HWND hwnd, UpDownState& s)
{
    // The parent's handling of the first step may end the press before the timer is set; the first
    // tick then finds no arrow held and stops the timer.
    if (s.pressed == Arrow::None)
    {
        KillTimer(hwnd, UpDownRepeatTimer);
        return;
    }
    // Set before the step, so that if the step ends the press, Release stops this timer too.
    SetTimer(hwnd, UpDownRepeatTimer, UpDownRepeatMs, nullptr);
    if (s.inside)
        Step(hwnd, s, s.pressed);
}

// Reached from the up-down's own key messages and from those BuddyProc forwards.
LRESULT UpDownKey(HWND hwnd, UpDownState& s, UINT message, WPARAM key)
{
    if (!(StyleOf(hwnd) & UDS_ARROWKEYS) || (key != VK_UP && key != VK_DOWN))
        return 0;
    if (message == WM_KEYDOWN)
    {
        Arrow arrow = key == VK_UP ? Arrow::Up : Arrow::Down;
        // Held keys repeat: the accelerators count from the first press.
        if (s.keyHeld != arrow)
            s.pressStart = Clock::now();
        s.keyHeld = arrow;
        Step(hwnd, s, arrow);
    }
    else if (s.keyHeld != Arrow::None)
    {
        s.keyHeld = Arrow::None;
        SendScroll(hwnd, s, SB_ENDSCROLL);
    }
    return 0;
}

// ---- Painting ------------------------------------------------------------------

void DrawArrowButton(HDC dc, Rect r, bool vertical, bool up, bool pressed, bool enabled)
{
    dc->FillRect(r, GetSysColor(COLOR_3DFACE));
    Rect edge = r;
    dc->DrawEdge(edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // About a third of the button's smaller side: 16 by 12 pixels gives 13 / 3 = 4 rows. A
    // vertical up arrow then has rows 1, 3, 5 and 7 pixels wide, a down arrow the same in reverse.
    int size = std::max(2, (std::min(r.Width(), r.Height()) + 1) / 3);
    // A pressed button shows its arrow one pixel further right and down.
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
    ColorRef color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < size; ++i)
    {
        int k = up ? i : size - 1 - i;
        if (vertical)
            dc->FillRect(Rect{cx - k, cy - size / 2 + i, cx + k + 1, cy - size / 2 + i + 1}, color);
        else
        {
            int x = up ? cx - size / 2 + (size - 1 - i) : cx - size / 2 + i;
            int h = size - 1 - i;
            dc->FillRect(Rect{x, cy - h, x + 1, cy + h + 1}, color);
        }
    }
}

void UpDownPaint(HWND hwnd, const UpDownState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect r = paint.Client();
    bool vertical = UpDownVertical(hwnd);
    bool enabled = IsWindowEnabled(hwnd);
    Rect up = r, down = r;
    // Both halves take their common border from one value, so an odd height leaves no gap.
    if (vertical)
        up.bottom = down.top = r.top + r.Height() / 2;
    else
        down.right = up.left = r.left + r.Width() / 2;
    bool upPressed = s.pressed == Arrow::Up && s.inside, downPressed = s.pressed == Arrow::Down && s.inside;
    DrawArrowButton(dc, up, vertical, true, upPressed, enabled);
    DrawArrowButton(dc, down, vertical, false, downPressed, enabled);
}

// ---- Messages ------------------------------------------------------------------

LRESULT GetPosition(HWND hwnd, UpDownState& s, bool* error)
{
    // If the buddy holds no number the error is reported together with the last valid position.
    bool ok = ReadBuddy(hwnd, s);
    if (error)
        *error = !ok;
    return s.pos;
}

LRESULT SetAccel(UpDownState& s, WPARAM count, const UDACCEL* table)
{
    // An empty table is refused and the old one stays in use.
    if (!table || count == 0)
        return 0;
    s.accel.assign(table, table + count);
    // The sort is stable, so of entries with equal times the later one in the caller's table still
    // wins in Increment.
    std::stable_sort(s.accel.begin(), s.accel.end(), [](const UDACCEL& a, const UDACCEL& b) { return a.nSec < b.nSec; });
    return 1;
}

LRESULT RangeMessage(UpDownState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case UDM_SETRANGE:
        // The low word holds max and the high word min, both signed 16-bit numbers.
        s.max = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        s.min = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        break;
    case UDM_SETRANGE32:
        s.min = static_cast<int>(static_cast<std::intptr_t>(wParam));
        s.max = static_cast<int>(lParam);
        break;
    case UDM_GETRANGE:
        return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(s.max), static_cast<unsigned>(s.min)));
    default:  // UDM_GETRANGE32
        if (auto* low = reinterpret_cast<int*>(wParam))
            *low = s.min;
        if (auto* high = reinterpret_cast<int*>(lParam))
            *high = s.max;
        return 0;
    }
    // Reached only by the two setters, as the getters return above. The buddy's text is not
    // rewritten here.
    s.pos = UpDownClamp(s, s.pos);
    return 0;
}

LRESULT UpDownHandle(HWND hwnd, UpDownState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case UDM_SETRANGE:
    case UDM_SETRANGE32:
    case UDM_GETRANGE:
    case UDM_GETRANGE32: return RangeMessage(s, message, wParam, lParam);
    case UDM_SETPOS: return SetPosition(hwnd, s, static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))));
    case UDM_SETPOS32: return SetPosition(hwnd, s, static_cast<int>(lParam));
    case UDM_GETPOS:
    {
        bool error = false;
        auto pos = static_cast<unsigned>(GetPosition(hwnd, s, &error));
        // The position in the low word, the error flag in the high one: a result above 0xFFFF
        // means that the buddy's text was no number.
        return static_cast<LRESULT>(MAKELONG(pos, error ? 1u : 0u));
    }
    case UDM_GETPOS32:
    {
        bool error = false;
        LRESULT pos = GetPosition(hwnd, s, &error);
        if (auto* flag = reinterpret_cast<int*>(lParam))
            *flag = error ? 1 : 0;
        return pos;
    }
    case UDM_SETBUDDY: return SetBuddy(hwnd, s, reinterpret_cast<HWND>(wParam));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s.buddy);
    case UDM_SETACCEL: return SetAccel(s, wParam, reinterpret_cast<const UDACCEL*>(lParam));
    case UDM_GETACCEL:
    {
        auto* out = reinterpret_cast<UDACCEL*>(lParam);
        // Copies no more entries than the caller has room for but returns the full count, so a
        // call with a null table asks for the size needed.
        for (size_t i = 0; out && i < std::min<size_t>(wParam, s.accel.size()); ++i)
            out[i] = s.accel[i];
        return static_cast<LRESULT>(s.accel.size());
    }
    case UDM_SETBASE:
    {
        // Only decimal and hexadecimal are accepted; 0 is the answer to a refusal. Otherwise the
        // buddy's text is rewritten at once in the new base.
        if (wParam != 10 && wParam != 16)
            return 0;
        int old = s.base;
        s.base = static_cast<int>(wParam);
        ShowInBuddy(hwnd, s);
        return old;
    }
    case UDM_GETBASE: return s.base;
    case WM_CREATE:
        // The previous window in the sibling order becomes the buddy, so it has to exist before
        // the up-down is created.
        if (StyleOf(hwnd) & UDS_AUTOBUDDY)
            SetBuddy(hwnd, s, GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case WM_DESTROY:
        // Done while the state still exists, so that the buddy does not keep a hook leading to a
        // destroyed window.
        if (s.buddy)
            Unhook(hwnd, s.buddy);
        s.buddy = nullptr;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return UpDownMouse(hwnd, s, message, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_TIMER:
        if (wParam == UpDownRepeatTimer)
            Repeat(hwnd, s);
        return 0;
    case WM_CAPTURECHANGED:
        if (s.pressed != Arrow::None && reinterpret_cast<HWND>(lParam) != hwnd)
            Release(hwnd, s);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: return UpDownKey(hwnd, s, message, wParam);
    case WM_GETDLGCODE: return (StyleOf(hwnd) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_PAINT: UpDownPaint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT UpDownWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window layer drops a window's timers when it is destroyed.
    return DispatchWithState<UpDownState>(hwnd, message, wParam, lParam, UpDownHandle);
}

// Double clicks are asked for and handled as plain presses, so each of two quick clicks makes its
// step.
bool RegisterUpDownClass() { return RegisterControlClass(UpDownClassName, UpDownWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform
