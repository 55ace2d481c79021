#pragma once

#include "platform/win/WinTypes.h"

// When the analysis stage's commands may run and how its menu items show:
// the commands that need selected observations do nothing without them
// (from the menu and from an accelerator alike), and each item is enabled
// or greyed by the open views, the observations and the analysis history.
namespace quorin
{

struct SurveyDocument;

// The number of analyses the history keeps, for "Reprendre une analyse...";
// none while no history is installed.
class AnalysisHistory
{
public:
    virtual ~AnalysisHistory() = default;
    virtual int Count() = 0;
};

// Whether the shell has an active view (a result, listing or map window).
bool IsActiveViewOpen();
// The observations the counts take part (the survey's own count while the
// selection has not been computed).
int SelectedObservationCount(const SurveyDocument& doc);
// Whether a command may run now: "Résultats...", "Tableaux croisés..." and
// "Reprendre une analyse..." only with selected observations.
bool AnalysisCommandAdmitted(int command);
// The stage's menu-opening handler: every item of the stage by its rule,
// and the File menu's 102 named as this stage's command.
void UpdateAnalysisMenu(platform::HMENU menu);

} // namespace quorin
