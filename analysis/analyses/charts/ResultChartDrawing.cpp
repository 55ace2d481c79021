/*
 * Sends a result table to the drawer of its chart type and plugs that dispatch into the program's
 * chain of chart services. Draw and ApplyKey look at the table's display form and chart type first
 * and pass what they don't handle to the ChainedResultCharts base. InstallResultCharts puts the
 * service in front of the chain, along with the chart dialogs, the barometer options and the
 * distribution window.
 */
#include "analysis/analyses/charts/ResultChartDrawing.h"

#include "analysis/analyses/charts/BarCharts.h"
#include "analysis/analyses/charts/BarometerChart.h"
#include "analysis/analyses/charts/BarometerOptions.h"
#include "analysis/analyses/charts/ChartDialogWindows.h"
#include "analysis/analyses/charts/ChartDialogs.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/charts/DistributionGraph.h"
#include "analysis/analyses/charts/PieCharts.h"
#include "analysis/analyses/charts/ProfileBars.h"
#include "analysis/analyses/charts/ProfileCharts.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"

namespace quorin
{

namespace
{

constexpr int ChartForm = 1;

} // namespace

// Keep this list in step with the switch in DrawResultChart: a type added here alone would be
// reported as drawn with nothing painted, and would no longer reach the chained charts.
bool DrawsChartType(int type)
{
    switch (type)
    {
    case BarsChart:
    case StackedBarsChart:
    case PieChart:
    case SurfaceHistogramChart:
    case BarometerChart:
    case ProfileBarsChart:
    case ProfileLinesChart:
    case RadarChart:
    case RingChart:
    case AreaChart: return true;
    default: return false;
    }
}

bool DrawResultChart(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    const int type = t.ChartType();
    if (!DrawsChartType(type))
        return false;
    // Saved after the early return, so each save meets its RestoreDC and what a drawer selects
    // into the context does not reach the caller's later painting.
    const int saved = dc.SaveDC();
    switch (type)
    {
    case BarsChart: (void)(t.Kind == 1 ? DrawFlatBars(dc, t, origin) : DrawGroupedBars(dc, t, origin)); break;
    case StackedBarsChart: (void)DrawStackedBars(dc, t, origin); break;
    case PieChart: (void)DrawPieChart(dc, t, origin); break;
    case RingChart: (void)DrawRingChart(dc, t, origin); break;
    case SurfaceHistogramChart:
        // Compared by address: SetRowWidths takes no table, so it is called just when the table
        // being drawn is the current result itself.
        if (&t == CurrentResult())
            SetRowWidths();
        (void)DrawClassHistogram(dc, t, origin);
        break;
    case BarometerChart: (void)DrawBarometer(dc, t, origin); break;
    case ProfileBarsChart:
        (void)(t.Kind == 1 || t.Kind == 3 || t.Kind == 13 ? DrawProfileBars(dc, t, origin) : DrawStackedProfileBars(dc, t, origin));
        break;
    case ProfileLinesChart: (void)DrawProfileChart(dc, t, origin); break;
    case RadarChart: (void)DrawRadarChart(dc, t, origin); break;
    case AreaChart: (void)DrawAreaChart(dc, t, origin); break;
    default: break;
    }
    (void)dc.RestoreDC(saved);
    return true;
}

void ProgramResultCharts::Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin)
{
    // The scroll origin is subtracted from the margin, so a view scrolled down by 40 starts the
    // chart 40 units higher.
    if (table.DisplayForm == ChartForm && DrawsChartType(table.Profile[23]))
    {
        // The views draw the program's own current table: drawing stores its
        // chart rectangle and default title into it.
        ResultTable& t = const_cast<ResultTable&>(table);
        (void)DrawResultChart(dc, t, {ResultDrawingMargin - origin.x, ResultDrawingMargin - origin.y});
        return;
    }
    ChainedResultCharts::Draw(dc, table, origin);
}

bool ProgramResultCharts::ApplyKey(ResultTable& table, int code, bool ctrl)
{
    if (table.DisplayForm == ChartForm)
        switch (table.Profile[23])
        {
        case PieChart: return AdjustPieWithKeys(table, code, ctrl);
        case BarometerChart:
        case ProfileBarsChart:
            // Codes outside 1 to 3 end here with false; for these two chart types the chained
            // charts are not asked.
            if (code < 1 || code > 3)
                return false;
            return AdjustBarometerLayout(table, code, ctrl) == 1;
        default: break;
        }
    return ChainedResultCharts::ApplyKey(table, code, ctrl);
}

void InstallResultCharts()
{
    // Static because the installed services are used long after this function has returned.
    static ProgramResultCharts charts;
    charts.InstallInFront();
    static ProgramChartDialogs dialogs;
    Service<ChartOptionDialogs>::Install(&dialogs);
    EnsureBarometerOptionsLoaded();
    InstallDistributionWindow();
}

} // namespace quorin
