/*
 * Edits a table of means in place by moving, dropping or adding up whole rows and columns. Rows 1
 * to RowCount - 1 hold data and row RowCount the total, while column c from 1 on belongs to
 * criteria[c - 1]. Labels, flags and the S, Q and P planes must move together, RowOrder must keep
 * leading from a category to its row, and a change of the criteria is copied to ChosenQuestions.
 * Swaps, sorts and plain deletions leave the recomputation to the caller; the merge and the
 * commands do it themselves.
 */
#include "analysis/analyses/means/MeansEditing.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansComputation.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/tables/TableEditDialogs.h"
#include "analysis/tabulation/windows/TableView.h"

#include <algorithm>
#include <string>
#include <utility>

namespace quorin
{

namespace
{

bool Marked(const ResultTable& t, int i) { return t.SelectionMarks[static_cast<std::size_t>(i)] != 0; }

// A copy, not a swap: the source row keeps its content. Callers go through the rows upwards with
// to below from, so no row is overwritten before it has been read.
void MoveRow(ResultTable& t, CategoryMeansRecord& m, int to, int from)
{
    t.RowLabels[static_cast<std::size_t>(to)] = t.RowLabels[static_cast<std::size_t>(from)];
    t.RowFlags[static_cast<std::size_t>(to)] = t.RowFlags[static_cast<std::size_t>(from)];
    // Starts at column 0 because P[r][0] holds the total weight of the row.
    for (int c = 0; c <= t.ColumnCount; c++)
    {
        m.S[to][c] = m.S[from][c];
        m.Q[to][c] = m.Q[from][c];
        m.P[to][c] = m.P[from][c];
    }
}

void MoveColumn(ResultTable& t, CategoryMeansRecord& m, int to, int from)
{
    t.ColumnHeaders[static_cast<std::size_t>(to)] = t.ColumnHeaders[static_cast<std::size_t>(from)];
    t.ColumnFlags[static_cast<std::size_t>(to)] = t.ColumnFlags[static_cast<std::size_t>(from)];
    m.columnWords[static_cast<std::size_t>(to)] = m.columnWords[static_cast<std::size_t>(from)];
    for (int r = 1; r <= t.RowCount; r++)
    {
        m.S[r][to] = m.S[r][from];
        m.Q[r][to] = m.Q[r][from];
        m.P[r][to] = m.P[r][from];
    }
    // The criteria count from 0 and the columns from 1: column 3 is criteria[2].
    m.criteria[static_cast<std::size_t>(to - 1)] = m.criteria[static_cast<std::size_t>(from - 1)];
}

template <typename Value>
void SelectionSort(int first, int last, bool descending, Value value, void (*swap)(int, int))
{
    // Values are read from the live table, so each swap is seen by the next round. Descending, 2 5
    // 9 becomes 9 5 2 in the first round and then stays. When the chosen item is already in place,
    // the swap gets equal indexes and returns at once.
    for (int i = first; i <= last; i++)
    {
        int chosen = i;
        for (int j = i + 1; j <= last; j++)
        {
            const double v = value(j);
            const double best = value(chosen);
            if (descending ? v > best : v < best)
                chosen = j;
        }
        swap(chosen, i);
    }
}

// BuildCategoryMeansTable takes its criteria from ChosenQuestions, so without this copy a rebuild
// would bring back the former columns or order.
void SyncChosenCriteria(const CategoryMeansRecord& m)
{
    QuestionChoice& chosen = ChosenQuestions();
    chosen.CriteriaList = m.criteria;
    chosen.CriteriaCount = static_cast<int>(m.criteria.size());
}

} // namespace

int& MeansMergeTarget()
{
    // The idle value is also what RowOrder receives for a category whose row is deleted, meaning
    // that it has no row.
    static int target = -1;
    return target;
}

void SwapMeansRows(int a, int b)
{
    ResultTable* t = CurrentResult();
    CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m || a == b || a < 0 || b < 0 || a >= ResultSlots || b >= ResultSlots)
        return;
    // RowOrder holds row numbers, so values are exchanged, not positions: for rows 2 and 5, each 2
    // becomes 5 and each 5 becomes 2. Several categories merged into one row thus follow it
    // together.
    for (int& entry : t->RowOrder)
        entry = entry == a ? b : entry == b ? a : entry;
    std::swap(t->RowFlags[static_cast<std::size_t>(a)], t->RowFlags[static_cast<std::size_t>(b)]);
    std::swap(t->RowLabels[static_cast<std::size_t>(a)], t->RowLabels[static_cast<std::size_t>(b)]);
    for (ResultGrid<double>* plane : {&m->S, &m->Q, &m->P})
        std::swap_ranges((*plane)[a], (*plane)[a] + ResultSlots, (*plane)[b]);
}

void SwapMeansColumns(int a, int b)
{
    ResultTable* t = CurrentResult();
    CategoryMeansRecord* m = CurrentCategoryMeans();
    // Column 0 belongs to no criterion and would index criteria at -1, so it is refused.
    if (!t || !m || a == b || a < 1 || b < 1 || a > static_cast<int>(m->criteria.size()) ||
        b > static_cast<int>(m->criteria.size()))
        return;
    std::swap(m->criteria[static_cast<std::size_t>(a - 1)], m->criteria[static_cast<std::size_t>(b - 1)]);
    std::swap(t->ColumnFlags[static_cast<std::size_t>(a)], t->ColumnFlags[static_cast<std::size_t>(b)]);
    std::swap(t->ColumnHeaders[static_cast<std::size_t>(a)], t->ColumnHeaders[static_cast<std::size_t>(b)]);
    std::swap(m->columnWords[static_cast<std::size_t>(a)], m->columnWords[static_cast<std::size_t>(b)]);
    for (ResultGrid<double>* plane : {&m->S, &m->Q, &m->P})
        for (int r = 0; r < ResultSlots; r++)
            std::swap((*plane)[r][a], (*plane)[r][b]);
    SyncChosenCriteria(*m);
}

void SortMeansRows(bool descending, int column)
{
    const ResultTable* t = CurrentResult();
    if (!t || !CurrentCategoryMeans())
        return;
    // Stops before RowCount so that the total row stays last.
    SelectionSort(1, t->RowCount - 1, descending, [column](int r) { return MeansCellValue(r, column); }, SwapMeansRows);
}

void SortMeansColumns(bool descending, int row)
{
    const ResultTable* t = CurrentResult();
    if (!t || !CurrentCategoryMeans())
        return;
    SelectionSort(1, t->ColumnCount, descending, [row](int c) { return MeansCellValue(row, c); }, SwapMeansColumns);
}

void DeleteSelectedMeansRows()
{
    ResultTable* t = CurrentResult();
    CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m)
        return;
    const int rows = t->RowCount;
    // before[r] is the number of marked rows above r, hence the distance by which a kept row moves
    // up. With rows 2 and 4 marked, row 3 becomes 2 and row 5 becomes 3.
    std::vector<int> before(static_cast<std::size_t>(rows) + 2, 0);
    int marked = 0;
    for (int r = 1; r <= rows; r++)
    {
        before[static_cast<std::size_t>(r)] = marked;
        marked += Marked(*t, r) ? 1 : 0;
    }
    if (marked == 0)
        return;
    for (int& entry : t->RowOrder)
    {
        // Entries that lead to no row, such as the -1 of an earlier deletion, are left as they
        // are.
        if (entry < 1 || entry > rows)
            continue;
        // The merge target needs no shift of its own: it is the first marked row, above each row
        // being removed.
        entry = Marked(*t, entry) ? MeansMergeTarget() : entry - before[static_cast<std::size_t>(entry)];
    }
    int to = 1;
    for (int r = 1; r <= rows; r++)
    {
        if (Marked(*t, r))
            continue;
        if (to != r)
            MoveRow(*t, *m, to, r);
        to++;
    }
    for (int r = to; r <= rows; r++)
    {
        t->RowLabels[static_cast<std::size_t>(r)].clear();
        t->RowFlags[static_cast<std::size_t>(r)] = 0;
    }
    t->RowCount = rows - marked;
    // The marks refer to the old numbering and would otherwise point at other rows.
    std::fill(t->SelectionMarks.begin(), t->SelectionMarks.end(), 0);
}

void DeleteSelectedMeansColumns()
{
    ResultTable* t = CurrentResult();
    CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m)
        return;
    const int columns = t->ColumnCount;
    int to = 1;
    for (int c = 1; c <= columns; c++)
    {
        if (Marked(*t, c))
            continue;
        if (to != c)
            MoveColumn(*t, *m, to, c);
        to++;
    }
    const int kept = to - 1;
    // Nothing was marked: leave before the criteria and ChosenQuestions are touched.
    if (kept == columns)
        return;
    for (int c = to; c <= columns; c++)
    {
        t->ColumnHeaders[static_cast<std::size_t>(c)].clear();
        t->ColumnFlags[static_cast<std::size_t>(c)] = 0;
    }
    // MoveColumn has already packed the kept criteria at the front, so cutting the tail removes
    // the right ones.
    m->criteria.resize(static_cast<std::size_t>(kept));
    t->ColumnCount = kept;
    std::fill(t->SelectionMarks.begin(), t->SelectionMarks.end(), 0);
    SyncChosenCriteria(*m);
}

// Adds the marked data rows into the first one, then lets the deletion remove the others. The
// planes hold plain weighted totals, so adding is enough: row weights 4 and 6 give 10. An
// observation counted in two of the rows counts twice in the merged one.
void MergeSelectedMeansRows()
{
    ResultTable* t = CurrentResult();
    CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m)
        return;
    int first = -1;
    for (int r = 1; r < t->RowCount && first < 0; r++)
        if (Marked(*t, r))
            first = r;
    if (first < 0)
        return;
    // Unmarked so that the deletion keeps it.
    t->SelectionMarks[static_cast<std::size_t>(first)] = 0;
    for (int j = first + 1; j < t->RowCount; j++)
    {
        if (!Marked(*t, j))
            continue;
        for (int c = 0; c <= t->ColumnCount; c++)
        {
            m->P[first][c] += m->P[j][c];
            m->S[first][c] += m->S[j][c];
            m->Q[first][c] += m->Q[j][c];
        }
    }
    // Only data rows merge: a marked total row stays.
    t->SelectionMarks[static_cast<std::size_t>(t->RowCount)] = 0;
    const int target = first;
    // Set only around the deletion, which sends the categories of the removed rows here; put back
    // to -1 so that later deletions leave their categories without a row.
    MeansMergeTarget() = target;
    DeleteSelectedMeansRows();
    MeansMergeTarget() = -1;
    ComputeResultTable();
}

void DeleteSelectedMeansRowsOrColumns()
{
    ResultTable* t = CurrentResult();
    if (!t || !CurrentCategoryMeans())
        return;
    // Any axis other than rows is treated as columns.
    if (t->SelectionAxis == SelectionRows)
        DeleteSelectedMeansRows();
    else
        DeleteSelectedMeansColumns();
    ResetTableSelection(*t);
    ComputeResultTable();
    ResetResultNotes();
    UpdateResultTitles();
}

int GroupSelectedMeansRows()
{
    ResultTable* t = CurrentResult();
    if (!t || !CurrentCategoryMeans() || t->SelectionAxis != SelectionRows)
        return 0;
    // The same search as in MergeSelectedMeansRows, so the title asked for lands on the row that
    // survives the merge.
    int first = -1;
    for (int r = 1; r < t->RowCount && first < 0; r++)
        if (Marked(*t, r))
            first = r;
    if (first < 0)
        return 0;
    // The name of the group is asked from an empty text; the first row keeps
    // its title when the user cancels.
    const std::string kept = t->RowLabels[static_cast<std::size_t>(first)];
    t->RowLabels[static_cast<std::size_t>(first)].clear();
    if (RenameMarkedElement() != 1)
    {
        t->RowLabels[static_cast<std::size_t>(first)] = kept;
        return 0;
    }
    MergeSelectedMeansRows();
    ResetTableSelection(*t);
    ResetResultNotes();
    UpdateResultTitles();
    return 1;
}

} // namespace quorin
