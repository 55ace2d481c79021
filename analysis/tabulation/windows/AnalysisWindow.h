#pragma once

#include "analysis/document/ViewRegistry.h"
#include "platform/win/WinTypes.h"

// The analysis window of the current table ("IDD_228_ANATRI"): the buttons
// that act on the table above the table view, its opening on a flat or
// cross table, a table of means or a characteristics table, its rebuild
// after a change of the selection, and the checks of its commands.
namespace quorin
{

struct ResultTable;

inline constexpr const char* AnalysisWindowTemplate = "IDD_228_ANATRI";

// Button ids.
enum AnalysisButton : int
{
    ButtonValues = 100,
    ButtonCompare = 101,
    ButtonMerge = 102,
    ButtonRename = 103,
    ButtonOrder = 104,
    ButtonLegend = 105,
    ButtonTests = 106,
    ButtonDimensions = 107,
    ButtonDelete = 108,
    ButtonPermute = 109,
    ButtonRevert = 110,
    ButtonCharacterise = 111,
    ButtonTable = 112,
    ButtonChart = 113,
    ButtonNext = 114,
    ButtonFactorial = 115,
    ButtonCoding = 117,
    ChartTypeCombo = 118,
    ButtonAnother = 119,
    ButtonTranspose = 120,
    ButtonCarousel = 121,
};

// The open analysis window and its table view; null when closed.
platform::HWND AnalysisWindow();
platform::HWND AnalysisView();

// Whether the question has a flat table (closed and numeric questions).
bool IsFlatTableQuestion(int question);

// Whether a factorial analysis of the table makes sense: with the messages
// (and the question on a weak dependence), or silently (the question then
// answers no). 1 agrees.
int CheckFactorialAnalysis(const ResultTable& table);
int IsFactorialAnalysisMeaningful(const ResultTable& table);

// What a deletion must leave of the kind's table (rows, columns, totals
// included); 0 when the kind never deletes.
struct ReductionMinimum
{
    int rows = 0;
    int columns = 0;
};
ReductionMinimum DeletionMinimum(int kind);
// The "Supprimer" command on the current table: 1 when elements went;
// message 1039 and nothing changed when too few would be left.
int DeleteSelection();

// What a merge must leave of the kind's table (rows, columns, totals
// included); 0 when the kind never merges.
ReductionMinimum MergeMinimum(int kind);
// Whether the current table's own code merges its selected elements here
// (flat and cross tables, tables of counts, tables of means).
bool CanMergeSelection(const ResultTable& table);
// The "Regrouper" command on the current table: the selected elements (two
// or more) become one; 1 when merged, message 1039 and nothing changed when
// too few would be left, message 47 for a kind that does not merge.
int MergeSelection();

// The "Comparer" command on the current table: the two selected categories
// of a flat table, the distributions of a cross table's selection; 1 when a
// comparison was shown, 0 with the kind's message when the selection does
// not fit.
int CompareSelection();

// Direction 0 asks whether a next table exists (1) and leaves no request;
// otherwise the next (previous) table is requested and the window closes.
int SelectNextTable(int direction);

// "Transposer" of a cross table: its pair turned around in the survey's list
// of cross tables (the survey marked modified, the counts stale) and the
// window reopened on the turned pair; 1 when done.
int TransposeCrossTable();

// A new current table of the kind on element index of the flat tables
// (kind 1: the question) or of the programmed cross tables (kind 2).
int PrepareAnalysisTable(int index, int kind);
// Closes the active view, prepares the table and opens the window on it.
platform::HWND OpenAnalysisDialog(int index, int kind);
// Opens the window on the current result as it stands.
platform::HWND OpenAnalysisWindowOnResult();
// Remembers the display form for the next table and frees the current one.
void CloseResultTable();
// Closes the window (and its table); nothing when none is open.
void CloseAnalysisWindow();

// The table of means of the chosen questions in its window.
int OpenMeansTable();
// The characteristics table of the set-up in its window; its buffers are
// freed when the pass refuses the set-up.
int OpenCharacteristicsTable();

// After a change of the observation selection: the current table made
// again by its kind from the new counts (flat and cross tables on their
// questions in their display form, the table of means and the
// characteristics table reopened), then the window rebuilt. Other kinds are
// left as they are. Nothing without an open window.
void RecomputeAnalysisResult();

// The caption, the layout in the view, the scroll ranges and the buttons.
void RebuildAnalysisWindow(platform::HWND window);
void UpdateAnalysisButtons(platform::HWND window);
// The double click on a chart or a map: its options dialog, then the view
// drawn again after OK.
void OpenShownChartOptions(platform::HWND window);

platform::INT_PTR AnalysisWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

} // namespace quorin
