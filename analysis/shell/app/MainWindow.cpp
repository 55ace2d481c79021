/*
 * Runs the main window from class registration to its destruction, along with the message loop
 * that feeds it. The view procedures must be in Handlers() before RegisterWindowClasses, which
 * must come before CreateMainWindow. After that, RunMessageStep takes one message at a time and
 * offers it to the active view, the accelerators and the modeless dialogs before it is dispatched
 * to its window. MainState() carries what these steps tell each other, such as a pending side
 * panel or an end that waits for a modal dialog. Texts from second starts enter through a locked
 * list and are handled in the window's own procedure.
 */
#include "analysis/shell/app/MainWindow.h"

#include "analysis/shell/app/Accelerators.h"
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/app/StartReport.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

namespace quorin
{

namespace
{

// At 750 by 550 it meets the minimum size that IsAcceptable asks for.
constexpr platform::Rect FallbackRect{0, 0, 750, 550};

std::mutex handOverLock; // guards handOvers
// Command lines in order of arrival, waiting for TakeHandOvers.
std::vector<std::string> handOvers;

std::vector<platform::HWND>& Modeless()
{
    static std::vector<platform::HWND> windows;
    return windows;
}

// The screen's work area: where the main window is placed and maximised.
platform::Rect Desktop() { return platform::GetDisplay().GetWorkArea(); }

// Asks for at least 700 by 500 and for contact with the work area, not for a full fit. On an area
// 1920 wide, a window from 1900 to 2600 passes, while one that starts at 1930 does not.
bool IsAcceptable(const platform::Rect& r, const platform::Rect& desktop)
{
    return r.right - r.left >= 700 && r.bottom - r.top >= 500 && r.top <= desktop.bottom && r.left <= desktop.right &&
           r.bottom >= desktop.top && r.right >= desktop.left && r.top < r.bottom && r.left < r.right;
}

// Stands in for a view class that has no procedure in Handlers().viewProcedures, so that the class
// can still be registered.
platform::LRESULT ViewFallbackProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    return platform::DefWindowProc(window, message, wParam, lParam);
}

platform::LRESULT ForwardToActiveView(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    const platform::HWND view = Handlers().survey.getActiveView ? Handlers().survey.getActiveView() : nullptr;
    return view != nullptr ? platform::SendMessage(view, message, wParam, lParam) : 0;
}

void TakeHandOvers(platform::HWND window)
{
    std::vector<std::string> taken;
    {
        // The list is swapped out under the lock and worked through after it is released. Opening
        // a survey can take long or show a message, and QueueHandOver must not wait for that.
        std::lock_guard guard(handOverLock);
        taken.swap(handOvers);
    }
    for (const std::string& text : taken)
    {
        // The window title carries the text to HandleOpenRequest, which reads it back. SendMessage
        // returns only when the request has been handled, so the next text cannot overwrite the
        // title too early; a posted message would lose all but the last.
        platform::SetWindowText(window, text.c_str());
        BringWindowToFront(window);
        platform::SendMessage(window, WM_OPEN_REQUEST, 0, 0);
    }
}

void OnDestroy(platform::HWND window)
{
    // While the window is maximised its rectangle is just the work area, so savedRect keeps its
    // earlier value, at first the start rectangle.
    if (MainState().heldShow != ShowMaximised)
        platform::GetWindowRect(window, &MainState().savedRect);
    ReturnStageMenusToBar();
    ExitProgram();
}

// Maximises by hand: the style bit is set and the window is moved over the work area. The bit must
// come first, because the move brings WM_SIZE, which reads it to set heldShow.
void MaximiseMainWindow(platform::HWND window)
{
    const platform::Rect desktop = Desktop();
    platform::SetWindowLong(window, platform::GWL_STYLE,
                            platform::GetWindowLong(window, platform::GWL_STYLE) | static_cast<long>(platform::WS_MAXIMIZE));
    platform::MoveWindow(window, desktop.left, desktop.top, desktop.right - desktop.left, desktop.bottom - desktop.top,
                         true);
}

} // namespace

MainWindowState& MainState()
{
    static MainWindowState state;
    return state;
}

int RegisterWindowClasses()
{
    struct ClassEntry
    {
        const char* name;
        bool view;
    };
    static constexpr ClassEntry Classes[] = {
        {MainWindowClass, false}, {"QUORIN META", true}, {"QUORIN HISTO", true}, {"QUORIN AFM", true},
        {"QUORIN TRI", true},     {"QUORIN REGMUL", true}, {"QUORIN GW", true},
    };
    for (const ClassEntry& entry : Classes)
    {
        platform::WNDCLASS windowClass;
        windowClass.style = platform::CS_HREDRAW | platform::CS_VREDRAW;
        windowClass.hCursor = platform::LoadCursor(nullptr, reinterpret_cast<const char*>(platform::IDC_ARROW));
        windowClass.lpszClassName = entry.name;
        if (entry.view)
        {
            windowClass.style |= platform::CS_DBLCLKS;
            // The procedure is looked up once, here; a later change in viewProcedures has no
            // effect on a class already registered.
            const auto found = Handlers().viewProcedures.find(entry.name);
            windowClass.lpfnWndProc = found != Handlers().viewProcedures.end() && found->second != nullptr
                                          ? found->second
                                          : ViewFallbackProc;
            // Win32 takes a system colour number plus one in place of a brush; the one keeps
            // colour 0 apart from "no brush".
            windowClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        }
        else
        {
            windowClass.lpfnWndProc = MainWindowProc;
            windowClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        }
        // A class left from an earlier registration is dropped first, as registering the same name
        // twice would fail.
        platform::WNDCLASS existing;
        if (platform::GetClassInfo(entry.name, &existing))
            platform::UnregisterClass(entry.name);
        if (platform::RegisterClass(windowClass) == 0)
            return 0;
    }
    return 1;
}

void GetMainWindowPlacement(int* show, platform::Rect* rect)
{
    // Maximised is the default, and also the result for "0" or text that is not a number, since
    // atoi gives 0 for both.
    int command = std::atoi(ReadIniString("MAINWINDOW", "CMDSHOW", "3", QuorinIni()).c_str());
    *show = command == 0 ? ShowMaximised : command;
    const std::string stored = ReadIniString("MAINWINDOW", "RECTANGLE", "x", QuorinIni());
    const platform::Rect desktop = Desktop();
    platform::Rect r = FallbackRect;
    // A missing entry reads as "x" and means the work area less 100 on each side: 1920 by 1040
    // gives 100, 100, 1820, 940. An area of 800 by 600 would leave 600 by 400, below the minimum,
    // so the check at the end takes FallbackRect. Stored text needs four numbers; with fewer, the
    // whole rectangle is reset because sscanf may already have changed some sides.
    if (!stored.empty() && stored[0] == 'x')
        r = {desktop.left + 100, desktop.top + 100, desktop.right - 100, desktop.bottom - 100};
    else if (std::sscanf(stored.c_str(), "%d %d %d %d", &r.left, &r.top, &r.right, &r.bottom) != 4)
        r = FallbackRect;
    *rect = IsAcceptable(r, desktop) ? r : FallbackRect;
}

int CreateMainWindow(platform::HWND host, const std::function<void()>& afterCreate)
{
    MainWindowState& state = MainState();
    state.hostWindow = host;
    GetMainWindowPlacement(&state.startShow, &state.startRect);
    const platform::Rect& r = state.startRect;
    const platform::HWND window =
        platform::CreateWindow(MainWindowClass, state.productTitle.c_str(), platform::WS_OVERLAPPEDWINDOW, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, host, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return 0;
    // Set before the window is shown, so that code reached by the first messages and afterCreate
    // finds the main window through MainWindow().
    MainWindow() = window;
    // Gives OnDestroy a normal rectangle to keep if the window stays maximised for the whole
    // session.
    state.savedRect = r;
    // A maximised start uses plain SW_SHOW, since MaximiseMainWindow does the sizing itself.
    platform::ShowWindow(window, state.startShow == ShowMaximised ? platform::SW_SHOW : state.startShow);
    if (state.startShow == ShowMaximised)
        MaximiseMainWindow(window);
    else
        FitToWorkArea(window);
    // Paints at once instead of waiting for the loop, so the window has its content while
    // afterCreate runs.
    platform::UpdateWindow(window);
    if (afterCreate)
        afterCreate();
    return 1;
}

void FillPanelArea(platform::HWND window, platform::HDC dc, bool border)
{
    platform::Rect client{};
    platform::GetClientRect(window, &client);
    platform::BrushHandle brush = platform::CreateSolidBrush(platform::MakeColorRef(238, 242, 253));
    platform::PenHandle pen = border ? platform::CreatePen(platform::PS_SOLID, 1, platform::MakeColorRef(140, 173, 226))
                                     : platform::GetStockPen(platform::NULL_PEN);
    platform::BrushHandle oldBrush = dc->SelectBrush(brush);
    platform::PenHandle oldPen = dc->SelectPen(pen);
    // GDI draws a rectangle one pixel smaller each way with a null pen. Without a border the right
    // and bottom sides are therefore moved out by 1 to fill the last column and row.
    dc->Rectangle(client.left, client.top, client.right + (border ? 0 : 1), client.bottom + (border ? 0 : 1));
    // The old pen and brush go back into the device context before the new ones go out of scope.
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}

void HandleOpenRequest(platform::HWND window)
{
    char title[255] = {};
    // The title must be read before it is restored below, since it holds the requested path. It is
    // restored even when the request then leads to nothing.
    platform::GetWindowText(window, title, static_cast<int>(sizeof title));
    SurveyOperations& survey = Handlers().survey;
    if (survey.updateMainTitle)
        survey.updateMainTitle();
    else
        platform::SetWindowText(window, MainState().productTitle.c_str());
    std::string path(title);
    // A command line may quote its path: "C:\a.que" in quotes becomes the bare path, which the
    // file test needs.
    path.erase(std::remove(path.begin(), path.end(), '"'), path.end());
    std::error_code error;
    // Anything but an existing regular file ends the request without a message; with the error
    // code, a failed lookup counts as no file instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return;
    // Another owner means a dialog is in front, and the survey must not be changed under it.
    if (GetDialogOwner() != window)
    {
        ShowShellMessage(0, "Impossible d'ouvrir '#' maintenant", {path});
        return;
    }
    // A result of 0 means the current survey stays, so the new one is not opened. WM_CLOSE reads
    // the result the same way.
    if (CloseSurveyIfAny() == 0)
        return;
    (void)CallIfSet(survey.openSurvey, path);
}

void HandleTerminationRequest(platform::HWND window, bool boxCancelled)
{
    // A modal dialog in front (the main window is disabled under it) closes
    // as with its Cancel, and the program ends once it is gone, as it does
    // after a message box the request cancelled; else the active view
    // closes, and without one the main window.
    MainWindowState& state = MainState();
    // Only ever set here, so a request without a cancelled box does not wipe out an end that is
    // already due.
    state.endAfterModal = state.endAfterModal || boxCancelled;
    const platform::HWND owner = GetDialogOwner();
    if (owner != window && !platform::IsWindowEnabled(window))
    {
        // The close is only posted to the dialog, so the flag has to remember the rest:
        // HandleMessage sees it once the main window is enabled again and then posts WM_CLOSE
        // there.
        state.endAfterModal = true;
        (void)platform::PostMessage(owner, platform::WM_CLOSE, 0, 0);
        return;
    }
    if (state.endAfterModal)
    {
        state.endAfterModal = false;
        (void)platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
        return;
    }
    SurveyOperations& survey = Handlers().survey;
    // The view's handle is checked before use; if it no longer names a window, the main window
    // gets the close instead.
    const platform::HWND view = survey.getActiveView ? survey.getActiveView() : nullptr;
    (void)platform::PostMessage(view != nullptr && platform::IsWindow(view) ? view : window, platform::WM_CLOSE, 0, 0);
}

platform::LRESULT MainWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam)
{
    MainWindowState& state = MainState();
    switch (message)
    {
    case WM_OPEN_REQUEST:
        // An open request that comes during a companion action is dropped, not kept for later.
        if (!state.companionActionRunning)
            HandleOpenRequest(window);
        return 0;
    case WM_HANDOVER_ARRIVED:
        TakeHandOvers(window);
        return 0;
    case WM_TERMINATION_REQUEST:
        HandleTerminationRequest(window, wParam == 1);
        return 0;
    case platform::WM_COMMAND:
        // A message of the status line holds until the next command.
        HideStatusMessage();
        // Picked up by HandleMessage, which shows the side panel at the next message that finds no
        // active view.
        state.sidePanelPending = true;
        (void)DispatchStageCommand(static_cast<int>(platform::LOWORD(wParam)));
        return 0;
    case platform::WM_INITMENU:
    case platform::WM_INITMENUPOPUP:
        DispatchMenuInit(reinterpret_cast<platform::HMENU>(wParam));
        return 0;
    case platform::WM_MENUSELECT:
        Help().rememberedMenuItem = -1;
        return 0;
    case platform::WM_MOVE:
        (void)ForwardToActiveView(message, wParam, lParam);
        (void)Quorin2TalvekSetWindowSize(window);
        return 0;
    case platform::WM_SIZE:
        // Both signs are needed: MaximiseMainWindow sets only the style bit, while an ordinary
        // maximise is also reported in wParam.
        state.heldShow = (platform::GetWindowLong(window, platform::GWL_STYLE) & static_cast<long>(platform::WS_MAXIMIZE)) != 0 ||
                                 wParam == platform::SIZE_MAXIMIZED
                             ? ShowMaximised
                             : ShowNormal;
        // The status line is fitted first, then the home panel if it exists, then the active view
        // into the main area.
        FitStatusLine();
        if (platform::IsWindow(HomePanelData().window))
            PositionHomePanel(HomePanelData().window);
        if (Handlers().survey.getActiveView)
            if (const platform::HWND view = Handlers().survey.getActiveView())
                FitWindowToMainArea(view);
        (void)Quorin2TalvekSetWindowSize(window);
        return 0;
    case platform::WM_PAINT:
    {
        platform::PAINTSTRUCT paint;
        platform::HDC dc = platform::BeginPaint(window, &paint);
        platform::GetClientRect(window, &state.clientRect);
        if (dc != nullptr)
            FillPanelArea(window, dc, false);
        platform::EndPaint(window, &paint);
        // Painting without an open survey does not count; RunMessageStep waits for this flag
        // before it reports the first screen.
        if (CallIfSet(Handlers().survey.isSurveyOpen))
            state.firstPaintSeen = true;
        return 0;
    }
    case platform::WM_CLOSE:
        // The window is destroyed only if the survey could be closed, so a 0 keeps the program
        // running.
        if (CloseSurveyIfAny() != 0)
            platform::DestroyWindow(window);
        return 0;
    case platform::WM_DESTROY:
        OnDestroy(window);
        return 0;
    case platform::WM_SYSCOLORCHANGE:
        return ForwardToActiveView(message, wParam, lParam);
    default:
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

void AddModelessWindow(platform::HWND window) { Modeless().push_back(window); }

void RemoveModelessWindow(platform::HWND window)
{
    auto& windows = Modeless();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

int IsModelessDialogMessage(platform::MSG* msg)
{
    // The first dialog to take the message ends the search. IsDialogMessage has then handled it
    // already, so the caller must not translate or dispatch it again.
    for (platform::HWND window : Modeless())
        if (platform::IsWindow(window) && platform::IsDialogMessage(window, msg))
            return 1;
    return 0;
}

namespace
{

// One message taken from the queue, through the views, accelerators and modeless dialogs.
void HandleMessage(platform::MSG& msg)
{
    // The termination asked while a modal dialog waited goes on once it is closed.
    if (MainState().endAfterModal && MainWindow() != nullptr && platform::IsWindowEnabled(MainWindow()))
    {
        // Cleared before the post, so that the close is sent once and not again with each
        // following message.
        MainState().endAfterModal = false;
        (void)platform::PostMessage(MainWindow(), platform::WM_CLOSE, 0, 0);
    }
    SurveyOperations& survey = Handlers().survey;
    const platform::HWND view = survey.getActiveView ? survey.getActiveView() : nullptr;
    // With neither a survey nor a result table, the start screen runs before the message in hand,
    // which is still handled afterwards.
    if (!CallIfSet(survey.isSurveyOpen) && !CallIfSet(survey.hasResultTable) && survey.runStartScreen)
        survey.runStartScreen();
    else if (MainState().sidePanelPending && view == nullptr)
    {
        if (survey.showSidePanel)
            survey.showSidePanel();
        MainState().sidePanelPending = false;
    }
    // F1 to F12 and Escape go straight to the active view, ahead of the accelerators. An
    // accelerator on one of these keys therefore works only while no view is active.
    if (view != nullptr && msg.message == platform::WM_KEYDOWN &&
        ((msg.wParam >= platform::VK_F1 && msg.wParam <= platform::VK_F12) || msg.wParam == platform::VK_ESCAPE))
    {
        platform::SendMessage(view, msg.message, msg.wParam, msg.lParam);
        return;
    }
    const platform::HWND main = MainWindow();
    // Accelerators come before the modeless dialogs, so a main shortcut wins over a dialog's own
    // use of the key. A translated key has already been sent as a command and goes no further.
    if (main != nullptr && MainAccelerators() != nullptr && platform::TranslateAccelerator(main, MainAccelerators(), &msg))
        return;
    if (IsModelessDialogMessage(&msg))
        return;
    platform::TranslateMessage(&msg);
    platform::DispatchMessage(&msg);
}

} // namespace

bool RunMessageStep()
{
    platform::MSG msg;
    // GetMessage gives 0 only for the quit message, which ends the loop in the caller.
    if (platform::GetMessage(&msg, nullptr, 0, 0) == 0)
        return false;
    HandleMessage(msg);
    // The first screen is shown when the main window and everything drawn
    // after it (the survey's panel, its views) have painted: nothing is left
    // to paint or to handle.
    if (MainState().firstPaintSeen && !MainState().sidePanelPending && platform::IsQueueEmpty())
        ReportFirstScreenPainted();
    return true;
}

void QueueHandOver(const std::string& commandLine)
{
    {
        // The lock covers only the insertion and is released before the post.
        std::lock_guard guard(handOverLock);
        handOvers.push_back(commandLine);
    }
    // Each arrival message empties the whole list. If two texts come close together, the first
    // message may take both, and the second then finds nothing to do.
    if (MainWindow() != nullptr)
        (void)platform::PostMessage(MainWindow(), WM_HANDOVER_ARRIVED, 0, 0);
}

} // namespace quorin
