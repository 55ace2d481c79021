/*
 * Asks which questions a table of means crosses and measures, then opens that table.
 * ChooseMeansVariables lists the questions that qualify, runs the modal dialog and returns the
 * kind chosen: 20 for two variables, 3 for one, 0 when cancelled. On OK the choice goes into
 * ChosenQuestions, which the table code reads afterwards; cancelling leaves it as it was.
 * OpenVarianceCommand sits on top and opens the table for the kind returned.
 */
#include "analysis/tabulation/means/MeansVariablesDialog.h"

#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "core/Service.h"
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

// Closed questions (single, multiple, ranked, scale) in the combos; numeric
// and scale questions in the list.
constexpr unsigned MeansComboTypes = 23;
constexpr unsigned MeansListTypes = 24;
constexpr int MeansErrorSound = 3;

// Lives in the stack frame of ChooseMeansVariables while the dialog runs; the procedure reaches it
// through the dialog's user data. Positions in the combos and the list are indexes into the two
// vectors, so these must not change meanwhile.
struct MeansDialogState
{
    // 1 lets the user switch between one and two variables; 0 hides the radio buttons and fixes
    // the kind at 3.
    int mode = 1;
    int kind = 20;
    const SurveyDocument* doc = nullptr;
    std::vector<int> comboQuestions;
    std::vector<int> listQuestions;
};

// Gives -1 when the selected position has no question, which MeansAccept takes as no choice.
int MeansComboQuestion(HWND dialog, const MeansDialogState& s, int combo)
{
    const int at = GetComboSelection(dialog, combo);
    return at >= 0 && at < static_cast<int>(s.comboQuestions.size()) ? s.comboQuestions[static_cast<std::size_t>(at)]
                                                                      : -1;
}

int MeansPlaceOf(const std::vector<int>& questions, int q)
{
    const auto at = std::find(questions.begin(), questions.end(), q);
    return at == questions.end() ? -1 : static_cast<int>(at - questions.begin());
}

void MeansShowCount(HWND dialog)
{
    SetDlgItemString(dialog, MeansCountText, SelectionCountText(GetListSelectedCount(dialog, MeansCriteriaList)));
}

// The second variable's controls with the interaction, the count and its
// clearing with one variable; the list's selection starts again.
void MeansUpdateVisibility(HWND dialog)
{
    const bool two = IsDlgItemChecked(dialog, MeansTwoVariablesRadio) != 0;
    for (int id : {static_cast<int>(MeansSecondLabel), static_cast<int>(MeansCriteriaLabel), static_cast<int>(MeansSecondCombo)})
        (void)ShowDlgItemIf(dialog, id, two);
    for (int id : {static_cast<int>(MeansCountText), static_cast<int>(MeansClearButton)})
        (void)ShowDlgItemIf(dialog, id, !two);
    (void)SelectListItems(dialog, MeansCriteriaList, -1, false);
    MeansShowCount(dialog);
}

void MeansInit(HWND dialog, MeansDialogState& s)
{
    (void)HideDlgItem(dialog, MeansErrorLine);
    (void)MakeQuestionCombo(*s.doc, dialog, MeansFirstCombo, s.comboQuestions);
    (void)MakeQuestionCombo(*s.doc, dialog, MeansSecondCombo, s.comboQuestions);
    // Items are added in the order of listQuestions, because MeansAccept takes item i for entry i.
    for (int q : s.listQuestions)
        (void)AddListString(dialog, MeansCriteriaList, GetQuestionListLabel(*s.doc, q));
    s.kind = s.mode == 1 ? ChosenMeansKind() : 3;
    (void)ShowDlgItemIf(dialog, MeansOneVariableRadio, s.mode == 1);
    (void)ShowDlgItemIf(dialog, MeansTwoVariablesRadio, s.mode == 1);
    (void)CheckDlgItem(dialog, MeansOneVariableRadio, s.kind == 3 ? 1 : 0);
    (void)CheckDlgItem(dialog, MeansTwoVariablesRadio, s.kind == 20 ? 1 : 0);
    // Must come before the earlier criteria are selected again, since it clears the list's
    // selection.
    MeansUpdateVisibility(dialog);
    const QuestionChoice& chosen = ChosenQuestions();
    // A remembered question that the list does not offer is skipped.
    for (int q : chosen.CriteriaList)
        if (const int at = MeansPlaceOf(s.listQuestions, q); at >= 0)
            (void)SelectListItems(dialog, MeansCriteriaList, at, true);
    MeansShowCount(dialog);
    (void)SetComboSelection(dialog, MeansFirstCombo, MeansPlaceOf(s.comboQuestions, chosen.MeansRowQuestion));
    (void)SetComboSelection(dialog, MeansSecondCombo, MeansPlaceOf(s.comboQuestions, chosen.MeansColumnQuestion));
}

// Nothing is stored until the input passes the checks. A refused choice sounds an alert, shows the
// error line and leaves the dialog open.
void MeansAccept(HWND dialog, MeansDialogState& s)
{
    const int first = MeansComboQuestion(dialog, s, MeansFirstCombo);
    // The table of means has no "Variable 2": none is read there.
    const int second = s.mode == 1 ? MeansComboQuestion(dialog, s, MeansSecondCombo) : -1;
    const int kind = IsDlgItemChecked(dialog, MeansTwoVariablesRadio) && s.mode == 1 ? 20 : 3;
    std::vector<int> criteria;
    // Criteria are gathered in list order, not in the order of the clicks. With two variables the
    // topmost selected question is therefore the one measured, as NewMeansTable takes the first
    // entry.
    for (int i = 0; i < static_cast<int>(s.listQuestions.size()); i++)
        if (IsListItemSelected(dialog, MeansCriteriaList, i) > 0)
            criteria.push_back(s.listQuestions[static_cast<std::size_t>(i)]);
    if (criteria.empty() || first < 0 || (kind == 20 && second < 0))
    {
        PlayAlertSound(MeansErrorSound);
        SetDlgItemString(dialog, MeansErrorLine, LoadScreenString(first >= 0 && second >= 0 ? 568 : 567));
        (void)ShowDlgItem(dialog, MeansErrorLine);
        return;
    }
    QuestionChoice& chosen = ChosenQuestions();
    chosen.MeansRowQuestion = first;
    chosen.MeansColumnQuestion = second;
    chosen.CriteriaList = criteria;
    chosen.CriteriaCount = static_cast<int>(criteria.size());
    s.kind = kind;
    (void)platform::EndDialog(dialog, platform::IDOK);
}

} // namespace

platform::INT_PTR MeansVariablesDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored before MeansInit, so that commands the controls send while being filled already
        // find the state.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        MeansInit(dialog, *reinterpret_cast<MeansDialogState*>(lParam));
        return 1;
    }
    // Messages that arrive before WM_INITDIALOG find no pointer here and get 0, which leaves them
    // to the default handling.
    auto* s = reinterpret_cast<MeansDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    (void)HideDlgItem(dialog, MeansErrorLine);
    // Only the control's id is looked at, so any notification from the criteria list recounts the
    // selection. An error line shown by MeansAccept stays until the next command hides it.
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK: MeansAccept(dialog, *s); return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    case MeansOneVariableRadio:
    case MeansTwoVariablesRadio: MeansUpdateVisibility(dialog); return 1;
    case MeansClearButton:
        (void)SelectListItems(dialog, MeansCriteriaList, -1, false);
        MeansShowCount(dialog);
        return 1;
    case MeansCriteriaList: MeansShowCount(dialog); return 1;
    default: return 0;
    }
}

// Keeps the kind last confirmed, so that the next opening starts with it.
int& ChosenMeansKind()
{
    static int kind = 20;
    return kind;
}

int ChooseMeansVariables(int mode)
{
    MeansDialogState state;
    state.mode = mode == 1 ? 1 : 0;
    state.doc = &EngineSurvey();
    // The type filters are shared, so they are saved, set for the two lists and put back before
    // the dialog runs. Both lists must be taken between the setting and the restoring.
    SaveQuestionTypeFilters();
    SetQuestionTypeFilter(1, MeansComboTypes);
    SetQuestionTypeFilter(0, MeansListTypes);
    state.comboQuestions = ListedQuestions(*state.doc, 1);
    state.listQuestions = ListedQuestions(*state.doc, 0);
    RestoreQuestionTypeFilters();
    const platform::INT_PTR end =
        RunModalDialog(state.mode == 1 ? MeansVariablesTemplate : MeansTableVariablesTemplate, MeansVariablesDialogProc,
                       reinterpret_cast<platform::LPARAM>(&state));
    LastDialogOk() = end == platform::IDOK;
    if (end != platform::IDOK)
        return 0;
    // In the other mode the kind is fixed, and storing it would overwrite the user's last choice.
    if (state.mode == 1)
        ChosenMeansKind() = state.kind;
    // A table of means by criteria is remembered when its questions are
    // confirmed (the crossed means once their table shows).
    if (state.kind == 3)
        (void)RecordMeansByCriteriaAnalysis();
    return state.kind;
}

// Reduces the kind to chosen or not; the kind itself can be read from ChosenMeansKind.
int ChooseVarianceVariables() { return ChooseMeansVariables(1) != 0 ? 1 : 0; }

int OpenVarianceCommand()
{
    const int kind = ChooseMeansVariables(1);
    if (kind == 20)
    {
        // A table that fails to open returns before the recording, so the history gets no entry
        // for it.
        if (OpenMeansTable() != 1)
            return 0;
        (void)RecordCrossedMeansAnalysis();
        return 1;
    }
    if (kind != 3)
        return 0;
    // Without a registered service the command returns 0, although the choice of questions has
    // been stored by then.
    CategoryMeansServices* means = Service<CategoryMeansServices>::Find();
    return means ? means->Open(kind) : 0;
}

} // namespace quorin
