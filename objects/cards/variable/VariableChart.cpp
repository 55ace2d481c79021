// The chart of a one-variable card: the factory that turns the card's chart
// name into a chart, and the feeders that give it the card's figures.
#include "objects/cards/variable/VariableObject.h"
#include "objects/cards/variable/VariableRowRules.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "objects/results/formats/ResultsFormat.h"

#include "objects/ObjectServices.h"
#include "objects/charts/Graphic2.h"
#include "objects/charts/GraphicBar.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicCard.h"
#include "objects/charts/GraphicCurves.h"
#include "objects/charts/GraphicMediasHistogram.h"
#include "objects/charts/GraphicMoustache.h"
#include "objects/charts/GraphicRing.h"
#include "objects/labels/Label.h"
#include "objects/results/ResultsTexts.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFm.h"
#include "stats/frequencies/StatisticV.h"
#include "ui/draw/Images.h"

namespace
{

// Builds the chart of a one-variable card and fills it with figures. CreateVariableChart resets
// the card's marker and background fields, picks a type number from the chart name, and ends with
// a chart, a notice label or neither. Type 12 goes to BuildMap, types 13 and 14 are filled in
// place, and the others pass to FeedChart with the categories or to FeedValueChart with the
// distribution. Both feeders return the chart they were given, and a null there is what brings up
// the notice. The type number also decides the casts made while feeding, so the factory and the
// feeders must change together.
std::unique_ptr<Graphic> MakeVariableChartOfType(int type)
{
    // Type 12 has no case because CreateVariableChart handles the map before it calls here. An
    // unlisted number gives null, and the caller then returns without a chart or a notice.
    switch (type)
    {
    case 1: return std::make_unique<GraphicPie>();
    case 2: return std::make_unique<GraphicHistogram>();
    case 3: return std::make_unique<GraphicBars>();
    case 4: return std::make_unique<GraphicBar>();
    case 5: return std::make_unique<GraphicHCurve>();
    case 6: return std::make_unique<GraphicVCurve>();
    case 7: return std::make_unique<GraphicArea>();
    case 8: return std::make_unique<GraphicRing>();
    case 9: return std::make_unique<GraphicRadar>();
    case 10: return std::make_unique<GraphicMoustache>();
    case 11: return std::make_unique<GraphicMediasHistogram>();
    case 13: return std::make_unique<GraphicDundas>();
    case 14: return std::make_unique<GraphicFlash>();
    default: return nullptr;
    }
}

double VectorEntry(const Vector& vector, int i)
{
    // Past the end reads as MissingValue, so an empty vector stands for "no figure for any row"
    // and callers need no test of their own.
    return i < vector.GetCount() ? vector[i] : MissingValue;
}

// A category's figure on the chart: its importance when the table shows
// importances first, else its percentage or its count.
double ChartValueOf(const StatisticF& categories, const Vector& percentages, int i, bool importance, bool percents)
{
    if (importance)
    {
        // Only a StatisticFm carries scores. With importances asked for and a plain StatisticF,
        // the row is missing rather than falling back to its count.
        const auto* ranked = dynamic_cast<const StatisticFm*>(&categories);
        return ranked ? ranked->GetScore(i) : MissingValue;
    }
    // Percentages may be shorter than the category list, but the counts are indexed directly, so i
    // must stay below the category count.
    return percents ? VectorEntry(percentages, i) : categories.GetCounts()[i];
}

} // namespace

std::unique_ptr<Graphic> VariableObject::CreateVariableChart(StatisticX* main, StatisticF* categories,
                                                             const StatisticV* distribution,
                                                             const Vector& percentages, const Vector& referenceVector,
                                                             const Vector& referencePercentages,
                                                             std::unique_ptr<Label>& notice)
{
    // Cleared before the first return, so that a card that no longer has a chart keeps nothing
    // from the previous build.
    notice.reset();
    positiveMarkers = false;
    negativeMarkers = false;
    chartBackground = -1;
    if (!parts[ChartPart] || (!main && !distribution))
        return nullptr;
    // Without a question the card counts as nominal and takes nominalChart.
    const bool numeric = question && question->GetType() == 16;
    const int type = ChartTypeOfName(numeric ? numericChart : nominalChart);
    // This must come before the factory, which would return null for 12. The map and its message
    // are both handed over as BuildMap left them.
    if (type == 12)
    {
        std::unique_ptr<Label> message;
        auto mapped = BuildMap(analysis, 0,
                               ResultsText(33362, "Ce graphique n'est pertinent que pour les questions fermées multiples."),
                               message);
        notice = std::move(message);
        return mapped;
    }
    std::unique_ptr<Graphic> made = MakeVariableChartOfType(type);
    if (!made)
        return nullptr;
    // 16777215 is 0xFFFFFF, white. PaintFor passes it to the chart's frame, where -1 is the value
    // for every other type.
    if (type == 13)
        chartBackground = 16777215;
    ApplyChartSettings(*made);
    made->percentValues = chartPercents != 0;
    // Stays null unless one of the branches below can serve this type with the statistics at hand.
    // It only points into made and owns nothing.
    Graphic* fed = nullptr;
    if ((type == 13 || type == 14) && categories)
    {
        // The cast relies on the factory giving a Graphic2 class for both 13 and 14.
        auto& outside = static_cast<Graphic2&>(*made);
        // Names go through the study's translation table as they are added.
        outside.descriptionTranslation = GetStudyTranslation();
        outside.AddSeries(variableName, MakeNumberPattern(true, chartPercents != 0));
        // Markers against the mean count, never a reference.
        Array<std::int8_t> markers;
        ComputeVariableRowMarkers(formats, *categories, nullptr, Vector(), markers);
        const std::unique_ptr<ResultsCellVariables> variables = MakeVariableRowVariables(*this, *categories);
        double previous = MissingValue;
        for (int j = 0; j < LimitCount(categories->GetCategoryCount()); ++j)
        {
            const double v = ChartValueOf(*categories, percentages, j, importanceFirst, chartPercents != 0);
            // The rule is looked up while previous still holds the row before; on the first row
            // that is MissingValue.
            const ResultsFormat* rule =
                VariableChartRowRule(*categories, percentages, markers, variables.get(), j, v, previous);
            previous = v;
            outside.AddPoint(categories->GetLabels().GetAt(j), v, CategoryColour(palette, *categories, j),
                             VariableChartRuleColour(rule));
        }
        // Names, options and display switches are set before WriteDescription, which has to stay
        // the last step after the points are in.
        outside.modelName = numeric ? numericChart : nominalChart;
        outside.libraryOptions = libraryOptions;
        outside.showLegends = chartLegend != 0;
        outside.showNames = chartLabels != 0;
        outside.showValues = chartValues != 0;
        outside.valuesShown = chartValues != 0;
        outside.WriteDescription();
        // Palette modes 2 to 5 leave the flag off: with labels hidden, mode 1 or 6 sets it and
        // mode 3 does not.
        if (!chartLabels && (palette.mode < 2 || palette.mode > 5))
            positiveMarkers = true;
        fed = made.get();
    }
    else if (type >= 1 && type <= 11 && type != 10 && categories)
        fed = FeedChart(*made, type, *categories, percentages, referenceVector, referencePercentages);
    else if (type >= 1 && type <= 11 && distribution && valueStatistic)
        fed = FeedValueChart(*made, type, *valueStatistic, *distribution);
    // Type 10 lands here when the card has no distribution or no valueStatistic, even if it has
    // categories, since the category branch excludes it. Types 13 and 14 land here without
    // categories. Returning null also destroys the unfed chart.
    if (!fed)
    {
        auto label = MakeGroupLabel(ChartGroup,
                                    ResultsText(33363, "Ce type de graphique n'est pertinent que pour les variables numériques."),
                                    true);
        label->alignment = 1;
        notice = std::move(label);
        return nullptr;
    }
    return made;
}

const ResultsFormat* VariableObject::VariableChartRowRule(const StatisticF& categories, const Vector& percentages,
                                                          const Array<std::int8_t>& markers,
                                                          ResultsCellVariables* variables, int row, double value,
                                                          double previous) const
{
    // The count and percentage are filled in whatever the chart shows, so a rule can test them
    // while the chart draws another figure. Value and previous are the charted figures, after any
    // subtraction of the reference. A row beyond the markers gets 0.
    VariableRowFigures figures;
    figures.category = row;
    figures.value = value;
    figures.previous = previous;
    figures.count = categories.GetCounts()[row];
    figures.percentage = VectorEntry(percentages, row);
    figures.marker = row < markers.GetCount() ? markers[row] : 0;
    return FindVariableRowFormat(formats, categories, figures, variables);
}

int VariableObject::VariableChartRuleColour(const ResultsFormat* rule)
{
    // A rule colours the chart only when its ApplyChart bit is set; -1 tells the chart that no
    // rule colour applies.
    return rule && (rule->apply & ApplyChart) != 0 ? rule->fillColor : -1;
}

Graphic* VariableObject::FeedChart(Graphic& target, int type, StatisticF& categories, const Vector& percentages,
                                   const Vector& referenceVector, const Vector& referencePercentages)
{
    const bool hasReference = referenceVector.GetCount() > 0;
    // The reference is used in one of three ways. In dual mode 1 it is subtracted from each row,
    // except for types 1, 4 and 8. Otherwise types 2, 3, 5, 6 and 7 draw it as a second series
    // inside the loop, and type 9 adds it after the loop. Types 1, 4 and 8 never plot it, though
    // it still serves for the markers.
    const bool difference = GetDualMode() == 1 && hasReference && type != 1 && type != 4 && type != 8;
    const bool twoSeries = hasReference && !difference && (type == 2 || type == 3 || type == 5 || type == 6 || type == 7);
    // Must agree with the loop below, which adds values in pairs: card, reference, card,
    // reference.
    if (twoSeries)
        static_cast<GraphicBars&>(target).seriesCount = 2;
    if (type == 11)
    {
        Strings files;
        GetMediaFiles(medias, files);
        auto& pictures = static_cast<GraphicMediasHistogram&>(target);
        // A picture that fails to load is skipped, so the ones after it move up one place.
        for (int i = 0; i < files.GetCount(); ++i)
            if (auto picture = LoadImageFile(files.GetAt(i).ToUTF8().GetText()))
                pictures.medias.push_back(picture);
    }
    // Tests the settings in the same order as ChartValueOf, so the text has the format of the
    // figure plotted.
    auto valueText = [&](double v) {
        if (importanceFirst)
            return FormatNumber(v);
        if (chartPercents)
            return FormatPercent(v);
        return FormatRoundedNumber(v, EffectiveGrouping());
    };
    const int rows = LimitCount(categories.GetCategoryCount());
    Array<std::int8_t> markers;
    // The markers follow referencePercents, not chartPercents: they can compare percentages while
    // the chart shows counts. With no reference the vector passed is empty.
    ComputeVariableRowMarkers(formats, categories, referencePercents && hasReference ? &percentages : nullptr,
                              referencePercents && hasReference ? referencePercentages : referenceVector, markers);
    const std::unique_ptr<ResultsCellVariables> variables = MakeVariableRowVariables(*this, categories);
    double previous = MissingValue;
    for (int i = 0; i < rows; ++i)
    {
        double v = ChartValueOf(categories, percentages, i, importanceFirst, chartPercents != 0);
        const double r = chartPercents ? VectorEntry(referencePercentages, i) : VectorEntry(referenceVector, i);
        // A count of 40 against a reference of 25 plots 15. If either figure is missing, v stays
        // as it was, because MissingValue must not enter the subtraction.
        if (difference && v != MissingValue && r != MissingValue)
            v -= r;
        const ResultsFormat* rule = VariableChartRowRule(categories, percentages, markers, variables.get(), i, v, previous);
        previous = v;
        target.AddValue(v);
        // Type 9 takes one colour for each series, added after the loop, instead of one for each
        // point.
        if (type != 9)
        {
            // With two series the colour tells the card from its reference, so category and rule
            // colours are left out; the rule can still style the label.
            if (twoSeries)
                target.AddColour(SeriesColour(palette, 1, 0));
            else
                target.AddCellColour(CategoryColour(palette, categories, i), VariableChartRuleColour(rule));
        }
        // The category's own number, whatever its row after sorting and grouping.
        target.AddGroup(categories.GetCountedCategory(i) - 1);
        String text = chartLabels ? categories.GetLabels().GetAt(i) : String();
        // These types get a single label for each point, so the value joins the name, as in "Yes
        // (12)", or stands alone when names are hidden.
        if (chartValues && (type == 1 || type == 4 || type == 8 || type == 9))
            text = chartLabels ? text + " (" + valueText(v) + ")" : valueText(v);
        if (rule && (rule->apply & ApplyChart) != 0)
            target.AddStyledLabel(text, Font(rule->fontName, rule->fontSize, rule->fontStyle), rule->textColor);
        else
            target.AddLabel(text);
        // These types take two labels for each value, the name and then the figure. An empty one
        // is added when values are hidden, to keep labels and values in step.
        if (type == 2 || type == 3 || type == 5 || type == 6 || type == 7 || type == 11)
            target.AddLabel(chartValues ? valueText(v) : String());
        // The reference point repeats the two-label pattern with an empty name, as the category
        // was already named by the card's own point.
        if (twoSeries)
        {
            target.AddValue(r);
            target.AddColour(SeriesColour(palette, 2, 0));
            target.AddEmptyLabel();
            target.AddLabel(chartValues ? valueText(r) : String());
        }
    }
    if (type == 9)
    {
        target.AddColour(SeriesColour(palette, 1, 0));
        // Here the series follow each other instead of alternating: with 5 rows, values 0 to 4 are
        // the card's and 5 to 9 the reference's.
        if (hasReference && !difference)
        {
            target.AddColour(SeriesColour(palette, 2, 0));
            for (int i = 0; i < rows; ++i)
                target.AddValue(chartPercents ? VectorEntry(referencePercentages, i) : VectorEntry(referenceVector, i));
        }
    }
    target.valuesShown = chartValues != 0;
    // Types 3 and 6 are left out when chartPosition is 0, where the chart stands beside the table.
    // If the outer test fails, the false set by CreateVariableChart remains.
    if (!chartLabels && (palette.mode < 2 || palette.mode > 5))
        positiveMarkers = type != 7 && type != 11 && !twoSeries && !((type == 3 || type == 6) && chartPosition == 0);
    return &target;
}

Graphic* VariableObject::FeedValueChart(Graphic& target, int type, const StatisticX& valueSource,
                                        const StatisticV& distribution)
{
    // The box plot works from summary figures alone and never reads the record values. The single
    // boxMean switch feeds two of its arguments.
    if (type == 10)
    {
        BoxFigures figures{distribution.Minimum(),
                           distribution.Maximum(),
                           distribution.Median(),
                           distribution.Percentile(values.lowPercentile),
                           distribution.Percentile(values.highPercentile),
                           distribution.Mean(),
                           distribution.StandardDeviation()};
        FeedBoxPlot(target, figures, boxValues != 0, boxQuartiles != 0, boxMean != 0, boxMean != 0, deviationFactor);
        return &target;
    }
    Vector recordValues;
    valueSource.GetRecordValues(recordValues);
    const int n = recordValues.GetCount();
    // Each record becomes a series of its own within one group, hence the one empty label and a
    // series count equal to the number of records.
    if (type == 2 || type == 3)
    {
        target.AddEmptyLabel();
        static_cast<GraphicBars&>(target).seriesCount = n;
    }
    if (type == 5)
        static_cast<GraphicHCurve&>(target).markers = false;
    if (type == 6)
        static_cast<GraphicVCurve&>(target).markers = false;
    if (type == 9)
        static_cast<GraphicRadar&>(target).radarMarkers = false;
    for (int i = 0; i < n; ++i)
    {
        target.AddValue(recordValues[i]);
        // The index starts at 0 and comes with the total n, unlike the fixed series 1 and 2 used
        // in FeedChart.
        target.AddColour(SeriesColour(palette, i, n));
        target.AddEmptyLabel();
    }
    if (type == 9)
        target.AddColour(SeriesColour(palette, 1, 0));
    return &target;
}
