// The chart of a numeric-only group: one value per question with its total,
// the reference sample as a second series or as the base of differences.
#include "objects/cards/group/GroupObject.h"

#include "objects/cards/group/charts/GroupChartFormats.h"
#include "objects/charts/Graphic2.h"
#include "objects/charts/GraphicBars.h"
#include "objects/results/formats/ResultsFormat.h"
#include "objects/results/ResultsTexts.h"
#include "objects/results/SeriesColours.h"

#include "core/MissingValue.h"
#include "stats/numeric/StatisticN.h"

#include <cstdint>

namespace
{

// Keeps a missing figure missing: 12 against 15 gives -3, but without the test a missing operand
// would enter the subtraction and give a number that looks real.
double GroupNNDifference(double value, double reference)
{
    return value != MissingValue && reference != MissingValue ? value - reference : MissingValue;
}

} // namespace

// The reference counts only if the card asks for it and it has categories, so a caller without one
// can pass an empty summary.
bool GroupObject::HasNNReference(const StatisticNNN& reference) const
{
    return nnReference != 0 && reference.GetCategoryCount() > 0;
}

// Finds the condition format of one question, or null if the card has none. The value is passed in
// because BuildNNChart may have replaced it by a difference; the ranks still come from the
// questions' own figures. No column is set, as the table has only rows.
const ResultsFormat* GroupObject::NumericItemFormat(const StatisticNNN& items, int i, double value, double previous,
                                                    const Array<std::int8_t>& marks) const
{
    if (formats.GetCount() == 0)
        return nullptr;
    GroupChartCell cell;
    cell.value = value;
    cell.previous = previous;
    cell.mark = i < marks.GetCount() ? marks[i] : 0;
    cell.rankAbove = items.CountAbove(nnShown, i);
    cell.rankBelow = items.CountBelow(nnShown, i);
    cell.count = items.GetCategoryWeight(i);
    cell.share = items.GetCategoryShare(i);
    cell.row = i + 1;
    cell.rowLabel = items.GetCategoryLabels().GetAt(i);
    return FindGroupChartFormat(*this, cell, nullptr);
}

// Feeds one entry per question, plus a total. A reference changes the chart in one of two
// exclusive ways: deviations replaces each value by its difference, twoSeries adds the reference
// value next to it. Kinds 2, 4, 5 and 12 do neither, and kind 9 adds the reference as a whole
// series at the end.
Graphic& GroupObject::BuildNNChart(Graphic& chart, int kind, const StatisticNNN& items, const StatisticNNN& reference)
{
    const bool referenced = HasNNReference(reference);
    const bool deviations =
        chartNNDeviationsOnly && referenced && (kind == 1 || kind == 3 || kind == 6 || kind == 7 || kind == 8 || kind == 9);
    const bool twoSeries = referenced && !deviations && (kind == 1 || kind == 3 || kind == 6 || kind == 7 || kind == 8);
    auto* bars = dynamic_cast<GraphicBars*>(&chart);
    if (twoSeries && bars)
        bars->seriesCount = 2;
    // Must agree for items, references and totals, because these kinds expect a value label after
    // each name label.
    const bool valueLabels = kind >= 1 && kind <= 8 && kind != 5;
    const int k = LimitCount(items.GetCategoryCount());
    Array<std::int8_t> marks;
    if (formats.HasMode(FormatOverRepresented) || formats.HasMode(FormatUnderRepresented))
        items.CategoryMarks(nnShown, nnReference != 0 ? &reference : nullptr, marks);
    auto addValueLabel = [&](double v, const ResultsFormat* format) {
        if (chartNNValues)
            AddGroupChartLabel(chart, FormatNN(v), format);
        else
            chart.AddEmptyLabel();
    };
    // Adds the second bar of a pair. Its name label is empty because the first bar carries the
    // name; a question with a reference thus gives name, value, empty, reference value when values
    // are shown.
    auto addReference = [&](double r) {
        chart.AddEmptyLabel();
        chart.AddValue(r);
        chart.AddColour(SeriesColour(palette, 2, 0));
        if (valueLabels)
            addValueLabel(r, nullptr);
    };
    // Radar and pie get no total.
    const bool totalShown = IsUntruncated(totals != 0) && kind != 9 && kind != 12;
    // As in the mixed charts, bit 4 of totals moves the total before the questions.
    const int itemsPass = totalShown && (totals & 4) ? 1 : 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == itemsPass)
        {
            double previous = MissingValue;
            for (int i = 0; i < k; ++i)
            {
                double value = items.GetCategoryValue(nnShown, i);
                const double referenceValue = referenced ? reference.GetCategoryValue(nnShown, i) : MissingValue;
                if (deviations)
                    value = GroupNNDifference(value, referenceValue);
                const ResultsFormat* format = NumericItemFormat(items, i, value, previous, marks);
                // Holds the drawn figure, so with deviations the next question is compared with a
                // difference: 14 against a reference of 10 leaves 4 here.
                previous = value;
                String name = chartNNNames ? items.GetCategoryLabels().GetAt(i) : String();
                // A pie has no separate value labels, so the value joins the name, or stands alone
                // if names are hidden.
                if (kind == 12 && chartNNValues)
                    name = name.IsEmpty() ? FormatNumber(value) : name + " (" + FormatNumber(value) + ")";
                AddGroupChartLabel(chart, name, format);
                chart.AddValue(value);
                // A radar takes one colour for a whole series, added after the loop.
                if (kind != 9)
                {
                    // With two series the colour tells sample from reference, so a condition
                    // format reaches the labels but not the bar.
                    if (twoSeries)
                        chart.AddColour(SeriesColour(palette, 1, 0));
                    else
                        chart.AddCellColour(NumericItemColour(items, i), GroupChartFormatColour(format));
                }
                if (valueLabels)
                    addValueLabel(value, format);
                if (twoSeries)
                    addReference(referenceValue);
            }
        }
        else if (totalShown)
        {
            chart.AddLabel(chartNNNames ? GroupBoldText(ResultsText(33514, "Total")) : String());
            double value = items.GetValue(nnShown);
            const double referenceValue = referenced ? reference.GetValue(nnShown) : MissingValue;
            if (deviations)
                value = GroupNNDifference(value, referenceValue);
            chart.AddValue(value);
            // The index k, one past the questions drawn, asks for the colour of the total.
            chart.AddColour(twoSeries ? SeriesColour(palette, 1, 0) : NumericItemColour(items, k));
            if (valueLabels)
                addValueLabel(value, nullptr);
            if (twoSeries)
                addReference(referenceValue);
        }
    }
    // The questions' values are already in the chart, so their series colour is added now; the
    // reference follows with its own colour and the same number of values. With deviations it is
    // already inside the differences and is not drawn again.
    if (kind == 9)
    {
        chart.AddColour(SeriesColour(palette, 1, 0));
        if (referenced && !deviations)
        {
            chart.AddColour(SeriesColour(palette, 2, 0));
            for (int i = 0; i < k; ++i)
                chart.AddValue(reference.GetCategoryValue(nnShown, i));
        }
    }
    // Markers replace hidden names. When names are shown, or the palette mode is 2 to 5, the flag
    // keeps the value it had on entry.
    if (!chartNNNames && (palette.mode < 2 || palette.mode > 5))
        positiveMarkers = !(kind == 8 || ((kind == 3 || kind == 7) && chartPosition == 0));
    chart.percentValues = nnShown == 5;
    return chart;
}

// Gives each question its own series, holding one point, or two when there is a reference.
// Deviations are not applied here: chartNNDeviationsOnly is not read.
GraphicDundas& GroupObject::BuildNNOutsideChart(GraphicDundas& chart, int, const StatisticNNN& items,
                                                const StatisticNNN& reference)
{
    PrepareOutsideChart(chart);
    // The outside library always takes the reference as a second point.
    const bool twoSeries = HasNNReference(reference);
    const String pattern = GroupChartStatisticPattern(*this, nnShown);
    const int k = LimitCount(items.GetCategoryCount());
    Array<std::int8_t> marks;
    if (formats.HasMode(FormatOverRepresented) || formats.HasMode(FormatUnderRepresented))
        items.CategoryMarks(nnShown, nnReference != 0 ? &reference : nullptr, marks);
    const bool totalShown = IsUntruncated(totals != 0);
    const int itemsPass = totalShown && (totals & 4) ? 1 : 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == itemsPass)
        {
            double previous = MissingValue;
            for (int i = 0; i < k; ++i)
            {
                const double value = items.GetCategoryValue(nnShown, i);
                const ResultsFormat* format = NumericItemFormat(items, i, value, previous, marks);
                previous = value;
                chart.AddSeries(items.GetCategoryLabels().GetAt(i), pattern);
                if (twoSeries)
                {
                    // With a reference both points use series colours and -1, so condition formats
                    // colour points only when the question stands alone.
                    chart.AddPoint(String(), value, SeriesColour(palette, 1, 0), -1);
                    chart.AddPoint(String(), reference.GetCategoryValue(nnShown, i), SeriesColour(palette, 2, 0), -1);
                }
                else
                    chart.AddPoint(String(), value, NumericItemColour(items, i), GroupChartFormatColour(format));
            }
        }
        else if (totalShown)
        {
            chart.AddSeries(ResultsText(33514, "Total"), pattern);
            if (twoSeries)
            {
                chart.AddPoint(String(), items.GetValue(nnShown), SeriesColour(palette, 1, 0), -1);
                chart.AddPoint(String(), reference.GetValue(nnShown), SeriesColour(palette, 2, 0), -1);
            }
            else
                chart.AddPoint(String(), items.GetValue(nnShown), NumericItemColour(items, k), -1);
        }
    }
    // Names went into the series whatever the setting; chartNNNames is handed over here, after the
    // feeding.
    FinishOutsideChart(chart, false, chartNNNames != 0, chartNNValues != 0, false);
    return chart;
}
