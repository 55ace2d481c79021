/*
 * Runs the dialog that settles which variable a coding works on and leaves the answer in the
 * shared CodingState. The dialog procedure finds its CodingPrepState through the window's user
 * data, and each radio click greys or enables the controls again. On OK the target is either a
 * listed question or a new variable appended to the document. PrepareCoding must therefore return
 * 1 before the target is relied on.
 */
#include "analysis/document/entry/coding/CodingPreparation.h"

#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/coding/Coding.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int PrepNewButton = 6;
constexpr int PrepContinueButton = 7;
constexpr int PrepVariableCombo = 11;
constexpr int PrepClosedButton = 14;
constexpr int PrepAnswersEdit = 15;
constexpr int PrepAnswersLabel = 16;
constexpr int PrepCodeButton = 17;
constexpr int PrepNumericButton = 18;
constexpr int PrepCategoriesEdit = 19;
constexpr int PrepCategoriesLabel = 20;

// Lives on PrepareCoding's stack while the modal dialog runs; the window holds only a pointer to
// it.
struct CodingPrepState
{
    SurveyDocument* doc = nullptr;
    std::vector<int> variables; // the combo's questions, in order
};

void UpdateCodingPrepControls(HWND dialog)
{
    const bool continuing = IsDlgItemChecked(dialog, PrepContinueButton) == 1;
    // The closed button can stay checked while greyed, so its check counts only when a new
    // variable is being made.
    const bool closed = !continuing && IsDlgItemChecked(dialog, PrepClosedButton) == 1;
    (void)EnableDlgItemIf(dialog, PrepVariableCombo, continuing);
    for (int id : {PrepClosedButton, PrepCodeButton, PrepNumericButton})
        (void)EnableDlgItemIf(dialog, id, !continuing);
    for (int id : {PrepCategoriesEdit, PrepCategoriesLabel, PrepAnswersEdit, PrepAnswersLabel})
        (void)EnableDlgItemIf(dialog, id, closed);
    // Both numbers go back to 3 at opening and on each radio click, whichever button was clicked.
    SetDlgItemNumber(dialog, PrepAnswersEdit, 3);
    SetDlgItemNumber(dialog, PrepCategoriesEdit, 3);
}

void InitCodingPrep(HWND dialog, const CodingPrepState& s)
{
    (void)MakeQuestionCombo(*s.doc, dialog, PrepVariableCombo, s.variables);
    const int target = TheCodingState().target;
    // A target missing from the list, or the -1 left by a refused creation, opens the dialog on
    // "new" instead of "continue".
    const auto at = std::find(s.variables.begin(), s.variables.end(), target);
    const bool continuing = target >= 0 && at != s.variables.end();
    if (continuing)
        (void)platform::SendDlgItemMessage(dialog, PrepVariableCombo, platform::CB_SETCURSEL,
                                           static_cast<platform::WPARAM>(at - s.variables.begin()), 0);
    (void)CheckDlgItem(dialog, continuing ? PrepContinueButton : PrepNewButton, 1);
    (void)CheckDlgItem(dialog, PrepClosedButton, 1);
    // Comes after the checks because it reads the radio buttons to decide what is enabled.
    UpdateCodingPrepControls(dialog);
}

// Closed is the fallback, so a kind is returned even when no kind button is checked.
int NewCodingKind(HWND dialog)
{
    if (IsDlgItemChecked(dialog, PrepNumericButton) == 1)
        return CodingNumeric;
    if (IsDlgItemChecked(dialog, PrepCodeButton) == 1)
        return CodingCode;
    return CodingClosed;
}

// The new variable goes at the end of the questionnaire, with its answers.
int CreateCodingVariable(HWND dialog, SurveyDocument& doc)
{
    CodingState& coding = TheCodingState();
    coding.newVariable = true;
    int answers = 0;
    int categories = 0;
    (void)ReadDlgItemInt(dialog, PrepAnswersEdit, &answers);
    (void)ReadDlgItemInt(dialog, PrepCategoriesEdit, &categories);
    // The question is built in the document's template and its name made unique there, before the
    // append.
    BuildNewCodingQuestion(NewCodingKind(dialog), answers, categories, doc.questionTemplate);
    MakeQuestionNameUnique(doc, doc.questionTemplate);
    const int count = doc.QuestionCount();
    // Success needs both a true result and a larger question count; otherwise the target is
    // cleared and 2, the same code as Cancel, closes the dialog.
    if (!AppendNewVariable(doc, 0) || doc.QuestionCount() <= count)
    {
        coding.target = -1;
        return 2;
    }
    // The new question is the last one: going from 12 questions to 13 makes the target 12.
    coding.target = doc.QuestionCount() - 1;
    return 1;
}

// Gives the dialog's end code: 1 when a target is set, 2 when the creation failed, 0 to stay open.
int OnCodingPrepOk(HWND dialog, CodingPrepState& s)
{
    if (IsDlgItemChecked(dialog, PrepContinueButton) != 1)
        return CreateCodingVariable(dialog, *s.doc);
    const int line = GetComboSelection(dialog, PrepVariableCombo);
    if (line < 0 || line >= static_cast<int>(s.variables.size()))
        return 0; // no variable chosen: the dialog stays
    TheCodingState().target = s.variables[static_cast<std::size_t>(line)];
    TheCodingState().newVariable = false;
    return 1;
}

platform::INT_PTR CodingPrepDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before the controls are filled, since later messages find the state only through
        // this slot.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitCodingPrep(dialog, *reinterpret_cast<CodingPrepState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<CodingPrepState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Windows sends some messages before WM_INITDIALOG, when the slot is still null.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case PrepNewButton: case PrepContinueButton: case PrepClosedButton: case PrepCodeButton: case PrepNumericButton:
        UpdateCodingPrepControls(dialog);
        return 1;
    case platform::IDOK:
        if (const int end = OnCodingPrepOk(dialog, *s); end != 0)
            platform::EndDialog(dialog, end);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

} // namespace

int PrepareCoding(SurveyDocument& doc)
{
    CodingPrepState state;
    state.doc = &doc;
    state.variables = ListedQuestionsOfTypes(doc, 1, AllButTextQuestionTypes);
    const bool confirmed =
        RunModalDialog(CodingPrepTemplate, CodingPrepDialogProc, reinterpret_cast<platform::LPARAM>(&state)) == 1;
    // Only end code 1 counts as confirmed; a cancel and a refused variable both give false.
    LastDialogOk() = confirmed;
    return confirmed ? 1 : 0;
}

} // namespace quorin
