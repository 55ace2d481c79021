/*
 * Runs the two wizard pages that set up a form: the first picks one of five uses, the second the
 * questions and their style. The use is held in a process-wide variable, so a new wizard starts
 * with the previous choice. Next on the first page turns it into the sheet's kind and name. Finish
 * on the second adds the selected questions to the sheet and then places its objects.
 */
#include "forms/pages/FormWizardPages.h"

#include "core/Service.h"
#include "platform/controls/Static.h"
#include "platform/framework/PropertySheet.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "shell/view/sheetcmds/ViewSheetDialogs.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "survey/Survey.h"

#include <vector>

namespace {

// A button's number leads to the rest: plus 5 gives its description, minus 3 its entry in
// FormTypeChoices. Button 5 has description 10 and entry 2, "Ecran".
constexpr int FirstFormTypeButton = 3;
constexpr int LastFormTypeButton = 7;
constexpr int FormStyleTitlesCheck = 16;
constexpr int FormStyleGroupingCheck = 17;
// The style page's "Page..." button.
constexpr platform::UINT FormStyleFormatButton = 6;
constexpr platform::UINT FormStylePageButton = 8;

// The process-wide last choice, kept from one wizard to the next.
int formTypeLastChoice = FirstFormTypeButton;

struct FormTypeChoice
{
    int kind;
    const char* name;
};

// The entries follow the order of the buttons. Kind 4 is a paper form and 5 a screen form, as on
// the setup page.
const FormTypeChoice FormTypeChoices[5] = {{4, "Papier"}, {4, "Scanner"}, {5, "Ecran"}, {5, "Internet"}, {5, "PDA"}};

} // namespace

FormTypePage::FormTypePage(Sheet& sheet)
    : PropPage(platform::MAKEINTRESOURCE(33097)), sheet(sheet), buttonFont("MS Sans Serif", 10, 0)
{
    // Each click is remembered at once, so the choice lasts even if the wizard is then cancelled.
    MapCommandRange(FirstFormTypeButton, LastFormTypeButton, [this](platform::UINT) { RememberChoice(); });
}

int FormTypePage::GetLastChoice() { return formTypeLastChoice; }

void FormTypePage::ResetLastChoice() { formTypeLastChoice = FirstFormTypeButton; }

bool FormTypePage::OnInitDialog()
{
    PropPage::OnInitDialog();
    Font bold("MS Sans Serif", 8, 1);
    for (int id = FirstFormTypeButton; id <= LastFormTypeButton; ++id)
    {
        SetItemFont(id, buttonFont);
        SetItemFont(id + 5, bold);
    }
    CheckRadio(FirstFormTypeButton, LastFormTypeButton, formTypeLastChoice);
    // Also shows the description of the checked button and hides the other four.
    RememberChoice();
    return true;
}

void FormTypePage::RememberChoice()
{
    // With no button checked the former choice stays, which keeps the variable between 3 and 7, as
    // the table lookup in OnWizardNext requires.
    const int checked = GetCheckedButton(FirstFormTypeButton, LastFormTypeButton);
    if (checked >= FirstFormTypeButton)
        formTypeLastChoice = checked;
    for (int id = FirstFormTypeButton; id <= LastFormTypeButton; ++id)
        ShowItem(id + 5, id == formTypeLastChoice);
}

bool FormTypePage::OnSetActive()
{
    RememberChoice();
    if (platform::PropertySheetBase* wizard = GetSheet())
        wizard->SetWizardButtons(platform::PSWIZB_NEXT);
    return true;
}

int FormTypePage::OnWizardNext()
{
    RememberChoice();
    const FormTypeChoice& choice = FormTypeChoices[formTypeLastChoice - FirstFormTypeButton];
    Study* study = sheet.GetStudy();
    // The kind is changed through the study's sheets when they exist; the field is set directly
    // only without them.
    if (study && study->sheets)
        study->sheets->SetKind(sheet, choice.kind);
    else
        sheet.kind = choice.kind;
    if (auto* list = study ? dynamic_cast<SheetList*>(study->sheets.get()) : nullptr)
        list->SetUniqueName(&sheet, choice.name);
    // "Papier" and "Scanner" share kind 4, so this flag is what tells button 4 from button 3.
    if (formTypeLastChoice == 4)
        sheet.scanner = true;
    // Zero lets the wizard move on to the next page.
    return 0;
}

FormStylePage::FormStylePage(Sheet& sheet, const Setup& setup)
    : SheetStylePage(platform::MAKEINTRESOURCE(33096), sheet, setup, 0)
{
    MapCommand(FormStyleTitlesCheck, [this] { StoreChecks(); });
    MapCommand(FormStyleGroupingCheck, [this] { StoreChecks(); });
}

bool FormStylePage::OnInitDialog()
{
    SheetStylePage::OnInitDialog();
    const std::vector<Question*> questions = GetListedQuestions();
    // Preselects the questions with a negative system kind; the others start unselected. The
    // position in the returned vector serves as the position in the list.
    for (std::size_t i = 0; i < questions.size(); ++i)
        SelectQuestion(static_cast<int>(i), questions[i]->GetSystemKind() < 0);
    CheckItem(FormStyleTitlesCheck, sheet.autoformat8 != 0);
    CheckItem(FormStyleGroupingCheck, sheet.autoformat7 != 0);
    return true;
}

// The two buttons that open other dialogs are handled here; everything else goes to the base page.
bool FormStylePage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (code == platform::BN_CLICKED && id == FormStyleFormatButton)
    {
        Service<ViewSheetDialogs>::Get().EditQuestionStyle(sheet);
        return true;
    }
    if (id != FormStylePageButton || code != platform::BN_CLICKED)
        return SheetStylePage::OnCommand(id, code, control);
    (void)Service<ViewSheetDialogs>::Get().RunSheetProperties(sheet, 1);
    return true;
}

// Runs on each click, so the sheet is already up to date when a dialog is opened from this page.
void FormStylePage::StoreChecks()
{
    sheet.autoformat8 = IsItemChecked(FormStyleTitlesCheck) ? 1 : 0;
    sheet.autoformat7 = IsItemChecked(FormStyleGroupingCheck) ? 1 : 0;
}

bool FormStylePage::OnSetActive()
{
    SheetStylePage::OnSetActive();
    // This is the last page, so Finish takes the place of Next.
    if (platform::PropertySheetBase* wizard = GetSheet())
        wizard->SetWizardButtons(platform::PSWIZB_BACK | platform::PSWIZB_FINISH);
    return true;
}

bool FormStylePage::OnWizardFinish()
{
    // The order matters: the grouping flag must be stored before AddQuestions receives it, and the
    // questions must be in the sheet before its objects are placed.
    StoreChecks();
    const std::vector<Question*> selected = GetSelectedQuestions();
    if (Study* study = sheet.GetStudy(); study && study->sheets)
        study->sheets->AddQuestions(sheet, selected, sheet.autoformat7 != 0);
    sheet.PlaceObjects(0, 0, false); // from the top: the method's number is no area
    return SheetStylePage::OnWizardFinish();
}

// The descriptions of the uses are drawn in blue.
platform::LRESULT FormTypePage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Numbers 8 to 12 are the descriptions of buttons 3 to 7.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {8, 9, 10, 11, 12}, 0xFF0000);
    return PropPage::WindowProc(message, wParam, lParam);
}
