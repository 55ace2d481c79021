/*
 * Owns the one current result table and carries out the edits that change its rows and columns.
 * Creating a table frees the previous one, whose display profile and map options are saved on the
 * way out. Removing, merging, sorting and swapping keep the labels, flags, cells, marks and work
 * grids in step, and the order lists are rewritten so that they still point at the right places.
 * Sorts and swaps both build a list of source places and hand it to a common reordering step;
 * merges add the cells up and then remove the emptied row or column. Index 0 is the heading, and
 * the last row or column is treated as the total.
 */
#include "analysis/tabulation/ResultTable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace quorin
{

namespace
{

// The mean rank of an element that has none.
constexpr double ResultNoRank = 32767.0;

// The slot owns the table and is created empty on first use. Resetting or replacing its content
// invalidates every pointer obtained from CurrentResult.
std::unique_ptr<ResultTable>& CurrentTableSlot()
{
    static std::unique_ptr<ResultTable> table;
    return table;
}

// Closes the gap left by row `from` over the full grid width, then zeroes row `last`. `last` is
// itself read as a source, so it must be at most 257.
template <typename T>
void MoveGridRowsUp(ResultGrid<T>& grid, int from, int last)
{
    for (int i = from; i < last; i++)
        std::copy(grid[i + 1], grid[i + 1] + ResultSlots, grid[i]);
    std::fill(grid[last], grid[last] + ResultSlots, T{});
}

// Same for a column, in all 258 rows, so that the heading row moves with the data.
template <typename T>
void MoveGridColumnsLeft(ResultGrid<T>& grid, int from, int last)
{
    for (int i = 0; i < ResultSlots; i++)
    {
        T* row = grid[i];
        for (int j = from; j < last; j++)
            row[j] = row[j + 1];
        row[last] = T{};
    }
}

// The same shift for a list with one entry per row or column; the freed entry at `last` becomes an
// empty value of its type.
template <typename V>
void MoveUp(V& list, int from, int last)
{
    for (int i = from; i < last; i++)
        list[static_cast<std::size_t>(i)] = list[static_cast<std::size_t>(i) + 1];
    list[static_cast<std::size_t>(last)] = {};
}

// The order entries follow their rows: the removed one becomes -1.
void ForgetPosition(std::vector<int>& order, int removed)
{
    // Removing place 3 turns the entries 2, 3 and 5 into 2, -1 and 4. Entries already at -1 match
    // neither test and stay.
    for (int& entry : order)
    {
        if (entry == removed)
            entry = -1;
        else if (entry > removed)
            entry--;
    }
}

// Rewrites each stored place to its new one. A 0 in newPlaceOf means that the place did not move,
// and entries of -1 are skipped, so both keep their value.
void ApplyPermutation(std::vector<int>& order, const std::vector<int>& newPlaceOf)
{
    for (int& entry : order)
        if (entry >= 0 && static_cast<std::size_t>(entry) < newPlaceOf.size() && newPlaceOf[static_cast<std::size_t>(entry)] > 0)
            entry = newPlaceOf[static_cast<std::size_t>(entry)];
}

// Row first + k receives the old row fromRow[k]; rows outside that range keep their content.
template <typename T>
void PermuteGridRows(ResultGrid<T>& grid, const std::vector<int>& fromRow, int first)
{
    // The whole grid is copied first, because a row may be overwritten before it is needed as a
    // source.
    std::vector<T> copy(grid.values.begin(), grid.values.end());
    for (std::size_t k = 0; k < fromRow.size(); k++)
        std::copy(copy.data() + static_cast<std::size_t>(fromRow[k]) * ResultSlots,
                  copy.data() + static_cast<std::size_t>(fromRow[k] + 1) * ResultSlots, grid[first + static_cast<int>(k)]);
}

// Column counterpart. One row is copied at a time, which is enough since values never change rows
// here.
template <typename T>
void PermuteGridColumns(ResultGrid<T>& grid, const std::vector<int>& fromColumn, int first)
{
    for (int i = 0; i < ResultSlots; i++)
    {
        T* row = grid[i];
        std::vector<T> copy(row, row + ResultSlots);
        for (std::size_t k = 0; k < fromColumn.size(); k++)
            row[first + static_cast<int>(k)] = copy[static_cast<std::size_t>(fromColumn[k])];
    }
}

// Stable order of the data rows (columns) 1..count-1 by decreasing (or
// increasing) key: among equal keys the first met stays first.
std::vector<int> KeyOrder(int count, bool descending, const std::function<double(int)>& key)
{
    // The place `count` itself, the total, is left out: count 5 orders places 1 to 4. A count of 0
    // or 1 gives an empty order, which moves nothing.
    std::vector<int> order;
    for (int i = 1; i < count; i++)
        order.push_back(i);
    // Both directions use a strict comparison, which stable_sort needs to keep equal keys in their
    // first order. Reversing an increasing sort would turn the ties round.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return descending ? key(a) > key(b) : key(a) < key(b); });
    return order;
}

// The per-cell grids that move with the cells (besides the cells and marks).
std::vector<ResultGrid<double>*> MovedGrids(ResultTable& t)
{
    // Removal and reordering both go through this list, so a new per-cell grid has to be added
    // here or its values would no longer match their cells. The matrices are optional and skipped
    // when absent.
    std::vector<ResultGrid<double>*> grids = {&t.ShownValues, &t.workValues, &t.Ranks};
    if (t.pairMatrices)
    {
        grids.push_back(&t.pairMatrices->first);
        grids.push_back(&t.pairMatrices->second);
    }
    if (t.meanMatrices)
        grids.push_back(&t.meanMatrices->squares);
    return grids;
}

// The sums of a table of means merge with the cells.
std::vector<ResultGrid<double>*> MergedWorkGrids(ResultTable& t)
{
    // ShownValues, workValues and Ranks are not in this list: a merge shifts them but does not add
    // them up.
    std::vector<ResultGrid<double>*> grids;
    if (t.pairMatrices)
    {
        grids.push_back(&t.pairMatrices->first);
        grids.push_back(&t.pairMatrices->second);
    }
    if (t.meanMatrices)
        grids.push_back(&t.meanMatrices->squares);
    return grids;
}

// The means data kept per column moves with the columns.
template <typename F>
void ForEachColumnList(ResultTable& t, F apply)
{
    // `apply` is called on lists of different kinds, so callers pass a generic lambda. Without
    // means data nothing is called.
    if (!t.meanMatrices)
        return;
    apply(t.meanMatrices->columnWord);
    for (std::vector<MeansColumnEntry>& table : t.meanMatrices->columnTables)
        apply(table);
}

} // namespace

// The lists have as many entries as a grid has rows or columns, so one index serves a label, its
// flags and its cells. An order entry of -1 stands for no place.
ResultTable::ResultTable()
    : RowLabels(ResultSlots), ColumnHeaders(ResultSlots), RowFlags(ResultSlots, 0), ColumnFlags(ResultSlots, 0),
      RowOrder(ResultSlots, -1), ColumnOrder(ResultSlots, -1), SelectionMarks(ResultSlots, 0),
      RowWidths(256, 1.0), rowRule(ResultSlots, 0), columnRule(ResultSlots, 0)
{
    OwnStatistics.fill(0.0);
}

// Returns the counting record's statistics when the table has one, otherwise the table's own. The
// caller writes into whichever it gets, so a reference taken before Source changes still leads to
// the old one.
std::array<double, 10>& ResultTable::Statistics() { return Source ? Source->stats : OwnStatistics; }

int ResultTable::RowQuestion() const { return Source ? Source->rowQuestion : -1; }

int ResultTable::ColumnQuestion() const { return Source ? Source->columnQuestion : -1; }

ResultTable* CurrentResult() { return CurrentTableSlot().get(); }

// Replaces the current table with a new one of this kind. The returned reference holds until the
// next call of this function or of FreeResultTable.
ResultTable& NewResultTable(int kind, bool readsCounts)
{
    // Done first, so that the old table's profile and map options are saved before the new table
    // loads its own; for the same kind these can be the ones just saved.
    FreeResultTable();
    auto table = std::make_unique<ResultTable>();
    table->pairMatrices = std::make_unique<PairMatrices>();
    table->meanMatrices = std::make_unique<MeanMatrices>();
    table->mapBlock = std::make_unique<MapBlock>();
    // Defaults first, then the options kept for this kind, which would otherwise be overwritten by
    // the defaults.
    ApplyKindDefaults(*table->mapBlock, kind, EngineSurvey().observationCount);
    RestoreMapKindOptions(*table->mapBlock, kind);
    if (kind == 7)
        table->characteristicsBlock = std::make_unique<CharacteristicsBlock>();
    // The table must be in the slot before the reset, which works on CurrentResult. The kind and
    // the display profile follow the reset, as it would put the profile's settings back to fixed
    // values.
    CurrentTableSlot() = std::move(table);
    ResultTable& current = *CurrentTableSlot();
    ResetResultTable();
    current.Kind = kind;
    LoadDisplayProfile(current);
    // The layout measures the widths again from the texts.
    current.ColumnWidth = 0;
    current.LabelColumnWidth = 0;
    if (readsCounts)
        EnsureQuestionCounts();
    return current;
}

// Saves the settings that outlive the table while it still exists, then destroys it. With no
// current table it does nothing.
void FreeResultTable()
{
    std::unique_ptr<ResultTable>& slot = CurrentTableSlot();
    if (!slot)
        return;
    SaveDisplayProfile(*slot);
    if (slot->mapBlock)
        SaveMapKindOptions(*slot->mapBlock, slot->Kind);
    slot.reset();
}

// Empties the current table and puts its display settings back to their starting values. Kind and
// Source are not touched, so the table keeps its kind and its counting record.
void ResetResultTable()
{
    ResultTable* t = CurrentResult();
    if (!t)
        return;
    t->RowCount = 0;
    t->ColumnCount = 0;
    t->ColumnWidth = 0;
    t->HeadingLines() = 0;
    t->DisplayFlags() = 0;
    t->CellMarks.Fill(0);
    t->Cells.Fill(0.0);
    std::fill(t->RowFlags.begin(), t->RowFlags.end(), 0u);
    std::fill(t->ColumnFlags.begin(), t->ColumnFlags.end(), 0u);
    std::fill(t->RowLabels.begin(), t->RowLabels.end(), std::string());
    std::fill(t->ColumnHeaders.begin(), t->ColumnHeaders.end(), std::string());
    std::fill(t->RowOrder.begin(), t->RowOrder.end(), -1);
    std::fill(t->ColumnOrder.begin(), t->ColumnOrder.end(), -1);
    ResetTableSelection(*t);
    t->ChartType() = 0;
    t->DisplayForm = 2;
    t->CellContentMode() = 0;
    t->BarThickness() = 5;
    t->GraphHeight() = 100;
    t->GraphDiameter() = 200;
    t->MarkerSize() = 5;
    t->SingleColour() = 1;
    t->Title.clear();
    t->StatisticsFlags() = 0;
    t->TextsFrozen = false;
    t->notesText.clear();
    t->Notes.clear();
    t->StateWord = 0;
    t->graphRect = {};
    t->tableRect = {};
    t->commentRect = {};
    t->columnTitleFormat = 21;
    t->layoutFixed = 0;
    t->rowTitleFormat = 0;
    t->valueTextFormat = 2;
    // A new result does not inherit the row heights of the one before.
    ResetRowHeights();
}

// Gives the table a new compound definition and makes it the counting record as well. Source only
// points into compoundBlock, which owns the object, so the two must change together. An earlier
// definition is destroyed, and kinds without such a block get null and stay unchanged.
CompoundDefinition* AttachCompoundDefinition(ResultTable& table)
{
    if (!KindHasCompoundBlock(table.Kind))
        return nullptr;
    table.compoundBlock = std::make_unique<CompoundDefinition>();
    table.Source = table.compoundBlock.get();
    return table.compoundBlock.get();
}

void ResetTableSelection(ResultTable& table)
{
    table.SelectionAxis = 0;
    std::fill(table.SelectionMarks.begin(), table.SelectionMarks.end(), 0);
}

// Removes row i from everything kept per row. An index outside 1..RowCount changes nothing.
void RemoveResultRow(ResultTable& table, int i)
{
    // One past the last row, so that the row after the table is pulled in and the freed slot
    // emptied. With RowCount 5, removing row 3 moves 4, 5 and 6 up and clears 6. The cap keeps
    // `last` at 257 or less.
    int last = std::min(table.RowCount, ResultSlots - 2) + 1;
    if (i < 1 || i > table.RowCount)
        return;
    MoveUp(table.RowLabels, i, last);
    MoveUp(table.RowFlags, i, last);
    MoveUp(table.SelectionMarks, i, last);
    MoveUp(table.rowRule, i, last);
    MoveGridRowsUp(table.Cells, i, last);
    MoveGridRowsUp(table.CellMarks, i, last);
    for (ResultGrid<double>* grid : MovedGrids(table))
        MoveGridRowsUp(*grid, i, last);
    // Only entries of the order list change; the list itself keeps its length, with -1 where the
    // removed row was.
    ForgetPosition(table.RowOrder, i);
    table.RowCount--;
}

// Column counterpart, which also shifts the means data kept per column. SelectionMarks are not
// shifted here, so a caller that works from the marks has to go from right to left, as the
// deletion and merge below do.
void RemoveResultColumn(ResultTable& table, int j)
{
    int last = std::min(table.ColumnCount, ResultSlots - 2) + 1;
    if (j < 1 || j > table.ColumnCount)
        return;
    MoveUp(table.ColumnHeaders, j, last);
    MoveUp(table.ColumnFlags, j, last);
    MoveUp(table.columnRule, j, last);
    ForEachColumnList(table, [&](auto& list) { MoveUp(list, j, last); });
    MoveGridColumnsLeft(table.Cells, j, last);
    MoveGridColumnsLeft(table.CellMarks, j, last);
    for (ResultGrid<double>* grid : MovedGrids(table))
        MoveGridColumnsLeft(*grid, j, last);
    ForgetPosition(table.ColumnOrder, j);
    table.ColumnCount--;
}

// Removes the marked data rows from the bottom up, so that the rows still to be tested keep their
// index. minimumLeft is compared with RowCount, total row included. With RowCount 6, rows 2, 4 and
// 5 marked and a minimum of 4, rows 5 and 4 go and row 2 stays.
void DeleteMarkedRows(ResultTable& table, int minimumLeft)
{
    for (int i = table.RowCount - 1; i >= 1; i--)
        if (table.SelectionMarks[static_cast<std::size_t>(i)] && table.RowCount > minimumLeft)
            RemoveResultRow(table, i);
}

void DeleteMarkedColumns(ResultTable& table, int minimumLeft)
{
    // Going down matters here: the marks do not follow the columns, but those to the left of a
    // removed column still match.
    for (int j = table.ColumnCount - 1; j >= 1; j--)
        if (table.SelectionMarks[static_cast<std::size_t>(j)] && table.ColumnCount > minimumLeft)
            RemoveResultColumn(table, j);
}

// Adds the marked data rows into the first marked one and removes the others. The caller's `grids`
// must not include the table's own moved grids: those are shifted again by RemoveResultRow and
// would lose their alignment.
void MergeMarkedRows(ResultTable& table, const std::vector<ResultGrid<double>*>& grids)
{
    const int last = std::min(table.RowCount, ResultSlots - 2);
    // 0 means not found, which works because row 0 is the heading and never a candidate. The total
    // row, at `last`, is not searched either.
    int into = 0;
    for (int i = 1; i < last && into == 0; i++)
        into = table.SelectionMarks[static_cast<std::size_t>(i)] ? i : 0;
    if (into == 0)
        return;
    // From the bottom up, so neither `into` nor the rows still to be merged change index. Labels
    // are joined in that order: with rows 2, 4 and 5 marked, the result reads "label 2 + label 5 +
    // label 4".
    for (int i = last - 1; i > into; i--)
    {
        if (!table.SelectionMarks[static_cast<std::size_t>(i)])
            continue;
        for (ResultGrid<double>* grid : grids)
            for (int j = 0; j < ResultSlots; j++)
                (*grid)[into][j] += (*grid)[i][j];
        for (ResultGrid<double>* grid : MergedWorkGrids(table))
            for (int j = 0; j < ResultSlots; j++)
                (*grid)[into][j] += (*grid)[i][j];
        for (int j = 0; j < ResultSlots; j++)
            table.Cells[into][j] += table.Cells[i][j];
        // Must come before the removal, which would set these entries to -1. Afterwards several
        // entries can point at the same merged row.
        std::replace(table.RowOrder.begin(), table.RowOrder.end(), i, into);
        table.RowLabels[static_cast<std::size_t>(into)] += " + " + table.RowLabels[static_cast<std::size_t>(i)];
        // RemoveResultRow does not know the caller's grids, so they are shifted here, with its own
        // bound. RowCount drops at each removal, hence the bound is worked out anew each time.
        for (ResultGrid<double>* grid : grids)
            MoveGridRowsUp(*grid, i, std::min(table.RowCount, ResultSlots - 2) + 1);
        RemoveResultRow(table, i);
    }
    // A mean rank cannot be obtained by adding, so the merged row is marked as having none. This
    // happens even when only one row was marked.
    std::fill(table.Ranks[into], table.Ranks[into] + ResultSlots, ResultNoRank);
}

// Same method for columns, from right to left, with the same condition on `grids`. The leftmost
// marked column receives the sums.
void MergeMarkedColumns(ResultTable& table, const std::vector<ResultGrid<double>*>& grids)
{
    const int last = std::min(table.ColumnCount, ResultSlots - 2);
    int into = 0;
    for (int j = 1; j < last && into == 0; j++)
        into = table.SelectionMarks[static_cast<std::size_t>(j)] ? j : 0;
    if (into == 0)
        return;
    for (int j = last - 1; j > into; j--)
    {
        if (!table.SelectionMarks[static_cast<std::size_t>(j)])
            continue;
        for (ResultGrid<double>* grid : grids)
            for (int i = 0; i < ResultSlots; i++)
                (*grid)[i][into] += (*grid)[i][j];
        for (ResultGrid<double>* grid : MergedWorkGrids(table))
            for (int i = 0; i < ResultSlots; i++)
                (*grid)[i][into] += (*grid)[i][j];
        for (int i = 0; i < ResultSlots; i++)
            table.Cells[i][into] += table.Cells[i][j];
        std::replace(table.ColumnOrder.begin(), table.ColumnOrder.end(), j, into);
        table.ColumnHeaders[static_cast<std::size_t>(into)] += " + " + table.ColumnHeaders[static_cast<std::size_t>(j)];
        for (ResultGrid<double>* grid : grids)
            MoveGridColumnsLeft(*grid, j, std::min(table.ColumnCount, ResultSlots - 2) + 1);
        RemoveResultColumn(table, j);
    }
    for (int i = 0; i < ResultSlots; i++)
        table.Ranks[i][into] = ResultNoRank;
}

void SortRowsByDecreasing(ResultTable& table, int byColumn) { SortRows(table, true, byColumn); }
void SortColumnsByDecreasing(ResultTable& table, int byRow) { SortColumns(table, true, byRow); }

namespace
{

// Rows 1..order.size() take, in turn, the rows `order` lists, with
// everything that lives per row; the category map follows them.
void ReorderRows(ResultTable& table, const std::vector<int>& order)
{
    // The inverse of `order`, which must list each of its places once. With order 3, 1, 2, the old
    // row 3 is now first, so newPlaceOf[3] is 1, [1] is 2 and [2] is 3; places not listed stay at
    // 0.
    std::vector<int> newPlaceOf(ResultSlots, 0);
    for (std::size_t k = 0; k < order.size(); k++)
        newPlaceOf[static_cast<std::size_t>(order[k])] = static_cast<int>(k) + 1;
    // Works from a copy, as entries are overwritten while others still have to be read. Entry k of
    // `order` fills place k + 1, leaving the heading at 0 alone.
    auto permute = [&](auto& list) {
        auto copy = list;
        for (std::size_t k = 0; k < order.size(); k++)
            list[k + 1] = copy[static_cast<std::size_t>(order[k])];
    };
    permute(table.RowLabels);
    permute(table.RowFlags);
    permute(table.rowRule);
    permute(table.SelectionMarks);
    PermuteGridRows(table.Cells, order, 1);
    PermuteGridRows(table.CellMarks, order, 1);
    for (ResultGrid<double>* grid : MovedGrids(table))
        PermuteGridRows(*grid, order, 1);
    ApplyPermutation(table.RowOrder, newPlaceOf);
}

// Same steps for the columns and the means data kept per column. SelectionMarks are not reordered
// here.
void ReorderColumns(ResultTable& table, const std::vector<int>& order)
{
    std::vector<int> newPlaceOf(ResultSlots, 0);
    for (std::size_t k = 0; k < order.size(); k++)
        newPlaceOf[static_cast<std::size_t>(order[k])] = static_cast<int>(k) + 1;
    auto permute = [&](auto& list) {
        auto copy = list;
        for (std::size_t k = 0; k < order.size(); k++)
            list[k + 1] = copy[static_cast<std::size_t>(order[k])];
    };
    permute(table.ColumnHeaders);
    permute(table.ColumnFlags);
    permute(table.columnRule);
    ForEachColumnList(table, permute);
    PermuteGridColumns(table.Cells, order, 1);
    PermuteGridColumns(table.CellMarks, order, 1);
    for (ResultGrid<double>* grid : MovedGrids(table))
        PermuteGridColumns(*grid, order, 1);
    ApplyPermutation(table.ColumnOrder, newPlaceOf);
}

// Places 1..max(a, b) in order, a and b exchanged.
std::vector<int> ExchangeOrder(int a, int b)
{
    // Exchanging 2 and 4 gives 1, 4, 3, 2: places past the larger one are not listed and so do not
    // move.
    std::vector<int> order(static_cast<std::size_t>(std::max(a, b)));
    std::iota(order.begin(), order.end(), 1);
    std::swap(order[static_cast<std::size_t>(a - 1)], order[static_cast<std::size_t>(b - 1)]);
    return order;
}

// Both places must differ and lie in 1..257. They are not compared with the table's current size.
bool ExchangeablePlaces(int a, int b) { return a != b && a >= 1 && b >= 1 && a < ResultSlots && b < ResultSlots; }

} // namespace

void SortRows(ResultTable& table, bool descending, int byColumn)
{
    // The order is complete before any cell moves, so the keys are read from the unsorted table.
    // The total row stays last.
    ReorderRows(table, KeyOrder(table.RowCount, descending, [&](int i) { return table.Cells[i][byColumn]; }));
}

void SortColumns(ResultTable& table, bool descending, int byRow)
{
    ReorderColumns(table, KeyOrder(table.ColumnCount, descending, [&](int j) { return table.Cells[byRow][j]; }));
}

void SwapResultRows(ResultTable& table, int a, int b)
{
    if (ExchangeablePlaces(a, b))
        ReorderRows(table, ExchangeOrder(a, b));
}

void SwapResultColumns(ResultTable& table, int a, int b)
{
    if (!ExchangeablePlaces(a, b))
        return;
    // The mark of a column that stays in place stays where it was.
    const std::uint32_t kept = FlagBlockEnd;
    // Saved before the reordering, which moves the whole flag word with its column, and put back
    // below at the same places. SortColumns does not do this, so there the mark travels with its
    // column.
    const std::uint32_t atA = table.ColumnFlags[static_cast<std::size_t>(a)] & kept;
    const std::uint32_t atB = table.ColumnFlags[static_cast<std::size_t>(b)] & kept;
    ReorderColumns(table, ExchangeOrder(a, b));
    std::uint32_t& flagsA = table.ColumnFlags[static_cast<std::size_t>(a)];
    std::uint32_t& flagsB = table.ColumnFlags[static_cast<std::size_t>(b)];
    flagsA = (flagsA & ~kept) | atA;
    flagsB = (flagsB & ~kept) | atB;
}

} // namespace quorin
