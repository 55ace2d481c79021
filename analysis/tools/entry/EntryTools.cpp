#include "analysis/tools/entry/EntryTools.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/tools/entry/FastEntrySession.h"
#include "analysis/tools/entry/FastEntryWindow.h"

namespace quorin::tools
{

void InstallEntryTools()
{
    EntryWindows().runFastEntry = [](SurveyDocument& doc, int mode, int observation) {
        if (observation >= 0)
            TheFastEntryMemory().observation = observation;
        return RunFastEntry(doc, mode);
    };
}

} // namespace quorin::tools
