/*
 * Lets the user choose the variables of a correlation or a regression, and the order of the
 * explanatory ones, then opens the matching window. RunVariablesDialog lists the eligible
 * questions and passes them to the dialog in a state on its stack; on OK the accept step turns the
 * controls into a list of question numbers kept in the shared regression state. The position in
 * that list carries meaning: the first is the variable explained, or the ordinate, and the rest
 * are explanatory, or the abscissa. The shared state is written only once the choice is complete,
 * and the window is opened after that.
 */
#include "analysis/analyses/regression/RegressionDialogs.h"

#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionWindow.h"
#include "analysis/analyses/regression/TwoVariableWindow.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "core/Service.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

// Numeric (4) and scale (5) questions.
constexpr unsigned RegressionQuestionTypes = (1u << 3) | (1u << 4);
constexpr int RegressionAlertSound = 3;

// Row k of the combo boxes and of the list box stands for questions[k], so the vector must not
// change while the dialog is open.
struct VariablesDialogState
{
    int mode = RegressionMode;
    const SurveyDocument* doc = nullptr;
    std::vector<int> questions;
};

// Gives -1 for a question that is not listed, as when an earlier choice is no longer among the
// eligible ones.
int VariablesPlaceOf(const VariablesDialogState& s, int q)
{
    const auto at = std::find(s.questions.begin(), s.questions.end(), q);
    return at == s.questions.end() ? -1 : static_cast<int>(at - s.questions.begin());
}

// No selection and a row beyond the questions both give -1, which the accept treats as an
// incomplete choice.
int VariablesComboQuestion(HWND dialog, const VariablesDialogState& s, int combo)
{
    const int at = GetComboSelection(dialog, combo);
    return at >= 0 && at < static_cast<int>(s.questions.size()) ? s.questions[static_cast<std::size_t>(at)] : -1;
}

void VariablesShowCount(HWND dialog)
{
    SetDlgItemString(dialog, RegVarCountText, SelectionCountText(GetListSelectedCount(dialog, RegVarList)));
}

void VariablesInit(HWND dialog, const VariablesDialogState& s)
{
    (void)MakeQuestionCombo(*s.doc, dialog, RegVarFirstCombo, s.questions);
    if (s.mode == TwoVariablesMode)
        (void)MakeQuestionCombo(*s.doc, dialog, RegVarSecondCombo, s.questions);
    // Rows are added in the order of the questions because the accept reads row i as questions[i].
    for (int q : s.questions)
    {
        (void)AddListString(dialog, RegVarList, GetQuestionListLabel(*s.doc, q));
    }
    const std::vector<int>& chosen = RegressionQuestionList();
    // The explanatory questions: the first chosen is the one they explain,
    // in the combo box, not among them.
    if (s.mode == RegressionMode)
        for (std::size_t k = 1; k < chosen.size(); k++)
            if (const int at = VariablesPlaceOf(s, chosen[k]); at >= 0)
                (void)SelectListItems(dialog, RegVarList, at, true);
    // The previous choice when there is one, else the first questions: the
    // first for the variable explained (or the ordinate), the second for the abscissa.
    int first = chosen.empty() ? -1 : VariablesPlaceOf(s, chosen[0]);
    int second = s.mode == TwoVariablesMode && chosen.size() > 1 ? VariablesPlaceOf(s, chosen[1]) : -1;
    // An earlier choice that is no longer listed falls back like a missing one. With three
    // questions and nothing chosen, the two-variable dialog starts on rows 0 and 1; with a single
    // question the second box gets no selection.
    if (first < 0 && !s.questions.empty())
        first = 0;
    if (second < 0 && s.mode == TwoVariablesMode && s.questions.size() > 1)
        second = 1;
    if (first >= 0)
        (void)SetComboSelection(dialog, RegVarFirstCombo, first);
    if (second >= 0)
        (void)SetComboSelection(dialog, RegVarSecondCombo, second);
    // Setting 1 checks the ignore radio; other values check the zero radio.
    const int setting = RegressionNonResponseSetting();
    (void)CheckDlgItem(dialog, RegVarIgnoreRadio, setting == 1 ? 1 : 0);
    (void)CheckDlgItem(dialog, RegVarZeroRadio, setting == 1 ? 0 : 1);
    // Comes after the rows are selected, so the count includes the restored choice.
    VariablesShowCount(dialog);
}

// The chosen list from the controls; false (with the alert) when it is not complete.
bool VariablesAccept(HWND dialog, const VariablesDialogState& s)
{
    // Both modes need the first question. Everything is collected in a local list, so a refused
    // choice leaves the earlier one untouched.
    const int first = VariablesComboQuestion(dialog, s, RegVarFirstCombo);
    std::vector<int> chosen;
    bool complete = first >= 0;
    if (complete && s.mode == RegressionMode)
    {
        chosen.push_back(first);
        bool dropped = false;
        // The explanatory questions follow in list order, whatever the order of the clicks. The
        // explained one is skipped even if its row is selected, so it cannot explain itself.
        for (int i = 0; i < static_cast<int>(s.questions.size()); i++)
        {
            const int q = s.questions[static_cast<std::size_t>(i)];
            if (q == first || IsListItemSelected(dialog, RegVarList, i) <= 0)
                continue;
            // The limit counts the explained variable too: with a maximum of 10, nine selected
            // rows are kept. Those beyond it are left out and the choice still goes through; the
            // flag makes the alert sound once, not once per row.
            if (static_cast<int>(chosen.size()) >= MaximumRegressionVariables)
                dropped = true;
            else
                chosen.push_back(q);
        }
        if (dropped)
            PlayAlertSound(RegressionAlertSound);
        // One explained and at least one explanatory variable.
        complete = chosen.size() >= 2;
    }
    else if (complete)
    {
        const int second = VariablesComboQuestion(dialog, s, RegVarSecondCombo);
        complete = second >= 0;
        chosen = {first, second};
    }
    if (!complete)
    {
        PlayAlertSound(RegressionAlertSound);
        return false;
    }
    // The order matters to readers of this list: the question of the first combo box is at index
    // 0. The criteria count is kept equal to its length.
    RegressionQuestionList() = chosen;
    ChosenQuestions().CriteriaCount = static_cast<int>(chosen.size());
    RegressionNonResponseSetting() = IsDlgItemChecked(dialog, RegVarIgnoreRadio) != 0 ? 1 : 0;
    return true;
}

void VariablesCommand(HWND dialog, const VariablesDialogState& s, int id, unsigned code)
{
    switch (id)
    {
    case platform::IDOK:
        // A refused choice leaves the dialog open for correction.
        if (VariablesAccept(dialog, s))
            (void)platform::EndDialog(dialog, platform::IDOK);
        break;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); break;
    case RegVarAllButton:
    case RegVarClearButton:
        (void)SelectListItems(dialog, RegVarList, -1, id == RegVarAllButton);
        // Selecting rows from code sends no LBN_SELCHANGE, so the count has to be refreshed here.
        // The index -1 above addresses the whole list.
        VariablesShowCount(dialog);
        break;
    case RegVarList:
        if (code == platform::LBN_SELCHANGE)
            VariablesShowCount(dialog);
        break;
    default: break;
    }
}

// The place of a radio in the array is the criterion value it stands for, 0 to 2.
void RegOrderInit(HWND dialog)
{
    const int ids[] = {RegOrderQuestionnaireRadio, RegOrderAbsoluteRadio, RegOrderSignedRadio};
    for (int k = 0; k < 3; k++)
        (void)CheckDlgItem(dialog, ids[k], RegressionOrderCriterion() == k ? 1 : 0);
}

} // namespace

// Serves both variables dialogs; the mode in the state tells them apart.
platform::INT_PTR RegressionVariablesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        VariablesInit(dialog, *reinterpret_cast<const VariablesDialogState*>(lParam));
        return 1;
    }
    // Windows sends some messages before WM_INITDIALOG, when the slot is still null; the test
    // below keeps a command from using it.
    const auto* s = reinterpret_cast<const VariablesDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // The explanation in the first interface colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {RegVarExplanation}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    VariablesCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

// The state can stay on the stack because the dialog is modal. The template depends on the mode,
// the procedure does not.
int RunVariablesDialog(int mode)
{
    VariablesDialogState state;
    state.mode = mode;
    state.doc = &EngineSurvey();
    state.questions = ListedQuestionsOfTypes(*state.doc, 0, RegressionQuestionTypes);
    const char* name = mode == TwoVariablesMode ? "IDD_190_CRIT2CRIT" : "IDD_212_CRITREGMUL";
    if (RunModalDialog(name, RegressionVariablesProc, reinterpret_cast<platform::LPARAM>(&state)) != platform::IDOK)
        return 0;
    // The history is optional: with no service installed, the analysis goes ahead unrecorded. The
    // list is read after OK, once the accept has filled it.
    if (CorrelationHistory* history = Service<CorrelationHistory>::Find())
        history->RecordAnalysis(mode == TwoVariablesMode ? CorrelationResultKind : RegressionResultKind,
                                RegressionQuestionList());
    return 1;
}

// Needs no state of its own, since it reads and writes the shared order criterion.
platform::INT_PTR RegressionOrderProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        RegOrderInit(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        // The signed radio is tested first, then the absolute one; with neither checked the order
        // is that of the questionnaire.
        RegressionOrderCriterion() = IsDlgItemChecked(dialog, RegOrderSignedRadio) != 0     ? RegOrderBySigned
                                     : IsDlgItemChecked(dialog, RegOrderAbsoluteRadio) != 0 ? RegOrderByAbsolute
                                                                                         : RegOrderOfQuestionnaire;
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

int RunOrderDialog()
{
    return RunModalDialog("IDD_212_ORDREGMUL", RegressionOrderProc) == platform::IDOK ? 1 : 0;
}

// A cancelled dialog gives 0 and opens nothing. A confirmed choice stays stored even if the window
// then fails to open.
int OpenCorrelationAnalysis(int mode)
{
    if (RunVariablesDialog(mode) != 1)
        return 0;
    if (mode == TwoVariablesMode)
        return OpenTwoVariableWindow() != nullptr ? 1 : 0;
    return OpenRegressionWindow() != nullptr ? 1 : 0;
}

} // namespace quorin
