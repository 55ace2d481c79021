/*
 * Chooses the highlighting rule for a row of a one-variable result. ComputeVariableRowMarkers and
 * MakeVariableRowVariables prepare what FindVariableRowFormat takes as the row's marker and
 * variables, and each does its work only if the formats contain a mode that needs it.
 */
#include "objects/cards/variable/VariableRowRules.h"

#include "objects/ObjectServices.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/formats/ResultsFormat.h"

#include "stats/frequencies/StatisticF.h"
#include "stats/multivariate/Vector.h"

// The first of the card's highlighting rules that the row matches, in the
// lookup order of the one-variable table.
const ResultsFormat* FindVariableRowFormat(const ResultsFormats& formats, const StatisticF& categories,
                                           const VariableRowFigures& row, ResultsCellVariables* variables)
{
    // The first match wins, so moving a step changes which rule prevails when a row meets several.
    const ResultsFormat* format = nullptr;
    // Marker 0 means the row has no mark, and the representation rules are passed over.
    if (row.marker != 0)
        format = formats.FindRepresentation(row.marker);
    // Testing the mode first avoids counting over the categories for each row when no such rule
    // exists.
    if (!format && formats.HasMode(FormatMaxValues))
        format = formats.FindMaxValues(categories.CountGreater(row.category));
    if (!format && formats.HasMode(FormatMinValues))
        format = formats.FindMinValues(categories.CountSmaller(row.category));
    if (!format)
        format = formats.FindInterval(row.value);
    if (!format && formats.HasMode(FormatIntervalCount))
        format = formats.FindIntervalCount(row.count);
    if (!format && formats.HasMode(FormatIntervalPart))
        format = formats.FindIntervalPart(row.percentage);
    if (!format)
        format = formats.FindProgression(row.value, row.previous);
    // Conditions come last and need the variables; a null pointer skips them.
    if (!format && variables && formats.HasMode(FormatCondition))
        format = formats.FindConditionValue(row.value, row.count, row.category,
                                            categories.GetLabels().GetAt(row.category), -1, String(), *variables);
    return format;
}


void ComputeVariableRowMarkers(const ResultsFormats& formats, const StatisticF& categories, const Vector* values,
                               const Vector& reference, Array<std::int8_t>& markers)
{
    // With neither mode present, markers is left untouched, so the caller must not expect it to be
    // sized or cleared here.
    if (!formats.HasMode(FormatOverRepresented) && !formats.HasMode(FormatUnderRepresented))
        return;
    if (values)
        categories.GetValueSignificanceMarks(markers, *values, reference);
    else
        categories.GetSignificanceMarks(markers, reference);
}

std::unique_ptr<ResultsCellVariables> MakeVariableRowVariables(const VariableObject& card,
                                                               const StatisticF& categories)
{
    // Null is the normal result without condition rules, and FindVariableRowFormat accepts it.
    if (!card.formats.HasMode(FormatCondition))
        return nullptr;
    return std::make_unique<ResultsCellVariables>(card.survey, card.study ? card.study->GetStatistics() : nullptr,
                                                  &categories.GetSamples(), -1);
}
