// The rules every group card chart builder shares: the format cascade of a
// charted value and the labels it styles.
#include "objects/cards/group/charts/GroupChartFormats.h"
#include "objects/cards/group/GroupBoldText.h"

#include "objects/ObjectServices.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/charts/Graphic.h"
#include "objects/charts/Graphic2.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/formats/ResultsFormat.h"

// The first format that matches wins, and each later step runs only while nothing is found. A
// value among the highest thus takes its maximum format even if an interval also contains it. The
// result points into the card's formats and may not be meant for charts, which AppliesToChart
// tells.
const ResultsFormat* FindGroupChartFormat(const GroupObject& card, const GroupChartCell& cell,
                                          const Samples* samples)
{
    const ResultsFormats& rules = card.formats;
    if (rules.GetCount() == 0)
        return nullptr;
    // Without a value, the interval, progression and condition steps are skipped, but the mark,
    // the ranks, the count and the share can still find a format.
    const bool present = cell.value != MissingValue;
    const ResultsFormat* found = nullptr;
    if (rules.HasMode(FormatOverRepresented) || rules.HasMode(FormatUnderRepresented))
        found = rules.FindRepresentation(cell.mark);
    if (!found && rules.HasMode(FormatMaxValues))
        found = rules.FindMaxValues(cell.rankAbove);
    if (!found && rules.HasMode(FormatMinValues))
        found = rules.FindMinValues(cell.rankBelow);
    if (!found && present)
        found = rules.FindInterval(cell.value);
    if (!found && rules.HasMode(FormatIntervalCount))
        found = rules.FindIntervalCount(cell.count);
    if (!found && rules.HasMode(FormatIntervalPart) && cell.share != MissingValue)
        found = rules.FindIntervalPart(cell.share);
    if (!found && present)
        found = rules.FindProgression(cell.value, cell.previous);
    if (!found && present && rules.HasMode(FormatCondition))
    {
        // Made only in this last step, when a condition has to be evaluated. A card without a
        // study passes null statistics.
        ResultsCellVariables variables(card.survey, card.study ? card.study->GetStatistics() : nullptr, samples, -1);
        // The lookup numbers rows and columns from 0; the cell counts them from 1.
        found = rules.FindConditionValue(cell.value, cell.count, cell.row - 1, cell.rowLabel, cell.column - 1,
                                         cell.columnLabel, variables);
    }
    return found;
}

// Accepts null, so the result of FindGroupChartFormat can be passed in directly.
bool AppliesToChart(const ResultsFormat* format)
{
    return format && (format->apply & ApplyChart) != 0;
}

// -1 means that the format gives no colour.
int GroupChartFormatColour(const ResultsFormat* format)
{
    return AppliesToChart(format) ? format->fillColor : -1;
}

// One label is added in either case, so an empty text still takes its place in the chart.
void AddGroupChartLabel(Graphic& chart, const String& text, const ResultsFormat* format)
{
    if (AppliesToChart(format) && !text.IsEmpty())
        chart.AddStyledLabel(text, Font(format->fontName, format->fontSize, format->fontStyle), format->textColor);
    else
        chart.AddLabel(text);
}

// An empty number pattern is replaced by "#", so the result is never empty.
String GroupChartCountPattern(const GroupObject& card)
{
    const String pattern = card.MakeNumberPattern(true, false);
    return pattern.IsEmpty() ? String("#") : pattern;
}

// The numbers agree with those ComputeClosedWithNumeric gives fnShown: 5 is the share, 7 the count
// and 8 the Student t, which gets no pattern.
String GroupChartStatisticPattern(const GroupObject& card, int k)
{
    if (k == 5)
        return card.MakeNumberPattern(false, true);
    if (k == 7)
        return GroupChartCountPattern(card);
    if (k == 8)
        return String();
    return card.MakeNumberPattern(false, false);
}

// Must run before names are added to the chart; FinishOutsideChart closes the work.
void GroupObject::PrepareOutsideChart(GraphicDundas& chart) const
{
    // Names go through the study's translation table as they are added.
    chart.descriptionTranslation = GetStudyTranslation();
    chart.modelName = chartModel;
    chart.libraryOptions = libraryOptions;
}

void GroupObject::FinishOutsideChart(GraphicDundas& chart, bool legends, bool names, bool values,
                                     bool innerValues) const
{
    chart.showLegends = legends;
    chart.showNames = names;
    chart.showValues = values;
    chart.valuesShown = innerValues;
    // Comes last so that the switches set above are in place when the description is written.
    chart.WriteDescription();
}
