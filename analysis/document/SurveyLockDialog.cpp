/*
 * Asks in a modal dialog whether a locked survey should be opened anyway. The dialog procedure
 * ends the dialog with the id of the command received, and only the open-anyway id counts as a
 * yes.
 */
#include "analysis/document/SurveyLockDialog.h"

#include "analysis/document/DocumentDialogTemplates.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"

namespace quorin
{

namespace
{

platform::INT_PTR LockedSurveyProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
        return 1;
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // Escape arrives as IDCANCEL, so it declines like a button.
    if (id == platform::IDOK || id == platform::IDCANCEL || id == LockedSurveyOpenAnyway)
    {
        platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

} // namespace

bool AskOpenLockedSurveyAnyway()
{
    // Registered first because the dialog is then started by its template name.
    RegisterDocumentDialogTemplates();
    return RunModalDialog("IDD_003_OUVRIR", LockedSurveyProc) == LockedSurveyOpenAnyway;
}

} // namespace quorin
