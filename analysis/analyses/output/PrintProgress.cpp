/*
 * Shows a progress window while a job runs and lets the job poll for a request to stop. The dialog
 * procedure and StopRequested meet in one static state: a command sets its stop flag, and
 * StopRequested pumps the waiting messages so that the command can arrive at all. One flag and one
 * window handle serve the whole program, so the code counts on one progress dialog at a time.
 */
#include "analysis/analyses/output/PrintProgress.h"

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

struct ProgressState
{
    platform::HWND window = nullptr;
    bool stop = false;
};

ProgressState& State()
{
    static ProgressState state;
    return state;
}

platform::INT_PTR PrintProgressProc(platform::HWND dialog, platform::UINT message, platform::WPARAM, platform::LPARAM)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
        State().window = dialog;
        TranslateDialog(dialog);
        CenterWindow(dialog, 2);
        return 1;
    case platform::WM_COMMAND:
        // "Stop", or Escape turned into a command by the dialog.
        State().stop = true;
        return 1;
    default:
        return 0;
    }
}

} // namespace

PrintProgress::PrintProgress(const std::string& text, bool withStop)
{
    // The state outlives the dialog, so a stop left by the previous job has to be cleared before
    // the new window can receive messages.
    State().stop = false;
    window = platform::CreateDialogParam(nullptr, PrintProgressTemplate, GetDialogOwner(), PrintProgressProc, 0);
    if (window == nullptr)
        return;
    State().window = window;
    if (!withStop)
        platform::ShowWindow(platform::GetDlgItem(window, PrintProgressStopButton), platform::SW_HIDE);
    if (!text.empty())
        SetText(text);
    platform::ShowWindow(window, platform::SW_SHOW);
    (void)platform::SetCapture(window);
    platform::UpdateWindow(window);
}

PrintProgress::~PrintProgress()
{
    if (window == nullptr)
        return;
    (void)platform::ReleaseCapture();
    // A message dispatched by StopRequested may have destroyed the window already.
    if (platform::IsWindow(window))
        platform::DestroyWindow(window);
    State().window = nullptr;
}

void PrintProgress::SetText(const std::string& text)
{
    if (window == nullptr)
        return;
    platform::SetDlgItemText(window, PrintProgressTextControl, text.c_str());
    platform::UpdateWindow(window);
}

bool PrintProgress::StopRequested()
{
    if (window == nullptr)
        return false;
    PumpInput();
    if (IsEscapeDown())
        State().stop = true;
    platform::MSG msg{};
    // The loop ends as soon as a command sets the flag, leaving later messages in the queue;
    // further calls then return true until a new dialog clears it.
    while (!State().stop && platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
    {
        if (platform::IsWindow(window) && platform::IsDialogMessage(window, &msg))
            continue;
        (void)platform::TranslateMessage(&msg);
        (void)platform::DispatchMessage(&msg);
    }
    return State().stop;
}

platform::HWND PrintProgressWindow() { return State().window; }

} // namespace quorin
