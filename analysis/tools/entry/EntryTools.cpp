#include "analysis/tools/entry/EntryTools.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tools/entry/FastEntrySession.h"
#include "analysis/tools/entry/FastEntryWindow.h"
#include "analysis/tools/grid/GridWindow.h"
#include "analysis/tools/varlist/VariableListTools.h"

namespace quorin::tools
{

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
    // "Tableur...": the grid, or the structure viewer while there is no observation.
    FastEntryServices().openTableMode = [](SurveyDocument& doc) {
        if (doc.observationCount > 0)
            (void)RunSpreadsheetEntry(doc);
        else
            (void)ShowStructure(doc);
    };
}

} // namespace quorin::tools
