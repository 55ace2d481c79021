#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The modeless window "TABLEAU GENERALISE": the generalised table as an
// owner-drawn list between its title and its comment.
namespace quorin
{

inline constexpr const char* GeneralisedWindowTemplate = "IDD_157_ANATOUTYPE";
// The analysis stage's commands that open it: codes, dates, any type.
inline constexpr int GeneralisedCodesCommand = 56;
inline constexpr int GeneralisedDatesCommand = 561;
inline constexpr int GeneralisedAnyCommand = 691;

// The window on one question (question >= 0) with the type filter, on the
// chosen questions kept (-3, -4 in sequence mode) or, for any other negative
// code, on the questions chosen in "Choix des variables"; null when nothing
// opens.
platform::HWND OpenGeneralisedTable(int question, int typeFilter);
// The command's table on the questions chosen among those of the filter's
// type, remembered in the survey's history; 1 when the window opened.
int OpenGeneralisedCommand(int typeFilter);
platform::HWND GeneralisedWindow();
void CloseGeneralisedWindow();
// The main menu's copy, report and text of the open window (its table's
// selected rows, as its "Transférer" takes them); nothing without the window.
void CopyGeneralisedTable();
void TransferGeneralisedTableToReport();
std::string GeneralisedWindowText();
// Refills the list from the built table (sort, rows, title and comment).
void FillGeneralisedList(platform::HWND window);
// The height of a row of the list: a text's height in the list's font + 4.
int GeneralisedRowHeight(platform::HWND list);

// The numeric classes window on a question, which "Classes..." opens in
// place of the table of one numeric question; installed by the analyses.
std::function<int(int question)>& GeneralisedNumericClasses();

struct SurveyDocument;
// The name prompt of the new variable, the name offered first: an empty,
// too long or already used name is asked for again; false when cancelled.
bool AskTableVariableName(SurveyDocument& doc, std::string& name);

} // namespace quorin
