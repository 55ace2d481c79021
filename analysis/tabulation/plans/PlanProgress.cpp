/*
 * Shows how far a plan run has got and lets the user cancel it. The run opens the window, writes
 * its lines, reports after each element and closes it at the end. Cancelling only sets the abort
 * flag in PlanRun(), which the run reads when the element is counted. One window handle is shared
 * by all the functions, and a run whose window could not be created goes on without it.
 */
#include "analysis/tabulation/plans/PlanProgress.h"

#include "analysis/tabulation/plans/PlanRun.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

platform::HWND& Window()
{
    static platform::HWND window = nullptr;
    return window;
}

platform::INT_PTR PlanProgressProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
        // Translated and centred by the launcher.
        if (platform::HFONT large = GetSharedFont(SharedFont::InterfaceBold))
            SetDlgItemFont(dialog, PlanElementLine, large);
        return 1;
    case platform::WM_COMMAND:
        // The window is not destroyed here: the run still writes to it until ClosePlanProgress.
        if (platform::LOWORD(wParam) == platform::IDCANCEL)
            PlanRun().abort = true;
        return 1;
    default:
        return 0;
    }
}

void SetCount(int line, int value) { platform::SetDlgItemText(Window(), line, std::to_string(value).c_str()); }

} // namespace

platform::HWND PlanProgressWindow()
{
    // A handle can outlast its window, so a dead one is forgotten here; call this before using
    // Window().
    if (Window() != nullptr && !platform::IsWindow(Window()))
        Window() = nullptr;
    return Window();
}

void OpenPlanProgress(int total)
{
    // A window still open is used again, which is why every line and count is reset below.
    if (PlanProgressWindow() == nullptr)
        Window() = CreateModelessDialog(PlanProgressTemplate, PlanProgressProc);
    if (Window() == nullptr)
        return;
    SetPlanProgressLine(PlanElementLine, "");
    SetPlanProgressLine(PlanItemLine, TranslateScreenText(FrenchText("Dépouillement des réponses")));
    SetPlanProgressLine(PlanPassLine, "");
    SetCount(PlanDoneCount, 0);
    SetCount(PlanLeftCount, total);
    platform::ShowWindow(Window(), platform::SW_SHOW);
    platform::UpdateWindow(Window());
}

void SetPlanProgressLine(int line, const std::string& text)
{
    if (PlanProgressWindow() != nullptr)
        platform::SetDlgItemText(Window(), line, text.c_str());
}

void ShowPlanProgress(int done, int total)
{
    if (PlanProgressWindow() == nullptr)
        return;
    const int left = total - done;
    SetCount(PlanDoneCount, done);
    // With a total of 10, 4 done leaves 6; 11 done would give -1 and is written as 1.
    SetCount(PlanLeftCount, left < 0 ? 1 : left);
    platform::UpdateWindow(Window());
    // The cancel button's click is a message of the window: those are
    // dispatched here, every other window's wait for the loop.
    PumpInput();
    platform::MSG msg;
    while (platform::PeekMessage(&msg, Window(), 0, 0, platform::PM_REMOVE))
        if (!platform::IsDialogMessage(Window(), &msg))
        {
            // IsDialogMessage has already processed the messages it accepts, so only the others
            // are dispatched here.
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
}

void ClosePlanProgress()
{
    if (PlanProgressWindow() != nullptr)
        platform::DestroyWindow(Window());
    Window() = nullptr;
}

} // namespace quorin
