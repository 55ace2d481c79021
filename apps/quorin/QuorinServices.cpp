#include "apps/quorin/QuorinServices.h"

#include "analysis/document/listing/ObservationPrinting.h"
#include "analysis/analyses/output/OutputCommands.h"
#include "analysis/analyses/output/AutomaticPrintJob.h"
#include "analysis/tabulation/plans/PlanRun.h"
#include "analysis/analyses/output/PlanAnalysisOutputs.h"
#include "analysis/analyses/output/ReportOutputRun.h"
#include "analysis/analyses/ca/CorrespondenceMap.h"
#include "analysis/analyses/charts/NumbersTableWindow.h"
#include "analysis/analyses/charts/ResultChartDrawing.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/analyses/regression/RegressionCommands.h"
#include "analysis/analyses/regression/RegressionDialogs.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionWindow.h"
#include "analysis/analyses/regression/TwoVariableWindow.h"
#include "analysis/design/commands/DesignerInstall.h"
#include "analysis/design/dialogs/CharacteristicsDialogs.h"
#include "analysis/design/export/ExportInstall.h"
#include "analysis/design/export/PageSetupDialog.h"
#include "analysis/design/export/QuestionnaireText.h"
#include "analysis/design/library/LibraryInstall.h"
#include "analysis/design/expertise/ExpertiseNeighbours.h"
#include "analysis/design/expertise/ExpertiseReport.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Parts.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/design/wizard/WizardInstall.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/selection/OneQuestionChoice.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/DocumentServices.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/opening/SurveyLockDialog.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/document/entry/viewer/ObservationViewer.h"
#include "analysis/document/exchange/ExchangeCommands.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyFileCommands.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/SurveyPasswordDialogs.h"
#include "analysis/document/PassProgress.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/analyses/factor/AcpWindow.h"
#include "analysis/analyses/mca/McaWindow.h"
#include "analysis/analyses/factor/FactorCommands.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/dialogs/FullScreen.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/dialogs/PublicationDialogs.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/menus/RecentFilesInMenu.h"
#include "analysis/shell/app/LanguageChoice.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/panels/PanelServices.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/start/StartScreen.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/analyses/classify/ClassesCommands.h"
#include "analysis/analyses/classify/ClassificationWindow.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/AutomaticWidths.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/multi/MultipleCommands.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/analyses/charts/NumbersTable.h"
#include "analysis/design/model/TypeGroups.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/counting/AnswerCodeRepair.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/counting/HeldAnswers.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/output/ProducedTextTargets.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/tabulation/windows/TransferElementsWindow.h"
#include "analysis/tools/DataTools.h"
#include "analysis/tools/entry/EntryTools.h"
#include "analysis/tools/entry/FastEntryWindow.h"
#include "analysis/tools/quotas/Quotas.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tools/listings/ListingView.h"
#include "analysis/analyses/numeric/NumericClassesWindow.h"
#include "analysis/tools/categories/CategoryEditor.h"
#include "analysis/tools/restructure/Explode.h"
#include "analysis/tools/scores/Scores.h"
#include "analysis/tools/replace/ReplaceValues.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "analysis/design/dialogs/FormulaDialogs.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/workshop/WorkshopServices.h"
#include "analysis/text/workshop/StudyDialogs.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/results/ResultServices.h"
#include "analysis/text/corpus/TaggedImport.h"
#include "analysis/text/export/TextExchangeInstall.h"
#include "analysis/text/sampling/SamplingAid.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/variables/RecodingDialog.h"
#include "analysis/text/variables/TextVariableServices.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/dict/DictionaryManager.h"
#include "analysis/text/themes/ThemeDialogs.h"
#include "analysis/text/dict/DictionaryServices.h"
#include "analysis/tools/numbering/Numbering.h"
#include "core/Service.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/sys/DesktopPrintDialog.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// The open file is the question library (named in the settings, or a .bib) and has no observations.
bool IsLibraryOpen()
{
    const quorin::SurveyDocument& doc = quorin::TheSurvey();
    return doc.surveyOpen && quorin::IsLibraryFile(doc.surveyFileName, doc.observationCount);
}

// The wait dialog as the survey document's progress over the observations.
// The summary tables' question-type lists are the designer's type groups.
class DesignerTypeLists : public quorin::SummaryTypeLists
{
public:
    std::vector<grouperec> TypeLists(const quorin::SurveyDocument& doc) override
    {
        quorin::BuildTypeGroups(doc, {});
        return quorin::TypeGroups();
    }
};

// A group of numeric questions shown as a chart is a table of numbers.
class GroupNumbersTables : public quorin::SummaryNumbersTables
{
public:
    int Open(const grouperec& group, int entry, const std::vector<int>& questions) override
    {
        quorin::NumbersGroup numbers;
        numbers.name = group.Nom.Get();
        numbers.number = entry;
        numbers.columns = std::max(1, group.NbColonnes);
        numbers.questions = questions;
        return quorin::OpenNumbersTable(numbers);
    }
};

class WaitDialogProgress : public quorin::PassProgress
{
public:
    void Open(const std::string& caption, bool canStop) override
    {
        text = caption;
        stoppable = canStop;
        opened = false;
    }
    bool Step(int observation, int total) override
    {
        if (!opened)
        {
            quorin::OpenWaitDialog(0, total);
            quorin::SetWaitText(text);
            opened = true;
        }
        (void)quorin::StepWaitDialog(observation, total);
        return stoppable && quorin::CheckEscapePressed() != 0;
    }
    void Close() override
    {
        if (opened)
            quorin::CloseWaitDialog();
        opened = false;
    }

private:
    std::string text;
    bool stoppable = false;
    bool opened = false;
};

int AskInBox(const std::string& text)
{
    return platform::MessageBox(quorin::GetDialogOwner(), text.c_str(), quorin::Messages().programTitle.c_str(),
                                platform::MB_YESNO);
}

// The document's questions as yes/no boxes of the program.
class BoxDocumentPrompts : public quorin::DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return quorin::AskOpenLockedSurveyAnyway(); }
    // The callers give the program's bytes (already converted from the sources' UTF-8).
    bool AskYesNo(int, const char* frenchText) override
    {
        return AskInBox(quorin::TranslateScreenText(frenchText)) == platform::IDYES;
    }
};

// The main window and its views as the document sees them: of the views
// the tabulation's analysis window and automatic-analysis results, the regression and the correlation windows.
class MainWindowViews : public quorin::SurveyViews
{
public:
    bool IsViewOpen(quorin::ViewKind kind) override { return WindowOf(kind) != nullptr; }
    void SendToView(quorin::ViewKind kind, unsigned message) override
    {
        if (const platform::HWND window = WindowOf(kind))
            (void)platform::SendMessage(window, message, 0, 0);
    }
    void CloseView(quorin::ViewKind kind) override
    {
        if (kind == quorin::ViewKind::Analysis)
            quorin::CloseAnalysisWindow();
        else if (kind == quorin::ViewKind::PrincipalComponents)
            quorin::CloseAcpWindow();
        else if (kind == quorin::ViewKind::MultipleCorrespondence)
            quorin::CloseMcaWindow();
        else if (kind == quorin::ViewKind::AutomaticAnalysis)
            quorin::CloseResultsBrowser();
        else if (kind == quorin::ViewKind::Regression)
            quorin::CloseRegressionWindow();
        else if (kind == quorin::ViewKind::Correlation)
            quorin::CloseTwoVariableWindow();
        else if (kind == quorin::ViewKind::TextWorkshop)
            quorin::CloseTextWorkshop();
        else if (kind == quorin::ViewKind::LexicalResults)
            quorin::CloseLexicalResultWindow();
        else if (kind == quorin::ViewKind::Listing)
            quorin::tools::CloseListingWindow();
        else if (kind == quorin::ViewKind::Classification)
            quorin::CloseClassificationWindow();
        else if (kind == quorin::ViewKind::Histogram)
            quorin::CloseNumericClasses();
        else if (kind == quorin::ViewKind::GeneralisedTable)
            quorin::CloseGeneralisedWindow();
        else if (kind == quorin::ViewKind::Questionnaire)
            quorin::CloseQuestionnaireView();
    }
    // The analysis window makes its table again from the new selection.
    void RecomputeAnalysisResult() override { quorin::RecomputeAnalysisResult(); }
    // The results window recomputes on the selection message the document sends it next.
    void RecomputeAutomaticAnalysis() override {}
    void SetMainTitle(const std::string& title) override
    {
        if (quorin::MainWindow() != nullptr)
            platform::SetWindowText(quorin::MainWindow(), title.c_str());
    }
    std::string GetMenuItemText(int itemId) override
    {
        char text[256] = {};
        const platform::HMENU bar = quorin::MainWindow() != nullptr ? platform::GetMenu(quorin::MainWindow()) : nullptr;
        if (bar != nullptr)
            platform::GetMenuString(bar, static_cast<platform::UINT>(itemId), text, static_cast<int>(sizeof text),
                                    platform::MF_BYCOMMAND);
        // The label without the shortcut shown after its tab.
        const std::string label = text;
        return label.substr(0, label.find('\t'));
    }

private:
    static platform::HWND WindowOf(quorin::ViewKind kind)
    {
        switch (kind)
        {
        case quorin::ViewKind::Analysis: return quorin::AnalysisWindow();
        case quorin::ViewKind::AutomaticAnalysis: return quorin::ResultsBrowser();
        case quorin::ViewKind::PrincipalComponents: return quorin::AcpWindow();
        case quorin::ViewKind::MultipleCorrespondence: return quorin::McaWindow();
        case quorin::ViewKind::Regression: return quorin::RegressionWindow();
        case quorin::ViewKind::Correlation: return quorin::TwoVariableWindow();
        case quorin::ViewKind::TextWorkshop: return quorin::TextWorkshopWindow();
        case quorin::ViewKind::LexicalResults: return quorin::LexicalResultWindow();
        case quorin::ViewKind::Listing: return quorin::tools::ListingWindow();
        case quorin::ViewKind::Classification: return quorin::ClassificationWindow();
        case quorin::ViewKind::Histogram: return quorin::NumericClassesWindow();
        case quorin::ViewKind::GeneralisedTable: return quorin::GeneralisedWindow();
        default: return nullptr;
        }
    }
};

// The program as opening, saving and closing a survey see it: its file
// dialogs, its three-answer boxes, its stages and its recent files.
class ProgramOpeningServices : public quorin::SurveyOpeningServices
{
public:
    bool ChooseSurveyToOpen(const std::string& folder, std::string& path, bool& dosSurvey) override
    {
        std::string start = folder;
        dosSurvey = false; // the open dialog has no DOS entry
        return quorin::ChooseFileToOpen(path, SurveyOpenKind, start) == 1;
    }
    bool ChooseSaveName(quorin::SaveDialogKind kind, const std::string& folder, const std::string& proposed,
                        quorin::SaveChoice& choice) override
    {
        std::string start = folder;
        std::string path = proposed;
        if (quorin::ChooseFileToSave(path, static_cast<int>(kind), start) != 1)
            return false;
        choice.path = path;
        choice.replaceConfirmed = false; // the opener asks itself before replacing
        return true;
    }
    int AskYesNoCancel(const char* frenchText) override
    {
        const std::string text = quorin::TranslateScreenText(quorin::FrenchText(frenchText));
        const int answer = platform::MessageBox(quorin::GetDialogOwner(), text.c_str(),
                                                quorin::Messages().programTitle.c_str(), platform::MB_YESNOCANCEL);
        return answer == platform::IDYES ? 1 : answer == platform::IDNO ? 0 : -1;
    }
    // The document names stages by their codes (10, 20, 30); the stage switch by their numbers.
    void SwitchToStage(int stageCode) override
    {
        quorin::SurveyOperations& survey = quorin::Handlers().survey;
        if (survey.switchStage)
            survey.switchStage(quorin::WorkStage(), quorin::StageOfStageCode(stageCode));
    }
    int CurrentStage() override { return quorin::StageCodeOfStage(quorin::WorkStage()); }
    // A survey that asks for a side panel of its own (the text analysis's after
    // an imported text) gets it; the home panel is the stage switch's.
    bool ApplySidePanel(int kind) override
    {
        if (kind == quorin::HomePanel)
            return false;
        quorin::SetSidePanelKind(kind);
        return true;
    }
    void AddRecentFile(const std::string& path) override
    {
        quorin::CurrentSettings().openSurveyPath = path;
        quorin::AddRecentFile();
    }
    std::string UserName() override
    {
        const char* user = std::getenv("USER");
        return user != nullptr ? user : "";
    }

private:
    static constexpr int SurveyOpenKind = 14;
};

// What the document asks of the subsystems above it: the tabulation
// engine's counts, the designer's references, groups and view, saving the
// questionnaire; the spreadsheet entry has nothing to bring up to date yet.
class ProgramDocumentHooks : public quorin::DocumentHooks
{
public:
    void ClearEngineCounts() override { quorin::ClearEngineCounts(); }
    void UpdateQuestionReferences() override { quorin::UpdateDesignerReferences(); }
    void RefreshDesignerState() override { quorin::RefreshDesigner(); }
    void OpenQuestionnaireView() override { quorin::OpenDesignerView(); }
    void ReleaseSpreadsheetEntry() override {}
    void SaveSurvey() override { (void)quorin::SaveSurvey(quorin::TheSurvey()); }
    bool IsQuestionLibraryOpen() override { return IsLibraryOpen(); }
    // The computed variables' recomputation (action 104) goes through the companion library.
    int RunCompanionAction(int action) override { return quorin::RunCompanionAction(action); }
    // Impossible closed answers are cleared before an opened survey's observations are prepared.
    void RectifyAnswers(quorin::SurveyDocument& doc) override { quorin::RectifyAnswersFile(doc); }
    void SurveyClosed() override
    {
        quorin::ForgetCompoundTables();
        quorin::Held().Forget();
        // The counts and the tests' thresholds were the closed survey's.
        quorin::ClearEngineCounts();
        quorin::ResetTestSettings();
    }
    // Removing the survey's analyses forgets its history and brings the
    // significance thresholds of the tests back to their defaults.
    void ClearAnalysisHistory() override
    {
        quorin::TheAnalysisHistory().Clear();
        quorin::ResetTestSettings();
    }
};


// The start-screen actions that the survey document can carry out; the
// others (finder, new-survey wizard, data files) wait for their subsystems.
void FillStartActions()
{
    quorin::StartActionSlots& slots = quorin::StartActions();
    slots.openSurvey = [](int mode) {
        quorin::SurveyOperations& survey = quorin::Handlers().survey;
        return survey.openSurvey(mode == 1 ? std::string() : quorin::Start().surveyFileName);
    };
    slots.openRecentFile = [](int command) {
        const std::string key = "FIC" + std::to_string(command - 10000 + 1);
        const std::string path = quorin::ReadIniString("FICHIERS", key.c_str(), "", quorin::QuorinIni());
        return path.empty() ? 0 : quorin::Handlers().survey.openSurvey(path);
    };
    slots.isSurveyOpen = [] { return quorin::TheSurvey().surveyOpen; };
}

// The questions chosen for the analysis in front: the row and column
// questions of the current result table, none without one.
std::vector<int> CurrentAnalysisQuestions()
{
    std::vector<int> questions;
    if (const quorin::ResultTable* table = quorin::CurrentResult())
        for (const int question : {table->RowQuestion(), table->ColumnQuestion()})
            if (question >= 0)
                questions.push_back(question);
    return questions;
}

// The shell's questions about the open survey's selection that the survey
// document answers: without them a stage switch never recomputed the
// stratum and the companions' listing request read no observation.
void FillSelectionHooks()
{
    quorin::StageHooks& stages = quorin::StageServices();
    stages.refreshSurveyState = [] { quorin::RefreshSurveyState(quorin::TheSurvey()); };
    stages.currentStratum = [] { return quorin::TheSurvey().selection.currentStratum; };
    stages.selectionUpToDate = [] { return quorin::TheSurvey().selection.countsValid; };
    stages.computeStratumMembership = [] { (void)quorin::ComputeStratumMembership(quorin::TheSurvey()); };
    quorin::CompanionHooks& companions = quorin::Companions();
    companions.observationCount = [] { return quorin::TheSurvey().observationCount; };
    companions.isObservationSelected = [](int i) { return quorin::IsObservationSelected(quorin::TheSurvey(), i) != 0; };
    companions.isOffHomeView = quorin::IsOffHomeView;
    companions.questionSelection = CurrentAnalysisQuestions;
    companions.profileActive = [] {
        const quorin::SelectionState& selection = quorin::TheSurvey().selection;
        return selection.filterActive || selection.currentStratum != 0;
    };
}

// The home panel's buttons that the survey document and the tabulation carry
// out; before, its published-pages button never showed and the analysis
// stage's first button did nothing.
void FillHomePanelHooks()
{
    quorin::HomePanelHooks& home = quorin::HomePanelServices();
    home.publicationPage = quorin::PublicationServices().studyPublicationPage;
    home.runAutomaticAnalysis = [] { (void)quorin::RunAutomaticAnalysis(0); };
    home.observationManagement = quorin::ShowManagementPanel;
    home.methodologicalReview = [] { quorin::RunMethodologicalExpertise(quorin::TheSurvey()); };
    quorin::Companions().screenCharset = [] { return quorin::GetLanguageCharset(quorin::Languages().screenLanguage); };
}

// The active view laid out and drawn again: the analysis window rebuilt
// from its table, the automatic analysis's results redrawn.
void RefreshActiveView()
{
    if (const platform::HWND window = quorin::AnalysisWindow())
        quorin::RebuildAnalysisWindow(window);
    else if (const platform::HWND view = quorin::ResultsBrowserView())
        (void)platform::InvalidateRect(view, nullptr, true);
}

// New decimals: the table of the analysis window or of the automatic
// analysis computed again with them, its titles rebuilt, then redrawn.
void RecomputeForDecimals()
{
    if (quorin::CurrentResult() == nullptr || (quorin::AnalysisWindow() == nullptr && quorin::ResultsBrowser() == nullptr))
        return;
    quorin::ComputeResultTable();
    quorin::UpdateResultTitles();
    RefreshActiveView();
}

// New fonts: made again, and the view in front shown with them; the
// automatic analysis's window is made again for its new measures.
void ApplyDisplaySettingsToViews()
{
    // The questionnaire view is made again with the new fonts.
    if (quorin::QuestionnaireViewWindow() != nullptr)
    {
        quorin::CreateDocumentFonts();
        (void)quorin::ReopenDesignerView();
        return;
    }
    const quorin::SurveyOperations& survey = quorin::Handlers().survey;
    const platform::HWND active = survey.getActiveView ? survey.getActiveView() : nullptr;
    if (active != nullptr && active == quorin::ResultsBrowser())
    {
        quorin::CloseResultsBrowser();
        quorin::CreateDocumentFonts();
        (void)quorin::OpenResultsBrowser();
        return;
    }
    if (active != nullptr)
        (void)platform::ShowWindow(active, platform::SW_HIDE);
    quorin::CreateDocumentFonts();
    if (active == nullptr)
        return;
    (void)platform::ShowWindow(active, platform::SW_SHOW);
    // The tables measure their columns again for the new fonts.
    (void)quorin::ResetAutomaticWidths();
    RefreshActiveView();
}

void FillViewRefreshHooks()
{
    quorin::OptionsHooks& options = quorin::OptionsServices();
    options.refreshActiveView = RefreshActiveView;
    options.recomputeForDecimals = RecomputeForDecimals;
    // After the default options the elements to transfer are asked again.
    options.clearTransferChoices = [] { quorin::UseTransferChoicesAutomatically() = false; };
    quorin::DisplayHooks& display = quorin::DisplayServices();
    display.refreshActiveView = RefreshActiveView;
    display.applyDisplaySettings = ApplyDisplaySettingsToViews;
    // Full screen shows the result pane of the tabulation's windows, not their buttons.
    quorin::FullScreenServices().resultPane = [](platform::HWND view) -> platform::HWND {
        if (view != nullptr && view == quorin::AnalysisWindow())
            return quorin::AnalysisView();
        if (view != nullptr && view == quorin::ResultsBrowser())
            return quorin::ResultsBrowserView();
        return view;
    };
}

// Hooks whose neighbours the program has: the list font and the parameter
// editor of the companions, the data entry's answer modification, the result
// kinds' default presentations, the companion library's tables, what the
// help's topics read of the current result and of the side panel.
void FillNeighbourHooks()
{
    quorin::CompanionHooks& companions = quorin::Companions();
    companions.listFontFace = [] { return quorin::CurrentSettings().questionnaireFont.face; };
    companions.listFontSize = [] { return quorin::CurrentSettings().questionnaireFont.size; };
    companions.isDebugMode = [] { return quorin::IsDebugMode(); };
    companions.editParameterFile = [](const std::string& path) { (void)quorin::RunTextFileEditor(path); };
    quorin::HomePanelHooks& home = quorin::HomePanelServices();
    home.modifyAnswers = [] { (void)quorin::RunConsultModeDialog(quorin::TheSurvey()); };
    home.spreadsheet = [](const std::string& questionnaire, int stratum) {
        return quorin::Quorin2TalvekTables(questionnaire, stratum);
    };
    quorin::OptionsServices().resetTablePresentations = [] { quorin::ResetDisplayProfiles(false); };
    quorin::SurveyOperations& survey = quorin::Handlers().survey;
    survey.hasResultTable = [] { return quorin::CurrentResult() != nullptr; };
    // F1 refines its topic by the result shown and by whether the side panel is out of sight.
    quorin::HelpHooks& help = quorin::HelpServices();
    help.currentResult = []() -> std::optional<quorin::HelpResult> {
        const quorin::ResultTable* t = quorin::CurrentResult();
        if (t == nullptr)
            return std::nullopt;
        return quorin::HelpResult{t->Kind, t->DisplayForm};
    };
    // The window itself: a new panel kind is shown without passing through ShowSidePanel's record.
    help.isSidePanelHidden = [] {
        const platform::HWND panel = quorin::SidePanel().window;
        return panel == nullptr || !platform::IsWindowVisible(panel);
    };
    // The title names the stage by its Stade menu item (21 + stage), or none.
    survey.updateMainTitle = [] {
        quorin::SurveyDocument& doc = quorin::TheSurvey();
        const int stage = quorin::WorkStage();
        quorin::UpdateMainTitle(doc, doc.surveyOpen && stage >= 0 ? 21 + stage : -1);
    };
}

// The questionnaire parts, as the designer finds them, for the plan runs.
class QuestionnairePlanParts : public quorin::PlanParts
{
public:
    int PartStartingAt(const quorin::SurveyDocument& doc, int question) override
    {
        return quorin::FindPartStartingAt(doc, question);
    }
};

// The questionnaire stage's commands that need no questionnaire view: the
// page setup and the printing by the layout program, each after the survey
// was saved under a name, and the multimedia forms.
bool SavedUnderAName()
{
    (void)quorin::SaveSurvey(quorin::TheSurvey());
    return !quorin::TheSurvey().surveyFileName.empty();
}

void FillQuestionnaireCommands()
{
    std::map<int, quorin::CommandHandler>& commands = quorin::Handlers().questionnaire.commands;
    // Without the layout program its page setup is the program's own,
    // over the questionnaire's print settings file.
    commands[7] = [](int) {
        if (!SavedUnderAName())
            return 1;
        if (quorin::IsLayoutProgramInstalled())
            (void)quorin::LayoutQuestionnaire();
        else
            (void)quorin::RunPageSetup(quorin::TheSurvey());
        return 1;
    };
    // Without the layout program the questionnaire goes through the
    // program's own printing, as its text form. The view opens first, as
    // for the saving, so that the user sees what is printed.
    commands[8] = [](int) {
        quorin::OpenQuestionnaireView();
        if (!SavedUnderAName())
            return 1;
        if (quorin::IsLayoutProgramInstalled())
            (void)quorin::PrintQuestionnaire(-1);
        else if (!quorin::PrintQuestionnaireText(quorin::TheSurvey()))
            quorin::ShowShellMessage(0, "Le questionnaire n'a pas pu \xEAtre imprim\xE9.", {});
        return 1;
    };
    commands[399] = [](int) { return quorin::RunCompanionAction(2); };
}

// The stage commands whose features are the data tools' and the companions':
// at the entry stage the printing of the observations by the layout program
// (its page setup too) and the value replacement after the active view is
// closed; at the analysis stage the regrouping of a question's categories,
// the new variable by a formula, the scores and the dashboards.
void FillToolStageCommands()
{
    quorin::ShellHandlers& handlers = quorin::Handlers();
    // Without the layout program its page setup is the program's own
    // dialog, and the observations go through the program's own printing,
    // as cards of their answers.
    handlers.entry.commands[7] = [](int) {
        if (quorin::IsLayoutProgramInstalled())
            return quorin::PrintObservations();
        (void)quorin::RunPageSetup(quorin::TheSurvey());
        return 1;
    };
    handlers.entry.commands[8] = [](int) {
        if (quorin::IsLayoutProgramInstalled())
            return quorin::PrintObservations();
        if (!quorin::PrintObservationsText(quorin::TheSurvey()))
            quorin::ShowShellMessage(0, "Les observations n'ont pas pu \xEAtre imprim\xE9" "es.", {});
        return 1;
    };
    handlers.entry.commands[500] = [](int) {
        const auto& close = quorin::Handlers().survey.closeActiveView;
        if (!close || close(true) != 0)
            (void)quorin::tools::ReplaceValues(quorin::TheSurvey());
        return 1;
    };
    // "Regrouper des modalités...": a closed or scale question chosen, then its categories edited.
    handlers.analysis.commands[57] = [](int) {
        const int question = quorin::ChooseOneQuestion(quorin::TheSurvey(), -1, 23);
        if (question >= 0)
            (void)quorin::tools::EditQuestionCategories(quorin::TheSurvey(), question);
        return 1;
    };
    handlers.analysis.commands[77] = [](int) { return quorin::tools::RunFormulaComputation(quorin::TheSurvey()); };
    // "Calculer une nouvelle variable..." takes the new variable's formula in
    // the design's formula dialog, then shows every formula in the design's
    // formulas dialog.
    quorin::tools::NewVariableFormula() = [](quorin::SurveyDocument& doc, QuestionRecord& variable) {
        return quorin::OpenFormulaDialog(doc, variable) == platform::IDOK;
    };
    quorin::tools::FormulaDefinition() = [](quorin::SurveyDocument& doc) {
        const int end = quorin::OpenFormulasDialog(doc, -1);
        return end == quorin::AssistedEditorEnd ? quorin::tools::FormulaHandedOver : end;
    };
    handlers.analysis.commands[521] = [](int) { return quorin::tools::ShowScoresDialog(quorin::TheSurvey()); };
    handlers.analysis.commands[522] = [](int) { return quorin::RunCompanionAction(2); };
}

// The history's analyses that live above the tables, in front of the
// factorial ones: the correlation of two variables and the multiple
// regression (the variable explained first, then the explanatory ones, with
// the non-response rule of their dialog) and the structured listing.
class UpperHistoryAnalyses : public quorin::HistoryAnalysesInFront, public quorin::CorrelationHistory
{
public:
    void RecordAnalysis(int kind, const std::vector<int>& questions) override
    {
        if (questions.empty())
            return;
        (void)quorin::RecordAnalysisLists(kind, {questions.front()},
                                          std::vector<int>(questions.begin() + 1, questions.end()),
                                          quorin::RegressionNonResponseSetting());
    }

protected:
    bool Owns(int type) const override
    {
        return type == quorin::CorrelationType || type == quorin::MultipleCorrelationType ||
               type == quorin::StructuredListingType;
    }
    int OpenOwn(const quorin::AnalysisHistoryEntry& entry) override
    {
        if (entry.Type() == quorin::StructuredListingType)
            return quorin::tools::ResumeListing(quorin::TheSurvey(), entry);
        std::vector<int> questions;
        for (int i = 0; i < entry.FirstCount(); ++i)
            questions.push_back(entry.First(i));
        for (int i = 0; i < entry.SecondCount(); ++i)
            questions.push_back(entry.Second(i));
        const bool pair = entry.Type() == quorin::CorrelationType;
        if (std::find(questions.begin(), questions.end(), quorin::NoHistoryQuestion) != questions.end() ||
            questions.size() < 2 || (pair && questions.size() != 2))
            return 0;
        quorin::RegressionQuestionList() = questions;
        quorin::ChosenQuestions().CriteriaCount = static_cast<int>(questions.size());
        quorin::RegressionNonResponseSetting() = entry.NonResponseRule() != 0 ? 1 : 0;
        return (pair ? quorin::OpenTwoVariableWindow() : quorin::OpenRegressionWindow()) != nullptr ? 1 : 0;
    }
};

} // namespace

void InstallQuorinServices()
{
    quorin::InstallShellServices();
    quorin::InstallPanelServices();
    // The recent surveys of the File menu; the wait cursor of the long passes.
    quorin::InstallRecentFilesMenu();
    static platform::WaitCursorIndicator waitCursor;
    Service<BusyCursor>::Install(&waitCursor);
    static WaitDialogProgress progress;
    static BoxDocumentPrompts prompts;
    static MainWindowViews views;
    Service<quorin::PassProgress>::Install(&progress);
    Service<quorin::DocumentPrompts>::Install(&prompts);
    Service<quorin::SurveyViews>::Install(&views);
    static ProgramOpeningServices opening;
    static ProgramDocumentHooks hooks;
    Service<quorin::SurveyOpeningServices>::Install(&opening);
    Service<quorin::DocumentHooks>::Install(&hooks);
    quorin::InstallDocumentServices();
    quorin::InstallTransferElementsDialog();
    // The report (its choice, writer and saved document), the rich-text
    // pictures of the clipboard and the file dialogs' hook.
    quorin::InstallReportOutput();
    quorin::InstallAutomaticPrinting();
    // The automatic analysis goes to the report as a temporary analysis plan;
    // plan runs head each questionnaire part with its title and subtitle.
    quorin::InstallAutomaticPlanReport();
    static QuestionnairePlanParts planParts;
    Service<quorin::PlanParts>::Install(&planParts);
    // Plan runs compute their stored multivariate analyses for the report,
    // and resume their structured listings in the listing window.
    quorin::InstallPlanAnalysisOutputs();
    // The user's own listing choice comes back after the plan's listing.
    static quorin::tools::ListingChoice userListing;
    quorin::PlanListings() = {
        [](const AnalysisRecord& stored) {
            quorin::SurveyDocument& doc = quorin::TheSurvey();
            userListing = quorin::tools::Listing();
            if (quorin::tools::ResumeListing(doc, quorin::HistoryEntryOf(stored, doc.QuestionCount())) == 1)
                return true;
            quorin::tools::Listing() = userListing;
            return false;
        },
        [] {
            if (quorin::tools::CurrentListing().file.empty())
                return false;
            quorin::tools::CopyListingFileToClipboard();
            return true;
        },
        [] {
            quorin::tools::CloseListingWindow();
            quorin::tools::Listing() = userListing;
        }};
    // The print question of text files and listings; its owner is the frontmost window.
    static DesktopPrintDialog printDialog;
    Service<PrintDialog>::Install(&printDialog);
    // Shift+F3's observation viewer reads the browsers' current observation.
    quorin::InstallObservationViewer();
    // The panelist selection's "Modifier..." edits strata with the condition editor.
    quorin::InstallObservationProfileEditor();
    // The side panel's text buttons and the coding panel open and lay out the text workshop.
    quorin::InstallTextWorkshopServices();
    // "Etudier des textes" lists every text question's answers through the listing window.
    quorin::StudyTextsServices().showWholeVerbatim = [] { return quorin::tools::ListTextAnswers(quorin::TheSurvey()); };
    // The panel's result buttons open the lexical results window; the copy and
    // report commands reach it and the workshop's verbatim.
    quorin::InstallLexicalResultServices();
    // The dictionary manager behind the coding panel's code list, the segments'
    // "--> Liste" and the designer's glossary and code-list buttons (on the
    // question's name buffer).
    quorin::InstallDictionaryServices();
    // The manager's "Convertir..." makes a theme list of its groupings.
    quorin::DictionaryManagerSettings().convertToThemes = quorin::ConvertDictionaryToThemes;
    quorin::TextServices().manageDictionaries = [](std::string& path) {
        (void)quorin::ManageDictionaryName(quorin::GlossaryDictionary, path);
    };
    // Opening a text to analyse imports it by the corpus or tagged import;
    // the save-as dialog's "Méthode Alceste" exports its texts.
    quorin::InstallTextAnalysisExchange();
    // The brief listing, the browsers' lexical filter, the lexical variables
    // and the lemmatiser: the cell listing, the side panel and the expertise reach them.
    quorin::InstallTextVariableServices();
    quorin::TextServices().lemmatise = quorin::LemmatiseFile;
    quorin::TaggedPartsDialog() = [](quorin::SurveyDocument& doc) { return quorin::tools::RunPartsDialog(doc); };
    // The recoding by the lexicon splits a text's answers by the change of statistical unit.
    quorin::TextAnswerSplitter() = [](quorin::SurveyDocument& doc, int question, const std::string& separators,
                                      int wordCount) {
        return quorin::tools::SplitTextAnswers(doc, question, separators, wordCount);
    };
    // The sampling aid is a named tool for the data tools' pages that offer it.
    quorin::ManagementTools()[quorin::SamplingAidTool] = [](int) {
        quorin::RunSamplingAid(quorin::TheSurvey());
        return 1;
    };
    // The expertise's study context offers it too ("Aide à l'échantillonnage..."),
    // and the entry stage's command 48 once the active view is closed.
    quorin::ExpertiseServices().samplingHelp = [] { quorin::RunSamplingAid(quorin::TheSurvey()); };
    quorin::Handlers().entry.commands[48] = [](int) {
        const auto& close = quorin::Handlers().survey.closeActiveView;
        if (!close || close(true) != 0)
            quorin::RunSamplingAid(quorin::TheSurvey());
        return 1;
    };
    // The review's quota block: the saved definition, the fit of the data to
    // it and the dialog that defines it.
    quorin::ExpertiseNeighbours& expertise = quorin::ExpertiseServices();
    expertise.hasQuotaDefinition = [] { return quorin::tools::HasQuotas(quorin::TheSurvey()); };
    expertise.describeQuotas = [] {
        quorin::tools::ReadQuotaSettings(quorin::TheSurvey());
        return quorin::tools::FormatQuotaSettings(quorin::TheSurvey(), quorin::tools::Quotas());
    };
    expertise.compareWithQuotas = [] {
        quorin::tools::ReadQuotaSettings(quorin::TheSurvey());
        const quorin::tools::QuotaFit fit = quorin::tools::EvaluateQuotaFit(quorin::TheSurvey(), quorin::tools::Quotas());
        return quorin::QuotaComparison{fit.text, fit.meanDeviation, fit.largestDeviation};
    };
    expertise.editQuotaDefinition = [](int mode) { (void)quorin::tools::ShowQuotaDialog(quorin::TheSurvey(), mode != 0); };
}

void FillShellHandlers()
{
    // The survey operations (OpenSurvey, CloseSurvey, SaveSurvey, FindSurvey ...)
    // and the stage handlers are filled here as their subsystems land; until
    // then their commands are greyed and answer 0.
    quorin::ShellHandlers& handlers = quorin::Handlers();
    quorin::SurveyOperations& survey = handlers.survey;
    quorin::InstallTableView();
    quorin::InstallTabulationServices();
    quorin::InstallMultipleTables();
    static DesignerTypeLists typeLists;
    Service<quorin::SummaryTypeLists>::Install(&typeLists);
    static GroupNumbersTables numbersTables;
    Service<quorin::SummaryNumbersTables>::Install(&numbersTables);
    // Ctrl+P of the analysis stage: the current result, or the automatic analysis.
    quorin::InstallOutputCommands();
    // After the tabulation's: the analyses' window comes first among the active views.
    quorin::InstallFactorCommands();
    // The result charts in front of the tabulation's frame-only ones; the
    // cross tables' maps in front of them, the means in front of all.
    quorin::InstallResultCharts();
    quorin::InstallCorrespondenceMaps();
    // The tables of means and the two evaluations, over the tabulation's.
    quorin::InstallMeansAnalyses();
    // The tables of numbers in front of the means.
    quorin::InstallNumbersTables();
    quorin::InstallRegressionCommands();
    // After the factorial analyses: the correlations and the listing are
    // remembered and resumed through the history.
    static UpperHistoryAnalyses upperHistory;
    upperHistory.InstallInFront();
    Service<quorin::CorrelationHistory>::Install(&upperHistory);
    // The classification, numeric classes and chooser windows before the others.
    quorin::InstallClassesCommands();
    // The text analysis's results window, then the text workshop in front of every other view.
    quorin::InstallLexicalResultView();
    quorin::InstallTextWorkshopView();
    survey.isSurveyOpen = [] { return quorin::TheSurvey().surveyOpen; };
    survey.openSurvey = [](const std::string& path) {
        quorin::SurveyDocument& doc = quorin::TheSurvey();
        if (path.empty())
            quorin::OpenSurvey(doc, quorin::OpenAsking);
        else
            (void)quorin::OpenSurveyFile(doc, path, quorin::OpenNamed); // the open survey's lock goes with it
        return doc.surveyOpen ? 1 : 0;
    };
    survey.saveSurvey = [] { return quorin::SaveSurvey(quorin::TheSurvey()); };
    survey.closeSurvey = [] { return quorin::CloseSurvey(quorin::TheSurvey()); };
    survey.protectSurvey = [] { return quorin::SetSurveyPassword(quorin::TheSurvey()); };
    survey.switchStage = [](int from, int to) {
        quorin::SwitchStage(from, to);
        return 1;
    };
    survey.setSidePanelKind = quorin::SetSidePanelKind;
    survey.runStartScreen = [] {
        quorin::ShowStartScreen();
        quorin::RunStartScreenAction();
    };
    FillStartActions();
    quorin::InstallEntryStageHandlers();
    FillSelectionHooks();
    quorin::InstallExchangeServices();
    quorin::InstallSurveyFileCommands();
    // The data tools: pages, pipeline, category editor and their commands.
    quorin::InstallDataTools();
    // The fast and spreadsheet entry; "Glossaire..." reaches the dictionaries once they are installed.
    quorin::tools::InstallEntryTools();
    quorin::tools::FastEntryServices().dictionariesAvailable = [] {
        return static_cast<bool>(quorin::TextServices().manageDictionaries);
    };
    quorin::tools::FastEntryServices().manageDictionaries = [](std::string& path) {
        if (quorin::TextServices().manageDictionaries)
            quorin::TextServices().manageDictionaries(path);
    };
    quorin::tools::ListingAnalyses().openNumericClasses = quorin::OpenNumericClasses;
    handlers.actions[523] = [](int) { return quorin::RunCompanionAction(1); };
    quorin::CompanionHooks& companions = quorin::Companions();
    companions.questionnairePath = [] { return quorin::TheSurvey().surveyFileName; };
    companions.setQuestionnairePath = [](const std::string& path) { quorin::TheSurvey().surveyFileName = path; };
    companions.isSurveyOpen = [] { return quorin::TheSurvey().surveyOpen; };
    companions.isSurveyModified = [] { return quorin::TheSurvey().modified; };
    companions.markSurveyModified = [] { quorin::TheSurvey().modified = true; };
    handlers.actions[30000] = [](int) { return quorin::ChooseScreenLanguage(); };
    handlers.actions[1789] = [](int) { return quorin::RunSpecificFunction(); };
    // Ctrl+Alt+E: the settings file in the editor, read again when confirmed.
    handlers.actions[1790] = [](int) {
        quorin::EditIniAndReload();
        return 1;
    };
    quorin::SpecificFunctions().questionnairePath = [] {
        return quorin::TheSurvey().surveyOpen ? quorin::TheSurvey().surveyFileName : std::string();
    };
    quorin::StageHooks& stages = quorin::StageServices();
    stages.hasQuestionnairePath = [] { return !quorin::TheSurvey().surveyFileName.empty(); };
    stages.isLibraryFile = IsLibraryOpen;
    stages.surveyStageCode = [] { return quorin::TheSurvey().questionnaire.StadePanneau; };
    stages.textPanelProc = quorin::TextPanelProc;
    quorin::PublicationHooks& publication = quorin::PublicationServices();
    publication.questionnairePath = [] { return quorin::TheSurvey().surveyFileName; };
    publication.studyPublicationPage = [] {
        quorin::SurveyDocument& doc = quorin::TheSurvey();
        return doc.surveyOpen && quorin::HasStudyPublication(doc) == 1 ? doc.studyPage : std::string();
    };
    FillHomePanelHooks();
    FillNeighbourHooks();
    FillViewRefreshHooks();
    FillQuestionnaireCommands();
    FillToolStageCommands();
    quorin::InstallDesignerHandlers();
    // The questionnaire as text and as a laid-out RTF document beside the survey.
    quorin::InstallQuestionnaireExport();
    // "Nouvelle enquête" of every stage and of the start screen.
    quorin::InstallNewSurveyWizard();
    // The question library of the stage and of the question dialog.
    quorin::InstallQuestionLibrary();
    // "Copier les caractéristiques..." and the theme of a library's question.
    quorin::InstallCharacteristicsDialogs();
    // The question dialog's category editors are the data tools'.
    quorin::DesignerNeighbours& designer = quorin::Designer().neighbours;
    designer.modifyCategoriesWithAnswers = [](int q) { return quorin::tools::EditQuestionCategories(quorin::TheSurvey(), q); };
    designer.editCategoryList = quorin::tools::EditCategoryList;
    designer.refreshScoreFlags = [] { quorin::tools::NormaliseAllScores(quorin::TheSurvey()); };
    // The scores dialog's "Edition auto..." chooses a scale for the working question.
    designer.chooseAutomaticScores = [] { return quorin::tools::ShowChooseScaleDialog(quorin::TheSurvey(), -1); };
    // The scores per part follow the designer's parts.
    quorin::tools::ScoreParts& scoreParts = quorin::tools::ScorePartServices();
    scoreParts.findQuestionPart = [](const quorin::SurveyDocument& doc, int q) { return quorin::FindPartContaining(doc, q); };
    scoreParts.partCount = [](const quorin::SurveyDocument& doc) {
        return static_cast<int>(doc.questionnaire.parts.size());
    };
}
