/*
 * Adds the selected questions to a sheet, with part titles and grouping as the two options. The
 * options are read from the sheet on opening and written back on OK. Questions already shown there
 * are filtered by a single yes-or-no answer, and what remains is added, placed from the former
 * bottom and scrolled into view.
 */
#include "dialogs/study/insertion/InsertVariablesDialog.h"

#include "objects/Object.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "survey/Question.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"

#include <algorithm>

namespace {

enum InsertVariablesControl
{
    InsertTitles = 11,
    InsertGrouping = 12,
};

} // namespace

InsertVariablesDialog::InsertVariablesDialog(Sheet& sheet, const Setup& setup, bool questions)
    : InsertPanelDialog(questions ? "IDD_INSERT_QUESTIONS" : "IDD_INSERT_VARIABLES", sheet, setup, 0)
{
    OkOnDoubleClick();
}

bool InsertVariablesDialog::OnInitDialog()
{
    InsertPanelDialog::OnInitDialog();
    // The sheet keeps the grouping in its seventh automatic-format value, the part titles in its eighth.
    CheckItem(InsertTitles, sheet.autoformat8 != 0);
    CheckItem(InsertGrouping, sheet.autoformat7 != 0);
    return true;
}

// True only if an object of the kind this sheet shows uses the question: an entry on sheets of
// kind 4 or 5, a variable card on others. Other objects that use the question, such as an entry on
// a sheet of another kind, do not count.
bool InsertVariablesDialog::IsPlaced(const Question& question) const
{
    ObjectList users;
    if (!sheet.CollectObjectsUsingQuestion(question, users))
        return false;
    const bool form = sheet.kind == 4 || sheet.kind == 5;
    const unsigned shownKind = form ? KindEntry : KindVariableCard;
    return std::any_of(users.begin(), users.end(), [shownKind](const Object* user) { return user->GetKind() == shownKind; });
}

void InsertVariablesDialog::OnOK()
{
    const bool titles = IsItemChecked(InsertTitles);
    const bool grouping = IsItemChecked(InsertGrouping);
    // Stored before the selection is checked, so the sheet has the new options even when the error
    // keeps the dialog open.
    sheet.autoformat8 = titles ? 1 : 0;
    sheet.autoformat7 = grouping ? 1 : 0;
    const std::vector<Question*> selected = GetSelection();
    if (selected.empty())
    {
        (void)ShowError(InterfaceText("Sélectionner une variable."));
        return;
    }
    std::vector<Question*> kept;
    bool asked = false;
    bool keepPlaced = true;
    for (Question* question : selected)
    {
        if (IsPlaced(*question))
        {
            // Asked at the first placed question, and the answer holds for the rest. With A, B and
            // C selected, A and C placed and the answer no, only B is kept.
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
    // Empty when every selected question was placed and the user declined; the dialog then closes
    // without adding anything.
    if (!kept.empty())
    {
        const int bottom = sheet.GetObjectsRect(0, false, true).bottom;
        sheet.AddQuestions(kept, grouping, titles, false);
        sheet.PlaceObjects(0, bottom, true); // from the page of the bottom: the method's number is no area
        ScrollToFirstSelected();
    }
    Dialog::OnOK();
}
