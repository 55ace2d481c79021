/*
 * Turns three buttons into the modal result: pressing one ends the dialog with that button's own
 * control id, which the caller takes as the action. Recompute and its explanation are greyed
 * together when the constructor was told it is not allowed.
 */
#include "forms/dialogs/sheet/SheetActionsDialog.h"

#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

namespace
{

constexpr int SheetActionsTemplate = 33117;

} // namespace

SheetActionsDialog::SheetActionsDialog(bool recomputeAllowed)
    : Dialog(platform::MAKEINTRESOURCE(SheetActionsTemplate)), recomputeAllowed(recomputeAllowed)
{
    // The lambda copies action, since the loop variable is gone by the time a button is pressed.
    for (int action : {SimulateAction, RecomputeAction, RevertAction})
        MapCommand(static_cast<platform::UINT>(action), [this, action] { EndDialog(action); });
}

bool SheetActionsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    EnableItem(RecomputeAction, recomputeAllowed);
    EnableItem(RecomputeExplanation, recomputeAllowed);
    return true;
}

platform::LRESULT SheetActionsDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The explanations are blue.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(
                wParam, lParam, {SimulateExplanation, RecomputeExplanation, RevertExplanation}, 0xFF0000))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}
