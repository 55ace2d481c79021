#pragma once

#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// Sending and posting, one queue per thread, the message loop calls, key
// state and timers. A message posted to a window goes to the queue of the
// thread that created it; a message sent across threads waits for that thread
// to take it.

namespace platform {

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Posts to the calling thread's queue with no window.
[[nodiscard]] bool PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;
// Returns false when nothing is waiting. Paint and timer messages are made
// when the queue is otherwise empty.
bool PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
// Waits for a message; false (0) on WM_QUIT.
int GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Waits until something is in the queue (or a timer is due).
void WaitMessage();
// Key down/up to WM_CHAR / WM_SYSCHAR posted after it; true when a character was made.
bool TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// True when the queue of the calling thread has nothing to hand out now.
bool IsQueueEmpty();

// A number in 0xC000..0xFFFF, the same for the same name (compared without regard to case).
UINT RegisterWindowMessage(const char* name);

DWORD GetMessageTime();
Point GetMessagePos();
DWORD GetTickCount();

// Key state as of the message being processed: bit 0x8000 down, bit 1 toggled.
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);
// The layer keeps the key state from the input it delivers; the display calls this.
void SetKeyDown(int virtualKey, bool down);

// Timers: WM_TIMER is posted to the window (or the procedure called) every
// interval milliseconds while the thread takes messages.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT intervalMs, TIMERPROC proc);
bool KillTimer(HWND hwnd, UINT_PTR id);

} // namespace platform
