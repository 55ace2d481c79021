#include "analysis/tabulation/tables/EmptyElements.h"

#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"

#include <cstddef>

namespace quorin
{

namespace
{

void Mark(ResultTable& t, int index, bool empty) { t.SelectionMarks[static_cast<std::size_t>(index)] = empty ? 1 : 0; }

// Flat table: rows of a zero count (the last count column: the sum of the
// ranks of an ordered question), while at least two rows would remain.
void MarkEmptyFlatRows(ResultTable& t)
{
    const int last = t.ColumnCount - 1;
    int left = ResultTableDataRows(t);
    for (int i = 1; i <= ResultTableDataRows(t) && i < ResultSlots; i++)
    {
        const bool empty = t.Cells[i][last] == 0.0 && left > 2;
        Mark(t, i, empty);
        left -= empty ? 1 : 0;
    }
}

// Cross table: the rows of a zero total, then (computed again) the columns.
void RemoveEmptyCrossElements(ResultTable& t)
{
    for (int i = 1; i <= ResultTableDataRows(t) && i < ResultSlots; i++)
        Mark(t, i, t.Cells[i][t.ColumnCount] == 0.0);
    DeleteMarkedRows(t, 1);
    ResetTableSelection(t);
    ComputeResultTable();
    for (int j = 1; j <= ResultTableDataColumns(t) && j < ResultSlots; j++)
        Mark(t, j, t.Cells[t.RowCount][j] == 0.0);
    DeleteMarkedColumns(t, 1);
}

} // namespace

void RemoveEmptyElements(ResultTable& t)
{
    ResetTableSelection(t);
    if (t.Kind == 1)
    {
        MarkEmptyFlatRows(t);
        DeleteMarkedRows(t, 1);
    }
    else if (t.Kind == 2 || t.Kind == 15)
        RemoveEmptyCrossElements(t);
    ComputeResultTable();
    ResetTableSelection(t);
}

} // namespace quorin
