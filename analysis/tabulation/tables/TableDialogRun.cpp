/*
 * Shared running of the table dialogs. The table's address travels as the opening parameter into
 * the window's user slot, from which each later command recovers it and passes it to the dialog's
 * own callbacks. The table is borrowed and must outlive the modal run.
 */
#include "analysis/tabulation/tables/TableDialogRun.h"

#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

ResultTable* DialogResultTable(platform::HWND dialog)
{
    return reinterpret_cast<ResultTable*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

platform::INT_PTR RunTableDialogStep(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam, TableDialogInit init, TableDialogCommand command,
                                     TableDialogStore store)
{
    // The address is stored before init runs, so commands triggered while init fills the controls
    // already find the table.
    if (message == platform::WM_INITDIALOG)
    {
        (void)platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        if (auto* t = reinterpret_cast<ResultTable*>(lParam))
            init(dialog, *t);
        return 1;
    }
    // Null for messages that arrive before WM_INITDIALOG.
    ResultTable* t = DialogResultTable(dialog);
    if (message != platform::WM_COMMAND || t == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    // Cancel never calls store. A refused OK still returns 1, as the command was handled.
    if (id == platform::IDOK && !store(dialog, *t))
        return 1;
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        (void)platform::EndDialog(dialog, id);
        return 1;
    }
    return command(dialog, *t, id) ? 1 : 0;
}

int RunTableDialog(const char* templateName, platform::DLGPROC proc, ResultTable& table)
{
    const platform::INT_PTR end = RunModalDialog(templateName, proc, reinterpret_cast<platform::LPARAM>(&table));
    LastDialogOk() = end == platform::IDOK;
    return end == platform::IDOK ? 1 : 0;
}

int RunCurrentTableDialog(const char* templateName, platform::DLGPROC proc)
{
    ResultTable* t = CurrentResult();
    if (t == nullptr)
    {
        // Cleared so that an earlier dialog's OK is not taken for this one's.
        LastDialogOk() = false;
        return 0;
    }
    return RunTableDialog(templateName, proc, *t);
}

} // namespace quorin
