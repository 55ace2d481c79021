#pragma once

#include "platform/win/WinTypes.h"

#include <functional>

namespace quorin
{
struct AnalysisHistoryEntry;
}

// The modeless listing window "LISTE D'OBSERVATIONS" of the analysis stage
// (IDD_260_LISTER, a child of the main window) and the commands that open it.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// What "&Analyser..." opens that lies above the data tools; the program's
// start-up fills them. An empty one leaves its action out.
struct ListingAnalysisHooks
{
    std::function<int(int question)> openNumericClasses;
};
ListingAnalysisHooks& ListingAnalyses();

// The listing window while it is open, else null.
platform::HWND ListingWindow();

inline constexpr int ListObservationsCommand = 49;

// "Produire des listes...": the choice, then the window. 1 when it opened.
int ListObservations(SurveyDocument& doc);
// Closes the active view, rebuilds the listing and opens the window; 0 when
// the listing could not be made (nothing is shown then).
int OpenListingWindow(SurveyDocument& doc);
// "Relancer" on a structured listing of the history: its variables, sort
// question, format and order back (the variables that still exist), then the
// window; 1 when it opened.
int ResumeListing(SurveyDocument& doc, const AnalysisHistoryEntry& entry);
// Every open-text variable, variable by variable, in the window.
int ListTextAnswers(SurveyDocument& doc);
// Closes the window (the pending analysis action runs afterwards).
void CloseListingWindow();

// With a selection in the window's text, the edit copies it; otherwise the
// listing text goes onto the clipboard.
void CopyListingToClipboard(SurveyDocument& doc);

// The action "&Analyser..." records for after the window closed: the
// question (-4 every question) and what opens. None when no variable is listed.
struct ListingAnalysisAction
{
    enum Kind
    {
        None,
        NumericClasses,
        TextWorkshop,
        GeneralisedTable,
        AnalysisDialog,
    } kind = None;
    int question = -1;
    int tableKind = 0;
};
ListingAnalysisAction ChooseListingAnalysis(const SurveyDocument& doc);

platform::INT_PTR ListingViewProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam);

} // namespace tools

} // namespace quorin
