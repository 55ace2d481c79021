#pragma once

#include "platform/win/Paint.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The main window of the analysis program ("QUORIN MAIN"), its placement,
// its messages and the program's message loop.
namespace quorin
{

// The request to open the file whose name a second start put in the main
// window's title.
inline constexpr platform::UINT WM_OPEN_REQUEST = 0xC001;
// A hand-over from a second start arrived (drained by the main window).
inline constexpr platform::UINT WM_HANDOVER_ARRIVED = 0xC002;
// The session asks the program to end (a termination signal): the front
// window is closed as the user would close it.
inline constexpr platform::UINT WM_TERMINATION_REQUEST = 0xC003;

inline constexpr const char* MainWindowClass = "QUORIN MAIN";
inline constexpr int ShowMaximised = 3;
inline constexpr int ShowNormal = 5;

struct MainWindowState
{
    platform::HWND hostWindow = nullptr;
    int startShow = ShowMaximised;
    platform::Rect startRect{0, 0, 750, 550};
    int heldShow = ShowNormal;     // 3 maximised, 5 otherwise; saved at exit
    platform::Rect savedRect{0, 0, 750, 550};
    platform::Rect clientRect{};
    bool sidePanelPending = false;
    // The main window has painted with a survey open: its first screen is
    // shown once nothing is left to paint (the survey's panel comes after it).
    bool firstPaintSeen = false;
    bool companionActionRunning = false;
    bool endAfterModal = false; // a termination request closed a modal dialog: the main window closes next
    std::string productTitle = "Le Quorin";
};

MainWindowState& MainState();

// 1 when the seven window classes are registered, else 0 (registration stops at the first failure).
int RegisterWindowClasses();
// The show command and rectangle stored in Quorin.ini [MAINWINDOW], checked against the desktop.
void GetMainWindowPlacement(int* show, platform::Rect* rect);
// Creates and shows the main window at its stored place, then runs afterCreate
// (the start-up steps that need it). 1 when created.
int CreateMainWindow(platform::HWND host, const std::function<void()>& afterCreate);
platform::LRESULT MainWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam);
// A termination request (SIGTERM): closes what is in front, a modal dialog
// (the program then ends after it), the active view, else the main window.
// boxCancelled: the request already ended a message box of the display, and
// the program ends next.
void HandleTerminationRequest(platform::HWND window, bool boxCancelled);
// The open request: the title's text opened as a survey (see the main window).
void HandleOpenRequest(platform::HWND window);
// The client area filled with the panel colour, with the border pen when asked.
void FillPanelArea(platform::HWND window, platform::HDC dc, bool border);
// One step of the message loop: false when the quit message came.
bool RunMessageStep();
// The program's modeless windows, asked in order whether they take a message.
void AddModelessWindow(platform::HWND window);
void RemoveModelessWindow(platform::HWND window);
int IsModelessDialogMessage(platform::MSG* msg);
// Hand-overs of second starts: queued from any thread, taken by the main window.
void QueueHandOver(const std::string& commandLine);

} // namespace quorin
