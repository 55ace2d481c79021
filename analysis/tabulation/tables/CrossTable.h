#pragma once

#include <memory>

// The cross table (result kind 2) and the tables that share its computation
// (kinds 4, 5, 6 and 15): layout from a programmed pair's cross record,
// shown values by content mode, chi-square, framed cells, title and notes.
namespace quorin
{

void BuildCrossTableLayout();
void FillCrossCounts();
// 1 when every row of the current table is still at its initial place.
int RowsInCategoryOrder();
void SetRowWidths();
std::unique_ptr<char[]> NewQuestionMarksText();

void ComputeCrossTable();
void ComputeChiSquare();
void ComputeCrossTableMargins();
void ComputeMeanRanks();
void BuildCrossTableTitle();
void BuildCrossTableComment();

} // namespace quorin
