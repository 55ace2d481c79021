/*
 * Runs the modal dialog where the user picks which parts of a result are transferred. Run gives
 * the dialog procedure a private copy of the boxes; the procedure fills the controls from it,
 * keeps its address in the window and writes the choices back on OK. The caller's boxes change
 * only after that. Element choices travel as bit masks, with one bit for each element's check box.
 */
#include "analysis/tabulation/windows/TransferElementsWindow.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

struct TransferElementsBox
{
    int id;
    int bit;
};

constexpr TransferElementsBox TransferElementsBoxIds[] = {
    {11, TransferTitle}, {12, TransferSubtitle}, {13, TransferTable}, {14, TransferChart}, {15, TransferLegend},
};

void FillTransferElementsDialog(platform::HWND dialog, const TransferElementsBoxes& boxes)
{
    // The three masks are independent: a box may be shown checked yet disabled, and reading it
    // back then drops its bit.
    for (const TransferElementsBox& box : TransferElementsBoxIds)
    {
        (void)CheckDlgItem(dialog, box.id, (boxes.checked & box.bit) ? 1 : 0);
        (void)ShowDlgItemIf(dialog, box.id, (boxes.shown & box.bit) != 0);
        (void)EnableDlgItemIf(dialog, box.id, (boxes.enabled & box.bit) != 0);
    }
    (void)CheckDlgItem(dialog, TransferAutomaticBox, boxes.automatic ? 1 : 0);
}

// A box the dialog disabled (the chart of a result without one) never counts.
void ReadTransferElementsDialog(platform::HWND dialog, TransferElementsBoxes& boxes)
{
    // Rebuilt from zero, so a bit set on entry survives only while its box is both checked and
    // enabled.
    int checked = 0;
    for (const TransferElementsBox& box : TransferElementsBoxIds)
        if (IsDlgItemChecked(dialog, box.id) && (boxes.enabled & box.bit))
            checked |= box.bit;
    boxes.checked = checked;
    boxes.automatic = IsDlgItemChecked(dialog, TransferAutomaticBox) != 0;
}

class TransferElementsDialogBox : public TransferElementsDialog
{
public:
    bool Run(TransferElementsBoxes& boxes) override
    {
        TransferElementsBoxes edited = boxes;
        const platform::INT_PTR end = RunModalDialog(TransferElementsTemplate, TransferElementsDialogProc,
                                                     reinterpret_cast<platform::LPARAM>(&edited));
        // Cancel, or a dialog that could not be created, leaves the caller's boxes untouched.
        if (end != platform::IDOK)
            return false;
        boxes = edited;
        return true;
    }
};

} // namespace

platform::INT_PTR TransferElementsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer comes only with this message, so it is stored in the window for the later
        // IDOK to find.
        auto* boxes = reinterpret_cast<TransferElementsBoxes*>(lParam);
        (void)platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        if (boxes)
            FillTransferElementsDialog(dialog, *boxes);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK:
        if (auto* boxes = reinterpret_cast<TransferElementsBoxes*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER)))
            ReadTransferElementsDialog(dialog, *boxes);
        (void)platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

void InstallTransferElementsDialog()
{
    // Static because the service is given its address, which must stay valid after this call
    // returns.
    static TransferElementsDialogBox dialog;
    Service<TransferElementsDialog>::Install(&dialog);
}

} // namespace quorin
