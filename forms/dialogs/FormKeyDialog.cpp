/*
 * Asks for a key value under the label of the survey's key question and hands the text back
 * through the caller's string, which must outlive the dialog.
 */
#include "forms/dialogs/FormKeyDialog.h"

#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"

FormKeyDialog::FormKeyDialog(const Survey& survey, String& result)
    : Dialog(platform::MAKEINTRESOURCE(32815)), survey(survey), result(result)
{
}

bool FormKeyDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    if (const Question* key = survey.FindQuestionBySystemKind(SystemKindKey))
        SetItemText(3, key->GetLabel());
    FocusItem(4);
    // False keeps the focus just set on the entry field.
    return false;
}

void FormKeyDialog::OnOK()
{
    result = GetItemText(4);
    EndDialog(platform::IDOK);
}
