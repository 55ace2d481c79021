// The table of numeric by closed questions: a group of statistic columns
// per numeric question, a block of rows per closed question, with the
// totals of the blocks, the Total column of the pooled numeric questions
// and their crossing; built in rows of categories and turned when the card
// shows it transposed.
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/group/GroupBoldText.h"
#include "objects/cards/group/tables/GroupStatisticColumns.h"

#include "objects/ObjectServices.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/ResultsTexts.h"
#include "objects/results/SeriesColours.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/text/NumberText.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/numeric/StatisticN.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

// The four regions of the table, which read different pools.
enum class NumericTableRegion
{
    // One category of one numeric question, read from the statistic of that cell.
    Ordinary,
    // The same statistic read as a whole, for the total of a block under one numeric question.
    TotalRow,
    // One category over the numeric questions of a row, read from a pool built for that row.
    TotalColumn,
    // Where a block's total row meets the Total column: the row is one member of a pool built from
    // the whole table.
    Crossing,
};

// What the regions read for one position: the distributions and the
// member whose values the cell shows (-1: the pool as a whole).
struct NumericTableSource
{
    // Borrowed: the pool must live until the cell has been made, which takes its text at once.
    const StatisticNNN* pool;
    int member;
    // Gives the number format of the values; null in the Total column and the crossing, which mix
    // several questions.
    const Question* numeric;
};

// Chooses the text by the kind of column, then the kind of cell by region. The same statistic
// number reads the whole pool or one member of it, depending on the member index.
std::unique_ptr<Cell> NumericTableCell(const GroupObject& card, NumericTableRegion region,
                                       const NumericTableSource& source, const GroupStatisticColumn& column,
                                       const ResultsFormat* format, bool grouping)
{
    const StatisticNNN& pool = *source.pool;
    const int i = source.member;
    const int k = column.statistic;
    const bool whole = i < 0;
    // These have no value to show. A total row has member -1, which can be neither ranked nor
    // asked for a category's statistic 8. The crossing has a real member, so only its rank is left
    // blank.
    const bool empty = (region == NumericTableRegion::TotalRow && (column.rank || k == 8)) ||
                       (region == NumericTableRegion::Crossing && column.rank);
    if (empty)
        return std::make_unique<ResultsCell>(card);
    String text;
    // Tested first, because a rank column also carries the number of the statistic it ranks and
    // would otherwise show the value itself.
    if (column.rank)
        text = FormatInteger(pool.GetRank(k, i), grouping);
    else if (k == 5)
        text = card.FormatPercent(region == NumericTableRegion::Ordinary ? pool.GetCategoryShare(i) : 100.0);
    else if (k == 7)
        text = card.FormatNumberForSheet(whole ? pool.GetTotalWeight() : pool.GetCategoryWeight(i));
    else if (k == 8)
        text = card.FormatNumber(pool.GetCategoryT(i));
    else
    {
        const double value = whole ? pool.GetValue(k) : pool.GetCategoryValue(k, i);
        // Statistics 2, 3 and 4 use the numeric question's own format, but only in the two regions
        // that have a single question; elsewhere the general number format applies.
        const bool ownFormat = (k == 2 || k == 3 || k == 4) &&
                               (region == NumericTableRegion::Ordinary || region == NumericTableRegion::TotalRow);
        text = ownFormat ? card.FormatValue(value, source.numeric) : card.FormatNumber(value);
    }
    if (region == NumericTableRegion::TotalRow)
        return std::make_unique<TotalCell>(card, nullptr, GroupBoldText(text), 2, false);
    // Only a leading column takes the format found for the row; the other columns of the group are
    // left without one.
    return std::make_unique<ResultsCell>(card, column.leading ? format : nullptr, GroupBoldText(text), 2, false);
}

// The format of the data row of category i in the block of one cell.
const ResultsFormat* NumericTableFormat(const GroupObject& card, const StatisticFN& fn, const Array<std::int8_t>& marks,
                                        int i, double value, double previous, const String& caption, int column)
{
    const ResultsFormats& formats = card.formats;
    const ResultsFormat* format = nullptr;
    // The marks are filled only when a representation format is in use, so the bounds test also
    // covers the empty array.
    if (i < marks.GetCount())
        format = formats.FindRepresentation(marks[i]);
    if (!format && formats.HasMode(FormatMaxValues))
        format = formats.FindMaxValues(fn.CountAbove(card.fnShown, i));
    if (!format && formats.HasMode(FormatMinValues))
        format = formats.FindMinValues(fn.CountBelow(card.fnShown, i));
    if (!format)
        format = formats.FindInterval(value);
    // Counts are compared as whole numbers: a weight of 12.7 is tested as 12, both here and in the
    // condition below.
    const double count = std::trunc(fn.GetCategoryWeight(i));
    if (!format && formats.HasMode(FormatIntervalCount))
        format = formats.FindIntervalCount(count);
    if (!format && formats.HasMode(FormatIntervalPart))
        format = formats.FindIntervalPart(fn.GetCategoryShare(i));
    // On the first category of a block the previous value is the missing value, as no row comes
    // before it.
    if (!format)
        format = formats.FindProgression(value, previous);
    if (!format && formats.HasMode(FormatCondition))
    {
        const String label = fn.GetCategoryLabels().GetAt(i);
        ResultsCellVariables variables(card.survey, card.study ? card.study->GetStatistics() : nullptr,
                                       &fn.GetSamples(), -1);
        // The table is built with categories in rows and turned afterwards, so the condition
        // receives row and column as they will be shown: the numeric question comes first when the
        // table is transposed, the category otherwise.
        format = card.tableTransposed ? formats.FindConditionValue(value, count, column, caption, i, label, variables)
                                      : formats.FindConditionValue(value, count, i, label, column, caption, variables);
    }
    return format;
}

// The colour of category i of a closed question's statistic; one past the
// last is the total's.
int NumericTableCategoryColour(const GroupObject& card, const StatisticFN* fn, int i)
{
    return fn && fn->GetFrequencies() ? CategoryColour(card.palette, *fn->GetFrequencies(), i) : 0;
}

// Headings of the categories centred and wrapping, those of the numeric
// questions left-aligned on one line, then rows and columns exchanged.
void TurnNumericTable(Cells& table, int headingRows)
{
    for (int i = 0; i < table.GetCellCount(); ++i)
    {
        Cell* cell = table.GetCell(i);
        if (cell->column == 0)
        {
            cell->alignment = 1;
            cell->wrap = true;
        }
    }
    for (int i = 0; i < table.GetCellCount(); ++i)
    {
        Cell* cell = table.GetCell(i);
        if (cell->row < headingRows)
        {
            cell->alignment = 0;
            cell->wrap = false;
        }
    }
    table.Transpose();
}

} // namespace

// Takes over the given table, fills it block by block and returns it, or returns null when there
// is no table or no statistic column to show. Positions are worked out for rows of categories
// whatever the final orientation; turning comes at the end.
std::unique_ptr<Cells> GroupObject::BuildNumericByClosedTable(std::unique_ptr<Cells> table,
                                                              const TableOf<StatisticFN>& cells) const
{
    const std::vector<GroupStatisticColumn> columns = GroupStatisticColumns(*this);
    const int t = static_cast<int>(columns.size());
    if (!table || t == 0)
        return nullptr;
    const int rows = cells.GetRowCount();
    const int numerics = cells.GetColumnCount();
    // A second heading row names the statistics, and is needed only when each question has more
    // than one.
    const int headingRows = t > 1 ? 2 : 1;
    // A single numeric question would only be repeated by a Total column. Both total settings are
    // asked with the final orientation, because rows and columns may still be exchanged.
    const bool totalColumn = numerics >= 2 && RowTotals(tableTransposed);
    const bool totalRows = ColumnTotals(tableTransposed);
    // This bit puts the totals before the data, for the Total column and the total rows alike.
    const bool first = (totals & 4) != 0;
    const int groups = numerics + (totalColumn ? 1 : 0);
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    const int captionLength = std::max(setup.GetMaxCaptionLength(), 0);
    const int labelLength = std::max(setup.GetLabelMaximumLength(), 0);
    const bool grouping = study && study->UsesThousandsGrouping();

    // The question of a column is taken from the table's first row; a null cell there gives no
    // question and an empty caption.
    auto numericQuestion = [&](int c) -> const Question*
    {
        const StatisticFN* fn = rows > 0 ? cells(0, c) : nullptr;
        return fn ? fn->GetSecondQuestion() : nullptr;
    };
    auto numericCaption = [&](int c)
    {
        const Question* q = numericQuestion(c);
        return q ? Caption(*q) : String();
    };

    table->CornerCell(std::make_unique<ResultsCell>(*this), 0, 0, 1, 1);
    if (t > 1)
        table->CornerCell(std::make_unique<ResultsCell>(*this), 1, 0, 1, 1);
    // With 3 questions of 2 statistics and the total first, the total takes columns 1 and 2 and
    // the questions start at 3, 5 and 7. With the total last, they start at 1, 3 and 5 and the
    // total at 1 + 3 * 2 = 7. Column 0 holds the row titles.
    const int firstNumericColumn = 1 + (totalColumn && first ? t : 0);
    const int totalColumnAt = first ? 1 : 1 + numerics * t;
    for (int g = 0; g < groups; ++g)
    {
        const bool isTotal = totalColumn && (first ? g == 0 : g == groups - 1);
        // The index of the question in the table. For the total group it lies outside the table,
        // at -1 or one past the last, and must not be used to read a cell.
        const int c = g - (totalColumn && first ? 1 : 0);
        const int at = isTotal ? totalColumnAt : firstNumericColumn + c * t;
        if (isTotal)
            table->TotalColumnTitleCell(
                std::make_unique<ResultsCell>(*this, nullptr, GroupBoldText(ResultsText(33514, "Total")), 1, true),
                0, at, 1, t);
        else
        {
            const int colour = groups >= 2 ? SeriesColour(palette, c + 1, groups) : SeriesColour(palette, c, 1);
            table->ColumnTitleCell(std::make_unique<ResultsCell>(
                                       *this, nullptr, numericCaption(c).Abbreviate(captionLength), 1, true, -colour),
                                   0, at, 1, t);
        }
        for (int s = 0; s < t; ++s)
        {
            if (t > 1)
            {
                auto heading = std::make_unique<ResultsCell>(*this, nullptr, GroupStatisticCaption(columns[s]), 1, true);
                if (isTotal)
                    table->TotalColumnTitleCell(std::move(heading), 1, at + s, 1, 1);
                else
                    table->ColumnTitleCell(std::move(heading), 1, at + s, 1, 1);
            }
            table->AddIndex(at + s);
        }
    }

    // One label over the limit, in any block, makes the row titles of the whole table wrap, so the
    // search stops at the first one found.
    bool wrap = false;
    for (int r = 0; r < rows && !wrap; ++r)
    {
        const StatisticFN* fn = numerics > 0 ? cells(r, 0) : nullptr;
        for (int k = 0; fn && k < fn->GetCategoryCount() && !wrap; ++k)
            wrap = fn->GetCategoryLabels().GetAt(k).GetLength() > setup.GetLabelLengthLimit();
    }

    // Built once from the whole table, with one member per row of cells; the crossings read member
    // r for block r.
    const StatisticNNN rowPools(cells);
    int top = headingRows;
    for (int r = 0; r < rows; ++r)
    {
        const StatisticFN* firstCell = numerics > 0 ? cells(r, 0) : nullptr;
        const int categories = firstCell ? firstCell->GetCategoryCount() : 0;
        // The limit cuts only the categories listed. The total row still reads the whole
        // statistic, so it can cover more than the rows above it.
        const int shown = LimitCount(categories);
        const int height = shown + (totalRows ? 1 : 0);
        // With the block at row 2, 5 categories and totals, totals first gives the total at row 2
        // and categories at 3 to 7; totals last gives categories at 2 to 6 and the total at 7.
        // Either way the next block starts at row 8.
        const int firstRow = top + (totalRows && first ? 1 : 0);
        const int totalRow = first ? top : top + shown;
        for (int k = 0; k < shown; ++k)
            table->RowTitleCell(std::make_unique<ResultsCell>(
                                    *this, nullptr, firstCell->GetCategoryLabels().GetAt(k).Abbreviate(labelLength), 0,
                                    wrap, NumericTableCategoryColour(*this, firstCell, k)),
                                firstRow + k, 0, 1, 1);
        if (totalRows)
        {
            const Question* closed = firstCell ? firstCell->GetFirstQuestion() : nullptr;
            // With several closed questions the total row carries the question's caption, which is
            // what tells the blocks apart; with only one, the word Total is enough.
            const String label =
                rows < 2 || !closed ? ResultsText(33514, "Total") : Caption(*closed).Abbreviate(captionLength);
            table->TotalRowTitleCell(
                std::make_unique<TotalCell>(*this, nullptr, GroupBoldText(label), 0, wrap,
                                            NumericTableCategoryColour(*this, firstCell, categories)),
                totalRow, 0, 1, 1);
        }
        for (int c = 0; c < numerics; ++c)
        {
            const int at = firstNumericColumn + c * t;
            // A null cell leaves its part of the block without body cells, but the frame below is
            // still added.
            if (const StatisticFN* fn = cells(r, c))
            {
                Array<std::int8_t> marks;
                if (formats.HasMode(FormatOverRepresented) || formats.HasMode(FormatUnderRepresented))
                    fn->CategoryMarks(fnShown, nullptr, marks);
                const NumericTableSource block{fn, -1, numericQuestion(c)};
                const String caption = numericCaption(c);
                // Starts afresh for each question and block, so a progression is never measured
                // across two of them.
                double previous = MissingValue;
                for (int k = 0; k < shown; ++k)
                {
                    const double value = fn->GetCategoryValue(fnShown, k);
                    const ResultsFormat* format = NumericTableFormat(*this, *fn, marks, k, value, previous, caption, c);
                    // Updated only after the format is chosen, which needs the value of the row
                    // before.
                    previous = value;
                    const NumericTableSource source{fn, k, block.numeric};
                    for (int s = 0; s < t; ++s)
                        table->BodyCell(
                            NumericTableCell(*this, NumericTableRegion::Ordinary, source, columns[s], format, grouping),
                            firstRow + k, at + s, 1, 1);
                }
                for (int s = 0; totalRows && s < t; ++s)
                    table->TotalRowCell(
                        NumericTableCell(*this, NumericTableRegion::TotalRow, block, columns[s], nullptr, grouping),
                        totalRow, at + s, 1, 1);
            }
            // The corners are inclusive: a group at column 3 with 2 statistics, in a block of 6
            // rows from row 2, is framed from column 3 to 4 and from row 2 to 7. A block without
            // rows gets no frame.
            if (height > 0)
                table->frames.push_back(CellFrame{at, top, at + t - 1, top + height - 1});
        }
        if (totalColumn)
        {
            // Pools the numeric questions of this row alone, so that member k is category k over
            // all of them.
            const StatisticNNN pooled(cells, r);
            // The second bound keeps the index inside the pool when it has fewer categories than
            // the block shows.
            for (int k = 0; k < shown && k < pooled.GetCategoryCount(); ++k)
                for (int s = 0; s < t; ++s)
                    table->TotalColumnCell(NumericTableCell(*this, NumericTableRegion::TotalColumn,
                                                            {&pooled, k, nullptr}, columns[s], nullptr, grouping),
                                           firstRow + k, totalColumnAt + s, 1, 1);
            for (int s = 0; totalRows && s < t; ++s)
                table->TotalCornerCell(NumericTableCell(*this, NumericTableRegion::Crossing, {&rowPools, r, nullptr},
                                                        columns[s], nullptr, grouping),
                                       totalRow, totalColumnAt + s, 1, 1);
            if (height > 0)
                table->frames.push_back(CellFrame{totalColumnAt, top, totalColumnAt + t - 1, top + height - 1});
        }
        top += height;
    }

    // Comes after the last cell is placed, since the positions above count categories as rows.
    if (tableTransposed)
        TurnNumericTable(*table, headingRows);
    SpreadFormats(*table, true, true);
    return table;
}
