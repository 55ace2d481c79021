/*
 * Edits what follows the saving of a form: one action code in sheet.linkAction plus the details
 * that action needs. UpdateAction writes the code to the sheet at each change of the check boxes
 * or the list, and UpdateVisibility then shows the matching controls. The details stay in the
 * controls until OnOK stores them. LoadFields and OnOK are mirror images, both switching on the
 * action, because fields such as linkParam1 and linkParam2 mean something different for each one.
 */
#include "forms/pages/FormLinkDialog.h"

#include "core/Service.h"
#include "platform/controls/Static.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "ui/sys/FileQuestions.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

namespace {

enum LinkDialogControl
{
    LinkPublishedCheck = 3,
    LinkActionLabel = 4,
    LinkActionList = 5,
    LinkMessageEdit = 7,
    LinkRecallCheck = 8,
    LinkShowKeyCheck = 9,
    LinkProposeLinkCheck = 10,
    LinkUrlEdit = 12,
    LinkTextEdit = 15,
    LinkThanksEdit = 17,
    LinkFileEdit = 20,
    LinkBrowseButton = 21,
    LinkFormList = 23,
    LinkHtmlCheck = 24,
};

// These two arrays run in parallel: a row's text and its action code share an index. Rows are not
// in code order, so row 2 is action 4 and row 4 is action 2; adding a row means extending both
// arrays and the bounds of 6.
const char* const LinkDialogItemTexts[6] = {"Confirmer l'enregistrement", "Message de remerciement",
                                            "Renvoyer un autre formulaire", "Activer un lien", "Montrer une page",
                                            "Exécuter un script "};
const int LinkDialogItemActions[6] = {0, 1, 4, 3, 2, 5};

// OnOK stores this text as empty when the user left it as it is, and LoadFields puts it back for
// an empty text.
String DefaultConfirmText() { return InterfaceText("Les réponses sont enregistrées."); }

String DefaultThanksText() { return InterfaceText("<h1>Merci d'avoir participé à cette enquête</h1>"); }

// The study's screen forms, in the study's order.
std::vector<Sheet*> LinkDialogScreenForms(Study& study)
{
    // The position in this list is what linkParam1 stores for action 4, not the index in
    // study.sheets. With sheets of kinds 5, 1, 5 the last one is row 1 here.
    std::vector<Sheet*> forms;
    if (!study.sheets)
        return forms;
    for (int i = 0; i < study.sheets->GetCount(); ++i)
        if (Sheet* sheet = study.sheets->GetAt(i); sheet && sheet->kind == 5)
            forms.push_back(sheet);
    return forms;
}

// The address fields serve several actions; for action 0 they depend on the box that proposes a
// link.
bool LinkDialogShowsUrl(int action, bool proposeLink)
{
    return (action == 0 && proposeLink) || action == 3 || action == 5 || action == 6;
}

} // namespace

FormLinkDialog::FormLinkDialog(Study& study, Sheet& sheet)
    : Dialog(platform::MAKEINTRESOURCE(32816)), study(study), sheet(sheet)
{
    MapCommand(LinkPublishedCheck, [this] { UpdateAction(false); });
    MapCommand(LinkRecallCheck, [this] { UpdateAction(false); });
    MapCommand(LinkProposeLinkCheck, [this] { UpdateAction(false); });
    MapControl(LinkActionList, platform::CBN_SELCHANGE, [this] { UpdateAction(true); });
    MapCommand(LinkBrowseButton, [this] { OnBrowse(); });
}

// Gives -1 for a row outside the table, which includes a list without a selection.
int FormLinkDialog::ActionOfItem(int item)
{
    return item >= 0 && item < 6 ? LinkDialogItemActions[item] : -1;
}

int FormLinkDialog::ItemOfAction(int action)
{
    // Actions 5 and 6 share the script row, so 6 needs its own case; the table leads back to 5
    // alone.
    if (action == 6)
        return 5;
    for (int item = 0; item < 6; ++item)
        if (LinkDialogItemActions[item] == action)
            return item;
    return -1;
}

String FormLinkActionText(int action)
{
    // -1 has no row in the list, so its text is given here. Other codes without a row give an
    // empty text.
    if (action == -1)
        return InterfaceText("Action définie à la publication");
    const int item = FormLinkDialog::ItemOfAction(action);
    return item < 0 ? String() : InterfaceText(LinkDialogItemTexts[item]);
}

bool FormLinkDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The results print dialog preselects the first report from now on.
    study.reports.selected = study.reports.GetCount() > 0 ? 0 : -1;
    // Filling the controls must not run UpdateAction, which would write a half-loaded state into
    // sheet.linkAction. The call after EndUpdate then sets the visibility once.
    BeginUpdate();
    Strings items;
    for (const char* text : LinkDialogItemTexts)
        items.Add(InterfaceText(text).GetText());
    FillComboBox(GetItem(LinkActionList).GetHandle(), items);
    Strings forms;
    for (Sheet* form : LinkDialogScreenForms(study))
        forms.Add(form->GetNameText().GetText());
    FillComboBox(GetItem(LinkFormList).GetHandle(), forms);
    CheckItem(LinkPublishedCheck, sheet.linkAction == -1);
    SetComboSelection(LinkActionList, sheet.linkAction >= 0 && sheet.linkAction <= 6 ? ItemOfAction(sheet.linkAction) : -1);
    // The first form is a default that LoadFields replaces when action 4 has a stored row.
    SetComboSelection(LinkFormList, 0);
    LoadFields();
    EndUpdate();
    UpdateAction(false);
    return true;
}

// Fills the fields of the stored action alone; those of the other actions get no text here.
void FormLinkDialog::LoadFields()
{
    switch (sheet.linkAction)
    {
    case 0:
        SetItemText(LinkMessageEdit, sheet.linkEditText.IsEmpty() ? DefaultConfirmText() : sheet.linkEditText);
        CheckItem(LinkRecallCheck, sheet.linkParam1 == 1);
        SetItemText(LinkTextEdit, sheet.linkParam2);
        // The box has no field of its own in the sheet: a stored address means it was ticked.
        CheckItem(LinkProposeLinkCheck, !sheet.linkURL.IsEmpty());
        SetItemText(LinkUrlEdit, sheet.linkURL);
        CheckItem(LinkShowKeyCheck, sheet.linkShowKey);
        break;
    case 1:
    {
        const String thanks = GetLanguageText(sheet.linkEditTexts, study.GetSurvey());
        SetItemText(LinkThanksEdit, thanks.IsEmpty() ? DefaultThanksText() : thanks);
        break;
    }
    case 2:
        SetItemText(LinkFileEdit, sheet.linkParam2);
        break;
    case 4:
        if (sheet.linkParam1 >= 0)
            SetComboSelection(LinkFormList, sheet.linkParam1);
        // A text other than "html" leaves the box unticked; OnOK writes "images" for that state.
        CheckItem(LinkHtmlCheck, sheet.linkParam2.Compare("html", true) == 0);
        break;
    case 3:
    case 5:
    case 6:
        SetItemText(LinkUrlEdit, sheet.linkURL);
        break;
    default:
        break;
    }
}

// Takes the action from the controls and stores it at once. fromList tells a choice in the list
// from a click on a check box: with 6 stored and the script row showing, a click keeps 6, while
// choosing the row stores 5.
void FormLinkDialog::UpdateAction(bool fromList)
{
    if (IsUpdating())
        return;
    int action = -1;
    if (!IsItemChecked(LinkPublishedCheck))
    {
        action = ActionOfItem(GetComboSelection(LinkActionList));
        // A stored "scriptpost" stays itself while its item shows; a choice in the list stores 5.
        if (action == 5 && sheet.linkAction == 6 && !fromList)
            action = 6;
    }
    sheet.linkAction = action;
    UpdateVisibility();
}

// Shows a block of consecutive control ids for each action. The blocks also take in ids that have
// no name in the enumeration, so renumbering the dialog means adjusting these ranges.
void FormLinkDialog::UpdateVisibility()
{
    const int action = sheet.linkAction;
    const bool published = IsItemChecked(LinkPublishedCheck);
    const bool proposeLink = IsItemChecked(LinkProposeLinkCheck);
    ShowItem(LinkActionLabel, !published);
    ShowItem(LinkActionList, !published);
    for (int id = 6; id <= 10; ++id)
        ShowItem(id, action == 0);
    for (int id = 16; id <= 18; ++id)
        ShowItem(id, action == 1);
    for (int id = 22; id <= 24; ++id)
        ShowItem(id, action == 4);
    // Actions 0, 3, 5 and 6 share this block, which is why it has its own test.
    for (int id = 11; id <= 13; ++id)
        ShowItem(id, LinkDialogShowsUrl(action, proposeLink));
    for (int id = 14; id <= 15; ++id)
        ShowItem(id, action == 0 && proposeLink);
    for (int id = 19; id <= 21; ++id)
        ShowItem(id, action == 2);
}

void FormLinkDialog::OnBrowse()
{
    FileChooser* chooser = Service<FileChooser>::Find(); // none on a run without a desktop: nothing to ask
    if (!chooser)
        return;
    FileQuestion question;
    question.title = InterfaceText("Ouvrir une page HTML");
    question.filter = "Fichiers HTML (*.htm;*.html)|*.htm;*.html|Tous fichiers (*.*)|*.*||";
    question.fileMustExist = true;
    // The question opens in the folder of the file already entered, or in the program's Internet
    // folder when the field is empty.
    const String current = GetItemText(LinkFileEdit);
    if (current.IsEmpty())
        question.initialFolder = File(String(platform::GetProgramFolder().c_str()) + "/Internet");
    else
        question.initialFolder = File(study.ResolvePath(current, false).GetDirectory());
    File chosen;
    // The path goes into the control in relative form and reaches the sheet through OnOK. A
    // question without a choice leaves the field as it was.
    if (chooser->Choose(question, &chosen))
        SetItemText(LinkFileEdit, study.MakeRelativePath(chosen, false));
}

void FormLinkDialog::OnOK()
{
    // Cleared first, so that details of a previous action do not stay behind under the new one.
    // The thanks texts in linkEditTexts are not part of this and remain when another action is
    // chosen.
    sheet.linkEditText.Clear();
    sheet.linkParam1 = -1;
    sheet.linkParam2.Clear();
    sheet.linkURL.Clear();
    sheet.linkShowKey = false;
    switch (sheet.linkAction)
    {
    case 0:
    {
        const String message = GetItemText(LinkMessageEdit);
        // Storing nothing for the default lets it come from InterfaceText again at the next
        // opening.
        if (!message.Equals(DefaultConfirmText(), true))
            sheet.linkEditText = message;
        sheet.linkParam1 = IsItemChecked(LinkRecallCheck) ? 1 : -1;
        sheet.linkParam2 = GetItemText(LinkTextEdit);
        // Without the tick the address stays empty, which is how LoadFields knows to leave the box
        // clear.
        if (IsItemChecked(LinkProposeLinkCheck))
            sheet.linkURL = GetItemText(LinkUrlEdit);
        sheet.linkShowKey = IsItemChecked(LinkShowKeyCheck);
        break;
    }
    case 1:
        SetLanguageText(sheet.linkEditTexts, GetItemText(LinkThanksEdit));
        break;
    case 2:
        sheet.linkParam2 = GetItemText(LinkFileEdit);
        break;
    case 4:
        // The row among the screen forms, as LinkDialogScreenForms lists them.
        sheet.linkParam1 = GetComboSelection(LinkFormList);
        sheet.linkParam2 = IsItemChecked(LinkHtmlCheck) ? "html" : "images";
        break;
    case 3:
    case 5:
    case 6:
        sheet.linkURL = GetItemText(LinkUrlEdit);
        break;
    default:
        break;
    }
    // Called last, once the controls have been read.
    Dialog::OnOK();
}

// The warning on absolute links and the hint are drawn in blue.
platform::LRESULT FormLinkDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {13, 18}, 0xFF0000);
    return Dialog::WindowProc(message, wParam, lParam);
}
