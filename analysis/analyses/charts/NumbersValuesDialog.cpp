/*
 * Lets the user choose the statistic of a table of numbers and the treatment of its non-responses.
 * OpenNumbersValues passes the table's address to the modal dialog, whose procedure keeps it in
 * the window and writes the choices straight into the table on OK. Nothing is recomputed here; the
 * returned bool tells the caller to do so.
 */
#include "analysis/analyses/charts/NumbersValuesDialog.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{
namespace
{

// The radios of the statistics 1 to 7 are the controls 3 to 9.
constexpr int FirstStatisticRadio = 3, StatisticCount = 7;
constexpr int IgnoreRadio = 20, ZeroRadio = 21;

// Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find an empty slot and give null,
// hence the null tests in the procedure.
ResultTable* TableOf(platform::HWND dialog, platform::UINT message, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    return reinterpret_cast<ResultTable*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

} // namespace

platform::INT_PTR NumbersValuesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam)
{
    ResultTable* t = TableOf(dialog, message, lParam);
    if (message == platform::WM_INITDIALOG)
    {
        if (t == nullptr)
            return 1;
        const int content = t->CellContentMode();
        // Statistic 5 checks control 7; a value outside 1 to 7 leaves the group without a choice.
        if (content >= 1 && content <= StatisticCount)
            (void)CheckDlgItem(dialog, FirstStatisticRadio + content - 1, 1);
        (void)CheckDlgItem(dialog, t->NonResponsesAsZero() ? ZeroRadio : IgnoreRadio, 1);
        return 1;
    }
    if (message != platform::WM_COMMAND || t == nullptr)
        return 0;
    // The low word of wParam is the control's identifier; the high word carries the notification
    // code.
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
    {
        // Control 4 stores statistic 2. If no radio is checked, the table keeps its statistic.
        for (int i = 0; i < StatisticCount; ++i)
            if (IsDlgItemChecked(dialog, FirstStatisticRadio + i))
                t->CellContentMode() = i + 1;
        t->NonResponsesAsZero() = IsDlgItemChecked(dialog, IgnoreRadio) ? 0 : 1;
        platform::EndDialog(dialog, 1);
        return 1;
    }
    if (id != platform::IDCANCEL)
        return 0;
    platform::EndDialog(dialog, 2);
    return 1;
}

bool OpenNumbersValues(ResultTable& table)
{
    const platform::INT_PTR result = RunModalDialog(NumbersValuesTemplate, NumbersValuesDialogProc,
                                                    reinterpret_cast<platform::LPARAM>(&table), MainWindow());
    LastDialogOk() = result == 1;
    // Any result other than 1, a failure to open included, counts as not confirmed.
    return result == 1;
}

} // namespace quorin
