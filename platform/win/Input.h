#pragma once

#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// Keyboard focus, activation, mouse capture, mouse tracking and cursors.

namespace platform {

// Sends WM_KILLFOCUS to the old window and WM_SETFOCUS to the new one; a
// disabled window or one whose top-level window is disabled is refused.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND hwnd);

HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();

// WM_MOUSEHOVER after the mouse rests for the hover time, WM_MOUSELEAVE when it leaves.
bool TrackMouseEvent(TRACKMOUSEEVENT* track);

HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The system cursor id of a handle from LoadCursor (IDC_ARROW ...), 0 for others.
unsigned GetCursorId(HCURSOR cursor);
bool GetCursorPos(Point* point);
bool SetCursorPos(int x, int y);
// Keeps the mouse inside a screen rectangle (null frees it).
bool ClipCursor(const Rect* rect);
bool GetClipCursor(Rect* rect);
UINT GetDoubleClickTime();

} // namespace platform

namespace platform {

// Input from a display (or a test) enters here, so that every display routes
// it alike. Moves and buttons go at once to the capture window or the window
// under the point, with double clicks, WM_SETCURSOR, hover and leave. Keys
// and the wheel are queued without a window and go to the window that has
// the focus when the program takes them: keys typed in one go after a Tab
// reach the control the Tab moved to. With no focus then, keys go to the active
// window as system keys and the wheel to the window under its point. The
// state GetAsyncKeyState reads changes when the key comes in, GetKeyState's
// when its message is taken.
// message: WM_MOUSEMOVE, WM_[LRM]BUTTONDOWN/UP or WM_MOUSEWHEEL (wheelDelta in 120 steps).
// `shown`: the top-level window the display had at the point, which the user
// saw there; the layer's stacking decides without it.
void InjectMouse(UINT message, Point screen, int wheelDelta = 0, HWND shown = nullptr);
void InjectKey(UINT virtualKey, bool down);
// A character with no key of its own (accented letters ...), in the current code page.
void InjectCharacter(unsigned char c);

} // namespace platform
