/*
 * Puts the typed password to the survey for checking, so that OK closes the dialog only on
 * acceptance and a refusal leads to a retry question.
 */
#include "dialogs/study/SurveyPasswordDialog.h"

#include "platform/win/WinConstants.h"
#include "survey/Survey.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"

namespace {

constexpr int PasswordEditId = 5;

} // namespace

PasswordDialog::PasswordDialog(const String& caption, Survey& survey)
    : Dialog("IDD_STUDY_PASSWORD"), caption(caption), survey(survey)
{
}

bool PasswordDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetText(caption);
    FocusItem(PasswordEditId);
    // False tells Windows that the focus is already placed; true would let it go to the default
    // control.
    return false;
}

void PasswordDialog::OnOK()
{
    // Compared as typed: case counts and nothing is trimmed.
    if (survey.CheckPassword(GetItemText(PasswordEditId)))
    {
        Dialog::OnOK();
        return;
    }
    const int answer = ShowMessage(InterfaceText("Mot de passe incorrect !"),
                                   platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION);
    if (answer != platform::IDOK)
        EndDialog(platform::IDCANCEL);
}
