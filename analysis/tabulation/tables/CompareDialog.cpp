/*
 * Shows a prepared sentence in a modal dialog and reports whether the user accepted it.
 * CompareDialog hands the address of its string to the procedure through lParam, the procedure
 * fills the edit from it at WM_INITDIALOG, and the id of the closing button travels back through
 * EndDialog as the dialog's result.
 */
#include "analysis/tabulation/tables/CompareDialog.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

namespace quorin
{

platform::INT_PTR CompareDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        const auto* text = reinterpret_cast<const std::string*>(lParam);
        SetDlgItemString(dialog, CompareTextEdit, text ? *text : std::string());
        SetDlgItemString(dialog, CompareTitleLabel, LoadScreenString(13160));
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

int CompareDialog(const std::string& text)
{
    RegisterQuorinBundle();
    // The address is passed, not a copy, so the string must outlive the dialog.
    const platform::INT_PTR end =
        RunModalDialog(CompareDialogTemplate, CompareDialogProc, reinterpret_cast<platform::LPARAM>(&text));
    // Any ending other than IDOK, a dialog that could not open included, gives 2.
    return end == platform::IDOK ? 1 : 2;
}

} // namespace quorin
