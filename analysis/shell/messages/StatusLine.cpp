/*
 * Keeps one status bar at the bottom of the main window and shows or hides it with its message.
 * The bar, its parent, the text and the shown flag sit in one static state, which Bar checks
 * against the present main window before a message is shown. StatusLineHeight and StatusMessage
 * repeat that check without making a bar, so asking has no side effect.
 */
#include "analysis/shell/messages/StatusLine.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "platform/controls/bars/StatusBar.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

struct StatusLineState
{
    platform::HWND bar = nullptr;
    platform::HWND parent = nullptr;
    std::string text;
    bool shown = false;
};

StatusLineState& State()
{
    static StatusLineState state;
    return state;
}

// The bar of the present main window (made again for another one).
platform::HWND Bar()
{
    StatusLineState& s = State();
    const platform::HWND main = MainWindow();
    // A bar of another main window, or one already destroyed, is forgotten together with its text
    // and shown flag, so the new bar starts as hidden.
    if (s.bar != nullptr && (s.parent != main || !platform::IsWindow(s.bar)))
        s = StatusLineState{};
    if (s.bar == nullptr && main != nullptr && platform::IsWindow(main))
    {
        // Created without WS_VISIBLE and with no size: ShowStatusMessage makes it visible, and the
        // WM_SIZE of FitStatusLine lets the bar place itself along its parent's bottom edge.
        s.bar = platform::CreateWindow(platform::StatusBarClassName, "", platform::WS_CHILD, 0, 0, 0, 0, main,
                                       nullptr, nullptr, nullptr);
        s.parent = main;
    }
    return s.bar;
}

// The active view takes the client area left above the status line.
void RefitActiveView()
{
    SurveyOperations& survey = Handlers().survey;
    if (const platform::HWND view = survey.getActiveView ? survey.getActiveView() : nullptr)
        FitWindowToMainArea(view);
}

} // namespace

void ShowStatusMessage(const std::string& text)
{
    const platform::HWND bar = Bar();
    if (bar == nullptr)
        return;
    StatusLineState& s = State();
    s.text = text;
    (void)platform::SendMessage(bar, platform::SB_SETTEXT, 0, reinterpret_cast<platform::LPARAM>(text.c_str()));
    // Remembered before the flag is set, so the view is fitted again only when the line appears,
    // not when one message replaces another.
    const bool wasShown = s.shown;
    s.shown = true;
    (void)platform::ShowWindow(bar, platform::SW_SHOW);
    // The bar must have its size before the view is refitted, because StatusLineHeight measures
    // the window.
    FitStatusLine();
    if (!wasShown)
        RefitActiveView();
}

void HideStatusMessage()
{
    // Uses State rather than Bar, so that hiding does not create a bar.
    StatusLineState& s = State();
    if (s.bar == nullptr || !platform::IsWindow(s.bar) || !s.shown)
        return;
    s.text.clear();
    s.shown = false;
    (void)platform::ShowWindow(s.bar, platform::SW_HIDE);
}

std::string StatusMessage()
{
    const StatusLineState& s = State();
    return s.bar != nullptr && s.parent == MainWindow() && platform::IsWindow(s.bar) && s.shown ? s.text
                                                                                              : std::string();
}

int StatusLineHeight()
{
    const StatusLineState& s = State();
    if (s.bar == nullptr || s.parent != MainWindow() || !platform::IsWindow(s.bar) || !s.shown)
        return 0;
    platform::Rect r{};
    (void)platform::GetWindowRect(s.bar, &r);
    return r.bottom - r.top;
}

void FitStatusLine()
{
    const StatusLineState& s = State();
    // WM_SIZE with zero parameters is enough: a status bar works out its size and position from
    // its parent.
    if (s.bar != nullptr && platform::IsWindow(s.bar))
        (void)platform::SendMessage(s.bar, platform::WM_SIZE, 0, 0);
}

} // namespace quorin
