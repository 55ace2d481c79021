/*
 * Connects the shell's handler tables to the document's file commands by filling their slots with
 * small functions. None of them captures anything: the survey and the import settings are fetched
 * at the time of the call, so a slot works on whatever is current then. The tables are shared, and
 * installing again overwrites the same slots.
 */
#include "analysis/document/opening/SurveyFileCommands.h"

#include "analysis/document/opening/DataFileOpening.h"
#include "analysis/document/opening/SaveAsDialog.h"
#include "analysis/document/StageMenus.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyFinderDialog.h"
#include "analysis/document/questionnaire/TranslationEditorDialog.h"
#include "analysis/document/exchange/ExchangeCommands.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/shell/panels/PanelRoutines.h"

namespace quorin
{

void InstallSurveyFileCommands()
{
    SurveyOperations& survey = Handlers().survey;
    survey.openDataFile = [] { return OpenDataFile(TheSurvey(), DataFileAsk, ""); };
    // Without an open survey the command does nothing and returns 0.
    survey.backupAndExport = [] { return TheSurvey().surveyOpen ? RunSaveAsDialog(TheSurvey()) : 0; };
    survey.findSurvey = [] { return ShowSurveyFinder(TheSurvey(), 1); };
    StartActionSlots& start = StartActions();
    start.findSurvey = [](int mode) { return ShowSurveyFinder(TheSurvey(), mode); };
    // Text imports go through the choosing step; every other import kind opens the path directly
    // for a merge.
    start.openDataFile = [](const std::string& path, int importKind) {
        return importKind == StartImportText ? ChooseAndOpenDataFile(TheSurvey(), 2, path)
                                             : OpenDataFile(TheSurvey(), DataFileForMerge, path);
    };
    // Read on demand, so a conversion kind set just before the merge tool is launched is the one
    // reported.
    CompanionHooks& companions = Companions();
    companions.importSourceKind = [] { return ImportSettings().sourceKind; };
    companions.importFilePath = [] { return ImportSettings().filePath; };
    companions.conversionKind = [] { return ImportSettings().conversionKind; };
    InstallStageMenuHooks();
    InstallTranslationsCommand();
    // "Utiliser un panel" of the observation-management list is the entry stage's panel hub.
    ManagementTools()["PanelDialog"] = [](int) { return RunStageCommand(Handlers().entry, PanelHubCommand); };
}

} // namespace quorin
