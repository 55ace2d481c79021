#pragma once

#include <string>

#include "platform/gdi/GdiObjects.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinTypes.h"
#include "platform/win/Windows.h"

// What every standard control needs: its state object, its font, its painting,
// its notifications to the parent and the owner-draw record.

namespace platform {

// The record of WM_DRAWITEM (its lParam).
struct DRAWITEMSTRUCT
{
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    Rect rcItem;
    std::uintptr_t itemData = 0;
};

// The record of WM_MEASUREITEM (its lParam); the owner fills itemHeight.
struct MEASUREITEMSTRUCT
{
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    std::uintptr_t itemData = 0;
};

namespace controls {

// The extra bytes every control class reserves for its state pointer.
constexpr int StateSlot = 0;

template <class T>
T* StateOf(HWND hwnd)
{
    return reinterpret_cast<T*>(GetWindowLongPtr(hwnd, StateSlot));
}

template <class T>
T* CreateState(HWND hwnd)
{
    T* state = new T();
    SetWindowLongPtr(hwnd, StateSlot, reinterpret_cast<LONG_PTR>(state));
    return state;
}

template <class T>
void DestroyState(HWND hwnd)
{
    delete StateOf<T>(hwnd);
    SetWindowLongPtr(hwnd, StateSlot, 0);
}

// The window procedure of a control whose state sits in the state slot: the
// state lives from WM_NCCREATE to WM_NCDESTROY, and every message in between
// goes to handle(hwnd, state, message, wParam, lParam).
template <class T, class Handler>
LRESULT DispatchWithState(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Handler handle)
{
    if (message == WM_NCCREATE)
        CreateState<T>(hwnd);
    T* state = StateOf<T>(hwnd);
    if (message == WM_NCDESTROY || !state)
    {
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        if (message == WM_NCDESTROY)
            DestroyState<T>(hwnd);
        return result;
    }
    return handle(hwnd, *state, message, wParam, lParam);
}

DWORD StyleOf(HWND hwnd);
// Invalidates the whole client area, background included.
void Redraw(HWND hwnd);
// WM_COMMAND with the control's id and the code, to the parent.
void NotifyParent(HWND hwnd, unsigned code);
// WM_NOTIFY to the parent with the header (the first member of a larger
// record) filled in for this control and code; 0 without a parent.
LRESULT SendNotify(HWND hwnd, NMHDR& header, int code);
// The font set with WM_SETFONT, or the UI font.
FontHandle ControlFont(HWND hwnd);
// A context on the client area with the control's font, released when it goes.
class ClientDC
{
public:
    explicit ClientDC(HWND hwnd);
    ~ClientDC();
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    HDC Get() const { return dc; }
    explicit operator bool() const { return dc != nullptr; }
    DeviceContext* operator->() const { return dc; }

private:
    HWND hwnd;
    HDC dc;
};
// BeginPaint to EndPaint around a control's WM_PAINT, with its client
// rectangle; false when there is nothing to paint on.
class PaintScope
{
public:
    explicit PaintScope(HWND hwnd);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    explicit operator bool() const { return dc != nullptr; }
    HDC Dc() const { return dc; }
    const Rect& Client() const { return client; }

private:
    HWND hwnd;
    PAINTSTRUCT paint;
    HDC dc;
    Rect client;
};
bool ShiftDown();
bool ControlDown();
// Registers a control class with a state slot; true when it exists with this procedure already.
bool RegisterControlClass(const char* name, WNDPROC proc, UINT style);
// Case-insensitive comparison of code-page bytes, as lists sort and find.
int CompareNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

} // namespace controls
} // namespace platform
