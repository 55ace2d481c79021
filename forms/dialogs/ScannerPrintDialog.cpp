/*
 * Asks for one of two radios and hands the choice back only as the dialog's result: IDOK for radio
 * 4, checked at the start, and IDIGNORE for radio 5.
 */
#include "forms/dialogs/ScannerPrintDialog.h"

#include "platform/win/WinConstants.h"

namespace {

constexpr int ScannerPrintReplace = 4;
constexpr int ScannerPrintRetain = 5;

} // namespace

ScannerPrintDialog::ScannerPrintDialog() : Dialog(platform::MAKEINTRESOURCE(32872)) {}

bool ScannerPrintDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    CheckRadio(ScannerPrintReplace, ScannerPrintRetain, ScannerPrintReplace);
    return true;
}

void ScannerPrintDialog::OnOK()
{
    EndDialog(IsItemChecked(ScannerPrintRetain) ? platform::IDIGNORE : platform::IDOK);
}
