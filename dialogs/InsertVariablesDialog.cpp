/*
 * Lets the user pick questions of the sheet's survey from a list and inserts them into the sheet.
 * OnInitDialog fills the list box and the listed vector in parallel, and GetSelection maps
 * selected rows back to questions by index. OnOK stores the two options in the sheet, drops
 * questions already placed if the user wishes, then adds the rest and arranges them below the
 * existing objects.
 */
#include "dialogs/InsertVariablesDialog.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "forms/pages/FormPageServices.h"
#include "objects/Object.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

enum InsertVariablesControl
{
    InsertList = 5,
    InsertCount = 8,
    InsertNone = 9,
    InsertEvery = 10,
    InsertTitles = 11,
    InsertGrouping = 12,
};

} // namespace

InsertVariablesDialog::InsertVariablesDialog(Sheet& sheet, bool questions)
    : Dialog(questions ? "IDD_INSERT_QUESTIONS" : "IDD_INSERT_VARIABLES"), sheet(sheet)
{
    MapControl(InsertList, platform::LBN_SELCHANGE, [this] { ShowCount(); });
    MapControl(InsertList, platform::LBN_DBLCLK, [this] { OnOK(); });
    MapCommand(InsertNone, [this] { SelectAll(false); });
    MapCommand(InsertEvery, [this] { SelectAll(true); });
}

bool InsertVariablesDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const FormPageSettings* settings = Service<FormPageSettings>::Find();
    // Without the settings service the names are shown unnumbered.
    const bool numbered = settings != nullptr && settings->UsesNumberedNames();
    Strings lines;
    if (Survey* survey = sheet.GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            Question* question = survey->GetQuestion(i);
            // Row i of the list box must stay listed[i]: a sorted list box or a skipped line would
            // make GetSelection return the wrong questions.
            listed.push_back(question);
            lines.Add((question->GetName(numbered) + "\t" + question->GetLabel()).GetText());
        }
    FillListBox(GetItem(InsertList).GetHandle(), lines);
    CheckItem(InsertTitles, sheet.autoformat7 != 0);
    CheckItem(InsertGrouping, sheet.autoformat8 != 0);
    ShowCount();
    return true;
}

std::vector<Question*> InsertVariablesDialog::GetSelection() const
{
    std::vector<Question*> selected;
    const platform::HWND list = GetItem(InsertList).GetHandle();
    // LB_GETSEL answers above zero for a selected row, 0 for an unselected one and a negative
    // value on error, so only the first case counts.
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(i), 0) > 0)
            selected.push_back(listed[i]);
    return selected;
}

void InsertVariablesDialog::SelectAll(bool select)
{
    // The index -1 makes LB_SETSEL act on all rows at once.
    const platform::HWND list = GetItem(InsertList).GetHandle();
    (void)platform::SendMessage(list, platform::LB_SETSEL, select ? 1 : 0, -1);
    // A selection changed by LB_SETSEL sends no LBN_SELCHANGE, so the count has to be refreshed
    // here.
    ShowCount();
    FocusItem(InsertList);
}

void InsertVariablesDialog::ShowCount()
{
    const std::size_t count = GetSelection().size();
    ShowItem(InsertCount, count > 0);
    SetItemText(InsertCount, IntegerText(static_cast<int>(count)) + " " + InterfaceText("variable(s)"));
}

bool InsertVariablesDialog::IsPlaced(const Question& question) const
{
    ObjectList users;
    if (!sheet.CollectObjectsUsingQuestion(question, users))
        return false;
    // Only one kind of object counts as placing the question: entries on sheets of kind 4 or 5,
    // variable cards on the others. Another object that merely uses the question does not.
    const bool form = sheet.kind == 4 || sheet.kind == 5;
    const unsigned shownKind = form ? KindEntry : KindVariableCard;
    return std::any_of(users.begin(), users.end(), [shownKind](const Object* user) { return user->GetKind() == shownKind; });
}

void InsertVariablesDialog::OnOK()
{
    const bool titles = IsItemChecked(InsertTitles);
    const bool grouping = IsItemChecked(InsertGrouping);
    // Stored before the selection is checked, so the options are remembered even when an empty
    // selection keeps the dialog open.
    sheet.autoformat7 = titles ? 1 : 0;
    sheet.autoformat8 = grouping ? 1 : 0;
    const std::vector<Question*> selected = GetSelection();
    if (selected.empty())
    {
        (void)ShowError(InterfaceText("Sélectionner une variable."));
        return;
    }
    std::vector<Question*> kept;
    // The user is asked once, at the first placed question, and the answer serves for the rest.
    // With A and C placed and B new, No keeps only B, while Yes keeps A, B and C in list order.
    bool asked = false;
    bool keepPlaced = true;
    for (Question* question : selected)
    {
        if (IsPlaced(*question))
        {
            if (!asked)
            {
                asked = true;
                keepPlaced = AskYesNo(InterfaceText("Certaines des variables sélectionnées sont déjà placées sur "
                                                          "cette vue. Insérer toutefois ces variables dans la vue")) ==
                             platform::IDYES;
            }
            if (!keepPlaced)
                continue;
        }
        kept.push_back(question);
    }
    // When no question is left, the sheet is untouched and the dialog still closes.
    if (!kept.empty())
    {
        // Measured before AddQuestions, since the new objects would otherwise count in the bottom
        // edge that PlaceObjects is given.
        const int bottom = sheet.GetObjectsRect(0, false, true).bottom;
        sheet.AddQuestions(kept, grouping, titles, false);
        sheet.PlaceObjects(sheet.placementMethod, bottom, true);
        if (View* view = FindSheetView(&sheet))
            if (Object* first = sheet.FindFirstObject(0, true, true))
                (void)view->MakeVisible(first->rect);
    }
    Dialog::OnOK();
}
