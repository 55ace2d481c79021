#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/framework/CommandTarget.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// A C++ object bound to a window: its procedure cracks each message once
// into the typed handlers below; what a handler leaves goes to the window's
// previous procedure (Default). Commands from menus and accelerators are
// routed (RouteCommand); commands from controls come to OnCommand.

namespace platform {

class WindowBase : public CommandTarget
{
public:
    WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;
    // Destroys the window if it still exists.
    ~WindowBase() override;

    // Creates the window bound to this object; a null class gives the framework's own.
    [[nodiscard]] bool CreateEx(DWORD exStyle, const char* className, const char* text, DWORD style, const Rect& rect,
                                HWND parent, UINT id = 0);
    // Binds an existing window (a dialog's control) by taking over its procedure.
    [[nodiscard]] bool Attach(HWND hwnd);
    HWND Detach();
    bool DestroyWindow();
    HWND GetHandle() const { return hwnd; }
    // The object bound to a window, or null.
    static WindowBase* FromHandle(HWND hwnd);

    // Before dispatch: true keeps the message from its window. Called for the
    // window the message is for and then for each parent (see PreTranslateTree).
    virtual bool PreTranslateMessage(MSG& msg);
    // The chain from the message's window up to its top-level window.
    static bool PreTranslateTree(MSG& msg);

    // Command routing (menus, accelerators, toolbars): this window's map by default.
    virtual bool RouteCommand(UINT id, CommandState* update);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetText(const char* text) const;
    std::string GetText() const;
    HWND GetItem(int id) const;

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();
    // Called after WM_NCDESTROY, when the window has gone; a frame deletes itself here.
    virtual void PostNcDestroy() {}

    // Typed handlers; each returns true when it handled the message.
    virtual bool OnCreate(const CREATESTRUCT&) { return true; }
    virtual void OnDestroy() {}
    virtual bool OnClose() { return false; }
    virtual void OnSize(UINT, int, int) {}
    virtual void OnMove(int, int) {}
    virtual bool OnPaint(HDC, const Rect&) { return false; }
    virtual bool OnEraseBackground(HDC) { return false; }
    virtual void OnSetFocus(HWND) {}
    virtual void OnKillFocus(HWND) {}
    virtual bool OnKeyDown(UINT, UINT, UINT) { return false; }
    virtual bool OnKeyUp(UINT, UINT, UINT) { return false; }
    virtual bool OnChar(UINT, UINT, UINT) { return false; }
    virtual bool OnMouse(UINT, UINT, Point) { return false; } // any WM_MOUSEMOVE .. WM_MBUTTONDBLCLK
    virtual bool OnMouseWheel(UINT, int, Point) { return false; }
    virtual bool OnTimer(UINT_PTR) { return false; }
    virtual bool OnContextMenu(HWND, Point) { return false; }
    virtual bool OnSetCursor(HWND, UINT, UINT) { return false; }
    // A control's command or notification code.
    virtual bool OnCommand(UINT, UINT, HWND) { return false; }
    virtual bool OnNotify(const NMHDR&, LRESULT&) { return false; }
    virtual bool OnScroll(UINT, UINT, int, HWND) { return false; }
    virtual void OnInitMenuPopup(HMENU, UINT) {}

    // Control notifications by control id and code: WM_COMMAND codes
    // (EN_CHANGE, CBN_SELCHANGE ...) and WM_NOTIFY codes (NM_DBLCLK ...).
    void MapControl(UINT id, UINT code, std::function<void()> handler) { controls[Key(id, code)] = std::move(handler); }
    void MapNotify(UINT id, int code, std::function<LRESULT(const NMHDR&)> handler)
    {
        notifies[Key(id, static_cast<UINT>(code))] = std::move(handler);
    }

    HWND hwnd = nullptr;

private:
    static unsigned long long Key(UINT id, UINT code) { return (static_cast<unsigned long long>(id) << 32) | code; }
    std::map<unsigned long long, std::function<void()>> controls;
    std::map<unsigned long long, std::function<LRESULT(const NMHDR&)>> notifies;
    bool ControlNotification(UINT id, UINT code);
    bool NotifyNotification(const NMHDR& header, LRESULT& result);
    static LRESULT ObjectProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The framework class's procedure: binds the object being created at its first message.
    static LRESULT StartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void EnsureClass();
    WNDPROC previous = nullptr;
    const MSG* current = nullptr;
    MSG message;
    // False once the object is gone: a handler may delete its own window's
    // object (a frame closing its document), and the procedure must then not touch it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace platform
