#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

struct CrossTableRecord;

// The analysis stage's "Tableaux croisés..." (command 64): the dialog
// "Programmer des tris croisés" keeps the survey's list of cross tables
// (the pairs the counting pass counts) and starts the chosen one.
namespace quorin
{

struct SurveyDocument;

inline constexpr int CrossTableCommand = 64;
inline constexpr const char* CrossTableTemplate = "IDD_161_PROGCROISE";

enum CrossTableControl : int
{
    CrossListBox = 3,
    CrossFirstCombo = 4,
    CrossSecondCombo = 5,
    CrossAddButton = 6,
    CrossAddSeveralButton = 7,
    CrossDeleteButton = 8,
    CrossDeleteAllButton = 9,
    CrossFirstInRows = 10,
    CrossSecondInRows = 11,
    CrossAnalyseButton = 12,
    CrossStatusLine = 13,
};

// The list line of an entry: "<row> ==> <column>" with the questions' short
// labels (their names when they have none).
std::string CrossTableLine(const SurveyDocument& doc, const CrossTableRecord& entry);
// Adds row x column to the list: the entry to select (the same pair, the
// reversed pair turned around, or the new last one), or -1 with the status
// text that refuses it (list full, a question missing).
int AddCrossTableEntry(std::vector<CrossTableRecord>& list, int row, int column, std::string* status);

// The dialog over the engine's survey; the pair chosen with "Analyser" as
// (row, column), or (-1, -1) when it was closed. On closing the survey is
// marked modified and saved, and a changed list makes the counts stale.
struct CrossTableChoice
{
    int row = -1;
    int column = -1;
};
CrossTableChoice ProgramCrossTables();
// The command: the dialog, then the chosen cross table in the analysis
// window; 1 when a table was shown.
int OpenCrossTableCommand();

platform::INT_PTR CrossTableDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);

} // namespace quorin
