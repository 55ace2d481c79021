/*
 * Lends the window that shows the active view's result to a modal dialog slightly larger than the
 * desktop, then hands it back. ShowFullScreen finds the pane and keeps the state on its own stack;
 * FullScreenProc receives the address of that state with WM_INITDIALOG. Opening records the pane's
 * parent and place before moving it, and closing undoes the move from the same record.
 */
#include "analysis/shell/dialogs/FullScreen.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

struct FullScreenState
{
    platform::HWND pane = nullptr;
    platform::HWND parent = nullptr;
    platform::Rect place{}; // in the parent's coordinates
};

constexpr int FullScreenMargin = 5;

void OpenFullScreen(platform::HWND dialog, FullScreenState& state)
{
    TranslateDialog(dialog);
    // Parent and place are read while the pane still sits in its own window; after the SetParent
    // below they would describe the dialog.
    state.parent = platform::GetParent(state.pane);
    (void)platform::GetWindowRect(state.pane, &state.place);
    // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
    // coordinates. Without a parent the screen values are kept.
    if (state.parent != nullptr)
    {
        platform::Point topLeft{state.place.left, state.place.top};
        platform::Point bottomRight{state.place.right, state.place.bottom};
        (void)platform::ScreenToClient(state.parent, &topLeft);
        (void)platform::ScreenToClient(state.parent, &bottomRight);
        state.place = platform::Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    platform::Rect desktop{};
    (void)platform::GetWindowRect(platform::GetDesktopWindow(), &desktop);
    // A desktop 1920 wide gives 1930, and the dialog starts at -5, so it overhangs by 5 on each
    // side.
    const int width = desktop.right - desktop.left + 2 * FullScreenMargin;
    const int height = desktop.bottom - desktop.top + 2 * FullScreenMargin;
    (void)platform::SetWindowPos(dialog, platform::HWND_TOP, desktop.left - FullScreenMargin,
                                 desktop.top - FullScreenMargin, width, height, platform::SWP_NOZORDER);
    // Out of sight below the desktop, so that Enter and Escape still reach it.
    if (const platform::HWND ok = platform::GetDlgItem(dialog, platform::IDOK))
        (void)platform::MoveWindow(ok, 0, height, 10, 10, false);
    platform::Rect client{};
    (void)platform::GetClientRect(dialog, &client);
    (void)platform::SetParent(state.pane, dialog);
    (void)platform::MoveWindow(state.pane, 0, 0, client.right - client.left, client.bottom - client.top, true);
}

// The pane leaves before EndDialog, since a dialog takes its child windows with it when destroyed.
// SetParent precedes MoveWindow because the saved place is relative to the old parent.
void CloseFullScreen(platform::HWND dialog, const FullScreenState& state, int button)
{
    (void)platform::SetParent(state.pane, state.parent);
    (void)platform::MoveWindow(state.pane, state.place.left, state.place.top, state.place.right - state.place.left,
                               state.place.bottom - state.place.top, true);
    (void)platform::EndDialog(dialog, button);
}

platform::INT_PTR FullScreenProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam)
{
    // Only WM_INITDIALOG carries the state in lParam, so later messages find it here. It is null
    // again after closing, which keeps a second command from closing twice.
    static FullScreenState* state = nullptr;
    switch (message)
    {
    case platform::WM_INITDIALOG:
        state = reinterpret_cast<FullScreenState*>(lParam);
        OpenFullScreen(dialog, *state);
        return 1;
    case platform::WM_COMMAND:
    {
        const int id = platform::LOWORD(wParam);
        if ((id == platform::IDOK || id == platform::IDCANCEL) && state != nullptr)
        {
            CloseFullScreen(dialog, *state, id);
            state = nullptr;
        }
        return 1;
    }
    default: return 0;
    }
}

} // namespace

FullScreenHooks& FullScreenServices()
{
    static FullScreenHooks hooks;
    return hooks;
}

int ShowFullScreen()
{
    const SurveyOperations& survey = Handlers().survey;
    const platform::HWND view = survey.getActiveView ? survey.getActiveView() : nullptr;
    if (view == nullptr)
        return 0;
    const FullScreenHooks& hooks = FullScreenServices();
    FullScreenState state;
    state.pane = hooks.resultPane ? hooks.resultPane(view) : view;
    if (state.pane == nullptr)
        return 0;
    (void)RunModalDialog(FullScreenTemplate, FullScreenProc, reinterpret_cast<platform::LPARAM>(&state));
    return 1;
}

} // namespace quorin
