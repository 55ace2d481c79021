/*
 * Lets the user pick a battery of criteria and what to compare it with, then opens the resulting
 * table. ChooseTwoEvaluations gathers the eligible questions in a state object and runs the modal
 * dialog on it; the dialog procedure fills the controls from the stored choices, refills the
 * second-evaluation controls when a radio is clicked, and hands OK to Accept. Accept alone writes
 * the stored choices, and after CheckTwoEvaluations has passed them, so a cancelled or refused
 * dialog leaves them as they were. OpenTwoEvaluationsWindow builds its table from those stored
 * choices.
 */
#include "analysis/analyses/means/TwoEvaluationsDialog.h"

#include "analysis/analyses/means/TwoEvaluations.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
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

constexpr unsigned EvaluatedTypes = 24;  // numeric and scale
constexpr unsigned RankedTypes = 6;      // multiple and ranked
constexpr int EvalErrorSound = 3;

// Lives on the stack of ChooseTwoEvaluations and is reached through the dialog's window data. The
// two vectors also index the controls: row i of a list or combo stands for entry i, so they must
// not change while the dialog is open.
struct EvalDialogState
{
    const SurveyDocument* doc = nullptr;
    std::vector<int> evaluated;
    std::vector<int> ranked;
    int mode = GlobalEvaluation;
};

// A question that is not listed gives -1, and so does the -1 that stands for no stored choice.
int PlaceOf(const std::vector<int>& list, int q)
{
    const auto at = std::find(list.begin(), list.end(), q);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

// Row i must stand for questions[i], so the list has to keep the order in which it was filled. The
// result follows that order, not the order of the clicks.
std::vector<int> SelectedOf(HWND dialog, int list, const std::vector<int>& questions)
{
    std::vector<int> chosen;
    for (int i = 0; i < static_cast<int>(questions.size()); i++)
        if (IsListItemSelected(dialog, list, i) > 0)
            chosen.push_back(questions[static_cast<std::size_t>(i)]);
    return chosen;
}

void ShowEvalCounts(HWND dialog)
{
    SetDlgItemString(dialog, EvalCriteriaCount, SelectionCountText(GetListSelectedCount(dialog, EvalCriteriaList)));
    SetDlgItemString(dialog, EvalSecondCount, SelectionCountText(GetListSelectedCount(dialog, EvalSecondList)));
}

int ModeOfRadios(HWND dialog)
{
    if (IsDlgItemChecked(dialog, EvalRankedRadio))
        return RankInRankedQuestion;
    if (IsDlgItemChecked(dialog, EvalSecondRadio))
        return SecondEvaluation;
    // With neither of the other radios checked, the mode falls back to the global evaluation.
    return GlobalEvaluation;
}

// Runs at opening and on radio clicks. The controls are emptied first so that refilling does not
// double their rows. The selection comes from the stored choices, not from the screen: going to
// another mode and back restores the last accepted selection and drops clicks not yet confirmed.
void UpdateMode(HWND dialog, EvalDialogState& s)
{
    const int mode = ModeOfRadios(dialog);
    const std::vector<int>& seconds = TwoEvaluations().seconds;
    ClearCombo(dialog, EvalGlobalCombo);
    ClearCombo(dialog, EvalRankedCombo);
    (void)ClearList(dialog, EvalSecondList);
    (void)ShowDlgItemIf(dialog, EvalGlobalCombo, mode == GlobalEvaluation);
    (void)ShowDlgItemIf(dialog, EvalRankedCombo, mode == RankInRankedQuestion);
    (void)ShowDlgItemIf(dialog, EvalSecondList, mode == SecondEvaluation);
    (void)ShowDlgItemIf(dialog, EvalSecondCount, mode == SecondEvaluation);
    // A change of mode forgets the second evaluation chosen in the other one.
    const bool same = mode == TwoEvaluations().mode;
    const int stored = same && !seconds.empty() ? seconds.front() : -1;
    if (mode == GlobalEvaluation)
    {
        (void)MakeQuestionCombo(*s.doc, dialog, EvalGlobalCombo, s.evaluated);
        (void)SetComboSelection(dialog, EvalGlobalCombo, PlaceOf(s.evaluated, stored));
    }
    else if (mode == RankInRankedQuestion)
    {
        (void)MakeQuestionCombo(*s.doc, dialog, EvalRankedCombo, s.ranked);
        (void)SetComboSelection(dialog, EvalRankedCombo, PlaceOf(s.ranked, stored));
    }
    else
    {
        for (int q : s.evaluated)
            (void)AddListString(dialog, EvalSecondList, GetQuestionListLabel(*s.doc, q));
        // Rows are selected by their place in s.evaluated, so the list must be filled first; a
        // stored question that is no longer listed is passed over.
        for (int q : same ? seconds : std::vector<int>{})
            if (const int at = PlaceOf(s.evaluated, q); at >= 0)
                (void)SelectListItems(dialog, EvalSecondList, at, true);
    }
    s.mode = mode;
    ShowEvalCounts(dialog);
}

void InitDialog(HWND dialog, EvalDialogState& s)
{
    (void)HideDlgItem(dialog, EvalErrorLine);
    for (int q : s.evaluated)
        (void)AddListString(dialog, EvalCriteriaList, GetQuestionListLabel(*s.doc, q));
    for (int q : ChosenQuestions().CriteriaList)
        if (const int at = PlaceOf(s.evaluated, q); at >= 0)
            (void)SelectListItems(dialog, EvalCriteriaList, at, true);
    const int mode = TwoEvaluations().mode;
    (void)CheckDlgItem(dialog, EvalGlobalRadio, mode == GlobalEvaluation ? 1 : 0);
    (void)CheckDlgItem(dialog, EvalRankedRadio, mode == RankInRankedQuestion ? 1 : 0);
    (void)CheckDlgItem(dialog, EvalSecondRadio, mode == SecondEvaluation ? 1 : 0);
    // Must follow the radio settings above, since UpdateMode reads the mode from the radios.
    UpdateMode(dialog, s);
}

// A combo without a selection, or with an index outside the vector, gives -1 instead of a
// question.
int ComboQuestion(HWND dialog, int combo, const std::vector<int>& questions)
{
    const int at = GetComboSelection(dialog, combo);
    return at >= 0 && at < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(at)] : -1;
}

void Accept(HWND dialog, const EvalDialogState& s)
{
    const std::vector<int> criteria = SelectedOf(dialog, EvalCriteriaList, s.evaluated);
    TwoEvaluationsChoice choice;
    choice.mode = ModeOfRadios(dialog);
    // An empty combo leaves seconds with a single -1 entry rather than no entry;
    // CheckTwoEvaluations is left to judge it.
    if (choice.mode == GlobalEvaluation)
        choice.seconds = {ComboQuestion(dialog, EvalGlobalCombo, s.evaluated)};
    else if (choice.mode == RankInRankedQuestion)
        choice.seconds = {ComboQuestion(dialog, EvalRankedCombo, s.ranked)};
    else
        choice.seconds = SelectedOf(dialog, EvalSecondList, s.evaluated);
    // On a refusal the dialog stays open with the reason shown, and nothing has been stored yet.
    if (const int code = CheckTwoEvaluations(criteria, choice); code != 0)
    {
        PlayAlertSound(EvalErrorSound);
        SetDlgItemString(dialog, EvalErrorLine, TwoEvaluationsRefusal(code));
        (void)ShowDlgItem(dialog, EvalErrorLine);
        return;
    }
    QuestionChoice& chosen = ChosenQuestions();
    chosen.CriteriaList = criteria;
    // The count is kept beside the list and must agree with it.
    chosen.CriteriaCount = static_cast<int>(criteria.size());
    TwoEvaluations() = choice;
    (void)platform::EndDialog(dialog, 1);
}

} // namespace

platform::INT_PTR TwoEvaluationsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The state pointer is stored before anything else uses it; messages that arrive ahead of
        // WM_INITDIALOG find it null and get 0 below.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        InitDialog(dialog, *reinterpret_cast<EvalDialogState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<EvalDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || !s)
        return 0;
    (void)HideDlgItem(dialog, EvalErrorLine);
    // The error line has just been hidden for whichever command came in, so a refusal stays
    // visible until the next command.
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK: Accept(dialog, *s); return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 2); return 1;
    case EvalGlobalRadio:
    case EvalRankedRadio:
    case EvalSecondRadio: UpdateMode(dialog, *s); return 1;
    case EvalCriteriaList:
    case EvalSecondList: ShowEvalCounts(dialog); return 1;
    default: return 0;
    }
}

int ChooseTwoEvaluations()
{
    EvalDialogState state;
    state.doc = &EngineSurvey();
    state.evaluated = ListedQuestionsOfTypes(*state.doc, 0, EvaluatedTypes);
    state.ranked = ListedQuestionsOfTypes(*state.doc, 1, RankedTypes);
    state.mode = TwoEvaluations().mode;
    // The state outlives the dialog because the modal call returns after EndDialog. OK ends with 1
    // and Cancel with 2; a result other than 1 counts as not accepted.
    const platform::INT_PTR end =
        RunModalDialog(TwoEvaluationsTemplate, TwoEvaluationsDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    LastDialogOk() = end == 1;
    return end == 1 ? 1 : 0;
}

int OpenTwoEvaluationsWindow()
{
    // The view in front (a factor map, a regression) closes first.
    SurveyOperations& survey = Handlers().survey;
    if (survey.closeActiveView)
        (void)survey.closeActiveView(false);
    CloseAnalysisWindow();
    // The earlier view and window are already closed here, so an invalid choice returns 0 without
    // bringing them back.
    if (CreateTwoEvaluationsTable() != 1)
        return 0;
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

} // namespace quorin
