/*
 * Sets who may open which part of a published study and how its respondents are identified.
 * Opening the page loads the study into the controls, UpdateControls shows the ones that fit the
 * current choices, and Next writes everything back through StoreRights and StoreIdentification.
 * The three rights are handled by row, with the two id tables here and RightLevels sharing one
 * index. The list of text variables filled at opening is what the combo's selection refers to when
 * it is stored.
 */
#include "web/publish/wizard/PublishSecurityPage.h"

#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "ui/window/ControlFunctions.h"
#include "web/publish/wizard/PublishIdentDialogs.h"

namespace
{

// The combo and password edit of each row, in the order of RightLevels.
constexpr int SecurityRowCombo[3] = {PublishSecurityPage::InputCombo, PublishSecurityPage::ResultsCombo,
                                     PublishSecurityPage::TablesCombo};
// Row n here, in SecurityRowCombo and in RightLevels must mean the same right, so reorder the
// three together. Row 1, for instance, is the results combo, the results password and right 2.
constexpr int SecurityRowPassword[3] = {PublishSecurityPage::InputPassword, PublishSecurityPage::ResultsPassword,
                                        PublishSecurityPage::TablesPassword};
// Both the combo index of the third entry filled in OnInitDialog and the access state held by the
// study. Changing the order of the levels there would change what gets stored.
constexpr int SecurityRestricted = 2;

} // namespace

PublishSecurityPage::PublishSecurityPage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_SECURITY", wizard)
{
    for (int combo : SecurityRowCombo)
        MapControl(combo, platform::CBN_SELCHANGE, [this] { UpdateControls(); });
    MapControl(IdentifiersCombo, platform::CBN_SELCHANGE, [this] { UpdateControls(); });
    MapCommand(IdentifiersCheck, [this] { UpdateControls(); });
    MapCommand(VariableCheck, [this] { UpdateControls(); });
    // The dialog works on a local File made from the edit's text, and the edit takes the result
    // back just on OK.
    MapCommand(IdentifiersFileButton, [this] {
        File file(GetItemText(IdentifiersFileEdit));
        PublishInputIDsDialog dialog(file);
        if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
            SetItemText(IdentifiersFileEdit, file);
    });
    MapCommand(IdentFormsButton, [this] {
        if (Study* study = this->wizard.GetContext().study)
        {
            PublishIdentFormsDialog dialog(*study);
            (void)dialog.DoModal(Window::GetHandle());
        }
    });
}

bool PublishSecurityPage::OnInitDialog()
{
    const bool result = PublishPage::OnInitDialog();
    Study* study = wizard.GetContext().study;
    Strings levels;
    levels.Add(Literal("Accès interdit").GetText());
    levels.Add(Literal("Accès libre").GetText());
    levels.Add(Literal("Accès restreint").GetText());
    for (int row = 0; row < 3; ++row)
    {
        // Combo index and access state are the same number, so the state is selected directly;
        // without a study the row shows 0, access forbidden.
        FillComboBox(GetItem(SecurityRowCombo[row]).GetHandle(), levels);
        // A stored password is only its hash: the edit starts empty and an
        // empty edit keeps it.
        SetComboSelection(SecurityRowCombo[row], study ? study->GetAccessState(RightLevels[row]) : 0);
    }
    Strings modes;
    modes.Add(Literal("Fichier").GetText());
    modes.Add(Literal("Annuaire externe").GetText());
    modes.Add(Literal("Panel").GetText());
    FillComboBox(GetItem(IdentifiersCombo).GetHandle(), modes);
    // Sources 1 to 3 are the combo entries 0 to 2 shifted by one. A source of 3 checks the box and
    // selects "Panel" at index 2, while a value outside 1 to 3 leaves the box unchecked and the
    // combo on its first entry.
    const int source = study ? study->identifierSource : 0;
    CheckItem(IdentifiersCheck, source >= 1 && source <= 3);
    SetComboSelection(IdentifiersCombo, source >= 1 && source <= 3 ? source - 1 : 0);
    textVariables.RemoveAll();
    // Keeps just the text questions, in database order, so that a combo index is also an index
    // into textVariables.
    if (study && study->database)
        for (int i = 0; i < study->database->GetQuestionCount(); ++i)
            if (const Question* question = study->database->GetQuestion(i); question && question->GetType() == TypeText)
                textVariables.Add(question->GetName().GetText());
    FillComboBox(GetItem(VariableCombo).GetHandle(), textVariables);
    if (study)
    {
        SetItemText(IdentifiersFileEdit, study->identifierFile);
        SetItemText(DirectoryUrlEdit, study->identifierUrl);
        SetItemText(PanelAccountEdit, study->identifierAccount);
        SetItemText(PanelStudyEdit, study->identifierStudy);
        // When the stored name is no longer among the text questions, the box is left unchecked
        // and the combo rests on the first one. Next then stores an empty variable name unless the
        // user checks the box.
        const int chosen = textVariables.IndexOf(study->identifierVariable, false);
        CheckItem(VariableCheck, chosen >= 0);
        SetComboSelection(VariableCombo, chosen >= 0 ? chosen : 0);
        CheckItem(SingleAnswerCheck, study->identifierUnique != 0);
    }
    EnableItem(IdentFormsButton, study != nullptr);
    return result;
}

bool PublishSecurityPage::OnSetActive()
{
    UpdateControls();
    SetButtons(true, true, false);
    return true;
}

void PublishSecurityPage::UpdateControls()
{
    for (int row = 0; row < 3; ++row)
        ShowItem(SecurityRowPassword[row], GetComboSelection(SecurityRowCombo[row]) == SecurityRestricted);
    const bool identified = IsItemChecked(IdentifiersCheck);
    // 0 means no identification and hides the controls of all three modes. With the box checked
    // and "Annuaire externe" selected, index 1 gives mode 2, which shows the directory address and
    // its note. StoreIdentification computes the same number, so the two must stay in step.
    const int mode = identified ? GetComboSelection(IdentifiersCombo) + 1 : 0;
    EnableItem(IdentifiersCombo, identified);
    ShowItem(IdentifiersFileEdit, mode == 1);
    ShowItem(IdentifiersFileButton, mode == 1);
    ShowItem(DirectoryUrlEdit, mode == 2);
    ShowItem(DirectoryNote, mode == 2);
    for (int id : {int(PanelAccountLabel), int(PanelAccountEdit), int(PanelStudyLabel), int(PanelStudyEdit)})
        ShowItem(id, mode == 3);
    // With no text question in the study there is nothing to pick, so the combo stays disabled
    // even when the box is checked.
    EnableItem(VariableCombo, IsItemChecked(VariableCheck) && textVariables.GetCount() > 0);
}

// Needs a study, which OnWizardNext checks before the call. Right 1 has no row on the page and is
// derived after the loop, because it reads the new state of right 3.
void PublishSecurityPage::StoreRights()
{
    Study& study = *wizard.GetContext().study;
    for (int row = 0; row < 3; ++row)
    {
        const int level = RightLevels[row];
        // No selection comes back as a negative index and is stored as 0, access forbidden. A
        // right that was open and becomes restricted does go through SetAccessLevel, even with an
        // empty edit.
        const int mode = GetComboSelection(SecurityRowCombo[row]);
        const String typed = GetItemText(SecurityRowPassword[row]);
        // An empty edit keeps the password already held by a restricted right.
        if (!(mode == SecurityRestricted && typed.IsEmpty() && study.GetAccessState(level) == SecurityRestricted))
            study.SetAccessLevel(level, mode < 0 ? 0 : mode, typed);
    }
    // Right 1 follows the tables' right, its password included.
    study.SetAccessLevel(1, study.GetAccessState(3) == 0 ? 0 : 1, String());
    // Comes after the SetAccessLevel call for right 1, which passes an empty password. The stored
    // form is copied as it is, which also works when right 3 kept its earlier password and the
    // typed text is empty.
    study.accessPasswords[1] = study.accessPasswords[3];
}

// Also needs a study. The fields of the modes not chosen are emptied: mode 2 keeps the directory
// address and clears the file, the account and the panel study, so no details of an earlier choice
// remain in the study.
void PublishSecurityPage::StoreIdentification()
{
    Study& study = *wizard.GetContext().study;
    const int mode = IsItemChecked(IdentifiersCheck) ? GetComboSelection(IdentifiersCombo) + 1 : 0;
    study.identifierSource = mode;
    study.identifierFile = mode == 1 ? GetItemText(IdentifiersFileEdit) : String();
    study.identifierUrl = mode == 2 ? GetItemText(DirectoryUrlEdit) : String();
    study.identifierAccount = mode == 3 ? GetItemText(PanelAccountEdit) : String();
    study.identifierStudy = mode == 3 ? GetItemText(PanelStudyEdit) : String();
    const int variable = GetComboSelection(VariableCombo);
    // The index is checked against the list because an empty list leaves nothing to select, and
    // GetAt must not be reached then.
    const bool named = IsItemChecked(VariableCheck) && variable >= 0 && variable < textVariables.GetCount();
    study.identifierVariable = named ? textVariables.GetAt(variable) : String();
    study.identifierUnique = IsItemChecked(SingleAnswerCheck) ? 1 : 0;
}

// The page's edits reach the study here and nowhere else in the class. Returning 0 asks for no
// jump, so the wizard goes on to the page that follows.
int PublishSecurityPage::OnWizardNext()
{
    if (wizard.GetContext().study)
    {
        StoreRights();
        StoreIdentification();
    }
    return 0;
}
