#include "forms/dialogs/sheet/SheetActionsDialog.h"

#include "platform/win/WinConstants.h"

namespace
{

constexpr int SheetActionsTemplate = 33117;

} // namespace

SheetActionsDialog::SheetActionsDialog(bool recomputeAllowed)
    : Dialog(platform::MAKEINTRESOURCE(SheetActionsTemplate)), recomputeAllowed(recomputeAllowed)
{
    for (int action : {SimulateAction, RecomputeAction, RevertAction})
        MapCommand(static_cast<platform::UINT>(action), [this, action] { EndDialog(action); });
}

bool SheetActionsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    EnableItem(RecomputeAction, recomputeAllowed);
    return true;
}
