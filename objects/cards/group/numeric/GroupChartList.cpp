// The charts of a group card after a rebuild: the factor map, box plots, or
// the one chart of the card's kind fed from the first working table there is.
#include "objects/cards/group/GroupObject.h"

#include "objects/ObjectServices.h"
#include "objects/charts/Graphic2.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicCard.h"
#include "objects/charts/GraphicCurves.h"
#include "objects/charts/GraphicMoustache.h"
#include "objects/charts/GraphicRing.h"
#include "objects/labels/Label.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/ResultsTexts.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/numeric/StatisticN.h"
#include "stats/Statistics.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// Returns null for kinds without a chart class here, among them 10 and 11, which BuildCharts
// handles before calling it. Kinds 1 and 2 share a class, as do 3 and 4; the difference between
// them comes from how they are fed.
std::unique_ptr<Graphic> MakeGroupChartOfKind(int kind)
{
    switch (kind)
    {
    case 1:
    case 2:
        return std::make_unique<GraphicHistogram>();
    case 3:
    case 4:
        return std::make_unique<GraphicBars>();
    case 5:
        return std::make_unique<GraphicBarometer>();
    case 6:
        return std::make_unique<GraphicHCurve>();
    case 7:
        return std::make_unique<GraphicVCurve>();
    case 8:
        return std::make_unique<GraphicArea>();
    case 9:
        return std::make_unique<GraphicRadar>();
    case 12:
        return std::make_unique<GraphicPie>();
    case 13:
        return std::make_unique<GraphicDundas>();
    default:
        return nullptr;
    }
}

// The figures are filled by position, so their order must follow the fields of BoxFigures: the
// median comes before the two quartiles.
ResultsObject::BoxFigures GroupBoxFigures(const StatisticN& s)
{
    return {s.Minimum(),        s.Maximum(), s.Percentile(50.0),   s.Percentile(25.0),
            s.Percentile(75.0), s.Mean(),    s.StandardDeviation()};
}

// Looks at the size of the table only; single cells may still be null.
bool GroupChartHasCells(const TableOf<StatisticFF>& cross)
{
    return cross.GetRowCount() > 0 && cross.GetColumnCount() > 0;
}

bool GroupChartHasCells(const TableOf<StatisticFN>& mixed)
{
    return mixed.GetRowCount() > 0 && mixed.GetColumnCount() > 0;
}

} // namespace

// Appends one plot per non-null item, all on a common scale. Titles run parallel to items and may
// be empty, in which case the plots keep the labels they were fed.
void GroupObject::AddBoxPlots(std::vector<std::unique_ptr<Graphic>>& charts,
                              const std::vector<const StatisticN*>& items, const std::vector<String>& titles) const
{
    // A first loop finds the common range before any plot is made. Items spanning 2 to 9 and 4 to
    // 15 give 2 to 15; null items and missing bounds are left out, and if none is usable both ends
    // stay missing.
    double start = MissingValue;
    double end = MissingValue;
    for (const StatisticN* s : items)
    {
        const double low = s ? s->Minimum() : MissingValue;
        const double high = s ? s->Maximum() : MissingValue;
        if (low != MissingValue)
            start = start == MissingValue ? low : std::min(start, low);
        if (high != MissingValue)
            end = end == MissingValue ? high : std::max(end, high);
    }
    const int titleLength = std::max(Service<ResultsSetup>::Get().GetLabelMaximumLength(), 0);
    bool first = true;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const StatisticN* s = items[i];
        if (!s)
            continue;
        auto plot = std::make_unique<GraphicMoustache>();
        // Settings go in before the figures, as for the other charts.
        ApplyChartSettings(*plot);
        FeedBoxPlot(*plot, GroupBoxFigures(*s), false, chartNNPercentiles != 0, true, chartNNDispersion != 0, 1.0);
        // The plots of one summary are read against one scale: the plot
        // takes its scale from its last two values when it lays out.
        if (plot->values.size() >= 10)
        {
            plot->values[8] = start;
            plot->values[9] = end;
        }
        plot->scaleStart = start;
        plot->scaleEnd = end;
        // Replaces the last two of ten labels by the title and an empty one, so the count stays at
        // ten. The index i also counts null items, which keeps each title with its own plot.
        if (i < titles.size() && plot->labels.size() >= 10)
        {
            plot->labels.resize(8);
            plot->AddLabel(titles[i].Abbreviate(titleLength));
            plot->AddEmptyLabel();
        }
        // Stacked, the first one heading the stack.
        plot->compact = true;
        // The first plot actually made gets the room for the axis, even if null items came before
        // it.
        plot->axisRoom = first ? 1 : 0;
        first = false;
        charts.push_back(std::move(plot));
    }
}

std::vector<std::unique_ptr<Graphic>>
GroupObject::BuildCharts(const TableOf<StatisticFF>& cross, const TableOf<StatisticFN>& mixed,
                         const StatisticFFN* threeWay, const StatisticNNN* numeric, const StatisticNNN* reference,
                         std::unique_ptr<Label>& message)
{
    std::vector<std::unique_ptr<Graphic>> made;
    // The message and both markers are cleared before the first return, so nothing from the
    // previous build survives when the chart part is switched off.
    message.reset();
    positiveMarkers = false;
    negativeMarkers = false;
    if (!parts[ChartPart])
        return made;
    const int kind = ChartKind(chartModel);
    const bool hasCross = GroupChartHasCells(cross);
    const bool hasMixed = GroupChartHasCells(mixed);
    const bool hasNumeric = numeric && numeric->GetCategoryCount() > 0;
    if (kind == 11)
    {
        // A null map leaves the list empty; message is passed along so that BuildMap can fill it.
        if (auto map = BuildMap(
                analysis, closedQuestions.GetCount(),
                ResultsText(33442, "L'analyse factorielle n'a pas de sens sur un tel groupe de variables."), message))
            made.push_back(std::move(map));
        return made;
    }
    // Kind 5 needs a cross or three-way table; kind 13 has no three-way builder, so a three-way
    // table alone does not count for it.
    if ((kind == 5 && !hasCross && !threeWay) || (kind == 13 && !hasCross && !hasMixed && !hasNumeric))
        return made;
    // Box plots look at the numeric summary first and the mixed table second, unlike the chain
    // further down, and draw nothing for cross or three-way tables.
    if (kind == 10)
    {
        std::vector<const StatisticN*> items;
        std::vector<String> titles;
        if (hasNumeric)
        {
            for (int i = 0; i < numeric->GetCategoryCount(); ++i)
            {
                // A null category is pushed too, so that items and titles stay aligned;
                // AddBoxPlots skips it.
                items.push_back(numeric->GetCategory(i));
                const Question* q = numeric->GetCategory(i) ? numeric->GetCategory(i)->GetQuestion() : nullptr;
                if (chartNNNames)
                    titles.push_back(q ? Caption(*q) : numeric->GetCategoryLabels().GetAt(i));
            }
            AddBoxPlots(made, items, titles);
        }
        else if (hasMixed)
            for (int r = 0; r < mixed.GetRowCount(); ++r)
            {
                items.clear();
                titles.clear();
                if (const StatisticFN* fn = mixed(r, 0))
                    for (int k = 0; k < fn->GetCategoryCount(); ++k)
                    {
                        items.push_back(fn->GetCategory(k));
                        if (chartFNNames)
                            titles.push_back(fn->GetCategoryLabels().GetAt(k));
                    }
                AddBoxPlots(made, items, titles);
            }
        return made;
    }
    std::unique_ptr<Graphic> chart = MakeGroupChartOfKind(kind);
    if (!chart)
        return made;
    ApplyChartSettings(*chart);
    // The cast holds because kind 13 creates a GraphicDundas. The pointer is a view; chart keeps
    // ownership until it is moved into the list.
    auto* outside = kind == 13 ? static_cast<GraphicDundas*>(chart.get()) : nullptr;
    const Statistics* statistics = study ? study->GetStatistics() : nullptr;
    // Without a study or statistics the normal builders are used.
    const bool compatible = statistics && statistics->GetCompatible() != 0;
    // The first table with content wins: cross, mixed, three-way, then numeric. Within a table,
    // the outside chart is tested before the compatible mode, so kind 13 is not affected by that
    // mode.
    if (hasCross)
    {
        if (outside)
            BuildFFOutsideChart(*outside, cross, chartTranspose != 0, ffPercent);
        else if (compatible)
            BuildFFChartCompatible(*chart, kind, cross, chartTranspose != 0, ffPercent);
        else
            BuildFFChart(*chart, kind, cross);
    }
    else if (hasMixed)
    {
        if (outside)
            BuildFNOutsideChart(*outside, mixed, chartTranspose != 0);
        else if (compatible)
            BuildFNChartCompatible(*chart, kind, mixed, chartTranspose != 0);
        else
            BuildFNChart(*chart, kind, mixed);
        // Has to follow the builder, which sets the markers itself and would otherwise turn them
        // on again.
        if ((palette.mode >= 2 && palette.mode <= 5) || GetDualMode() == 1)
            positiveMarkers = negativeMarkers = false;
    }
    else if (threeWay)
        BuildFFNChart(*chart, kind, *threeWay);
    else if (hasNumeric)
    {
        // Stands in for a null reference; it lives until both calls are done, as they take it by
        // reference.
        const StatisticNNN empty;
        if (outside)
            BuildNNOutsideChart(*outside, kind, *numeric, reference ? *reference : empty);
        else
            BuildNNChart(*chart, kind, *numeric, reference ? *reference : empty);
    }
    else
        return made;
    // Runs last because it overrules the markers of whichever builder was used.
    if (GetDualMode() != 0 && kind >= 1 && kind <= 4)
        positiveMarkers = negativeMarkers = false;
    made.push_back(std::move(chart));
    return made;
}
