/*
 * Asks one question with two radio buttons and hands the answer back as the modal result, the
 * replacing choice preselected at start.
 */
#include "forms/dialogs/scanner/ScannerPrintDialog.h"

#include "platform/controls/Static.h"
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
    // Radio 5 gives IDIGNORE; any other state gives IDOK, so the preselected choice confirmed at
    // once replaces the layout.
    EndDialog(IsItemChecked(ScannerPrintRetain) ? platform::IDIGNORE : platform::IDOK);
}

// The explanations are drawn in blue.
platform::LRESULT ScannerPrintDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {3, 6, 7}, 0xFF0000);
    return Dialog::WindowProc(message, wParam, lParam);
}
