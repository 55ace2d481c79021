#pragma once

#include <string>

// The open survey's derived state, the main window's title and the views of
// the open survey.
namespace quorin
{

struct SurveyDocument;
enum class ViewKind : int;

// The program's version as a questionnaire version (5.1.0.8 gives 5108).
int ProgramVersionNumber();
void RefreshSurveyState(SurveyDocument& doc);
// Stage item -1: no stage; libraryOpen: the designer edits a question library.
std::string MainTitle(const SurveyDocument& doc, int stageItem, bool libraryOpen, bool outsidePanel);
void UpdateMainTitle(SurveyDocument& doc, int stageItem);
// The first open view in the order of ViewKind; ViewKind::Count when none.
ViewKind GetActiveView();
void CloseActiveView();
// Recomputes the analysis windows and sends 0xC001 to every open view, or
// closes the active view when nothing is selected.
void NotifySelectionChanged(SurveyDocument& doc);
// Removes the analyses and the structuring of the questionnaire (plans,
// parts, strata, routings, cross tables, restrictions) and saves; with ask,
// only once the user said yes. True when they were removed.
bool ClearAnalyses(SurveyDocument& doc, bool ask);

} // namespace quorin
