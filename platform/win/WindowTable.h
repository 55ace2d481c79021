#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/Forward.h"
#include "platform/win/WinTypes.h"

// The windows and classes that exist, shared by the files of the window layer
// (not a public header). The table lock guards every field below; it is never
// held while a window procedure runs, so procedures may call back freely.

namespace platform::detail {

struct ClassData
{
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HCURSOR cursor = nullptr;
    std::uintptr_t background = 0;
    int wndExtra = 0;
};

// A window's own scroll bar (SB_HORZ or SB_VERT).
struct ScrollState
{
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int track = 0;
    bool disabled = false;
    bool tracking = false;
};

struct WindowData
{
    HWND handle = nullptr;
    std::shared_ptr<ClassData> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    HWND owner = nullptr;
    // Front to back: children[0] is the top of the z-order (GW_CHILD).
    std::vector<HWND> children;
    // Window rectangle: in the parent's client coordinates for a child, on the screen otherwise.
    Rect rect;
    std::string text;
    UINT_PTR id = 0;
    HMENU menu = nullptr;
    std::map<int, LONG_PTR> longs; // GWL_USERDATA, DWL_* and the class's extra bytes
    std::uintptr_t font = 0;
    std::thread::id thread;
    // The part of the client area waiting for WM_PAINT, in client coordinates.
    Rect update;
    bool eraseNeeded = false;
    bool frameNeeded = false; // the frame (border, caption) waits for painting
    bool destroying = false;
    bool created = false;
    DWORD trackFlags = 0;
    DWORD hoverTime = 0;
    bool hoverPending = false;
    Point lastMouse{-1, -1};
    ScrollState scroll[2];
    Rect restored; // a maximised top-level window's place before it covered the screen
    void* framework = nullptr; // the framework object bound to this window, if any
};

struct Table
{
    std::recursive_mutex lock;
    std::map<std::string, std::shared_ptr<ClassData>> classes; // by upper-case name
    std::map<std::uintptr_t, std::shared_ptr<WindowData>> windows;
    std::vector<HWND> topLevel; // front to back
    std::uintptr_t nextHandle = 0x10010;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
};

Table& GetTable();
// The window of a handle, or null for a handle that is not (or no longer) a window.
std::shared_ptr<WindowData> Find(HWND hwnd);
std::string UpperName(const char* name);
// The client rectangle's offset and size inside the window rectangle.
Rect ClientInsets(const WindowData& w);
// Screen position of the client area's origin.
Point ClientOrigin(HWND hwnd);
// The thread queue is woken (a message arrived, a timer changed).
void WakeThread(std::thread::id thread);
// Called by DestroyWindow once a window has gone, to drop its timers.
void DropTimersOf(HWND hwnd);
// Input for the focus window (WM_KEYDOWN ... WM_SYSKEYUP as the key gives
// them to a focus window, WM_MOUSEWHEEL) queued on the calling thread; its
// window is chosen when it is taken.
void PostFocusInput(UINT message, WPARAM wParam, LPARAM lParam);
// The window such input goes to now: the focus; with none, keys go to the
// active window (as system keys) and the wheel to the window under its point;
// false when no window can take it.
bool RouteFocusInput(MSG& m);
// Called when the focus or capture window goes away.
void ForgetInputOf(HWND hwnd);
// The first window (parents before children) of the calling thread that waits for WM_PAINT.
HWND FindWindowToPaint(HWND filter);
// Draws a window's menu bar into the band given (window coordinates).
void PaintMenuBar(HWND hwnd, DeviceContext* dc, const Rect& bar);
// Draws the window's scroll bars into its frame (window coordinates of the
// rectangle inside the borders).
void PaintScrollBars(HWND hwnd, DeviceContext* dc, const Rect& inside);
// The scroll bar under a screen point: HTVSCROLL, HTHSCROLL or HTNOWHERE.
int ScrollBarHitTest(HWND hwnd, Point screen);
// A press on a scroll bar: the scroll messages until the button is released.
void TrackScrollBar(HWND hwnd, int hit, Point screen);
// The menu bar's items in window coordinates (empty without a menu bar).
std::vector<Rect> MenuBarItemRects(HWND hwnd);
// Opens the popup of a menu bar item (by position) as the user would.
void OpenMenuBarItem(HWND hwnd, int position);
// The menu bar item whose text has the mnemonic, -1 when none.
int FindMenuBarMnemonic(HWND hwnd, char c);
// Cancels menus and modal state when the window goes (dialog records).
void ForgetDialogOf(HWND hwnd);

} // namespace platform::detail
