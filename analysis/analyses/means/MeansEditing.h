#pragma once

// The editing of a table of means: rows and columns swapped, sorted, removed
// and merged with their sums, squares and weights, so that every edit
// recomputes the analysis of variance, the marks and the values from them.
namespace quorin
{

void SwapMeansRows(int a, int b);
void SwapMeansColumns(int a, int b);
// Selection sorts of the data rows by a column (the columns by a row); ties
// keep their order.
void SortMeansRows(bool descending, int column);
void SortMeansColumns(bool descending, int row);
// The marked rows (columns) go; the caller recomputes.
void DeleteSelectedMeansRows();
void DeleteSelectedMeansColumns();
// The marked rows are added to the first marked one, which keeps its place
// and receives their categories; then recomputed.
void MergeSelectedMeansRows();
// The row that receives merged rows' categories; -1 outside a merge.
int& MeansMergeTarget();

// The commands: removal of the selection (by its axis) and the merge of the
// selected rows under a title asked in the rename dialog; each recomputes.
void DeleteSelectedMeansRowsOrColumns();
// 1 when merged; 0 when the name was not given (the table unchanged).
int GroupSelectedMeansRows();

} // namespace quorin
