#pragma once

#include <string>

// What the characteristics table (kind 7) does beside its computation: the
// checks of its set-up, the ranking defaults, the option copies between the
// working copy and the open table, the exchanges and deletions of its rows
// and columns, and its function keys.
namespace quorin
{

struct CharacteristicsOptions;

// The screen text of what the set-up lacks (567 no row question, 568 no
// criterion, 9701 more than ten criteria), or 0 when it can be run.
int CharacteristicsSetupError(int rowQuestion, int criteriaCount);
std::string CharacteristicsSetupErrorText(int error);

// Ranking by frequency clears the option word; ranking by specificity gives
// a cleared word its default 90.
void ApplyRankingDefaults(CharacteristicsOptions& options);

// Copies the six options the open table holds (option word, numeric and
// closed display, percentage base, MaxListed, keep non-responses) into the
// working copy, and back; nothing without an open characteristics table.
void LoadCharacteristicsOptions();
void StoreCharacteristicsOptions();

// Rows by table number; columns from 1. Nothing when a = b or out of range.
// A column exchange also exchanges the two criteria of the set-up, so a
// reopened table keeps the order.
void SwapCharacteristicsRows(int a, int b);
void SwapCharacteristicsColumns(int a, int b);
// Deletes the rows (columns) marked in the table's selection, the total row
// never examined; the set-up's criteria follow the columns.
void DeleteMarkedCharacteristicsRows();
void DeleteMarkedCharacteristicsColumns();
// By the selection's axis, then recomputes.
void DeleteCharacteristicsSelection();

// The command of ReadFunctionKeyCommand applied to the open table: 2 and 3
// narrow and widen the columns by the step (1 with Ctrl, else 5), 4 and 5
// lower and raise MaxListed within 1 .. the cell capacity. True when the
// table changed and was recomputed (the view then redraws with mask 9).
bool ApplyCharacteristicsKeyCommand(int command, bool control);
// The key handler of kind 7: reads the function keys held down.
bool CharacteristicsKeyCommand(unsigned key, bool control);

} // namespace quorin
