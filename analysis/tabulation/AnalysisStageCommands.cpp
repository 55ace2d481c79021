#include "analysis/tabulation/AnalysisStageCommands.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FullScreen.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/characteristics/CharacteristicsDialogs.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/tabulation/plans/PlanDialog.h"
#include "analysis/tabulation/tables/CountTableDialog.h"
#include "analysis/tabulation/tables/CrossTableCommand.h"
#include "analysis/tabulation/means/MeansVariablesDialog.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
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
constexpr int FlatChoiceOptions[] = {14, 15, 17};

struct FlatChoiceState
{
    FlatTableChoice chosen;
};

// The option texts by the question's type: closed and scale, numeric, text.
void FlatChoiceShowOptions(HWND dialog, int question)
{
    const SurveyDocument& doc = EngineSurvey();
    const int type = IsValidQuestionIndex(doc, question) ? doc.Question(question).Type : 0;
    const char* closed[] = {"Tableau \xE0 plat simple", "", ""};
    const char* numeric[] = {"Tableau des valeurs", "Tableau des classes", "Mise en classes"};
    const char* text[] = {"Tableau des r\xE9ponses", "Tableau des mots", "Etudier les textes"};
    const char** texts = type == 4 ? numeric : type == 6 ? text : closed;
    for (int k = 0; k < 3; k++)
    {
        HWND option = platform::GetDlgItem(dialog, FlatChoiceOptions[k]);
        platform::SetWindowText(option, TranslateScreenText(texts[k]).c_str());
        platform::ShowWindow(option, *texts[k] ? platform::SW_SHOW : platform::SW_HIDE);
        // Only the flat table itself is held by this program: the generalised
        // tables, the classes and the text analysis are not.
        platform::EnableWindow(option, k == 0 && IsFlatTableQuestion(question));
    }
    platform::CheckRadioButton(dialog, FlatChoiceOptions[0], FlatChoiceOptions[2], FlatChoiceOptions[0]);
    platform::EnableWindow(platform::GetDlgItem(dialog, platform::IDOK), IsFlatTableQuestion(question));
}

void FlatChoiceInit(HWND dialog)
{
    const SurveyDocument& doc = EngineSurvey();
    for (int q = 0; q < doc.QuestionCount(); q++)
        (void)AddListString(dialog, FlatChoiceList, GetQuestionListLabel(doc, q));
    if (doc.QuestionCount() > 0)
        (void)SetListSelection(dialog, FlatChoiceList, 0);
    FlatChoiceShowOptions(dialog, GetListSelection(dialog, FlatChoiceList));
}

void FlatChoiceConfirm(HWND dialog, FlatChoiceState& s)
{
    const int question = GetListSelection(dialog, FlatChoiceList);
    if (!IsFlatTableQuestion(question))
        return;
    s.chosen.question = question;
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
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FlatChoiceInit(dialog);
        return 1;
    }
    auto* s = reinterpret_cast<FlatChoiceState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const unsigned code = platform::HIWORD(wParam);
    if (id == FlatChoiceList && code == platform::LBN_SELCHANGE)
        FlatChoiceShowOptions(dialog, GetListSelection(dialog, FlatChoiceList));
    else if ((id == FlatChoiceList && code == platform::LBN_DBLCLK) || id == platform::IDOK)
        FlatChoiceConfirm(dialog, *s);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

FlatTableChoice ChooseFlatTableQuestion()
{
    FlatChoiceState state;
    if (RunModalDialog("IDD_160_OUVREAPLAT", FlatTableChoiceProc, reinterpret_cast<platform::LPARAM>(&state)) !=
        platform::IDOK)
        return {};
    return state.chosen;
}

int OpenFlatTableCommand()
{
    const FlatTableChoice choice = ChooseFlatTableQuestion();
    if (choice.question < 0 || choice.option != 1)
        return 0;
    return OpenAnalysisDialog(choice.question, 1) != nullptr ? 1 : 0;
}

int OpenCharacteristicsCommand()
{
    if (!OpenCharacteristicsSetup(EngineSurvey()))
        return 0;
    return OpenCharacteristicsTable();
}

void InstallAnalysisStageCommands()
{
    std::map<int, CommandHandler>& analysis = Handlers().analysis.commands;
    analysis[FlatTableCommand] = [](int) { return OpenFlatTableCommand(); };
    // "Dépouillement...": the automatic analysis to the screen, when observations are selected.
    analysis[AutomaticAnalysisCommand] = [](int) {
        const SurveyDocument& doc = TheSurvey();
        return (doc.selection.countsValid ? doc.selection.selectedCount : doc.observationCount) != 0 ? RunAutomaticAnalysis(0) : 0;
    };
    analysis[CharacteristicsCommand] = [](int) { return OpenCharacteristicsCommand(); };
    analysis[CrossTableCommand] = [](int) { return OpenCrossTableCommand(); };
    analysis[VarianceCommand] = [](int) { return OpenVarianceCommand(); };
    analysis[FullScreenCommand] = [](int) { return ShowFullScreen(); };
    analysis[GeneralisedCodesCommand] = [](int) { return OpenGeneralisedCommand(64); };
    analysis[GeneralisedDatesCommand] = [](int) { return OpenGeneralisedCommand(128); };
    analysis[GeneralisedAnyCommand] = [](int) { return OpenGeneralisedCommand(255); };
    analysis[CountTableCommand] = [](int) { return OpenCountTable(); };
    analysis[PlanDialogCommand] = [](int) { return EditAnalysisPlans(); };
    // Copy and report of the active view, through the table of view kinds.
    InstallTableViewTransfers();
    analysis[CopyViewCommand] = [](int) { CopyActiveView(); return 1; };
    analysis[CopyViewTextCommand] = [](int) { CopyActiveViewElements(); return 1; };
    analysis[ReportViewCommand] = [](int) { TransferActiveViewToReport(); return 1; };
    // The views of the tabulation, in the order the open survey's views are
    // looked at: the analysis window, then the automatic analysis's results.
    SurveyOperations& survey = Handlers().survey;
    if (!survey.getActiveView)
        survey.getActiveView = []() -> platform::HWND {
            if (platform::HWND window = AnalysisWindow())
                return window;
            if (platform::HWND window = GeneralisedWindow())
                return window;
            return ResultsBrowser();
        };
    if (!survey.closeActiveView)
        survey.closeActiveView = [](bool) {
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
