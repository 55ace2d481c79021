// The table of a compound card: headers, the numbers or texts body and the
// totals, each cell dressed by the first highlighting rule it matches.
#include "objects/cards/compound/CompoundObject.h"

#include "objects/ObjectServices.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/ResultsTexts.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/text/NumberPattern.h"
#include "core/text/NumberText.h"
#include "core/text/Variant.h"
#include "stats/StatisticCompound.h"

namespace
{

// Puts the markers round a cell's text after it has been formatted, so number patterns never see
// them.
String CompoundBold(const String& text)
{
    return "<B>" + text + "</B>";
}

// An index past the matrix gives the missing value, so figures smaller than the table leave cells
// without a number instead of being read out of range. Indexes must not be negative.
double CompoundAt(const Matrix& m, int r, int c)
{
    return r < m.GetRowCount() && c < m.GetColumnCount() ? m(r, c) : MissingValue;
}

// The same rule for the totals: a vector shorter than the table, or an empty one, yields missing
// values.
double CompoundEntry(const Vector& v, int i)
{
    return i < v.GetCount() ? v[i] : MissingValue;
}

} // namespace

String CompoundObject::FormatCellValue(double value, const String& rowPattern, const String& columnPattern) const
{
    // A pattern, whichever of the three it is, wins over the percent and rounding branches below.
    // With an empty row pattern the column's is taken, and numberPattern is not looked at unless
    // both are empty.
    const String& pattern =
        !rowPattern.IsEmpty() ? rowPattern : !columnPattern.IsEmpty() ? columnPattern : numberPattern;
    if (!pattern.IsEmpty())
        return FormatNumberByPattern(value, pattern);
    if (percentMode != 0)
        return FormatPercent(value);
    // The missing value must not be rounded as if it were a number, so it falls through to
    // FormatNumber. Without a study there is no thousands grouping.
    if (content == 1 && value != MissingValue)
        return FormatRoundedNumber(value, study && study->UsesThousandsGrouping());
    return FormatNumber(value);
}

// A step runs while nothing has matched yet, in this order: greatest values, smallest values,
// interval of the value, of the record count, of the share of the base, progression, condition.
// Swapping two steps changes which rule wins in a cell that satisfies both. Null means that no
// rule applies.
const ResultsFormat* FindCompoundCellFormat(const CompoundObject& card, const StatisticCompound& copy,
                                            const CompoundFigures& figures, int row, int column, double previous)
{
    const ResultsFormats& rules = card.formats;
    const double value = CompoundAt(figures.shown, row, column);
    // A cell without a record count is judged as 0 and not as missing, so an interval of counts
    // that contains 0 can match it.
    const double count = row < static_cast<int>(figures.counts.size()) &&
                                 column < static_cast<int>(figures.counts[static_cast<std::size_t>(row)].size())
                             ? figures.counts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                             : 0;
    const ResultsFormat* found = nullptr;
    if (rules.HasMode(FormatMaxValues))
        found = rules.FindMaxValues(copy.CountGreater(row, column));
    if (!found && rules.HasMode(FormatMinValues))
        found = rules.FindMinValues(copy.CountSmaller(row, column));
    if (!found)
        found = rules.FindInterval(value);
    if (!found && rules.HasMode(FormatIntervalCount))
        found = rules.FindIntervalCount(count);
    if (!found && rules.HasMode(FormatIntervalPart))
        found = rules.FindIntervalPart(CompoundAt(figures.basePercentages, row, column));
    if (!found)
        found = rules.FindProgression(value, previous);
    // The script variables need the study's statistics, so a card without a study skips its
    // conditions.
    if (!found && rules.HasMode(FormatCondition) && card.study)
    {
        ResultsCellVariables variables(card.survey, card.study->GetStatistics(), &copy.GetSamples(), card.record);
        found = rules.FindConditionValue(value, count, row, figures.rowLabels.GetAt(row), column,
                                         figures.columnLabels.GetAt(column), variables);
    }
    return found;
}

// Grid row 0 and column 0 hold the titles. The numbers come from the figures while the titles and
// some rules ask the copy, so both must stem from the same SortAndMeasure call, or rows and labels
// part company. Gives null when the table part is switched off.
std::unique_ptr<Cells> CompoundObject::MakeTable(const StatisticCompound& copy, const CompoundFigures& figures)
{
    if (!parts[TablePart])
        return nullptr;
    auto table = std::make_unique<Cells>(border.color);
    ApplyTableSettings(*table);
    const bool texts = content == 2;
    // The body loops and the place of a closing totals row use this limited number, not the copy's
    // own row count.
    const int rows = LimitCount(copy.GetRowCount());
    const int columns = copy.GetColumnCount();
    // In tableOptions 1 asks for the total column, 2 for the total row and 4 for totals first.
    // With 3 rows and 2 columns, 7 puts the totals in row 1 and column 1 and the body in rows 2 to
    // 4; 3 starts the body at 1 and puts the totals in row 4 and column 3. The row also depends on
    // IsUntruncated, and texts have no totals.
    const bool totalRow = !texts && IsUntruncated((tableOptions & 2) != 0);
    const bool totalColumn = !texts && (tableOptions & 1) != 0;
    const bool first = (tableOptions & 4) != 0;
    const int rowOffset = totalRow && first ? 2 : 1;
    const int columnOffset = totalColumn && first ? 2 : 1;
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    bool wrap = false;
    // One label over the limit makes all row titles wrap. The full labels are measured, patterns
    // included, even those of rows the limit cuts off.
    for (int r = 0; r < copy.GetRowLabels().GetCount(); ++r)
        wrap = wrap || copy.GetRowLabels().GetAt(r).GetLength() > setup.GetLabelLengthLimit();

    table->CornerCell(std::make_unique<ResultsCell>(*this), 0, 0, 1, 1);
    for (int r = 0; r < rows; ++r)
        table->RowTitleCell(std::make_unique<ResultsCell>(*this, nullptr, ShortLabel(copy.GetRowLabels().GetAt(r)), 0,
                                                          wrap, SeriesColour(palette, r, rows)),
                            r + rowOffset, 0, 1, 1);
    const String total = CompoundBold(ResultsText(33514, "Total"));
    if (totalRow)
        table->TotalRowTitleCell(std::make_unique<TotalCell>(*this, nullptr, total, 0, wrap), first ? 1 : rows + 1, 0,
                                 1, 1);
    for (int c = 0; c < columns; ++c)
    {
        table->ColumnTitleCell(std::make_unique<ResultsCell>(*this, nullptr, figures.columnLabels.GetAt(c), 1, true,
                                                             -SeriesColour(palette, c, columns)),
                               0, c + columnOffset, 1, 1);
        // A total column is not indexed. With totals first, the first value column is therefore 2.
        table->AddIndex(c + columnOffset);
    }
    if (totalColumn)
        table->TotalColumnTitleCell(std::make_unique<TotalCell>(*this, nullptr, total, 1, true), 0,
                                    first ? 1 : columns + 1, 1, 1);

    // Totals are off for texts, so both offsets are 1 and the body can use r + 1 and c + 1
    // directly.
    if (texts)
    {
        const Strings& cellTexts = copy.GetCellTexts();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                // The texts lie row after row: with 4 columns, row 2 and column 1 are entry 9. A
                // list that ends early leaves the remaining cells empty.
                const int at = r * columns + c;
                const String text = at < cellTexts.GetCount() ? cellTexts.GetAt(at) : String();
                const ResultsFormat* rule = nullptr;
                if (formats.HasMode(FormatCondition) && study)
                {
                    ResultsCellVariables variables(survey, study->GetStatistics(), &copy.GetSamples(), record);
                    rule = formats.FindConditionText(text, r, figures.rowLabels.GetAt(r), c,
                                                     figures.columnLabels.GetAt(c), variables);
                }
                double number = 0;
                // A text that reads as a number is formatted by the patterns like a computed
                // value; other text is shown unchanged.
                const bool isNumber = !text.IsEmpty() && ParseNumber(text.GetText(), number);
                const String shown = isNumber ? FormatCellValue(number, figures.rowPatterns.GetAt(r),
                                                                figures.columnPatterns.GetAt(c))
                                              : text;
                table->BodyCell(std::make_unique<ResultsCell>(*this, rule, CompoundBold(shown), 2, false), r + 1,
                                c + 1, 1, 1);
            }
        SpreadFormats(*table, true, true);
        return table;
    }

    for (int r = 0; r < rows; ++r)
    {
        const int tableRow = r + rowOffset;
        // Starts missing in each row, so a progression compares a cell with its left neighbour and
        // not with the end of the row above.
        double previous = MissingValue;
        for (int c = 0; c < columns; ++c)
        {
            const double value = CompoundAt(figures.shown, r, c);
            const ResultsFormat* rule = FindCompoundCellFormat(*this, copy, figures, r, c, previous);
            // Set after the rule is sought; any earlier, the value would be compared with itself.
            previous = value;
            const String text =
                CompoundBold(FormatCellValue(value, figures.rowPatterns.GetAt(r), figures.columnPatterns.GetAt(c)));
            table->BodyCell(std::make_unique<ResultsCell>(*this, rule, text, 2, false), tableRow, c + columnOffset, 1,
                            1);
        }
        // A row total takes its row's pattern, a column total its column's, and the grand total
        // neither, so the card's own formats apply to it. Totals carry no highlighting rule.
        if (totalColumn)
        {
            const String text =
                CompoundBold(FormatCellValue(CompoundEntry(figures.rowTotals, r), figures.rowPatterns.GetAt(r), String()));
            table->TotalColumnCell(std::make_unique<TotalCell>(*this, nullptr, text, 2, false), tableRow,
                                   first ? 1 : columns + 1, 1, 1);
        }
    }
    if (totalRow)
    {
        const int at = first ? 1 : rows + 1;
        for (int c = 0; c < columns; ++c)
        {
            const String text = CompoundBold(
                FormatCellValue(CompoundEntry(figures.columnTotals, c), String(), figures.columnPatterns.GetAt(c)));
            table->TotalRowCell(std::make_unique<TotalCell>(*this, nullptr, text, 2, false), at, c + columnOffset, 1,
                                1);
        }
        if (totalColumn)
            table->TotalCornerCell(std::make_unique<TotalCell>(
                                       *this, nullptr, CompoundBold(FormatCellValue(figures.grandTotal, String(), String())),
                                       2, false),
                                   at, first ? 1 : columns + 1, 1, 1);
    }
    SpreadFormats(*table, true, true);
    return table;
}
