/*
 * Edits a working copy of the survey's list of question pairs in a modal dialog, writes it back
 * when the dialog closes, then opens an analysis for the pair picked. CrossTableDialogProc keeps a
 * pointer to a CrossDialogState on the stack of ProgramCrossTables, and CrossCommand routes
 * control messages to helpers that change that state and refill the list. The questions vector and
 * the combos must be filled under the same type filter, because combo positions become question
 * indexes through that vector. OpenCrossTableCommand runs the dialog first, then may replace the
 * cross table with a scatter plot or a table of means.
 */
#include "analysis/tabulation/tables/CrossTableCommand.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/exchange/DisplayVariables.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/Service.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/que/QuestionnaireRecords.h"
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

// Single, multiple, ranked, numeric and scale questions.
constexpr unsigned CrossComboTypes = 31;

// Positions in questions stand for combo lines and positions in list for list box lines, so
// neither vector may be reordered without refilling its control.
struct CrossDialogState
{
    SurveyDocument* doc = nullptr;
    std::vector<int> questions; // of the combos, in order
    std::vector<CrossTableRecord> list;
    bool changed = false;
    CrossTableChoice chosen;
};

// Gives -1 when the combo has no selection or its position falls outside questions; callers take
// that as a missing question.
int CrossComboQuestion(HWND dialog, const CrossDialogState& s, int combo)
{
    const int at = GetComboSelection(dialog, combo);
    return at >= 0 && at < static_cast<int>(s.questions.size()) ? s.questions[static_cast<std::size_t>(at)] : -1;
}

// A question that is not in the combos gives position -1, no selection, so the combo does not keep
// showing the previous choice.
void CrossSelectInCombo(HWND dialog, const CrossDialogState& s, int combo, int question)
{
    const auto found = std::find(s.questions.begin(), s.questions.end(), question);
    (void)SetComboSelection(dialog, combo, found == s.questions.end() ? -1 : static_cast<int>(found - s.questions.begin()));
}

// An empty text hides the line silently, while any other text shows it with an alert sound, so
// this suits refusals rather than progress messages.
void CrossStatus(HWND dialog, const std::string& text)
{
    SetDlgItemString(dialog, CrossStatusLine, TranslateScreenText(text.c_str()));
    (void)ShowDlgItemIf(dialog, CrossStatusLine, !text.empty());
    if (!text.empty())
        PlayAlertSound(0);
}

void CrossUpdateButtons(HWND dialog)
{
    const bool entry = GetListSelection(dialog, CrossListBox) >= 0;
    (void)EnableDlgItemIf(dialog, CrossAnalyseButton, entry);
    (void)EnableDlgItemIf(dialog, CrossDeleteButton, entry);
}

// Lines are added in the order of s.list, which lets a list box position index s.list directly. A
// selected value of -1 leaves no line chosen.
void CrossFillList(HWND dialog, const CrossDialogState& s, int selected)
{
    (void)ClearList(dialog, CrossListBox);
    for (const CrossTableRecord& entry : s.list)
        (void)AddListString(dialog, CrossListBox, CrossTableLine(*s.doc, entry));
    (void)SetListSelection(dialog, CrossListBox, selected);
    // Setting a list box selection from code sends no LBN_SELCHANGE, so the buttons have to be
    // refreshed here.
    CrossUpdateButtons(dialog);
}

void CrossInit(HWND dialog, CrossDialogState& s)
{
    // The shared question combos, under the filter that made s.questions.
    SaveQuestionTypeFilters();
    // This must be the same filter slot and mask as in ProgramCrossTables; otherwise the combo
    // lines would no longer match s.questions.
    SetQuestionTypeFilter(1, CrossComboTypes);
    (void)MakeQuestionCombo(*s.doc, dialog, CrossFirstCombo);
    (void)MakeQuestionCombo(*s.doc, dialog, CrossSecondCombo);
    RestoreQuestionTypeFilters();
    platform::CheckRadioButton(dialog, CrossFirstInRows, CrossSecondInRows, CrossFirstInRows);
    CrossStatus(dialog, "");
    CrossFillList(dialog, s, -1);
}

// The pair of the combos in the orientation chosen.
void CrossComboPair(HWND dialog, const CrossDialogState& s, int first, int& row, int& column)
{
    const int second = CrossComboQuestion(dialog, s, CrossSecondCombo);
    const bool firstInRows = IsDlgItemChecked(dialog, CrossSecondInRows) == 0;
    row = firstInRows ? first : second;
    column = firstInRows ? second : first;
    // One missing question voids both, so AddCrossTableEntry is not handed a half-filled pair.
    // With first = 4 and no second choice, the result is (-1, -1).
    if (first < 0 || second < 0)
        row = column = -1;
}

// The status is replaced even on success, when it is empty, which removes an earlier refusal. A
// pair already in the list also counts as accepted: its line is selected and the state is marked
// changed.
void CrossAdd(HWND dialog, CrossDialogState& s, int row, int column)
{
    std::string status;
    const int at = AddCrossTableEntry(s.list, row, column, &status);
    CrossStatus(dialog, status);
    if (at < 0)
        return;
    s.changed = true;
    CrossFillList(dialog, s, at);
}

// V1 crossed with every question chosen in "Sélectionner des variables".
void CrossAddSeveral(HWND dialog, CrossDialogState& s)
{
    const int first = CrossComboQuestion(dialog, s, CrossFirstCombo);
    if (first < 0)
    {
        CrossStatus(dialog, "Choisir une variable pour la croiser avec toutes les autres");
        return;
    }
    std::vector<int> chosen;
    if (!SelectDisplayVariables(*s.doc, chosen))
        return;
    const bool firstInRows = IsDlgItemChecked(dialog, CrossSecondInRows) == 0;
    // The chooser may return V1 itself or questions the combos do not offer, and both are skipped.
    // With V1 = 3 in rows and 3, 5 and 7 chosen, the pairs added are (3, 5) and (3, 7); with V1 in
    // columns they are (5, 3) and (7, 3).
    for (int q : chosen)
        if (q != first && std::find(s.questions.begin(), s.questions.end(), q) != s.questions.end())
            CrossAdd(dialog, s, firstInRows ? first : q, firstInRows ? q : first);
}

void CrossEntryChosen(HWND dialog, const CrossDialogState& s)
{
    const int at = GetListSelection(dialog, CrossListBox);
    if (at >= 0 && at < static_cast<int>(s.list.size()))
    {
        const CrossTableRecord& entry = s.list[static_cast<std::size_t>(at)];
        // Entries are stored as row then column, so the orientation goes back to the first
        // question in rows before the combos are set. Pressing Add right afterwards then yields
        // the same pair instead of its reverse.
        platform::CheckRadioButton(dialog, CrossFirstInRows, CrossSecondInRows, CrossFirstInRows);
        CrossSelectInCombo(dialog, s, CrossFirstCombo, entry.Variable1);
        CrossSelectInCombo(dialog, s, CrossSecondCombo, entry.Variable2);
    }
    CrossUpdateButtons(dialog);
}

// With all set the selection is ignored. Otherwise a missing selection returns before the state is
// marked changed, so nothing is saved for it.
void CrossDelete(HWND dialog, CrossDialogState& s, bool all)
{
    const int at = GetListSelection(dialog, CrossListBox);
    if (all)
        s.list.clear();
    else if (at >= 0 && at < static_cast<int>(s.list.size()))
        s.list.erase(s.list.begin() + at);
    else
        return;
    s.changed = true;
    CrossFillList(dialog, s, -1);
}

void CrossCommand(HWND dialog, CrossDialogState& s, int id, unsigned code)
{
    // Clearing comes before the switch so that a refusal raised by the command below stays
    // visible. Selection changes leave the text alone, letting the user read it while correcting
    // the combos.
    if (id != CrossStatusLine && code != platform::LBN_SELCHANGE && code != platform::CBN_SELCHANGE)
        CrossStatus(dialog, "");
    int row = -1;
    int column = -1;
    switch (id)
    {
    case CrossListBox:
        if (code == platform::LBN_SELCHANGE)
            CrossEntryChosen(dialog, s);
        break;
    case CrossAddButton:
        CrossComboPair(dialog, s, CrossComboQuestion(dialog, s, CrossFirstCombo), row, column);
        CrossAdd(dialog, s, row, column);
        break;
    case CrossAddSeveralButton: CrossAddSeveral(dialog, s); break;
    case CrossDeleteButton: CrossDelete(dialog, s, false); break;
    case CrossDeleteAllButton: CrossDelete(dialog, s, true); break;
    case CrossAnalyseButton:
        if (const int at = GetListSelection(dialog, CrossListBox); at >= 0 && at < static_cast<int>(s.list.size()))
        {
            // The pair is copied before the dialog ends because ProgramCrossTables reads chosen
            // once it sees IDOK.
            s.chosen = {s.list[static_cast<std::size_t>(at)].Variable1, s.list[static_cast<std::size_t>(at)].Variable2};
            platform::EndDialog(dialog, platform::IDOK);
        }
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

} // namespace

std::string CrossTableLine(const SurveyDocument& doc, const CrossTableRecord& entry)
{
    // The short label, or the name when the question has none.
    const auto label = [&](int q) {
        // The index is checked before the question is read, since a stored entry may refer to a
        // question that is not valid in this survey.
        if (IsValidQuestionIndex(doc, q) && !doc.Question(q).LibelleCourt.IsEmpty())
            return std::string(doc.Question(q).LibelleCourt.Get());
        return GetQuestionListLabel(doc, q);
    };
    return label(entry.Variable1) + " ==> " + label(entry.Variable2);
}

// The search comes before the size limit, so a full list still accepts a pair it already holds.
// The status is written only on refusal: it must point to a string, and the caller should pass it
// empty.
int AddCrossTableEntry(std::vector<CrossTableRecord>& list, int row, int column, std::string* status)
{
    for (std::size_t k = 0; k < list.size(); k++)
    {
        CrossTableRecord& entry = list[k];
        if (entry.Variable1 == row && entry.Variable2 == column)
            return static_cast<int>(k);
        // Turning the entry around in place keeps one entry per pair and leaves its other data
        // untouched. With (4, 9) stored at position 0, adding (9, 4) rewrites that entry as (9, 4)
        // and returns 0.
        if (row >= 0 && entry.Variable1 == column && entry.Variable2 == row)
        {
            entry.Variable1 = row;
            entry.Variable2 = column;
            return static_cast<int>(k);
        }
    }
    if (static_cast<int>(list.size()) >= MaximumCrossPairs)
    {
        *status = "Le nombre de tris crois\xE9s est limit\xE9.";
        return -1;
    }
    // The literal is cut after \xE9 because a hex escape takes in every hex digit that follows,
    // and the f of the next word is one.
    if (row < 0 || column < 0)
    {
        *status = "Compl\xE9ter la d\xE9" "finition du tri crois\xE9";
        return -1;
    }
    list.push_back({row, column, 0});
    return static_cast<int>(list.size()) - 1;
}

platform::INT_PTR CrossTableDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer is stored before CrossInit so that commands sent while the controls are
        // being filled already find the state.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        CrossInit(dialog, *reinterpret_cast<CrossDialogState*>(lParam));
        return 1;
    }
    // A refusal reads in the program's alert colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {CrossStatusLine}, GetPaletteColor(-2));
    // Messages that arrive before WM_INITDIALOG find a null pointer here and are left to the
    // default handling.
    auto* s = reinterpret_cast<CrossDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    CrossCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

CrossTableChoice ProgramCrossTables()
{
    CloseActiveView();
    CrossDialogState state;
    state.doc = &EngineSurvey();
    // The filter is set only around the listing and put back before the dialog runs; CrossInit
    // sets it again for its combos.
    SaveQuestionTypeFilters();
    SetQuestionTypeFilter(1, CrossComboTypes);
    state.questions = ListedQuestions(*state.doc, 1);
    RestoreQuestionTypeFilters();
    state.list = state.doc->questionnaire.crossTables;
    const platform::INT_PTR end =
        RunModalDialog(CrossTableTemplate, CrossTableDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    // Edits are kept however the dialog ends, including Cancel, since this test looks at the
    // changed flag and not at the result.
    if (state.changed)
    {
        // The new list has to be in the questionnaire before the programmed pairs are synchronised
        // with it, and the counts are marked stale before the save.
        state.doc->questionnaire.crossTables = state.list;
        SyncProgrammedPairs(*state.doc);
        state.doc->selection.countsValid = false;
        // The list goes to disk alone; a survey never saved keeps it until it is.
        if (SaveSurveyHistory(*state.doc) == 1)
            ShowStatusMessage(FrenchText("Enquête enregistrée"));
        else
            state.doc->modified = true;
    }
    return end == platform::IDOK ? state.chosen : CrossTableChoice{};
}

namespace
{

constexpr int NumericType = 4;
constexpr int MeansByCriteriaKind = 3;

// Without a prompt service the answer is no, so the cross table that was asked for goes ahead.
bool AskAdvice(const char* utf8)
{
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    return prompts != nullptr && prompts->AskYesNo(0, FrenchText(utf8).c_str());
}

// The analysis better suited to the pair than its cross table, when the user
// takes it: two numbers their scatter plot, a number and a closed question
// the table of means of the number by the closed question's categories. 1
// opened, 0 taken but not opened, -1 the cross table wanted.
int OpenAdvisedAnalysis(int row, int column)
{
    const SurveyDocument& doc = EngineSurvey();
    const bool rowNumeric = doc.Question(row).Type == NumericType;
    const bool columnNumeric = doc.Question(column).Type == NumericType;
    if (rowNumeric && columnNumeric)
    {
        if (!AskAdvice("Les deux variables sont des nombres. Il est préférable d'analyser le nuage de points. D'accord ?"))
            return -1;
        HistoryAnalyses* analyses = Service<HistoryAnalyses>::Find();
        AnalysisHistoryEntry entry;
        entry.SetType(CorrelationType);
        entry.SetFirst({row});
        entry.SetSecond({column});
        // The analysis is recorded in the history only after it has opened.
        if (analyses == nullptr || analyses->Open(entry) != 1)
            return 0;
        (void)RecordAnalysisLists(CorrelationType, {row}, {column});
        return 1;
    }
    // The two flags can only be equal here when neither question is numeric, the case a cross
    // table suits.
    if (rowNumeric == columnNumeric)
        return -1;
    if (!AskAdvice("Une des variables est fermée, l'autre numérique. Il est préférable d'analyser la relation avec un "
                   "tableau de moyennes. D'accord ?"))
        return -1;
    CategoryMeansServices* means = Service<CategoryMeansServices>::Find();
    QuestionChoice& chosen = ChosenQuestions();
    // The closed question supplies the rows and the numeric one the criterion, whatever the
    // orientation of the pair. With row 2 numeric and column 7 closed, MeansRowQuestion is 7 and
    // CriteriaList is {2}.
    chosen.MeansRowQuestion = rowNumeric ? column : row;
    chosen.MeansColumnQuestion = -1;
    chosen.CriteriaList = {rowNumeric ? row : column};
    chosen.CriteriaCount = 1;
    if (means == nullptr || means->Open(MeansByCriteriaKind) != 1)
        return 0;
    (void)RecordMeansByCriteriaAnalysis();
    return 1;
}

} // namespace

int OpenCrossTableCommand()
{
    const CrossTableChoice choice = ProgramCrossTables();
    if (choice.row < 0)
        return 0;
    // Both 1 and 0 end the command: once the advice is taken, a failure to open it does not fall
    // back to the cross table.
    if (const int advised = OpenAdvisedAnalysis(choice.row, choice.column); advised >= 0)
        return advised;
    const int pair = ProgramCrossPair(choice.row, choice.column);
    if (pair < 0 || OpenAnalysisDialog(pair, 2) == nullptr)
        return 0;
    (void)RecordCrossTableAnalysis(choice.row, choice.column);
    return 1;
}

} // namespace quorin
