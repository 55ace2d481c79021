/*
 * Turns raw mouse and key events into window messages and keeps the state that decides where they
 * go: focus, active window, capture, cursor and mouse tracking. A mouse event updates the position
 * and button state, then tracking, and is then posted to the capture window or the window under
 * the point. Keys and the wheel are queued without a window, and RouteFocusInput picks one from
 * the focus. Messages sent along the way run window procedures that may move the focus or destroy
 * windows, so handles and state are checked again after such calls.
 */
#include "platform/win/Input.h"

#include <cstdlib>
#include <mutex>

#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowTable.h"
#include "platform/win/Windows.h"

namespace platform {

using namespace detail;

namespace {

// Shared by TrackMouseEvent and UpdateTracking, so that setting the timer again restarts the one
// wait instead of adding a second.
constexpr UINT_PTR HoverTimerId = 0xFFFF0001u;

struct MouseState
{
    // Recursive because ClipCursor calls SetCursorPos while holding it; a plain mutex would
    // deadlock there.
    std::recursive_mutex lock;
    Point position{0, 0};
    HCURSOR cursor = nullptr;
    bool clipped = false;
    Rect clip;
    HWND tracked = nullptr; // window with TME_LEAVE or TME_HOVER
    // Last button press, for double clicks.
    UINT lastDown = 0;
    HWND lastDownWindow = nullptr;
    DWORD lastDownTime = 0;
    Point lastDownPoint{0, 0};
    bool lastWasDouble = false;
};

MouseState& Mouse()
{
    static MouseState state;
    return state;
}

// Checks the window and each parent up to the first one that is not a child. One disabled window
// on that path is enough for false; the owner of the top-level window is not looked at.
bool TopLevelEnabled(HWND hwnd)
{
    for (HWND h = hwnd; h; h = GetParent(h))
    {
        if (!IsWindowEnabled(h))
            return false;
        if (!(GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return true;
}

unsigned MouseKeyFlags()
{
    unsigned k = 0;
    if (GetAsyncKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON) < 0) k |= MK_RBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON) < 0) k |= MK_MBUTTON;
    if (GetAsyncKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
    if (GetAsyncKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
    return k;
}

// Fires once per request: the timer is killed and TME_HOVER cleared before the message is posted,
// so a window that wants another hover must call TrackMouseEvent again. Without the flag, as after
// a cancel, nothing is posted.
void HoverTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    KillTimer(hwnd, id);
    auto w = Find(hwnd);
    if (!w || !(w->trackFlags & TME_HOVER))
        return;
    w->trackFlags &= ~TME_HOVER;
    Point p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    (void)PostMessage(hwnd, WM_MOUSEHOVER, MouseKeyFlags(), MAKELPARAM(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
}

// Runs for each injected mouse event. While the mouse stays in the tracked window, the hover timer
// is set anew, so it runs out only after hoverTime without mouse events. Once another window is
// under the mouse, a requested WM_MOUSELEAVE is posted and the whole request is dropped.
void UpdateTracking(HWND under)
{
    MouseState& m = Mouse();
    HWND tracked;
    {
        std::lock_guard guard(m.lock);
        tracked = m.tracked;
    }
    if (!tracked)
        return;
    auto w = Find(tracked);
    if (!w)
    {
        std::lock_guard guard(m.lock);
        m.tracked = nullptr;
        return;
    }
    if (under != tracked)
    {
        if (w->trackFlags & TME_LEAVE)
            (void)PostMessage(tracked, WM_MOUSELEAVE, 0, 0);
        if (w->trackFlags & TME_HOVER)
            KillTimer(tracked, HoverTimerId);
        w->trackFlags = 0;
        std::lock_guard guard(m.lock);
        m.tracked = nullptr;
    }
    else if (w->trackFlags & TME_HOVER)
        SetTimer(tracked, HoverTimerId, w->hoverTime, HoverTimer);
}

} // namespace

namespace detail {

// Clears each remembered use of the handle without sending messages. The table's lock is released
// before the mouse lock is taken, so the two are not held together.
void ForgetInputOf(HWND hwnd)
{
    Table& t = GetTable();
    {
        std::lock_guard guard(t.lock);
        if (t.focus == hwnd)
            t.focus = nullptr;
        if (t.active == hwnd)
            t.active = nullptr;
        if (t.capture == hwnd)
            t.capture = nullptr;
    }
    MouseState& m = Mouse();
    std::lock_guard guard(m.lock);
    if (m.tracked == hwnd)
        m.tracked = nullptr;
    if (m.lastDownWindow == hwnd)
        m.lastDownWindow = nullptr;
}

} // namespace detail

// Returns the window that had the focus before the call, or null when the new one is invalid or
// disabled. Activation comes first because its messages can move the focus themselves.
HWND SetFocus(HWND hwnd)
{
    Table& t = GetTable();
    HWND old = t.focus;
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    if (hwnd && !TopLevelEnabled(hwnd))
        return nullptr;
    if (hwnd == old)
        return old;
    HWND loser = old;
    if (hwnd)
    {
        HWND top = GetAncestorRoot(hwnd);
        if (top != t.active)
            SetActiveWindow(top);
        // Activation may have given the focus to another window (a dialog's
        // first control): that one is the window losing it now.
        if (t.focus == hwnd)
            return old;
        loser = t.focus;
    }
    // Stored before any message is sent, so a handler of WM_KILLFOCUS that calls GetFocus already
    // sees the new window.
    t.focus = hwnd;
    if (loser && IsWindow(loser))
        SendMessage(loser, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The focus may have moved again while the old window heard of it.
    if (hwnd && IsWindow(hwnd) && t.focus == hwnd)
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(loser), 0);
    return old;
}

HWND GetFocus() { return GetTable().focus; }

// A child stands for its root window. The old window hears of the change first and loses the focus
// if it or one of its children holds it; then the new one is raised and told.
HWND SetActiveWindow(HWND hwnd)
{
    Table& t = GetTable();
    HWND old = t.active;
    if (hwnd)
    {
        hwnd = GetAncestorRoot(hwnd);
        if (!hwnd)
            return nullptr;
    }
    if (hwnd == old)
        return old;
    t.active = hwnd;
    if (old && IsWindow(old))
    {
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
        // Read only now, since the handler of WM_ACTIVATE may have moved the focus.
        HWND focus = t.focus;
        if (focus && (focus == old || IsChild(old, focus)))
        {
            t.focus = nullptr;
            SendMessage(focus, WM_KILLFOCUS, 0, 0);
        }
    }
    // The old window's handlers may have activated yet another window or destroyed this one; then
    // it must not be told that it is active.
    if (hwnd && IsWindow(hwnd) && t.active == hwnd)
    {
        BringWindowToTop(hwnd);
        // The window's procedure may set the focus itself (DefWindowProc gives it the focus).
        SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    }
    return old;
}

HWND GetActiveWindow() { return GetTable().active; }
HWND GetForegroundWindow() { return GetTable().active; }
// The result tells only whether the handle is a window, not whether the activation lasted.
bool SetForegroundWindow(HWND hwnd) { return IsWindow(hwnd) && (SetActiveWindow(hwnd), true); }

// The window losing the capture gets the new holder in lParam. Capturing again for the same window
// sends nothing.
HWND SetCapture(HWND hwnd)
{
    Table& t = GetTable();
    HWND old = t.capture;
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    t.capture = hwnd;
    if (old && old != hwnd && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

bool ReleaseCapture()
{
    Table& t = GetTable();
    HWND old = t.capture;
    // Cleared before the message goes out, so a handler that calls ReleaseCapture again finds no
    // capture and the calls do not recurse.
    t.capture = nullptr;
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture() { return GetTable().capture; }

bool TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (!track || !IsWindow(track->hwndTrack))
        return false;
    auto w = Find(track->hwndTrack);
    MouseState& m = Mouse();
    if (track->dwFlags & TME_CANCEL)
    {
        w->trackFlags &= ~(track->dwFlags & (TME_HOVER | TME_LEAVE));
        // Cancelling only TME_LEAVE leaves a pending hover and its timer running.
        if (!(w->trackFlags & TME_HOVER))
            KillTimer(track->hwndTrack, HoverTimerId);
        return true;
    }
    Point p;
    GetCursorPos(&p);
    if (WindowFromPoint(p) != track->hwndTrack)
    {
        // Not under the mouse: a leave request is answered at once.
        if (track->dwFlags & TME_LEAVE)
            (void)PostMessage(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return true;
    }
    {
        std::lock_guard guard(m.lock);
        // One window is tracked at a time. The earlier one loses its request without a
        // WM_MOUSELEAVE; if its hover timer still fires, HoverTimer finds the flag cleared and
        // posts nothing.
        if (m.tracked && m.tracked != track->hwndTrack)
            if (auto old = Find(m.tracked))
                old->trackFlags = 0;
        m.tracked = track->hwndTrack;
    }
    // Added to the flags already set, so asking for leave after hover keeps both.
    w->trackFlags |= track->dwFlags & (TME_HOVER | TME_LEAVE);
    if (track->dwFlags & TME_HOVER)
    {
        w->hoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
        SetTimer(track->hwndTrack, HoverTimerId, w->hoverTime, HoverTimer);
    }
    return true;
}

// No image is loaded: the handle is the resource id itself, which GetCursorId takes back out of
// the low 16 bits. A cursor given by a string name yields null.
HCURSOR LoadCursor(HINSTANCE, const char* name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    return reinterpret_cast<HCURSOR>(reinterpret_cast<std::uintptr_t>(name));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    MouseState& m = Mouse();
    HCURSOR old;
    {
        std::lock_guard guard(m.lock);
        old = m.cursor;
        m.cursor = cursor;
    }
    // The display is called after the lock is released, and only for a real change.
    if (old != cursor)
        GetDisplay().CursorChanged(cursor);
    return old;
}

HCURSOR GetCursor()
{
    std::lock_guard guard(Mouse().lock);
    return Mouse().cursor;
}

unsigned GetCursorId(HCURSOR cursor) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(cursor) & 0xFFFF); }

bool GetCursorPos(Point* point)
{
    if (!point)
        return false;
    std::lock_guard guard(Mouse().lock);
    *point = Mouse().position;
    return true;
}

// Only stores the position; no mouse message results. The right and bottom edges of the clip are
// exclusive: with a clip from 0 to 100, an x of 150 becomes 99.
bool SetCursorPos(int x, int y)
{
    MouseState& m = Mouse();
    std::lock_guard guard(m.lock);
    if (m.clipped)
    {
        x = std::max(m.clip.left, std::min(x, m.clip.right - 1));
        y = std::max(m.clip.top, std::min(y, m.clip.bottom - 1));
    }
    m.position = Point{x, y};
    return true;
}

bool ClipCursor(const Rect* rect)
{
    MouseState& m = Mouse();
    std::lock_guard guard(m.lock);
    m.clipped = rect != nullptr;
    if (rect)
    {
        m.clip = *rect;
        // Moves a position that lies outside the new clip into it at once.
        SetCursorPos(m.position.x, m.position.y);
    }
    return true;
}

bool GetClipCursor(Rect* rect)
{
    if (!rect)
        return false;
    MouseState& m = Mouse();
    std::lock_guard guard(m.lock);
    Size s = GetDisplay().GetScreenSize();
    *rect = m.clipped ? m.clip : Rect{0, 0, s.cx, s.cy};
    return true;
}

UINT GetDoubleClickTime() { return 500; }

namespace {

// A button going down activates the window's top level, then lets the
// window (and through it its parents) activate what it lives in: a document
// child of a multiple-document frame.
void MouseActivate(HWND target, LRESULT hit, UINT message)
{
    HWND top = GetAncestorRoot(target);
    if (top && top != GetActiveWindow())
        SetActiveWindow(top);
    if (IsWindow(target) && target != top)
        (void)SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                          MAKELPARAM(static_cast<unsigned>(hit) & 0xFFFF, message));
}

} // namespace

// Order matters here: position, button state, tracking, choice of target, hit test, activation,
// and the posted message last.
void InjectMouse(UINT message, Point screen, int wheelDelta, HWND shown)
{
    MouseState& m = Mouse();
    SetCursorPos(screen.x, screen.y);
    // Reads back the position after clipping, so the messages below carry the point the cursor
    // really has.
    GetCursorPos(&screen);
    switch (message)
    {
    // The button state changes before the flags are built: WM_LBUTTONDOWN carries MK_LBUTTON, and
    // WM_LBUTTONUP no longer does.
    case WM_LBUTTONDOWN: SetKeyDown(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetKeyDown(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: SetKeyDown(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetKeyDown(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: SetKeyDown(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: SetKeyDown(VK_MBUTTON, false); break;
    default: break;
    }
    HWND under = WindowFromPointIn(shown, screen);
    // Uses the window under the mouse even during a capture, so a tracked window still hears that
    // the mouse left it.
    UpdateTracking(under);
    if (message == WM_MOUSEWHEEL)
    {
        // Like a key, the wheel goes to the focus of the moment it is taken.
        detail::PostFocusInput(WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(), static_cast<unsigned>(wheelDelta)),
                               MAKELPARAM(static_cast<unsigned>(screen.x), static_cast<unsigned>(screen.y)));
        return;
    }
    HWND target = GetCapture() ? GetCapture() : under;
    if (!target)
        return;
    if (!GetCapture() && !TopLevelEnabled(target))
        return; // a disabled window (or one behind a modal dialog) hears nothing
    LPARAM screenPoint = MAKELPARAM(static_cast<unsigned>(screen.x), static_cast<unsigned>(screen.y));
    // A capture skips the hit test: the holder gets client messages even when the mouse is over a
    // frame or outside the window.
    LRESULT hit = GetCapture() ? HTCLIENT : SendMessage(target, WM_NCHITTEST, 0, screenPoint);
    if (!GetCapture() && message == WM_MOUSEMOVE)
    {
        // The window chooses its cursor first. The class cursor is used only in the client area,
        // when WM_SETCURSOR returned 0 and its handler left the cursor as it was.
        HCURSOR before = GetCursor();
        if (!SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                         MAKELPARAM(static_cast<unsigned>(hit), message)) &&
            GetCursor() == before && hit == HTCLIENT)
            if (auto w = Find(target); w && w->windowClass->cursor)
                SetCursor(w->windowClass->cursor);
    }
    bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    // Frame presses return before the double-click check, so they are posted as single presses and
    // do not alter the remembered last press.
    if (hit != HTCLIENT && IsWindow(target))
    {
        // The frame: borders, caption, scroll bars.
        if (down)
            MouseActivate(target, hit, message);
        // Frame messages follow the same order as client ones, so the distance from WM_MOUSEMOVE
        // carries over: WM_LBUTTONDOWN (0x201) becomes WM_NCLBUTTONDOWN (0xA1).
        if (!IsWindow(target))
            return;
        (void)PostMessage(target, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), screenPoint);
        return;
    }
    if (down)
    {
        MouseActivate(target, hit, message);
        if (!IsWindow(target))
            return;
        DWORD now = GetTickCount();
        std::lock_guard guard(m.lock);
        auto w = Find(target);
        // A double click needs a class with CS_DBLCLKS, the same button and window, and a second
        // press close enough in time and place. The unsigned difference survives a wrap of the
        // tick count: from 0xFFFFFF00 to 0x64 is 356 ms.
        bool dbl = w && (w->windowClass->style & CS_DBLCLKS) && m.lastDown == message && m.lastDownWindow == target &&
                   !m.lastWasDouble && now - m.lastDownTime <= GetDoubleClickTime() &&
                   std::abs(screen.x - m.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                   std::abs(screen.y - m.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        m.lastDown = message;
        m.lastDownWindow = target;
        m.lastDownTime = now;
        m.lastDownPoint = screen;
        // Keeps a third quick press from pairing with the second: four quick presses give single,
        // double, single, double.
        m.lastWasDouble = dbl;
        // The same offset of 2 fits all three buttons: 0x201 becomes 0x203, and 0x204 becomes
        // 0x206.
        if (dbl)
            message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    }
    Point client = screen;
    ScreenToClient(target, &client);
    (void)PostMessage(target, message, MouseKeyFlags(),
                      MAKELPARAM(static_cast<unsigned>(client.x), static_cast<unsigned>(client.y)));
}

// Builds the lParam of a key message: repeat count 1, bit 29 for Alt, bit 30 for a key that was
// already down, bit 31 for a release. A held key repeats with 0x40000001, its release carries
// 0xC0000001, and Alt+A arrives as WM_SYSKEYDOWN with 0x20000001.
void InjectKey(UINT vk, bool down)
{
    // Must be read before SetKeyDown overwrites it, or each press would look like a repeat.
    bool wasDown = GetAsyncKeyState(static_cast<int>(vk)) < 0;
    SetKeyDown(static_cast<int>(vk), down);
    bool alt = GetAsyncKeyState(VK_MENU) < 0;
    bool sys = alt || vk == VK_F10 || vk == VK_MENU;
    LPARAM lp = 1;
    if (alt)
        lp |= LPARAM(1) << 29;
    if (wasDown)
        lp |= LPARAM(1) << 30;
    if (!down)
        lp |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    // Ctrl+Alt is AltGr: plain keys, no system messages.
    if (alt && GetAsyncKeyState(VK_CONTROL) < 0 && vk != VK_MENU)
        sys = false;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    detail::PostFocusInput(message, vk, lp);
}

// Sends a character that has no key as a VK_PACKET press and release, with the character from bit
// 16 up: 'A' (0x41) gives 0x00410001, then 0xC0410001. The key state stays unchanged.
void InjectCharacter(unsigned char c)
{
    detail::PostFocusInput(WM_KEYDOWN, VK_PACKET, 1 | (static_cast<LPARAM>(c) << 16));
    detail::PostFocusInput(WM_KEYUP, VK_PACKET, 1 | (static_cast<LPARAM>(c) << 16) | (LPARAM(3) << 30));
}

namespace detail {

// Fills in the window for queued input. False means that no window can take it, and the message is
// then left unchanged.
bool RouteFocusInput(MSG& m)
{
    HWND target = GetFocus();
    if (m.message == WM_MOUSEWHEEL && (!target || !IsWindow(target)))
    {
        // Without a focus the wheel goes to the window under the screen point that InjectMouse
        // packed into lParam.
        target = WindowFromPoint(Point{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
        if (!target)
            return false;
    }
    else if (!target || !IsWindow(target))
    {
        // A character without a key needs a window that types.
        target = m.wParam == VK_PACKET ? nullptr : GetActiveWindow();
        if (!target || !IsWindow(target))
            return false;
        // Keys with no focus are system keys, except AltGr's (Alt down, yet plain).
        const bool altGr = (m.lParam & (LPARAM(1) << 29)) && (m.message == WM_KEYDOWN || m.message == WM_KEYUP);
        // Bit 29 on a plain key message marks AltGr, because InjectKey turns other keys pressed
        // with Alt into system messages.
        if (!altGr && m.message == WM_KEYDOWN)
            m.message = WM_SYSKEYDOWN;
        else if (!altGr && m.message == WM_KEYUP)
            m.message = WM_SYSKEYUP;
    }
    m.hwnd = target;
    return true;
}

} // namespace detail

} // namespace platform
