#pragma once

#include <string>

// The double click on a cell of the table view: the observations the cell
// counts, shown by the brief listing, which can move on to the next or the
// previous cell.
namespace quorin
{

struct ResultTable;
struct SurveyDocument;

// The accumulator of pass kind 15: the codes (category + 1) of observation
// i's answers to the current result's row and column questions.
void CollectCellMembers(int observation, const unsigned char* record);
// Clears the codes and collects them for every selected observation; false
// when there is not room for them.
bool CollectAllCellMembers(SurveyDocument& doc);

// Fills the brief-listing criterion for cell (row, column) of the table and
// gives the listing's title; empty for a kind that lists nothing.
std::string PrepareCellListing(const ResultTable& table, int row, int column);
// The next (direction 1) or previous (-1) cell of the listing walk.
void StepListedCell(const ResultTable& table, int direction, int& row, int& column);
// The cell under a point of the last drawing: false when none.
bool FindCellAt(const ResultTable& table, int x, int y, int& row, int& column);

// Set at every rebuild of the analysis window: the first double click after
// it collects the cell members again.
bool& CellCodesStale();

// The double click at (x, y) of the view; the number of listings shown.
int ListCellObservations(int x, int y);

} // namespace quorin
