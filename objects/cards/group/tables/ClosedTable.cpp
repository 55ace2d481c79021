// The table of a group of closed questions: one block of rows per row
// question, one block of columns per column question, counts, percentages
// and deviations of every pair of categories, with their totals.
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/group/GroupBoldText.h"

#include "objects/ObjectServices.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/ResultsTexts.h"
#include "objects/results/SeriesColours.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "stats/Statistic.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// An index past the last row or column gives MissingValue, so a caller can read a matrix that was
// left empty or is smaller than the block. Only the upper bounds are tested: i and j must not be
// negative.
double ClosedTableAt(const Matrix& m, int i, int j)
{
    return i < m.GetRowCount() && j < m.GetColumnCount() ? m(i, j) : MissingValue;
}

// The same rule for the sums and shares of the totals: where the vector is shorter than the list
// of categories, the remaining positions read as MissingValue.
double ClosedTableAt(const Vector& v, int i)
{
    return i < v.GetCount() ? v[i] : MissingValue;
}

// A null statistic or an index past the last category gives an empty string, so headings and
// condition formats can ask for a label without testing first.
String ClosedTableLabel(const StatisticF* f, int i)
{
    return f && i < f->GetCategoryCount() ? f->GetLabels().GetAt(i) : String();
}

// What the blocks of the table share: the switches and lengths of one build.
struct ClosedTableShape
{
    // Columns taken by one category: one for each of counts, percentages and deviations that is
    // switched on, and at least 1.
    int kinds = 1;
    // Becomes 2 when kinds is above 1, since the names of the kinds then need a row of their own
    // under the categories.
    int headingRows = 1;
    bool sameLabels = false;
    bool wrap = false;
    bool several = false;
    // Bit 4 of the card's totals: the total row and the total column come before the categories
    // instead of after them.
    bool first = false;
    // Adds columns to each block for the totals of its rows, while columnTotals adds a row for the
    // totals of its columns.
    bool rowTotals = false;
    bool columnTotals = false;
    bool list = false;
    int captionLength = 0;
    int labelLength = 0;
};

// The tables of one block that the formats compare; null when not computed.
struct ClosedTableBlock
{
    // Must point to a matrix, even an empty one, because ClosedTableFormat dereferences it without
    // a null test. The other two pointers may be null. All three refer to locals of
    // ClosedTableBlockCells and are valid only during that call.
    const Matrix* percentages;
    const Matrix* deviations;
    const Table<std::int8_t>* signs;
};

String ClosedTableCaption(const GroupObject& card, const StatisticF* f)
{
    const Question* question = f ? f->GetQuestion() : nullptr;
    return question ? card.Caption(*question) : String();
}

String ClosedTableHeading(const GroupObject& card, const StatisticF* f, int i, bool sameLabels, int length)
{
    String label = ClosedTableLabel(f, i);
    // The caption is added before the cut, so the limit applies to the whole text: the label "Yes"
    // of a question captioned "Smoker" becomes "Yes (Smoker)", and it is that longer string which
    // must fit in length.
    if (sameLabels)
        label += " (" + ClosedTableCaption(card, f) + ")";
    return label.Abbreviate(length);
}

// Takes the headings from the first row of blocks only and moves one running column through all
// the column questions. ClosedTableBlockCells places the body on its own, so both must agree on
// the order of the kinds and the side of the totals, and blocks below one another need the same
// number of column categories.
void ClosedTableColumnHeadings(const GroupObject& card, Cells& table, const TableOf<StatisticFF>& cells, int kinds,
                               bool sameLabels, bool several)
{
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    const int captionLength = std::max(setup.GetMaxCaptionLength(), 0);
    const int labelLength = std::max(setup.GetLabelMaximumLength(), 0);
    const bool rowTotals = card.RowTotals(false);
    const bool first = (card.totals & 4) != 0;
    // Filled in the order counts, percentages, deviations, which is the order of the body cells of
    // a category. It is read only when kinds is above 1, so it may stay empty when no kind is
    // switched on.
    std::vector<String> kindHeadings;
    if (card.ffCounts)
        kindHeadings.push_back(Literal("N"));
    if (card.ffPercent)
        kindHeadings.push_back(card.ffPercent == 4 || card.ffPercent == 5 ? ResultsText(33372, "% obs.")
                                                                          : ResultsText(33373, "% cit."));
    if (card.ffDeviation)
        kindHeadings.push_back(Literal("Eth"));
    // Column 0 belongs to the row titles. With totals first, 3 categories and 2 kinds, the
    // positions -1, 0, 1 and 2 start at columns 1, 3, 5 and 7, and the next question starts at 9.
    int column = 1;
    for (int c = 0; c < cells.GetColumnCount(); ++c)
    {
        const StatisticFF* ff = cells.GetRowCount() > 0 ? cells(0, c) : nullptr;
        const StatisticF* columnQuestion = ff ? ff->GetColumnStatistic() : nullptr;
        const int categories = columnQuestion ? columnQuestion->GetCategoryCount() : 0;
        // -1 stands for the total position.
        std::vector<int> positions;
        if (rowTotals && first)
            positions.push_back(-1);
        for (int j = 0; j < categories; ++j)
            positions.push_back(j);
        if (rowTotals && !first)
            positions.push_back(-1);
        for (int j : positions)
        {
            if (j < 0)
            {
                // With several blocks each column question has a total of its own, so the title
                // names the question; a single block needs no more than the word for total.
                const String caption = several ? ClosedTableCaption(card, columnQuestion) : ResultsText(33514, "Total");
                table.TotalColumnTitleCell(
                    std::make_unique<TotalCell>(card, nullptr, GroupBoldText(caption.Abbreviate(captionLength)), 1,
                                                true),
                    0, column, 1, kinds);
            }
            else
                table.ColumnTitleCell(
                    std::make_unique<ResultsCell>(card, nullptr,
                                                  ClosedTableHeading(card, columnQuestion, j, sameLabels, labelLength),
                                                  1, true, -CategoryColour(card.palette, *columnQuestion, j)),
                    0, column, 1, kinds);
            for (int k = 0; k < kinds; ++k)
            {
                if (kinds > 1)
                {
                    auto heading = std::make_unique<ResultsCell>(card, nullptr, kindHeadings[k], 1, false);
                    if (j < 0)
                        table.TotalColumnTitleCell(std::move(heading), 1, column + k, 1, 1);
                    else
                        table.ColumnTitleCell(std::move(heading), 1, column + k, 1, 1);
                }
                table.AddIndex(column + k);
            }
            column += kinds;
        }
    }
}

// Tries the rules in a fixed order and keeps the first format found: marks, highest values, lowest
// values, interval of the value, of the count, of the part, progression, condition. Moving a step
// changes which format wins in a cell that meets two rules. The result is null when no rule
// applies.
const ResultsFormat* ClosedTableFormat(const GroupObject& card, const StatisticFF& ff, const ClosedTableBlock& block,
                                       int i, int j, double value, double previous)
{
    const ResultsFormat* format = nullptr;
    if (block.signs)
        format = card.formats.FindRepresentation(block.signs->GetAt(i, j));
    // A kind that is switched off is passed as null to the two counting calls, even if its matrix
    // was computed.
    const Matrix* counts = card.ffCounts ? &ff.GetCounts() : nullptr;
    const Matrix* percentages = card.ffPercent ? block.percentages : nullptr;
    const Matrix* deviations = card.ffDeviation ? block.deviations : nullptr;
    if (!format && card.formats.HasMode(FormatMaxValues))
        format = card.formats.FindMaxValues(
            ff.CountCellsAbove(card.formats.MaxValuesMode(), i, j, counts, percentages, deviations));
    if (!format && card.formats.HasMode(FormatMinValues))
        format = card.formats.FindMinValues(
            ff.CountCellsBelow(card.formats.MinValuesMode(), i, j, counts, percentages, deviations));
    if (!format)
        format = card.formats.FindInterval(value);
    const double count = ClosedTableAt(ff.GetCounts(), i, j);
    if (!format && card.formats.HasMode(FormatIntervalCount))
        format = card.formats.FindIntervalCount(count);
    if (!format && card.formats.HasMode(FormatIntervalPart))
        format = card.formats.FindIntervalPart(ClosedTableAt(*block.percentages, i, j));
    if (!format)
        format = card.formats.FindProgression(value, previous);
    if (!format && card.formats.HasMode(FormatCondition))
    {
        ResultsCellVariables variables(card.survey, card.study ? card.study->GetStatistics() : nullptr,
                                       &ff.GetSamples(), -1);
        format = card.formats.FindConditionValue(value, count, i, ClosedTableLabel(ff.GetRowStatistic(), i), j,
                                                 ClosedTableLabel(ff.GetColumnStatistic(), j), variables);
    }
    return format;
}

// Fills the block of one pair of questions. top is its first row and start its first column, both
// counting leading totals, while firstRow is the row of its first category. The caller works these
// out from the same total switches that are read again here, so the two readings must not diverge.
void ClosedTableBlockCells(const GroupObject& card, Cells& table, const StatisticFF& ff, int top, int firstRow,
                           int start, int shown, int kinds, bool list)
{
    const int categories = ff.GetColumnStatistic() ? ff.GetColumnStatistic()->GetCategoryCount() : 0;
    const bool first = (card.totals & 4) != 0;
    const bool rowTotals = card.RowTotals(false);
    const bool columnTotals = card.ColumnTotals(false);
    Matrix percentages;
    Vector rowShares;
    Vector columnShares;
    ff.GetPercentages(card.ffPercent, percentages, rowShares, columnShares);
    Matrix deviations;
    if (card.ffDeviation)
        ff.GetCellValues(card.ffDeviation, deviations);
    Table<std::int8_t> signs;
    // Over- and under-representation share one table of marks, computed if either mode is in use.
    // It is handed on only when it came back with rows; otherwise the null pointer tells
    // ClosedTableFormat to go straight to the next rule.
    const bool marked = card.formats.HasMode(FormatOverRepresented) || card.formats.HasMode(FormatUnderRepresented);
    if (marked)
        ff.GetCellMarks(signs, false);
    const ClosedTableBlock block{&percentages, card.ffDeviation ? &deviations : nullptr,
                                 marked && signs.GetRowCount() > 0 ? &signs : nullptr};
    const Matrix& counts = ff.GetCounts();
    for (int i = 0; i < shown; ++i)
    {
        // Leading totals occupy the first kinds columns of the block: with start 1 and 2 kinds,
        // the first category begins at column 3.
        int x = start + (rowTotals && first ? kinds : 0);
        // Reset for each row, so a progression compares neighbours within one row and the first
        // category has MissingValue as its predecessor.
        double previous = MissingValue;
        for (int j = 0; j < categories; ++j)
        {
            const double count = ClosedTableAt(counts, i, j);
            const double percentage = ClosedTableAt(percentages, i, j);
            const double deviation = card.ffDeviation ? ClosedTableAt(deviations, i, j) : MissingValue;
            // The first kind shown, in the order counts, percentages, deviations, supplies the
            // value that the formats judge. The same order decides below which cell receives the
            // format; the other cells of the category get null.
            const double value = card.ffCounts      ? count
                                 : card.ffPercent   ? percentage
                                 : card.ffDeviation ? deviation
                                                    : MissingValue;
            const ResultsFormat* format = ClosedTableFormat(card, ff, block, i, j, value, previous);
            if (card.ffCounts)
                table.BodyCell(std::make_unique<ResultsCell>(
                                   card, format, GroupBoldText(card.FormatNumberForSheet(count)), 2, false),
                               firstRow + i, x++, 1, 1);
            if (card.ffPercent)
            {
                const ResultsFormat* own = card.ffCounts ? nullptr : format;
                const String text = GroupBoldText(card.FormatPercent(percentage));
                // In a list, percentage mode 5 places no cell, yet x still moves on. With the
                // count at column 3, column 4 stays without a cell and the deviation lands at 5,
                // under its own heading.
                if (!(list && card.ffPercent == 5))
                {
                    if (card.ffColour != -1)
                        table.BodyCell(std::make_unique<PartCell>(card, own, text, card.ffColour, percentage),
                                       firstRow + i, x, 1, 1);
                    else
                        table.BodyCell(std::make_unique<ResultsCell>(card, own, text, 2, false), firstRow + i, x, 1, 1);
                }
                ++x;
            }
            if (card.ffDeviation)
            {
                const String text = card.ffDeviation == 5 ? GroupObject::DeviationClassText(deviation)
                                    : card.ffDeviation == 2 || card.ffDeviation == 6 ? card.FormatPercent(deviation)
                                                                                     : card.FormatNumber(deviation);
                table.BodyCell(std::make_unique<ResultsCell>(card, card.ffCounts || card.ffPercent ? nullptr : format,
                                                             GroupBoldText(text), 2, false),
                               firstRow + i, x++, 1, 1);
            }
            previous = value;
        }
    }
    if (card.totals == 0)
        return;
    Vector rowSums;
    Vector columnSums;
    double grand = ff.GetMargins(rowSums, columnSums);
    // In the two modes headed "% obs.", the totals are the counts of each question's own
    // statistic, not the margins of the pairs. This has to follow GetMargins, whose results it
    // overwrites, and it needs both statistics; a list keeps the margins.
    if (!list && (card.ffPercent == 4 || card.ffPercent == 5) && ff.GetRowStatistic() && ff.GetColumnStatistic())
    {
        rowSums = ff.GetRowStatistic()->GetCounts();
        columnSums = ff.GetColumnStatistic()->GetCounts();
        grand = ff.GetRowStatistic()->GetTotal(1);
    }
    const bool emptyShares = list && (card.ffPercent == 4 || card.ffPercent == 5);
    // The cells of one total position, one per shown kind.
    auto totalCells = [&](double sum, double share, bool grandTotal, auto place)
    {
        if (card.ffCounts)
            place(
                std::make_unique<TotalCell>(card, nullptr, GroupBoldText(card.FormatNumberForSheet(sum)), 2, false));
        if (card.ffPercent)
        {
            // An empty cell is placed rather than none, because place advances the column at each
            // call: leaving a call out would shift the kinds that follow.
            if (emptyShares || grandTotal)
                place(std::make_unique<ResultsCell>(card));
            else
                place(std::make_unique<TotalCell>(card, nullptr, GroupBoldText(card.FormatPercent(share)), 2, false));
        }
        if (card.ffDeviation)
            place(std::make_unique<ResultsCell>(card));
    };
    // With start 1, 3 categories and 2 kinds, the totals begin at column 1 when they come first
    // and at column 7 otherwise.
    const int totalColumn = first ? start : start + categories * kinds;
    if (rowTotals)
        for (int i = 0; i < shown; ++i)
        {
            int x = totalColumn;
            totalCells(ClosedTableAt(rowSums, i), ClosedTableAt(rowShares, i), false,
                       [&](std::unique_ptr<Cell> cell)
                       { table.TotalColumnCell(std::move(cell), firstRow + i, x++, 1, 1); });
        }
    if (!columnTotals)
        return;
    const int totalRow = first ? top : top + shown;
    for (int j = 0; j < categories; ++j)
    {
        int x = start + (rowTotals && first ? kinds : 0) + j * kinds;
        totalCells(ClosedTableAt(columnSums, j), ClosedTableAt(columnShares, j), false,
                   [&](std::unique_ptr<Cell> cell) { table.TotalRowCell(std::move(cell), totalRow, x++, 1, 1); });
    }
    // Reached only when there is a total row, so the corner is filled only if both totals are on.
    // Its share can be MissingValue because grandTotal leaves the percentage empty; the count is
    // the one figure shown here.
    if (rowTotals)
    {
        int x = totalColumn;
        totalCells(grand, MissingValue, true,
                   [&](std::unique_ptr<Cell> cell) { table.TotalCornerCell(std::move(cell), totalRow, x++, 1, 1); });
    }
}
} // namespace

// The text of a deviation of mode 5: the signed significance class, nothing
// for the classes that say "not significant".
String GroupObject::DeviationClassText(double value)
{
    // Has to come before the conversion to int, which is meant for real classes only.
    if (value == MissingValue)
        return String();
    const int significance = static_cast<int>(value);
    if (significance == 1 || significance == -1)
        return String();
    // The sign is written apart from the class, whose text is looked up by absolute value: -3
    // gives "- (", the text of class 3 and ")". A value of 0 takes the plus sign.
    return (value < 0 ? String("- ") : String("+ ")) + "(" + GetSignificanceText(std::abs(significance)) + ")";
}

// Takes over the table, fills it and hands it back; a null table comes back as null. The grid has
// one row per row question and one column per column question, and its entries may be null.
// Lengths and switches are settled first, then the headings, then the blocks from top to bottom.
std::unique_ptr<Cells> GroupObject::BuildFFTable(std::unique_ptr<Cells> table, const TableOf<StatisticFF>& cells) const
{
    if (!table)
        return table;
    const int tableRows = cells.GetRowCount();
    const int tableColumns = cells.GetColumnCount();
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    ClosedTableShape shape;
    // Kept at 1 or more so that each category still takes a column when all three kinds are off.
    shape.kinds = std::max((ffCounts ? 1 : 0) + (ffPercent ? 1 : 0) + (ffDeviation ? 1 : 0), 1);
    shape.headingRows = shape.kinds > 1 ? 2 : 1;
    shape.several = tableRows > 1 || tableColumns > 1;
    shape.first = (totals & 4) != 0;
    shape.rowTotals = RowTotals(false);
    shape.columnTotals = ColumnTotals(false);
    shape.list = flatStatistics.GetCount() > 0;
    shape.captionLength = std::max(setup.GetMaxCaptionLength(), 0);
    shape.labelLength = std::max(setup.GetLabelMaximumLength(), 0);
    const int wrapLength = setup.GetLabelLengthLimit();
    for (int r = 0; r < tableRows; ++r)
        for (int c = 0; c < tableColumns; ++c)
        {
            const StatisticFF* ff = cells(r, c);
            // One pair with equal labels is enough to add captions to the headings of the whole
            // table, since otherwise a row and a column of that pair would read the same.
            if (ff && ff->GetRowStatistic() && ff->GetColumnStatistic() &&
                ff->GetRowStatistic()->GetLabels().Equals(ff->GetColumnStatistic()->GetLabels(), false))
                shape.sameLabels = true;
        }

    table->CornerCell(std::make_unique<ResultsCell>(*this), 0, 0, 1, 1);
    if (shape.headingRows == 2)
        table->CornerCell(std::make_unique<ResultsCell>(*this), 1, 0, 1, 1);
    ClosedTableColumnHeadings(*this, *table, cells, shape.kinds, shape.sameLabels, shape.several);

    for (int r = 0; r < tableRows && !shape.wrap; ++r)
    {
        const StatisticFF* ff = tableColumns > 0 ? cells(r, 0) : nullptr;
        const StatisticF* rowQuestion = ff ? ff->GetRowStatistic() : nullptr;
        // Compares the full labels, before abbreviation and including categories that the row
        // limit will hide. A single long label makes the row titles of all the blocks wrap.
        for (int i = 0; rowQuestion && i < rowQuestion->GetCategoryCount(); ++i)
            shape.wrap = shape.wrap || rowQuestion->GetLabels().GetAt(i).GetLength() > wrapLength;
    }

    int top = shape.headingRows;
    for (int r = 0; r < tableRows; ++r)
    {
        // The block in the first column supplies the row question for the whole row of blocks, so
        // the others in that row must share it. If it is null, no category rows are shown.
        const StatisticFF* firstCell = tableColumns > 0 ? cells(r, 0) : nullptr;
        const StatisticF* rowQuestion = firstCell ? firstCell->GetRowStatistic() : nullptr;
        const int shown = rowQuestion ? LimitCount(rowQuestion->GetCategoryCount()) : 0;
        // With two heading rows and totals first, the total row is at 2 and the first category at
        // 3. For 4 shown categories the next block then starts at row 7.
        const int firstRow = top + (shape.columnTotals && shape.first ? 1 : 0);
        for (int i = 0; i < shown; ++i)
            table->RowTitleCell(std::make_unique<ResultsCell>(
                                    *this, nullptr,
                                    ClosedTableHeading(*this, rowQuestion, i, shape.sameLabels, shape.labelLength), 0,
                                    shape.wrap, CategoryColour(palette, *rowQuestion, i)),
                                firstRow + i, 0, 1, 1);
        if (shape.columnTotals)
        {
            const String caption = shape.several ? ClosedTableCaption(*this, rowQuestion) : ResultsText(33514, "Total");
            table->TotalRowTitleCell(
                std::make_unique<TotalCell>(*this, nullptr, GroupBoldText(caption.Abbreviate(shape.captionLength)), 0,
                                            shape.wrap),
                shape.first ? top : top + shown, 0, 1, 1);
        }
        int start = 1;
        for (int c = 0; c < tableColumns; ++c)
        {
            const StatisticFF* ff = cells(r, c);
            const int categories = ff && ff->GetColumnStatistic() ? ff->GetColumnStatistic()->GetCategoryCount() : 0;
            if (ff)
                ClosedTableBlockCells(*this, *table, *ff, top, firstRow, start, shown, shape.kinds, shape.list);
            // right and bottom lie one past the block, hence the -1 in the frame. With start 1, 3
            // categories, 2 kinds and row totals, right is 9: the frame ends at column 8 and the
            // next block starts at 9.
            const int right = start + categories * shape.kinds + (shape.rowTotals ? shape.kinds : 0);
            const int bottom = top + shown + (shape.columnTotals ? 1 : 0);
            table->frames.push_back(CellFrame{start, top, right - 1, bottom - 1});
            start = right;
        }
        top += shown + (shape.columnTotals ? 1 : 0);
    }
    SpreadFormats(*table, true, true);
    return table;
}
