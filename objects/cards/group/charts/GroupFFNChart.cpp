// The chart of two closed questions by one numeric question: the cell
// statistics stacked by the first question's categories (columns) or by the
// second's (bars), never cut by the truncation.
#include "objects/cards/group/GroupObject.h"

#include "objects/cards/group/charts/GroupChartFormats.h"
#include "objects/charts/GraphicBars.h"
#include "objects/results/formats/ResultsFormat.h"
#include "objects/results/ResultsTexts.h"
#include "objects/results/SeriesColours.h"

#include "core/MissingValue.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"

#include <cstdint>

namespace
{

// An empty string for a null statistic or an index past the labels, so callers can add the result
// as a label without checking.
String GroupFFNLabel(const StatisticF* statistic, int i)
{
    return statistic && i >= 0 && i < statistic->GetLabels().GetCount() ? statistic->GetLabels().GetAt(i) : String();
}

int GroupFFNColour(const GroupObject& card, const StatisticF* statistic, int i)
{
    return statistic ? CategoryColour(card.palette, *statistic, i) : 0;
}

} // namespace

// Feeds one table of cell statistics into the chart. Stacked kinds, the radar (9) and the pie (12)
// each have a branch; any other kind adds no values and only reaches the flags at the end.
Graphic& GroupObject::BuildFFNChart(Graphic& chart, int kind, const StatisticFFN& statistic)
{
    const int v = statistic.GetRowCount(), u = statistic.GetColumnCount();
    const StatisticF* first = statistic.GetRowStatistic();
    const StatisticF* second = statistic.GetColumnStatistic();
    const bool names = chartFNNames != 0;
    // Stays empty unless a format tests for over or under representation; the size check in
    // cellFormat then gives every cell mark 0.
    Table<std::int8_t> marks;
    if (formats.HasMode(FormatOverRepresented) || formats.HasMode(FormatUnderRepresented))
        statistic.CellMarks(fnShown, nullptr, marks);
    // Takes the cell in table order (j for the first question, m for the second) whatever the
    // chart's direction, so row and column conditions mean the same in columns and in bars.
    auto cellFormat = [&](int j, int m, double previous) -> const ResultsFormat* {
        if (formats.GetCount() == 0)
            return nullptr;
        GroupChartCell cell;
        cell.value = statistic.GetCellValue(fnShown, j, m);
        cell.previous = previous;
        cell.count = statistic.GetCellWeight(j, m);
        cell.share = statistic.GetCellShare(j, m);
        cell.mark = j < marks.GetRowCount() && m < marks.GetColumnCount() ? marks(j, m) : 0;
        cell.rankAbove = statistic.CountAbove(fnShown, j, m);
        cell.rankBelow = statistic.CountBelow(fnShown, j, m);
        cell.row = j + 1;
        cell.rowLabel = GroupFFNLabel(first, j);
        cell.column = m + 1;
        cell.columnLabel = GroupFFNLabel(second, m);
        return FindGroupChartFormat(*this, cell, &statistic.GetSamples());
    };
    // Adds an empty label when values are off, so that labels stay in step with values.
    auto valueLabel = [&](double value, const ResultsFormat* format) {
        if (chartFNValues)
            AddGroupChartLabel(chart, FormatFN(value), format);
        else
            chart.AddEmptyLabel();
    };
    const String totalName = names ? GroupBoldText(ResultsText(33514, "Total")) : String();
    auto* bars = dynamic_cast<GraphicBars*>(&chart);
    const bool columns = kind == 1 || kind == 2 || kind == 6 || kind == 8;
    const bool rows = kind == 3 || kind == 4 || kind == 5 || kind == 7;
    if (columns || rows)
    {
        // Columns stack the first question's categories in groups of the
        // second's; bars the reverse.
        const int groups = columns ? u : v, segments = columns ? v : u;
        const StatisticF* grouped = columns ? second : first;
        const StatisticF* stacked = columns ? first : second;
        const bool perValue = kind == 2 || kind == 4;
        // There is just one table, so at most one group size is added. With 4 segments, kinds 2
        // and 4 set seriesCount to 4; the other kinds add a group of 4.
        if (bars)
        {
            if (perValue)
                bars->seriesCount = segments;
            else
                bars->groupSizes.push_back(segments);
        }
        const bool totalShown = (totals & (columns ? 1 : 2)) != 0;
        // Bit 1 (columns) or 2 (bars) shows the total and bit 4 puts it first. For columns, totals
        // 5 feeds the total in pass 0 and the categories in pass 1; totals 1 does the opposite.
        const int categoriesPass = totalShown && (totals & 4) ? 1 : 0;
        // Feeds one stack: its name, each segment's value and colour, then the closing labels. For
        // the total g is not used to read values, which is why the caller can pass 0.
        auto stack = [&](const String& name, bool total, int g) {
            if (!perValue)
                chart.AddLabel(name);
            // Missing at the start of each stack, so progression formats never compare across two
            // stacks.
            double previous = MissingValue;
            double firstValue = MissingValue, lastValue = MissingValue;
            const ResultsFormat* firstFormat = nullptr;
            const ResultsFormat* lastFormat = nullptr;
            for (int k = 0; k < segments; ++k)
            {
                if (perValue)
                    chart.AddLabel(k == 0 ? name : String());
                // Turns segment k of group g back into table order: k = 2 in group 0 is cell (2,
                // 0) for columns and (0, 2) for bars.
                const int j = columns ? k : g, m = columns ? g : k;
                // The total stack reads the statistic's own row or column value for each segment
                // instead of adding up cells.
                const double value = total ? (columns ? statistic.GetRowValue(fnShown, k)
                                                      : statistic.GetColumnValue(fnShown, k))
                                           : statistic.GetCellValue(fnShown, j, m);
                const ResultsFormat* format = total ? nullptr : cellFormat(j, m, previous);
                previous = value;
                chart.AddValue(value);
                chart.AddCellColour(GroupFFNColour(*this, stacked, k), GroupChartFormatColour(format));
                if (perValue)
                    valueLabel(value, format);
                if (k == 0)
                {
                    firstValue = value;
                    firstFormat = format;
                }
                lastValue = value;
                lastFormat = format;
            }
            // Kind 5 labels only the two ends of the stack, so they wait until the last segment is
            // known.
            if (kind == 5)
            {
                valueLabel(firstValue, firstFormat);
                valueLabel(lastValue, lastFormat);
            }
            if (!perValue && kind != 5)
            {
                // The total stack gets an empty label even when values are shown; category stacks
                // show the statistic of their whole group.
                if (total || !chartFNValues)
                    chart.AddEmptyLabel();
                else
                    chart.AddLabel(FormatFN(columns ? statistic.GetColumnValue(fnShown, g)
                                                    : statistic.GetRowValue(fnShown, g)));
            }
        };
        for (int pass = 0; pass < 2; ++pass)
            if (pass == categoriesPass)
                for (int g = 0; g < groups; ++g)
                    stack(names ? GroupFFNLabel(grouped, g) : String(), false, g);
            else if (totalShown)
                stack(totalName, true, 0);
        positiveMarkers = columns;
        negativeMarkers = rows;
    }
    else if (kind == 9)
    {
        // Axis labels come first, one per category of the second question, then a colour and that
        // many values for each category of the first.
        for (int m = 0; m < u; ++m)
            chart.AddLabel(names ? GroupFFNLabel(second, m) : String());
        for (int j = 0; j < v; ++j)
        {
            chart.AddColour(GroupFFNColour(*this, first, j));
            for (int m = 0; m < u; ++m)
                chart.AddValue(statistic.GetCellValue(fnShown, j, m));
        }
        positiveMarkers = true;
        negativeMarkers = !names;
    }
    else if (kind == 12)
    {
        // Carried from slice to slice, so a progression format compares each slice with the one
        // before it.
        double previous = MissingValue;
        for (int j = 0; j < v; ++j)
        {
            // Without a category of the second question the slices are 0.
            const double value = u > 0 ? statistic.GetCellValue(fnShown, j, 0) : 0;
            const ResultsFormat* format = u > 0 ? cellFormat(j, 0, previous) : nullptr;
            previous = value;
            chart.AddCellColour(GroupFFNColour(*this, first, j), GroupChartFormatColour(format));
            String text = names ? GroupFFNLabel(first, j) : String();
            // The value follows the name in brackets, or stands alone when there is no name.
            if (chartFNValues)
                text = text.IsEmpty() ? FormatFN(value) : text + " (" + FormatFN(value) + ")";
            AddGroupChartLabel(chart, text, format);
            chart.AddValue(value);
        }
        positiveMarkers = !names;
        negativeMarkers = false;
    }
    // Runs after the branches because it overrides the marker flags they have just set.
    if (palette.mode >= 2 && palette.mode <= 5)
    {
        positiveMarkers = false;
        negativeMarkers = false;
    }
    chart.valuesShown = (kind == 3 || kind == 6 || kind == 7) && chartFNInnerValues != 0;
    return chart;
}
