// The cross table of two closed questions by one numeric question: the
// statistics of the numeric question in every pair of categories, with the
// totals of the rows and of the columns.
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

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Same principle as in the table of closed questions: the rules are tried in order and the first
// format found is kept, or null if there is none. The highest and lowest values are judged on the
// statistic fnShown, whichever columns are displayed.
const ResultsFormat* CrossTableFormat(const GroupObject& card, const StatisticFFN& s, const Table<std::int8_t>* marks,
                                      int i, int j, double value, double previous)
{
    const ResultsFormats& formats = card.formats;
    const ResultsFormat* format = nullptr;
    // Marks are optional and may cover fewer cells than the table; a cell outside them simply goes
    // on to the next rule.
    if (marks && i < marks->GetRowCount() && j < marks->GetColumnCount())
        format = formats.FindRepresentation(marks->GetAt(i, j));
    if (!format && formats.HasMode(FormatMaxValues))
        format = formats.FindMaxValues(s.CountAbove(card.fnShown, i, j));
    if (!format && formats.HasMode(FormatMinValues))
        format = formats.FindMinValues(s.CountBelow(card.fnShown, i, j));
    if (!format)
        format = formats.FindInterval(value);
    // The weight of the cell is cut to a whole number, so 12.7 is tested as 12, both against the
    // count intervals and in the conditions.
    const double count = std::trunc(s.GetCellWeight(i, j));
    if (!format && formats.HasMode(FormatIntervalCount))
        format = formats.FindIntervalCount(count);
    if (!format && formats.HasMode(FormatIntervalPart))
        format = formats.FindIntervalPart(s.GetCellShare(i, j));
    if (!format)
        format = formats.FindProgression(value, previous);
    if (!format && formats.HasMode(FormatCondition))
    {
        const StatisticF* rows = s.GetRowStatistic();
        const StatisticF* columns = s.GetColumnStatistic();
        ResultsCellVariables variables(card.survey, card.study ? card.study->GetStatistics() : nullptr, &s.GetSamples(),
                                       -1);
        format = formats.FindConditionValue(value, count, i, rows ? rows->GetLabels().GetAt(i) : String(), j,
                                            columns ? columns->GetLabels().GetAt(j) : String(), variables);
    }
    return format;
}

String CrossTableBodyText(const GroupObject& card, const StatisticFFN& s, const GroupStatisticColumn& column, int i,
                          int j, bool grouping)
{
    const int k = column.statistic;
    // Tested before the switch because a rank column carries the number of the statistic it ranks:
    // without this, the rank of the minimum would print the minimum itself.
    if (column.rank)
        return FormatInteger(s.GetRank(k, i, j), grouping);
    // The numbers are those given by GroupStatisticColumns. Minimum, maximum and sum are formatted
    // with the numeric question; the mean, the deviation and the median (0, 1 and 6) take the
    // default branch. A new statistic must be added in both places.
    switch (k)
    {
    case 2:
    case 3:
    case 4:
        return card.FormatValue(s.GetCellValue(k, i, j), s.GetNumericQuestion());
    case 5:
        return card.FormatPercent(s.GetCellShare(i, j));
    case 7:
        return card.FormatNumberForSheet(s.GetCellValue(7, i, j));
    case 8:
        return card.FormatNumber(s.GetCellT(i, j));
    default:
        return card.FormatNumber(s.GetCellValue(k, i, j));
    }
}

// A total of a row (byRow) or of a column; ranks have none.
std::unique_ptr<Cell> CrossTableTotalCell(const GroupObject& card, const StatisticFFN& s,
                                          const GroupStatisticColumn& column, int index, bool byRow)
{
    if (column.rank)
        return std::make_unique<ResultsCell>(card);
    const int k = column.statistic;
    // Read from the statistic and not added up from the cells, since a mean or a median of a row
    // cannot be obtained by summing. index is a row when byRow is true and a column otherwise.
    const double value = byRow ? s.GetRowValue(k, index) : s.GetColumnValue(k, index);
    String text;
    if (k == 4)
        text = card.FormatValue(value, s.GetNumericQuestion());
    else if (k == 5)
        text = card.FormatPercent(value);
    else if (k == 7)
        text = card.FormatNumberForSheet(value);
    else
        text = card.FormatNumber(value);
    return std::make_unique<TotalCell>(card, nullptr, GroupBoldText(text), 2, false);
}

} // namespace

// Takes over the table and returns it filled. With a null table or no statistic switched on it
// returns null, and a table that was passed in is destroyed.
std::unique_ptr<Cells> GroupObject::BuildFFNTable(std::unique_ptr<Cells> table, const StatisticFFN& statistic) const
{
    const std::vector<GroupStatisticColumn> columns = GroupStatisticColumns(*this);
    const int k = static_cast<int>(columns.size());
    if (!table || k == 0)
        return nullptr;
    const StatisticF* rowQuestion = statistic.GetRowStatistic();
    const StatisticF* columnQuestion = statistic.GetColumnStatistic();
    // The smaller of the two sizes keeps the indices valid for both the values and the labels. A
    // null question gives 0, so the loops that dereference it below do not run.
    const int r = std::min(statistic.GetRowCount(), rowQuestion ? rowQuestion->GetCategoryCount() : 0);
    const int c = std::min(statistic.GetColumnCount(), columnQuestion ? columnQuestion->GetCategoryCount() : 0);
    const int rs = LimitCount(r);
    const int headingRows = k > 1 ? 2 : 1;
    // The totals of the rows stand in a column and those of the columns in a row, which is why
    // RowTotals decides totalColumn and ColumnTotals takes part in totalRow.
    const bool totalColumn = RowTotals(false);
    const bool totalRow = IsUntruncated(totals != 0) && ColumnTotals(false);
    const bool first = (totals & 4) != 0;
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    const int labelLength = std::max(setup.GetLabelMaximumLength(), 0);
    const String total = GroupBoldText(ResultsText(33514, "Total"));

    table->CornerCell(std::make_unique<ResultsCell>(*this), 0, 0, 1, 1);
    if (k > 1)
        table->CornerCell(std::make_unique<ResultsCell>(*this), 1, 0, 1, 1);
    // The first column of block b: the total block is -1.
    const int firstBlock = 1 + (totalColumn && first ? k : 0);
    const int totalBlock = first ? 1 : 1 + c * k;
    // With 3 categories and 2 statistics, totals first puts the total block at column 1 and the
    // categories at 3, 5 and 7; totals last puts the categories at 1, 3 and 5 and the total at 7.
    auto blockColumn = [&](int b) { return b < 0 ? totalBlock : firstBlock + b * k; };
    // Listed from left to right, so that the headings are placed and the columns indexed in
    // ascending order wherever the total stands.
    std::vector<int> blocks;
    if (totalColumn && first)
        blocks.push_back(-1);
    for (int j = 0; j < c; ++j)
        blocks.push_back(j);
    if (totalColumn && !first)
        blocks.push_back(-1);
    for (int b : blocks)
    {
        const int at = blockColumn(b);
        if (b < 0)
            table->TotalColumnTitleCell(std::make_unique<TotalCell>(*this, nullptr, total, 1, true), 0, at, 1, k);
        else
            table->ColumnTitleCell(std::make_unique<ResultsCell>(
                                       *this, nullptr, columnQuestion->GetLabels().GetAt(b).Abbreviate(labelLength), 1,
                                       true, -CategoryColour(palette, *columnQuestion, b)),
                                   0, at, 1, k);
        for (int s = 0; s < k; ++s)
        {
            if (k > 1)
            {
                auto caption = std::make_unique<ResultsCell>(*this, nullptr, GroupStatisticCaption(columns[s]), 1, true);
                if (b < 0)
                    table->TotalColumnTitleCell(std::move(caption), 1, at + s, 1, 1);
                else
                    table->ColumnTitleCell(std::move(caption), 1, at + s, 1, 1);
            }
            table->AddIndex(at + s);
        }
    }

    // Looks at all r labels at full length, not just the rs shown, so the row limit does not
    // change whether the titles wrap.
    bool wrap = false;
    for (int i = 0; i < r; ++i)
        wrap = wrap || rowQuestion->GetLabels().GetAt(i).GetLength() > setup.GetLabelLengthLimit();
    // With two heading rows and totals first, the total row is 2 and the categories start at 3.
    // Otherwise the categories start at 2 and the total follows the last shown row, at 2 + rs.
    const int firstRow = headingRows + (totalRow && first ? 1 : 0);
    const int totalRowAt = first ? headingRows : headingRows + rs;
    for (int i = 0; i < rs; ++i)
        table->RowTitleCell(std::make_unique<ResultsCell>(*this, nullptr,
                                                          rowQuestion->GetLabels().GetAt(i).Abbreviate(labelLength), 0,
                                                          wrap, CategoryColour(palette, *rowQuestion, i)),
                            firstRow + i, 0, 1, 1);
    // The question is tested because its colour is needed here, outside the loops that a null
    // question leaves empty. The index r is the one just after the categories in use.
    if (totalRow && rowQuestion)
        table->TotalRowTitleCell(
            std::make_unique<TotalCell>(*this, nullptr, total, 0, wrap, CategoryColour(palette, *rowQuestion, r)),
            totalRowAt, 0, 1, 1);

    Table<std::int8_t> marks;
    const bool marked = formats.HasMode(FormatOverRepresented) || formats.HasMode(FormatUnderRepresented);
    // Computed once for the whole table, on the same statistic that the formats judge, and passed
    // on below only if it has rows.
    if (marked)
        statistic.CellMarks(fnShown, nullptr, marks);
    const bool grouping = study && study->UsesThousandsGrouping();
    for (int i = 0; i < rs; ++i)
    {
        double previous = MissingValue;
        for (int j = 0; j < c; ++j)
        {
            // The formats judge fnShown even when its column is not displayed. The format found is
            // then given only to the columns flagged as leading, and the rest of the block stays
            // plain.
            const double value = statistic.GetCellValue(fnShown, i, j);
            const ResultsFormat* format = CrossTableFormat(
                *this, statistic, marked && marks.GetRowCount() > 0 ? &marks : nullptr, i, j, value, previous);
            previous = value;
            for (int s = 0; s < k; ++s)
                table->BodyCell(std::make_unique<ResultsCell>(
                                    *this, columns[s].leading ? format : nullptr,
                                    GroupBoldText(CrossTableBodyText(*this, statistic, columns[s], i, j, grouping)), 2,
                                    false),
                                firstRow + i, blockColumn(j) + s, 1, 1);
        }
        if (totalColumn)
            for (int s = 0; s < k; ++s)
                table->TotalColumnCell(CrossTableTotalCell(*this, statistic, columns[s], i, true), firstRow + i,
                                       totalBlock + s, 1, 1);
    }
    if (totalRow)
    {
        for (int j = 0; j < c; ++j)
            for (int s = 0; s < k; ++s)
                table->TotalRowCell(CrossTableTotalCell(*this, statistic, columns[s], j, false), totalRowAt,
                                    blockColumn(j) + s, 1, 1);
        // The corner gets one empty cell per statistic, which fills the crossing of the total row
        // and the total column without giving a figure.
        if (totalColumn)
            for (int s = 0; s < k; ++s)
                table->TotalCornerCell(std::make_unique<ResultsCell>(*this), totalRowAt, totalBlock + s, 1, 1);
    }
    SpreadFormats(*table, true, true);
    return table;
}

// Turns the switches of the card into the list of columns repeated for each category; headings,
// body and totals all follow it, so they stay aligned. The list is empty when nothing is on, which
// makes BuildFFNTable return null.
std::vector<GroupStatisticColumn> GroupStatisticColumns(const GroupObject& card)
{
    // The order here is the order of display, and the first entry switched on becomes the leader.
    // fnMinMax stands on two lines, so one switch yields two columns; the minimum must stay before
    // the maximum for the test below.
    const std::pair<int, GroupStatisticColumn> switches[] = {
        {card.fnMean, {0, false, 33453, "Moyenne", false}},
        {card.fnStdDev, {1, false, 33383, "Ecart-type", false}},
        {card.fnMinMax, {2, false, 33450, "Min", false}},
        {card.fnMinMax, {3, false, 33447, "Max", false}},
        {card.fnSum, {4, false, 33498, "Somme", false}},
        {card.fnShare, {5, false, 33469, "Part", false}},
        {card.fnMedian, {6, false, 33448, "Médiane", false}},
        {card.fnCount, {7, false, 33386, "Effectif", false}},
        {card.fnStudentT, {8, false, 33518, "t de student", false}},
    };
    std::vector<GroupStatisticColumn> columns;
    int leader = -1;
    for (const auto& [on, column] : switches)
    {
        if (!on)
            continue;
        // When the minimum leads, the maximum leads with it. With only fnMinMax and fnRank on, the
        // columns are Min, Rang, Max, Rang. If fnMean is on as well, the mean leads alone and they
        // are Moyenne, Rang, Min, Max.
        const bool minMaxLeads = leader == 2 && column.statistic == 3;
        if (leader < 0)
            leader = column.statistic;
        const bool leading = leader == column.statistic || minMaxLeads;
        columns.push_back({column.statistic, false, column.captionId, column.caption, leading});
        if (card.fnRank && leading)
        {
            // After "Min" and "Max" the rank follows their own statistic.
            const int by = column.statistic == 2 || column.statistic == 3 ? column.statistic : card.fnShown;
            columns.push_back({by, true, 33475, "Rang", true});
        }
    }
    return columns;
}

String GroupStatisticCaption(const GroupStatisticColumn& column)
{
    return ResultsText(column.captionId, column.caption);
}
