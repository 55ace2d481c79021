/*
 * Finds the rows or columns of a result table that fall below a count or specificity threshold,
 * and marks chosen elements on the table. SelectElementsByCalculation measures each data element
 * and only returns indices; MarkSelectedElements is the one function here that changes the table.
 * Totals are read from the row at RowCount and, for specificity, the column at ColumnCount, so
 * those must be filled in beforehand.
 */
#include "analysis/tabulation/tables/CalculatedSelection.h"

#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

bool HasSpecificity(int kind) { return kind == 2 || kind == 15 || kind == 20; }

int Rounded(double value) { return static_cast<int>(std::lround(value)); }

// The departure of one cell from its expected share; 0 when the totals'
// product is 0 (the cell is skipped).
double Departure(double cell, double total, double otherTotal, double grand)
{
    if (otherTotal * total == 0.0 || grand == 0.0)
        return 0.0;
    // With cell 10, total 20, other total 50 and grand total 200, q is 0.5 / 0.25 = 2. A cell of 5
    // in a total of 40 gives 0.125 / 0.25 = 0.5, which also counts as 2.
    double q = (cell / total) / (otherTotal / grand);
    // A q of 0 stays 0, since 1/q would divide by zero; an empty cell therefore does not raise the
    // maximum.
    if (q != 0.0 && q < 1.0)
        q = 1.0 / q;
    return q;
}

// Keeps an index taken from the table's counts inside its fixed arrays.
int Clamped(int value) { return std::clamp(value, 0, ResultSlots - 1); }

} // namespace

int ElementCount(const ResultTable& t, int row)
{
    switch (t.Kind)
    {
    case 1: return Rounded(t.Cells[row][Clamped(t.ColumnCount - 1)]);
    case 2: case 3: case 15: return Rounded(t.Cells[row][Clamped(t.ColumnCount)]);
    default: return NoElementCount;
    }
}

int ColumnElementCount(const ResultTable& t, int column)
{
    switch (t.Kind)
    {
    case 2: case 5: case 6: case 15: return Rounded(t.Cells[Clamped(t.RowCount)][column]);
    default: return NoElementCount;
    }
}

double RowSpecificity(const ResultTable& t, int row)
{
    if (!HasSpecificity(t.Kind))
        return NoSpecificity;
    const int r = Clamped(t.RowCount), c = Clamped(t.ColumnCount);
    const double total = t.Cells[row][c], grand = t.Cells[r][c];
    double s = 0.0;
    for (int j = 1; j <= std::min(ResultTableDataColumns(t), ResultSlots - 1); ++j)
        s = std::max(s, Departure(t.Cells[row][j], total, t.Cells[r][j], grand));
    return s;
}

double ColumnSpecificity(const ResultTable& t, int column)
{
    if (!HasSpecificity(t.Kind))
        return NoSpecificity;
    const int r = Clamped(t.RowCount), c = Clamped(t.ColumnCount);
    const double total = t.Cells[r][column], grand = t.Cells[r][c];
    double s = 0.0;
    // Stops before the total row, whose own departure would mean nothing here.
    for (int i = 1; i < r; ++i)
        s = std::max(s, Departure(t.Cells[i][column], total, t.Cells[i][c], grand));
    return s;
}

int CalculatedElementCount(const ResultTable& t, int axis)
{
    // One less than RowCount leaves out the total row. With no rows this is -1, and loops starting
    // at 1 do not run.
    return axis == 1 ? Clamped(t.RowCount) - 1 : std::min(ResultTableDataColumns(t), ResultSlots - 1);
}

std::vector<int> SelectElementsByCalculation(const ResultTable& t, const CalculatedCriteria& k)
{
    const bool rows = k.axis == 1;
    const int last = CalculatedElementCount(t, k.axis);
    const int countThreshold = std::max(0, k.countThreshold);
    std::vector<int> chosen;
    for (int e = 1; e <= last; ++e)
    {
        const int count = rows ? ElementCount(t, e) : ColumnElementCount(t, e);
        const double specificity = rows ? RowSpecificity(t, e) : ColumnSpecificity(t, e);
        // Both tests are strict: a count of 5 is not chosen at threshold 5. A missing count or
        // specificity is 32767, so ordinary thresholds do not pick it.
        if ((k.byCount && count < countThreshold) || (k.bySpecificity && specificity < k.specificityThreshold))
            chosen.push_back(e);
    }
    return chosen;
}

int MarkSelectedElements(ResultTable& t, int axis, const std::vector<int>& elements)
{
    int marked = 0;
    for (const int e : elements)
    {
        // Index 0 and indices beyond the table's slots are passed over and not counted.
        if (e < 1 || e >= ResultSlots)
            continue;
        if (t.SelectionMarks.size() <= static_cast<std::size_t>(e))
            t.SelectionMarks.resize(static_cast<std::size_t>(e) + 1, 0);
        t.SelectionMarks[static_cast<std::size_t>(e)] = 1;
        // Set only along with a mark, so an empty list leaves the table's axis as it was.
        t.SelectionAxis = axis;
        ++marked;
    }
    return marked;
}

} // namespace quorin
