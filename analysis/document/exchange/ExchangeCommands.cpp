#include "analysis/document/exchange/ExchangeCommands.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/DelimitedExport.h"
#include "analysis/document/exchange/DelimitedImport.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/PanelDialogs.h"
#include "analysis/document/exchange/SpellCheckDialogs.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "core/Service.h"

namespace quorin
{

namespace
{

constexpr int ExportSaveKind = 7;
constexpr int ImportOpenKind = 1;

} // namespace

int ExportAnswersCommandRun()
{
    SurveyDocument& doc = TheSurvey();
    if (!doc.surveyOpen || doc.observationCount <= 0)
        return 0;
    std::string path;
    std::string folder = doc.surveyFolder;
    if (ChooseFileToSave(path, ExportSaveKind, folder) != 1 || path.empty())
        return 0;
    MarkEveryQuestion(doc, false);
    return ExportAnswersToFile(doc, path, TheExchangeSettings()) == ExportOutcome::Written ? 1 : 0;
}

int ImportAnswersCommandRun()
{
    SurveyDocument& doc = TheSurvey();
    if (!doc.surveyOpen)
        return 0;
    std::string path;
    std::string folder = doc.surveyFolder;
    if (ChooseFileToOpen(path, ImportOpenKind, folder) != 1 || path.empty())
        return 0;
    MarkEveryQuestion(doc, true);
    const ImportOutcome outcome = ImportAnswersFromText(doc, path, TheExchangeSettings());
    ClearExchangeMarks(doc);
    return outcome == ImportOutcome::Imported ? 1 : 0;
}

void InstallExchangeServices()
{
    static ProgramSpellCheckDialog spellDialog;
    Service<SpellCheckDialog>::Install(&spellDialog);
    std::map<int, CommandHandler>& entry = Handlers().entry.commands;
    entry[ExportAnswersCommand] = [](int) { return ExportAnswersCommandRun(); };
    entry[ImportAnswersCommand] = [](int) { return ImportAnswersCommandRun(); };
    entry[SpellCheckAnswersCommand] = [](int) { return RunSpellCheckDialog(TheSurvey(), 1); };
    entry[PanelHubCommand] = [](int) { return ShowPanelHub(TheSurvey(), ThePanelState()); };
}

} // namespace quorin
