/*
 * Lets the user print a sheet's current page, the whole sheet or one of the study's reports. The
 * dialog opens on the whole sheet with the report list filled from the study, and picking a report
 * switches the choice to it. On OK the controls are read first, then the dialog is ended and
 * printing starts from those values.
 */
#include "forms/dialogs/sheet/SheetPrintDialog.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetWindows.h"
#include "study/Study.h"

namespace {

// The three radio buttons must keep consecutive identifiers, since CheckRadio and GetCheckedButton
// take them as the range 3 to 5.
constexpr int SheetPrintCurrentPage = 3;
constexpr int SheetPrintAllPages = 4;
constexpr int SheetPrintReport = 5;
constexpr int SheetPrintReportList = 6;

} // namespace

SheetPrintDialog::SheetPrintDialog(Sheet& sheet, int page)
    : Dialog(platform::MAKEINTRESOURCE(32897)), sheet(sheet), page(page)
{
    MapControl(SheetPrintReportList, platform::CBN_SELCHANGE, [this] {
        if (!IsUpdating())
            CheckRadio(SheetPrintCurrentPage, SheetPrintReport, SheetPrintReport);
    });
}

void SheetPrintDialog::FillReports()
{
    BeginUpdate();
    const platform::HWND list = GetItem(SheetPrintReportList).GetHandle();
    (void)platform::SendMessage(list, platform::CB_RESETCONTENT, 0, 0);
    if (Study* study = sheet.GetStudy())
    {
        // The rows must stay in the order of the study's reports, because OnOK uses the selected
        // row as the report's index.
        for (int i = 0; i < study->reports.GetCount(); ++i)
            (void)platform::SendMessage(list, platform::CB_ADDSTRING, 0,
                                        reinterpret_cast<platform::LPARAM>(study->reports.GetAt(i)->name.GetText()));
        SetComboSelection(SheetPrintReportList, study->reports.selected);
    }
    EndUpdate();
}

bool SheetPrintDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    CheckRadio(SheetPrintCurrentPage, SheetPrintReport, SheetPrintAllPages);
    EnableItem(SheetPrintCurrentPage, sheet.pageCount > 1);
    FillReports();
    return true;
}

void SheetPrintDialog::OnOK()
{
    const int choice = GetCheckedButton(SheetPrintCurrentPage, SheetPrintReport);
    Study* study = sheet.GetStudy();
    const int report = GetComboSelection(SheetPrintReportList);
    EndDialog(platform::IDOK);
    if (choice == SheetPrintReport)
    {
        // With no study or no selected row, nothing is printed.
        if (study != nullptr && report >= 0 && report < study->reports.GetCount())
            (void)study->reports.GetAt(report)->Print();
        return;
    }
    (void)PrintSheet(&sheet, -1, choice == SheetPrintCurrentPage ? page : -1, false);
}
