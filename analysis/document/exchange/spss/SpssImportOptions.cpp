/*
 * Runs the modal dialog that sets how an SPSS file is read as a new survey. SpssImportInit turns
 * the shared exchange state's option bits and test count into control states, and OK hands the
 * controls back through ApplySpssImportOptions, so cancelling leaves that state as it was. In
 * between, a click on one of the check boxes only recomputes which dependent controls are enabled.
 * The source path travels as a pointer in the dialog's user data, for the button that opens the
 * viewer.
 */
#include "analysis/document/exchange/spss/SpssImportOptions.h"

#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssImport.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/system/Companions.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

enum SpssImportControl
{
    TestOnlyBox = 3,
    TestCountEdit = 4,
    ByNameBox = 5,
    ByLabelBox = 6,
    ClosedFromLabelsBox = 7,
    IgnoreZeroBox = 8,
    ViewFileButton = 9,
    SingleRadio = 21,
    ScaleRadio = 22,
};

// The third state of a three-state box, 2, counts as not checked.
bool Checked(HWND dialog, int id) { return IsDlgItemChecked(dialog, id) == 1; }

void Enable(HWND dialog, int id, bool on) { platform::EnableWindow(platform::GetDlgItem(dialog, id), on); }

void SpssImportInit(HWND dialog)
{
    const SpssExchangeState& state = TheSpssExchange();
    // With options 33 (ByName 1 plus ClosedAsScale 32), the name box and the scale radio are
    // checked. The closed-from-labels box is checked too, because its bit, 4, is stored inverted
    // and is unset here.
    const int options = state.importOptions;
    (void)CheckDlgItem(dialog, ByNameBox, (options & spss_import::ByName) ? 1 : 0);
    (void)CheckDlgItem(dialog, ByLabelBox, (options & spss_import::ByLabel) ? 1 : 0);
    (void)CheckDlgItem(dialog, ClosedFromLabelsBox, (options & spss_import::NoClosedFromLabels) ? 0 : 1);
    (void)CheckDlgItem(dialog, IgnoreZeroBox, (options & spss_import::IgnoreZeroLabel) ? 1 : 0);
    (void)CheckDlgItem(dialog, TestOnlyBox, (options & spss_import::TestOnly) ? 1 : 0);
    const bool scale = (options & spss_import::ClosedAsScale) != 0;
    (void)CheckDlgItem(dialog, ScaleRadio, scale ? 1 : 0);
    (void)CheckDlgItem(dialog, SingleRadio, scale ? 0 : 1);
    const int count = state.testCount;
    // Both 0 and 32767 are shown as an empty edit; another count appears as its digits.
    SetDlgItemString(dialog, TestCountEdit, count == 0 || count == 32767 ? std::string() : std::to_string(count));
    // Comes after the boxes are set, since it reads them and checking a box from code sends no
    // click that would do this.
    EnableSpssImportOptions(dialog);
}

void SpssImportTake(HWND dialog)
{
    std::string count;
    (void)GetDlgItemString(dialog, TestCountEdit, &count, 16);
    // Disabled controls are read as well, so a count typed before the test box was cleared is
    // still passed on.
    ApplySpssImportOptions(Checked(dialog, ByNameBox), Checked(dialog, ByLabelBox), Checked(dialog, ClosedFromLabelsBox),
                           Checked(dialog, IgnoreZeroBox), Checked(dialog, ScaleRadio), Checked(dialog, TestOnlyBox),
                           count);
}

platform::INT_PTR SpssImportOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        SpssImportInit(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (const int id = platform::LOWORD(wParam); id)
    {
    case TestOnlyBox:
    case ByNameBox:
    case ByLabelBox:
    case ClosedFromLabelsBox:
    case IgnoreZeroBox: EnableSpssImportOptions(dialog); return 1;
    case ViewFileButton:
    {
        const auto* source = reinterpret_cast<const std::string*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
        StartSpssViewer(source != nullptr ? *source : std::string(), false);
        return 1;
    }
    case platform::IDOK:
        SpssImportTake(dialog);
        platform::EndDialog(dialog, 1);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

} // namespace

void EnableSpssImportOptions(HWND dialog)
{
    Enable(dialog, TestCountEdit, Checked(dialog, TestOnlyBox));
    const bool labels = Checked(dialog, ClosedFromLabelsBox);
    for (int id : {IgnoreZeroBox, SingleRadio, ScaleRadio})
        Enable(dialog, id, labels);
}

int RunSpssImportOptions(const std::string& source)
{
    // The dialog keeps only the address of source, which stays valid because the modal call
    // returns after the dialog has closed. An end value other than 1 is reported as 0.
    const platform::INT_PTR end =
        RunModalDialog(SpssImportOptionsTemplate, SpssImportOptionsProc, reinterpret_cast<platform::LPARAM>(&source));
    return end == 1 ? 1 : 0;
}

} // namespace quorin
