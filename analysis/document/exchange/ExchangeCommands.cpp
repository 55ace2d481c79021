/*
 * Takes a survey's answers out to a text file or in from one, and hooks these and related actions
 * into the shell's handler tables. Both directions run in the same order: load the shared exchange
 * settings, run the options dialog, choose the file, transfer. The dialog hands its result on
 * through the shared settings and through marks on the survey's questions, so a run that stops
 * after the dialog has to clear those marks.
 */
#include "analysis/document/exchange/ExchangeCommands.h"
#include "analysis/document/exchange/ImportMethod.h"
#include "analysis/shell/app/StartSequence.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/CustomerJobs.h"
#include "analysis/document/exchange/DelimitedExport.h"
#include "analysis/document/exchange/DelimitedImport.h"
#include "analysis/document/exchange/ExchangeOptionsDialog.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/panels/PanelDialogs.h"
#include "analysis/document/exchange/panels/PanelDocument.h"
#include "analysis/document/exchange/spelling/SpellCheckDialogs.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"

namespace quorin
{

namespace
{

constexpr int ExportSaveKind = 7;
constexpr int ImportOpenKind = 1;
constexpr int StratumOnlyQuestion = 13564;

// The chosen name gets ".txt" when it has no extension.
std::string ExportPathWithExtension(std::string path)
{
    // A dot counts as an extension only after the last slash: "out.v2/answers" has its dot at 6
    // and its slash at 8, so it becomes "out.v2/answers.txt", while "out/answers.csv" stays as it
    // is.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        path += ".txt";
    return path;
}

} // namespace

int ExportAnswersCommandRun() { return ExportAnswers(TheSurvey()); }

int ImportAnswersCommandRun() { return ImportAnswers(TheSurvey()); }

int ExportAnswers(SurveyDocument& doc)
{
    if (!doc.surveyOpen || doc.observationCount <= 0)
        return 0;
    ExchangeSettings& settings = TheExchangeSettings();
    // Has to come before the dialog, which starts from a copy of the shared settings.
    LoadExchangeSettings(settings);
    if (RunExchangeOptionsDialog(doc, false) != 1)
        return 0;
    std::string path;
    std::string folder = doc.surveyFolder;
    if (ChooseFileToSave(path, ExportSaveKind, folder) != 1 || path.empty())
    {
        // The confirmed dialog has already marked the questions; the settings it stored are kept.
        ClearExchangeMarks(doc);
        return 0;
    }
    if (doc.selection.currentStratum > 0)
    {
        // The answer replaces the dialog's stratum choice in the shared settings, which the run
        // then copies.
        MessageBuffer() = LoadScreenString(StratumOnlyQuestion);
        settings.restrictToStratum = AskYesNo(0) == 1;
    }
    DelimitedExportRun run;
    run.stratumOnly = settings.restrictToStratum;
    return ExportAnswersToFile(doc, ExportPathWithExtension(path), settings, run) == ExportOutcome::Written ? 1 : 0;
}

int ImportAnswers(SurveyDocument& doc)
{
    if (!doc.surveyOpen)
        return 0;
    ExchangeSettings& settings = TheExchangeSettings();
    LoadExchangeSettings(settings);
    if (RunExchangeOptionsDialog(doc, true) != 1)
        return 0;
    std::string path;
    std::string folder = doc.surveyFolder;
    // Stands when no file is chosen, so that case answers 0 like a failed import.
    ImportOutcome outcome = ImportOutcome::Cancelled;
    if (ChooseFileToOpen(path, ImportOpenKind, folder) == 1 && !path.empty())
    {
        DelimitedImportRun run;
        run.update = settings.importUpdates;
        run.tolerantLabels = settings.tolerantLabels;
        outcome = ImportAnswersFromText(doc, path, settings, run);
    }
    // Comes after the import, which finds its questions by these marks, and runs whatever the
    // outcome.
    ClearExchangeMarks(doc);
    return outcome == ImportOutcome::Imported ? 1 : 0;
}

void InstallExchangeServices()
{
    // Static because the service is given its address, which must stay valid after this function
    // returns.
    static ProgramSpellCheckDialog spellDialog;
    Service<SpellCheckDialog>::Install(&spellDialog);
    std::map<int, CommandHandler>& entry = Handlers().entry.commands;
    entry[ExportAnswersCommand] = [](int) { return ExportAnswersCommandRun(); };
    // The menu command goes through ImportData; the direct text import is what the telephone hook
    // below runs.
    entry[ImportAnswersCommand] = [](int) { return ImportData(TheSurvey()); };
    TelephoneAnswersImport() = [] { return ImportAnswersCommandRun(); };
    entry[SpellCheckAnswersCommand] = [](int) { return RunSpellCheckDialog(TheSurvey(), 1); };
    entry[PanelHubCommand] = [](int) { return ShowPanelHub(TheSurvey(), ThePanelState()); };
    InstallCustomerJobs();
    entry[MergeSurveyCommand] = [](int) { return MergeAnotherSurvey(TheSurvey(), ThePanelState()); };
    // "Séparateurs import/export..." of the options dialog.
    OptionsServices().specialCharactersDialog = [] { (void)RunSeparatorsDialog(); };
}

} // namespace quorin
