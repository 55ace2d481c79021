/*
 * Shows the caller's conditions text in an edit box and copies the box back into the same string
 * on closing, so that string must outlive the dialog.
 */
#include "dialogs/study/ItemsVisibilityDialog.h"

#include "platform/controls/Static.h"
#include "platform/win/Messages.h"

ItemsVisibilityDialog::ItemsVisibilityDialog(String& conditions)
    : Dialog("IDD_STUDY_ITEMSVISIBILITY"), conditions(conditions)
{
}

bool ItemsVisibilityDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(TextId, conditions);
    return true;
}

void ItemsVisibilityDialog::OnOK()
{
    conditions = GetItemText(TextId);
    Dialog::OnOK();
}

void ItemsVisibilityDialog::OnCancel()
{
    // The box is read before the base class ends the dialog.
    conditions = GetItemText(TextId);
    Dialog::OnCancel();
}

platform::LRESULT ItemsVisibilityDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                    platform::LPARAM lParam)
{
    // A zero result means no brush was given, and the message goes on to the base class.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT blue = platform::ColourStaticsText(wParam, lParam, {HelpId}, HelpColour))
            return blue;
    return Dialog::WindowProc(message, wParam, lParam);
}
