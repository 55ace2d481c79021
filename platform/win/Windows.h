#pragma once

#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// Window classes and windows: creation, destruction, the parent/child/owner
// tree and z-order, styles, text, position, visibility and enabling. Texts
// are bytes in the current code page. Every call checks its handle and fails
// with false, 0 or null for one that is not a window.

namespace platform {

[[nodiscard]] ATOM RegisterClass(const WNDCLASS& windowClass);
bool UnregisterClass(const char* className);
[[nodiscard]] bool GetClassInfo(const char* className, WNDCLASS* out);
int GetClassName(HWND hwnd, char* buffer, int size);

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
inline HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}
// Position value that lets the layer choose (top-level windows).
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);
bool IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND parent);
HWND GetAncestorRoot(HWND hwnd);
HWND GetDesktopWindow();
// Children front to back; the callback returns false to stop.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
bool EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data);

LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline long GetWindowLong(HWND hwnd, int index) { return static_cast<long>(GetWindowLongPtr(hwnd, index)); }
inline long SetWindowLong(HWND hwnd, int index, long value) { return static_cast<long>(SetWindowLongPtr(hwnd, index, value)); }
int GetDlgCtrlID(HWND hwnd);

bool SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);

bool ShowWindow(HWND hwnd, int command);
bool IsWindowVisible(HWND hwnd);
// A top-level window shown with SW_SHOWMAXIMIZED covers the screen (WS_MAXIMIZE)
// until SW_RESTORE or SW_SHOWNORMAL gives back its place.
bool IsZoomed(HWND hwnd);
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
bool BringWindowToTop(HWND hwnd);

bool GetWindowRect(HWND hwnd, Rect* out);
bool GetClientRect(HWND hwnd, Rect* out);
bool ClientToScreen(HWND hwnd, Point* point);
bool ScreenToClient(HWND hwnd, Point* point);
// Maps points between two windows' client areas (null = the screen).
int MapWindowPoints(HWND from, HWND to, Point* points, int count);
// Size of the frame, caption, menu bar and scroll bars for a client area.
bool AdjustWindowRectEx(Rect* rect, DWORD style, bool hasMenu, DWORD exStyle);

// The deepest visible, enabled-or-not window under a screen point.
HWND WindowFromPoint(Point screen);
// The same within the top-level window a display shows at the point (its
// own stacking may differ from the layer's); WindowFromPoint when that
// window is gone, hidden or does not hold the point.
HWND WindowFromPointIn(HWND shown, Point screen);
// The direct child under a point in the parent's client coordinates (the parent itself when none).
HWND ChildWindowFromPoint(HWND parent, Point client);

// The framework object bound to a window (ownership stays with the framework).
void* GetWindowObject(HWND hwnd);
void SetWindowObject(HWND hwnd, void* object);

} // namespace platform
