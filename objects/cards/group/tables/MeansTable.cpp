// The means table of a group of numeric questions: one row per question,
// one column per statistic switched on, with ranks, a reference column and a
// total row.
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/group/GroupBoldText.h"

#include "objects/ObjectServices.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/SeriesColours.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/text/NumberText.h"
#include "stats/numeric/StatisticN.h"

#include <cmath>
#include <memory>
#include <optional>

namespace
{

// What a column of the means table shows: statistic k of the items, the
// rank by statistic k, or the reference.
struct MeansColumn
{
    enum Kind
    {
        Value,
        Rank,
        Reference
    } kind;
    int statistic;
    // Null for the reference column, whose heading depends on nnReference and is made while the
    // header row is built.
    const char* heading;
};

} // namespace

// An index at or past the item count stands for the total row, whose title BuildMeansTable colours
// through this same method. In palette mode 2 that index gets its own built-in colour; the other
// modes leave it to SeriesColour.
int GroupObject::NumericItemColour(const StatisticNNN& items, int i) const
{
    const int n = items.GetCategoryCount();
    if (palette.mode == 2)
    {
        if (i >= n)
            return GetBuiltInColour(7);
        const double mean = items.GetCategoryValue(0, i);
        // A missing mean and one equal to the overall mean both take the second colour: with an
        // overall mean of 12, an item at 12.5 gets colour 8 and one at 12 gets colour 9.
        return mean != MissingValue && mean > items.GetMean() ? GetBuiltInColour(8) : GetBuiltInColour(9);
    }
    return SeriesColour(palette, i, n);
}

// Takes ownership of the configured grid and returns it filled; a null grid comes straight back.
// The column list is settled first and then drives the header, the item rows and the total row, so
// the three stay aligned.
std::unique_ptr<Cells> GroupObject::BuildMeansTable(std::unique_ptr<Cells> table, const StatisticNNN& items,
                                                    const StatisticNNN* reference) const
{
    if (!table)
        return table;
    std::vector<MeansColumn> columns;
    // The order of the entries is the order of the columns. The min-max switch appears twice
    // because it yields two columns, while the number in each entry is the statistic index used to
    // query the items.
    const std::pair<int, MeansColumn> switches[] = {
        {nnMean, {MeansColumn::Value, 0, "Moyenne"}},    {nnStdDev, {MeansColumn::Value, 1, "Ecart-type"}},
        {nnMinMax, {MeansColumn::Value, 2, "Min"}},      {nnMinMax, {MeansColumn::Value, 3, "Max"}},
        {nnSum, {MeansColumn::Value, 4, "Somme"}},       {nnPercent, {MeansColumn::Value, 5, "%"}},
        {nnMedian, {MeansColumn::Value, 6, "Médiane"}}, {nnCount, {MeansColumn::Value, 7, "Effectif"}},
    };
    for (const auto& [on, column] : switches)
    {
        if (!on)
            continue;
        columns.push_back(column);
        // Min and Max are shown together, so with nnShown at 2 statistic 3 also counts as shown.
        // With ranks on, the columns then run Min, Rang, Max, Rang.
        const bool firstShown = column.statistic == nnShown || (nnShown == 2 && column.statistic == 3);
        if (nnRank && firstShown)
            columns.push_back({MeansColumn::Rank, column.statistic, "Rang"});
    }
    // Goes last and has no switch entry, since it repeats the shown statistic for another
    // population.
    if (nnReference != 0)
        columns.push_back({MeansColumn::Reference, nnShown, nullptr});

    table->CornerCell(std::make_unique<ResultsCell>(*this), 0, 0, 1, 1);
    for (std::size_t c = 0; c < columns.size(); ++c)
    {
        // Column 0 holds the row titles, so entry c of the list lands in table column c + 1; the
        // body and total rows use the same shift.
        const int column = static_cast<int>(c) + 1;
        String heading = columns[c].heading ? Literal(columns[c].heading) : String();
        if (columns[c].kind == MeansColumn::Reference)
            heading = nnReference == 3
                          ? referenceProfile.Describe(Literal("Tous"), survey, GetStudyTranslation(), false)
                          : Literal("Référence");
        table->ColumnTitleCell(std::make_unique<ResultsCell>(*this, nullptr, heading, 1, true), 0, column, 1, 1);
        // The "Min" column keeps its own width, as the table always did.
        if (!(columns[c].kind == MeansColumn::Value && columns[c].statistic == 2))
            table->AddIndex(column);
    }

    Array<std::int8_t> marks;
    const bool marked = formats.HasMode(FormatOverRepresented) || formats.HasMode(FormatUnderRepresented);
    // The marks array is filled only when a representation format is active, and the row loop
    // checks its length before reading it.
    if (marked)
        items.CategoryMarks(nnShown, reference, marks);
    const bool totalShown = IsUntruncated(totals != 0);
    // Bit 4 of totals puts the total above the items: it takes row 1 and the items start at row 2.
    // Otherwise the items start at row 1 and the total follows them, at row 6 for 5 items.
    const int firstRow = totalShown && (totals & 4) ? 2 : 1;
    const int rows = LimitCount(items.GetCategoryCount());
    const bool grouping = study && study->UsesThousandsGrouping();
    const int captionLength = std::max(Service<ResultsSetup>::Get().GetMaxCaptionLength(), 0);
    ResultsFormat* referenceFormat = FixedColourFormat(GetBuiltInColour(0));
    // Holds the shown value of the row above for the progression format; the first row has none
    // and passes the missing value.
    double previous = MissingValue;
    for (int i = 0; i < rows; ++i)
    {
        const double value = items.GetCategoryValue(nnShown, i);
        const String caption = items.GetCategoryLabels().GetAt(i);
        const StatisticN* item = items.GetCategory(i);
        const Question* question = item ? item->GetQuestion() : nullptr;
        // One format is chosen per row, and the first rule that yields one wins: representation,
        // maximum, minimum, interval, count, share, progression, then condition. Reordering these
        // tests changes which format a row gets when several match.
        ResultsFormat* format = nullptr;
        if (marked && i < marks.GetCount())
            format = formats.FindRepresentation(marks[i]);
        if (!format && formats.HasMode(FormatMaxValues))
            format = formats.FindMaxValues(items.CountAbove(nnShown, i));
        if (!format && formats.HasMode(FormatMinValues))
            format = formats.FindMinValues(items.CountBelow(nnShown, i));
        if (!format)
            format = formats.FindInterval(value);
        // The weighted count is rounded to the nearest whole number before the lookup: 12.4 is
        // tested as 12 and 12.5 as 13.
        if (!format && formats.HasMode(FormatIntervalCount))
            format = formats.FindIntervalCount(std::floor(items.GetCategoryWeight(i) + 0.5));
        if (!format && formats.HasMode(FormatIntervalPart))
            format = formats.FindIntervalPart(items.GetCategoryShare(i));
        if (!format)
            format = formats.FindProgression(value, previous);
        if (!format && formats.HasMode(FormatCondition))
        {
            ResultsCellVariables variables(survey, study ? study->GetStatistics() : nullptr, nullptr, -1);
            // The item is the row; there is no column (number 0).
            format = formats.FindConditionValue(value, items.GetCategoryWeight(i), i, caption, -1, String(),
                                                variables);
        }
        // Has to come after the progression test, which would otherwise compare the value with
        // itself.
        previous = value;
        const int row = firstRow + i;
        table->RowTitleCell(std::make_unique<ResultsCell>(*this, nullptr, caption.Abbreviate(captionLength), 0, false,
                                                          NumericItemColour(items, i)),
                            row, 0, 1, 1);
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            const MeansColumn& col = columns[c];
            const int k = col.statistic;
            String text;
            const bool first = k == nnShown || (nnShown == 2 && k == 3);
            // The row's format reaches only the shown statistic and its rank. Other statistics
            // stay unformatted, and the reference column gets its fixed colour further down.
            const ResultsFormat* cellFormat = col.kind != MeansColumn::Reference && first ? format : nullptr;
            if (col.kind == MeansColumn::Rank)
                text = FormatInteger(items.GetRank(k, i), grouping);
            else if (col.kind == MeansColumn::Reference)
            {
                // The reference is read at the same index i as the items, so both statistics must
                // list their questions in the same order.
                text = reference ? FormatNN(reference->GetCategoryValue(nnShown, i)) : String();
                cellFormat = referenceFormat;
            }
            else if (k == 2 || k == 3 || k == 4)
                text = FormatValue(items.GetCategoryValue(k, i), question);
            else if (k == 5)
                text = FormatPercent(items.GetCategoryShare(i));
            else if (k == 7)
                text = FormatNumberForSheet(items.GetCategoryWeight(i));
            else
                text = FormatNumber(items.GetCategoryValue(k, i));
            table->BodyCell(std::make_unique<ResultsCell>(*this, cellFormat, GroupBoldText(text), 2, false), row,
                            static_cast<int>(c) + 1, 1, 1);
        }
    }
    if (totalShown)
    {
        const int row = (totals & 4) ? 1 : firstRow + rows;
        table->TotalRowTitleCell(std::make_unique<TotalCell>(*this, nullptr, GroupBoldText("Total"), 0, false,
                                                             NumericItemColour(items, rows)),
                                 row, 0, 1, 1);
        // The sum in the total row is formatted through the first item's question, or through none
        // when there are no items.
        const StatisticN* firstItem = items.GetCategoryCount() > 0 ? items.GetCategory(0) : nullptr;
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            const MeansColumn& col = columns[c];
            const int k = col.statistic;
            // Left unset, it gives an empty cell. That is the case for ranks, the median and the
            // count, and for the reference when there is none or when nnShown is 5 or more.
            std::optional<String> text;
            const ResultsFormat* cellFormat = nullptr;
            if (col.kind == MeansColumn::Reference)
            {
                cellFormat = referenceFormat;
                if (nnShown < 5 && reference)
                    text = FormatNN(reference->GetValue(nnShown));
            }
            else if (col.kind == MeansColumn::Value)
            {
                if (k <= 3)
                    text = FormatNumber(items.GetValue(k));
                else if (k == 4)
                    text = FormatValue(items.GetValue(4), firstItem ? firstItem->GetQuestion() : nullptr);
                else if (k == 5)
                    text = FormatPercent(100);
            }
            table->TotalRowCell(std::make_unique<TotalCell>(*this, cellFormat, text ? GroupBoldText(*text) : String(), 2,
                                                            false),
                                row, static_cast<int>(c) + 1, 1, 1);
        }
    }
    // Runs last, when the item and total cells and their formats are all in the grid.
    SpreadFormats(*table, true, true);
    return table;
}
