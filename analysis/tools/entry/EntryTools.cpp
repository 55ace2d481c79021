#include "analysis/tools/entry/EntryTools.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/tools/entry/FastEntrySession.h"
#include "analysis/tools/entry/FastEntryWindow.h"
#include "analysis/tools/grid/GridWindow.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "platform/win/WinConstants.h"

namespace quorin::tools
{

TableMode ChooseTableMode(bool controlHeld, bool companionLoaded, int observations)
{
    if (!controlHeld && companionLoaded)
        return TableMode::CompanionTables;
    return observations > 0 ? TableMode::Grid : TableMode::Structure;
}

void InstallEntryTools()
{
    EntryWindows().runFastEntry = [](SurveyDocument& doc, int mode, int observation) {
        if (observation >= 0)
            TheFastEntryMemory().observation = observation;
        return RunFastEntry(doc, mode);
    };
    // "Saisie rapide" of the entry stage: new observations.
    Handlers().entry.commands[FastEntryCommand] = [](int) { return RunFastEntry(TheSurvey(), 0); };
    EntryWindows().runSpreadsheet = [](SurveyDocument& doc) { return RunSpreadsheetEntry(doc); };
    // "Tableur...": with Ctrl the grid, or the structure viewer while there is
    // no observation; without Ctrl the companion's tables take the survey, and
    // where the companion is not installed the grid stands in for them.
    FastEntryServices().openTableMode = [](SurveyDocument& doc) {
        switch (ChooseTableMode(IsPanelKeyDown(platform::VK_CONTROL), IsCompanionBridgeLoaded() != 0, doc.observationCount))
        {
        case TableMode::CompanionTables: HandSurveyToCompanionTables(); break;
        case TableMode::Grid: (void)RunSpreadsheetEntry(doc); break;
        case TableMode::Structure: (void)ShowStructure(doc); break;
        }
    };
}

} // namespace quorin::tools
