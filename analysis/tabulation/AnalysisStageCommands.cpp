/*
 * Binds the analysis stage's command numbers to the functions that carry them out, and runs the
 * dialog that picks a question for a flat table. InstallAnalysisStageCommands copies the rows into
 * the shared handler table, together with the admission test and the menu handler. It also
 * supplies the lookup and closing of the active view, on which the export, print and report rows
 * depend. In the flat-table path the dialog yields a question and an option from 1 to 3, and
 * OpenFlatTableCommand picks the window to open from the question's type.
 */
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/export/TextViewPrinting.h"
#include "analysis/tabulation/export/ViewExport.h"
#include "analysis/tabulation/history/ResumeAnalysisDialog.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/EntryState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FullScreen.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/AnalysisMenuState.h"
#include "analysis/tabulation/QuestionTableOpeners.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ResultDialogs.h"
#include "analysis/tabulation/characteristics/CharacteristicsDialogs.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/tabulation/plans/PlanDialog.h"
#include "analysis/tabulation/tables/CountTableDialog.h"
#include "analysis/tabulation/tables/CrossTableCommand.h"
#include "analysis/tabulation/means/MeansVariablesDialog.h"
#include "analysis/tabulation/multi/MultipleCommands.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int FlatChoiceList = 3;
// Control ids of the three radio buttons. The position k in this array is the option number used
// below, and the chosen option is stored as k + 1.
constexpr int FlatChoiceOptions[] = {14, 15, 17};

struct FlatChoiceState
{
    FlatTableChoice chosen;
};

constexpr int NumericType = 4, TextType = 6, CodeType = 7, DateType = 8;

// An index outside the survey gives 0, which sends the callers to their default branch instead of
// reading a question that does not exist.
int QuestionType(int question)
{
    const SurveyDocument& doc = EngineSurvey();
    return IsValidQuestionIndex(doc, question) ? doc.Question(question).Type : 0;
}

// Whether the dialog's option k (0 to 2) leads somewhere for the question.
bool FlatOptionOpens(int question, int k)
{
    // For numeric and text questions the first two options are open, and the third only when a
    // function for it is available. Code and date questions have one option. Other questions need
    // IsFlatTableQuestion for the first and a specify text for the second.
    switch (QuestionType(question))
    {
    case NumericType: return k < 2 || static_cast<bool>(GeneralisedNumericClasses());
    case TextType: return k < 2 || static_cast<bool>(QuestionTextStudy());
    case CodeType:
    case DateType: return k == 0;
    default: return k == 0 ? IsFlatTableQuestion(question) : k == 1 && HasSpecifyText(EngineSurvey(), question);
    }
}

// The option texts by the question's type: closed and scale, numeric, text,
// code and date (their one table of the answers).
void FlatChoiceShowOptions(HWND dialog, int question)
{
    const int type = QuestionType(question);
    // The extended table only where the question has its "Autre, précisez" text.
    const bool specify = HasSpecifyText(EngineSurvey(), question);
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the 'c' of "cisez" is one.
    const char* closed[] = {"Tableau \xE0 plat simple", specify ? "Tableau \xE9tendu \xE0 'Autre, pr\xE9" "cisez'" : "",
                            ""};
    const char* numeric[] = {"Tableau des valeurs", "Tableau des classes", "Mise en classes"};
    const char* text[] = {"Tableau des r\xE9ponses", "Tableau des mots", "Etudier les textes"};
    const char* answers[] = {"Tableau des r\xE9ponses", "", ""};
    const char** texts = type == NumericType ? numeric : type == TextType ? text
                         : type == CodeType || type == DateType ? answers : closed;
    // An empty text marks an option the type does not have: its button is hidden, and
    // FlatOptionOpens disables it as well.
    for (int k = 0; k < 3; k++)
    {
        HWND option = platform::GetDlgItem(dialog, FlatChoiceOptions[k]);
        platform::SetWindowText(option, TranslateScreenText(texts[k]).c_str());
        platform::ShowWindow(option, *texts[k] ? platform::SW_SHOW : platform::SW_HIDE);
        platform::EnableWindow(option, FlatOptionOpens(question, k));
    }
    // Clears the buttons with ids 14 to 17 and checks 14, so changing the question brings the
    // choice back to the first option.
    platform::CheckRadioButton(dialog, FlatChoiceOptions[0], FlatChoiceOptions[2], FlatChoiceOptions[0]);
    // OK follows the first option alone, the same test that FlatChoiceConfirm makes.
    platform::EnableWindow(platform::GetDlgItem(dialog, platform::IDOK), FlatOptionOpens(question, 0));
}

void FlatChoiceInit(HWND dialog)
{
    const SurveyDocument& doc = EngineSurvey();
    // Questions are added in survey order and the list position is later used as the question
    // index, so the list must not be sorted or filtered.
    for (int q = 0; q < doc.QuestionCount(); q++)
        (void)AddListString(dialog, FlatChoiceList, GetQuestionListLabel(doc, q));
    if (doc.QuestionCount() > 0)
        (void)SetListSelection(dialog, FlatChoiceList, 0);
    // Comes after the selection is set, since the options shown depend on the selected question.
    FlatChoiceShowOptions(dialog, GetListSelection(dialog, FlatChoiceList));
}

void FlatChoiceConfirm(HWND dialog, FlatChoiceState& s)
{
    const int question = GetListSelection(dialog, FlatChoiceList);
    // Repeats the test behind the OK button because a double-click in the list arrives here
    // without going through that button.
    if (!FlatOptionOpens(question, 0))
        return;
    s.chosen.question = question;
    // Option 1 stands if no button is checked. A checked second button (k = 1) gives option 2.
    // Whether that option opens is left to OpenFlatTableCommand.
    s.chosen.option = 1;
    for (int k = 0; k < 3; k++)
        if (IsDlgItemChecked(dialog, FlatChoiceOptions[k]))
            s.chosen.option = k + 1;
    platform::EndDialog(dialog, platform::IDOK);
}

} // namespace

platform::INT_PTR FlatTableChoiceProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The state pointer is stored before anything else runs, so later messages can reach the
        // caller's FlatChoiceState.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FlatChoiceInit(dialog);
        return 1;
    }
    auto* s = reinterpret_cast<FlatChoiceState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Messages that arrive before WM_INITDIALOG find no state yet. Returning 0 leaves them, and
    // those other than WM_COMMAND, to the dialog's default handling.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const unsigned code = platform::HIWORD(wParam);
    // The list sends several notifications under one id, so the code has to tell a new selection,
    // which refreshes the options, from a double-click, which confirms.
    if (id == FlatChoiceList && code == platform::LBN_SELCHANGE)
        FlatChoiceShowOptions(dialog, GetListSelection(dialog, FlatChoiceList));
    else if ((id == FlatChoiceList && code == platform::LBN_DBLCLK) || id == platform::IDOK)
        FlatChoiceConfirm(dialog, *s);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

// The state lives on this stack frame, which is enough because the modal call returns only after
// the dialog has closed. Anything but OK gives a default choice, and the caller takes a negative
// question as no choice.
FlatTableChoice ChooseFlatTableQuestion()
{
    FlatChoiceState state;
    if (RunModalDialog("IDD_160_OUVREAPLAT", FlatTableChoiceProc, reinterpret_cast<platform::LPARAM>(&state)) !=
        platform::IDOK)
        return {};
    return state.chosen;
}

// Returns 0 when nothing was chosen or the analysis dialog did not open. The types with their own
// table return that opener's result directly. A numeric, closed or scale question with option 1
// leaves the switch for the common ending.
int OpenFlatTableCommand()
{
    const FlatTableChoice choice = ChooseFlatTableQuestion();
    // The dialog confirmed only the first option, so the one actually chosen is tested here,
    // turned back from 1 to 3 into 0 to 2.
    if (choice.question < 0 || !FlatOptionOpens(choice.question, choice.option - 1))
        return 0;
    const int q = choice.question;
    switch (QuestionType(q))
    {
    case NumericType:
        // Option 1 on a numeric question matches neither test and goes on to the analysis dialog
        // after the switch.
        if (choice.option == 2)
            return OpenGeneralisedTableOf(q, NumericValuesMode, false);
        if (choice.option == 3)
            return GeneralisedNumericClasses()(q);
        break;
    case TextType:
        if (choice.option == 3)
            return QuestionTextStudy()(q);
        // Options 1 and 2 open the same text table, and the last argument is true only for option
        // 2.
        return OpenGeneralisedTableOf(q, TextMode, choice.option == 2);
    case CodeType: return OpenGeneralisedTableOf(q, CodeMode, false);
    case DateType: return OpenGeneralisedTableOf(q, DateMode, false);
    default:
        if (choice.option == 2)
            return OpenSpecifyTextTable(q);
        break;
    }
    // The analysis is recorded only once its window exists, so a failed opening leaves no history
    // entry from here.
    if (OpenAnalysisDialog(q, 1) == nullptr)
        return 0;
    (void)RecordFlatTableAnalysis(q);
    return 1;
}

int OpenCharacteristicsCommand()
{
    // The table is attempted only after the setup succeeds, and the analysis is recorded only when
    // the opener returns exactly 1.
    if (!OpenCharacteristicsSetup(EngineSurvey()) || OpenCharacteristicsTable() != 1)
        return 0;
    (void)RecordCharacteristicsAnalysis();
    return 1;
}

namespace
{

// The stage's own commands, one row each (others are added by the features
// that carry them out). Those that need selected observations are refused
// before they reach their row (AnalysisCommandAdmitted).
struct StageCommandRow
{
    int id;
    // A plain function pointer: the lambdas in the rows capture nothing, so they convert to it.
    int (*run)();
};

const StageCommandRow StageCommandRows[] = {
    // "Exporter les réponses...": the active view's text, or the automatic
    // analysis to a file when no view is open.
    {ExportCommand, [] { return IsActiveViewOpen() ? ExportActiveView() : RunAutomaticAnalysis(AutomaticToFile); }},
    // "Imprimer...": a text view's text, or the automatic analysis to the
    // printer when no view is open.
    {PrintCommand, [] { return IsActiveViewOpen() ? PrintActiveTextView() : RunAutomaticAnalysis(AutomaticToPrinter); }},
    {FullScreenCommand, [] { return ShowFullScreen(); }},
    {AutomaticAnalysisCommand, [] {
         // Checks the selection in the row itself and gives 0 without starting the analysis when
         // nobody is selected.
         return SelectedObservationCount(TheSurvey()) != 0 ? RunAutomaticAnalysis(AutomaticToScreen) : 0;
     }},
    {ResultsCommand, [] {
         // The open view is closed first. The active-view lookup asks for the analysis and
         // generalised windows before the browser, so one left open would be taken as active in
         // the browser's place.
         CloseActiveView();
         return OpenResultsBrowser() != nullptr ? 1 : 0;
     }},
    {StratumCommand, [] { return ChooseStratum() == StrataApply ? 1 : 0; }},
    {FlatTableCommand, [] { return OpenFlatTableCommand(); }},
    {CrossTableCommand, [] { return OpenCrossTableCommand(); }},
    {CharacteristicsCommand, [] { return OpenCharacteristicsCommand(); }},
    {VarianceCommand, [] { return OpenVarianceCommand(); }},
    {GeneralisedCodesCommand, [] { return OpenGeneralisedCommand(64); }},
    {GeneralisedDatesCommand, [] { return OpenGeneralisedCommand(128); }},
    {GeneralisedAnyCommand, [] { return OpenGeneralisedCommand(255); }},
    {CountTableCommand, [] { return OpenCountTable(); }},
    {MultipleTablesCommand, [] { return RunMultipleTablesCommand(); }},
    {CompoundTablesCommand, [] { return EditCompoundTables(); }},
    {SpecificCategoriesCommand, [] { return ListObservations(); }},
    // "Reprendre une analyse...": an analysis of the history run again, or
    // the flat- or cross-table choice, or the analysis chooser.
    {ResumeAnalysisCommand, [] {
         // The answer carries both a choice and an entry, and the entry is used only for Resume.
         const ResumeAnswer answer = ChooseHistoryEntry();
         switch (answer.choice)
         {
         case ResumeChoice::Resume: return ResumeHistoryEntry(answer.entry);
         case ResumeChoice::FlatTables: return OpenFlatTableCommand();
         case ResumeChoice::CrossTables: return OpenCrossTableCommand();
         case ResumeChoice::OtherAnalyses: {
             // The chooser is reached through the shared command table, so this row does not
             // depend on the code that implements it. Using find avoids adding an empty entry for
             // the id, and an absent or empty handler gives 0.
             auto& commands = Handlers().analysis.commands;
             const auto chooser = commands.find(AnalysisChooserCommand);
             return chooser != commands.end() && chooser->second ? chooser->second(AnalysisChooserCommand) : 0;
         }
         default: return 0;
         }
     }},
    {NewStratumCommand, [] { return EditStratumProfile(EngineSurvey(), -1); }},
    {PlanDialogCommand, [] {
         CloseActiveView();
         return EditAnalysisPlans();
     }},
    // Copy and report of the active view, through the table of view kinds;
    // the report takes the automatic analysis when no view is open.
    {CopyViewCommand, [] {
         // The copy reports no result, so the row counts as done even if there was no view to
         // copy. The two rows below that end in 1 do the same.
         CopyActiveView();
         return 1;
     }},
    {CopyViewTextCommand, [] {
         CopyActiveViewElements();
         return 1;
     }},
    {ReportViewCommand, [] {
         if (!IsActiveViewOpen())
             return RunAutomaticAnalysis(AutomaticToReport);
         TransferActiveViewToReport();
         return 1;
     }},
};

} // namespace

// Fills the shared handlers, and has to run before the stage's commands or menu are used.
// Assigning by id means that a handler already stored under one of these numbers is replaced.
void InstallAnalysisStageCommands()
{
    StageHandlers& stage = Handlers().analysis;
    // Captures the function pointer by value, so the stored handler does not refer to the loop's
    // row. The command number passed to it is ignored, as each row serves one id.
    for (const StageCommandRow& row : StageCommandRows)
        stage.commands[row.id] = [run = row.run](int) { return run(); };
    stage.admits = AnalysisCommandAdmitted;
    stage.menuInit = UpdateAnalysisMenu;
    // The data-entry stage chooses its stratum the same way.
    Handlers().entry.commands[StratumCommand] = [](int) { return ChooseStratum() == StrataApply ? 1 : 0; };
    InstallTableViewTransfers();
    // The views of the tabulation, in the order the open survey's views are
    // looked at: the analysis window, then the automatic analysis's results.
    SurveyOperations& survey = Handlers().survey;
    // Installed only when no lookup exists, so one set earlier keeps priority. The closing handler
    // below follows the same rule, and each is tested separately.
    if (!survey.getActiveView)
        survey.getActiveView = []() -> platform::HWND {
            // The first window that exists wins. The last return may be null, which
            // IsActiveViewOpen reads as no open view.
            if (platform::HWND window = AnalysisWindow())
                return window;
            if (platform::HWND window = GeneralisedWindow())
                return window;
            return ResultsBrowser();
        };
    if (!survey.closeActiveView)
        survey.closeActiveView = [](bool) {
            // Tests the windows in the same order as the lookup, so the one closed is the one
            // reported as active. One call closes at most one window, and the result is 1 even
            // when none was open.
            if (AnalysisWindow() != nullptr)
                CloseAnalysisWindow();
            else if (GeneralisedWindow() != nullptr)
                CloseGeneralisedWindow();
            else if (ResultsBrowser() != nullptr)
                CloseResultsBrowser();
            return 1;
        };
}

} // namespace quorin
