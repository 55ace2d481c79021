/*
 * Binds C++ objects to window handles and turns raw messages into calls of typed handlers.
 * CreateEx leaves the object in a per-thread slot, from which StartProc takes it at the window's
 * first message; Attach instead swaps the procedure of an existing window. From then on ObjectProc
 * finds the object, records the message as current and calls WindowProc. What the handlers leave
 * goes through Default, which reads that record, to the previous procedure. WM_NCDESTROY ends the
 * binding.
 */
#include "platform/framework/WindowBase.h"

#include <mutex>

#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

constexpr const char* FrameworkClass = "SuiteWindow";

// The object being created: its window gets it at WM_NCCREATE.
thread_local WindowBase* creating = nullptr;

} // namespace

WindowBase::~WindowBase()
{
    *alive = false;
    if (hwnd && IsWindow(hwnd))
    {
        HWND h = hwnd;
        // Unbound before it is destroyed, so WM_DESTROY and WM_NCDESTROY no longer reach an object
        // whose derived part is already gone.
        Detach();
        platform::DestroyWindow(h);
    }
}

void WindowBase::EnsureClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc;
        // Without CS_DBLCLKS a double click would arrive as two plain button presses.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &WindowBase::StartProc;
        wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
        wc.hbrBackground = COLOR_WINDOW + 1;
        wc.lpszClassName = FrameworkClass;
        (void)RegisterClass(wc);
    });
}

bool WindowBase::CreateEx(DWORD exStyle, const char* className, const char* text, DWORD style, const Rect& rect,
                          HWND parent, UINT id)
{
    if (hwnd)
        return false;
    EnsureClass();
    creating = this;
    HWND h = CreateWindowEx(exStyle, className ? className : FrameworkClass, text, style, rect.left, rect.top,
                            rect.Width(), rect.Height(), parent,
                            (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)) : nullptr,
                            nullptr, this);
    // StartProc has cleared this already for the framework's class; for another class it must be
    // emptied here, or the next framework window on this thread would bind to this object.
    creating = nullptr;
    // A window of another class is bound once made (it has already had WM_CREATE).
    if (h && !hwnd && !Attach(h))
    {
        platform::DestroyWindow(h);
        return false;
    }
    return h != nullptr && hwnd == h;
}

LRESULT WindowBase::StartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowBase* self = creating;
    // The slot is empty when a window of this class is made without CreateEx; such a window stays
    // unbound.
    if (!self || self->hwnd)
        return DefWindowProc(hwnd, message, wParam, lParam);
    creating = nullptr;
    self->hwnd = hwnd;
    SetWindowObject(hwnd, self);
    // The class's own procedure is StartProc, which has nothing more to do, so Default goes
    // straight to DefWindowProc.
    self->previous = DefWindowProc;
    SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ObjectProc));
    return ObjectProc(hwnd, message, wParam, lParam);
}

bool WindowBase::Attach(HWND hwnd)
{
    // One object per window and one window per object: a second binding would lose the procedure
    // to put back.
    if (this->hwnd || !IsWindow(hwnd) || FromHandle(hwnd))
        return false;
    this->hwnd = hwnd;
    SetWindowObject(hwnd, this);
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ObjectProc)));
    return true;
}

// Gives the window its former procedure back and returns the handle; the window itself lives on.
// If it has already gone, only the object's fields are cleared.
HWND WindowBase::Detach()
{
    HWND h = hwnd;
    if (h && IsWindow(h))
    {
        if (previous)
            SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        SetWindowObject(h, nullptr);
    }
    hwnd = nullptr;
    previous = nullptr;
    return h;
}

bool WindowBase::DestroyWindow() { return hwnd && platform::DestroyWindow(hwnd); }

WindowBase* WindowBase::FromHandle(HWND hwnd) { return static_cast<WindowBase*>(GetWindowObject(hwnd)); }

LRESULT WindowBase::ObjectProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowBase* self = FromHandle(hwnd);
    if (!self)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // This copy keeps the flag readable after the object is deleted.
    std::shared_ptr<bool> alive = self->alive;
    // Messages nest: if a WM_COMMAND handler resizes its window, WM_SIZE comes in before it
    // returns. Putting the outer message back lets a later Default still pass on WM_COMMAND.
    MSG saved = self->message;
    const MSG* savedCurrent = self->current;
    self->message = MSG{hwnd, message, wParam, lParam, 0, Point{}};
    self->current = &self->message;
    LRESULT r = self->WindowProc(message, wParam, lParam);
    if (!*alive)
        return r;
    self->message = saved;
    self->current = savedCurrent;
    // The last message a window gets. The fields are cleared before PostNcDestroy, since nothing
    // may touch the object after it.
    if (message == WM_NCDESTROY)
    {
        self->hwnd = nullptr;
        self->previous = nullptr;
        SetWindowObject(hwnd, nullptr);
        self->PostNcDestroy(); // may delete self
    }
    return r;
}

LRESULT WindowBase::Default()
{
    // Outside a message there is nothing to pass on.
    if (!current)
        return 0;
    WNDPROC previous = this->previous ? this->previous : DefWindowProc;
    return CallWindowProc(previous, current->hwnd, current->message, current->wParam, current->lParam);
}

bool WindowBase::PreTranslateMessage(MSG&) { return false; }

bool WindowBase::PreTranslateTree(MSG& msg)
{
    // GetParent gives a popup's owner, so the walk ends at the first window without WS_CHILD; a
    // dialog's keys do not reach the window that owns it.
    for (HWND h = msg.hwnd; h; h = (GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
        if (WindowBase* w = FromHandle(h))
            if (w->PreTranslateMessage(msg))
                return true;
    return false;
}

bool WindowBase::RouteCommand(UINT id, CommandState* update) { return OnCmdMsg(id, update); }

LRESULT WindowBase::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return platform::SendMessage(hwnd, message, wParam, lParam);
}

bool WindowBase::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return platform::PostMessage(hwnd, message, wParam, lParam);
}

void WindowBase::SetText(const char* text) const { SetWindowText(hwnd, text); }

std::string WindowBase::GetText() const
{
    int n = GetWindowTextLength(hwnd);
    // One more for the terminating null: "OK" needs 3 bytes, and the resize below cuts it back to
    // the 2 copied.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = GetWindowText(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

bool WindowBase::ControlNotification(UINT id, UINT code)
{
    auto it = controls.find(Key(id, code));
    if (it == controls.end())
        return false;
    // Called from a copy, because the handler may map the control anew or delete this object,
    // either of which would destroy the stored function while it runs.
    auto handler = it->second;
    handler();
    return true;
}

bool WindowBase::NotifyNotification(const NMHDR& header, LRESULT& result)
{
    // Codes such as NM_DBLCLK (-3) are negative; as UINT, here and in MapNotify, they fill only
    // the low 32 bits and leave the id's half alone.
    auto it = notifies.find(Key(static_cast<UINT>(header.idFrom), header.code));
    if (it == notifies.end())
        return false;
    auto handler = it->second;
    result = handler(header);
    return true;
}

HWND WindowBase::GetItem(int id) const { return GetDlgItem(hwnd, id); }

LRESULT WindowBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        // -1 makes the creation fail, so CreateEx returns false for a framework window.
        if (!OnCreate(*reinterpret_cast<const CREATESTRUCT*>(lParam)))
            return -1;
        return Default();
    case WM_DESTROY:
        OnDestroy();
        return Default();
    case WM_CLOSE:
        // True keeps the window open; otherwise DefWindowProc destroys it.
        if (OnClose())
            return 0;
        return Default();
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
        return Default();
    case WM_MOVE:
        // Read as signed, since a window can lie left of or above the origin: an x of -5 comes as
        // 0xFFFB, which LOWORD would make 65531.
        OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return Default();
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        const bool painted = dc && OnPaint(dc, ps.rcPaint);
        // An attached control that the object does not paint paints itself:
        // its own procedure gets the area back to paint.
        const bool controlPaints = !painted && previous && previous != DefWindowProc;
        if (controlPaints)
            InvalidateRect(hwnd, &ps.rcPaint, ps.fErase);
        EndPaint(hwnd, &ps);
        // Default runs only after EndPaint, so the control's own BeginPaint is not nested in this
        // one.
        return controlPaints ? Default() : 0;
    }
    case WM_ERASEBKGND:
        if (OnEraseBackground(reinterpret_cast<HDC>(wParam)))
            return 1;
        return Default();
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wParam));
        return Default();
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<HWND>(wParam));
        return Default();
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))))
            return 0;
        return Default();
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (OnKeyUp(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))))
            return 0;
        return Default();
    case WM_CHAR:
        if (OnChar(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))))
            return 0;
        return Default();
    case WM_MOUSEWHEEL:
        // The wheel's point is in screen coordinates, unlike the client coordinates OnMouse gets.
        if (OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            return 0;
        return Default();
    case WM_TIMER:
        if (OnTimer(wParam))
            return 0;
        return Default();
    case WM_CONTEXTMENU:
        if (OnContextMenu(reinterpret_cast<HWND>(wParam), Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            return 0;
        return Default();
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))))
            return 1;
        return Default();
    case WM_COMMAND:
    {
        UINT id = LOWORD(wParam), code = HIWORD(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        // The mapped handler comes first, then OnCommand, then the route. A code such as EN_CHANGE
        // that neither of the first two takes is not routed, as its id names a control and not a
        // command.
        if (control && ControlNotification(id, code))
            return 0;
        if (OnCommand(id, code, control))
            return 0;
        // Menus, accelerators and clicked buttons go along the command route.
        if ((!control || code == BN_CLICKED) && RouteCommand(id, nullptr))
            return 0;
        return Default();
    }
    case WM_NOTIFY:
    {
        LRESULT result = 0;
        // The handler's result is returned as it stands, because some notifications read an answer
        // from it.
        if (lParam && NotifyNotification(*reinterpret_cast<const NMHDR*>(lParam), result))
            return result;
        if (lParam && OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result))
            return result;
        return Default();
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The thumb position is a signed 16-bit value: 0xFFF6 becomes -10.
        if (OnScroll(message, LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam)))
            return 0;
        return Default();
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)));
        return Default();
    default:
        // The range ends just before WM_MOUSEWHEEL, which has its own case above.
        if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK)
        {
            if (OnMouse(message, static_cast<UINT>(wParam), Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
                return 0;
        }
        return Default();
    }
}

} // namespace platform
