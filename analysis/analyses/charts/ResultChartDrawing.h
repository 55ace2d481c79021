#pragma once

#include "analysis/tabulation/windows/ResultCharts.h"
#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

// The one entry of the result charts: the chart of the table drawn by the
// drawer of its chart type at the chart origin; and the charts service the
// program installs, which hands the types drawn by other analyses (and the
// maps) to the charts installed before it.
namespace quorin
{

struct ResultTable;

// Whether a drawer of this folder draws the chart type.
bool DrawsChartType(int chartType);
// Draws the table's chart; false when its type is not drawn here.
bool DrawResultChart(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);

class ProgramResultCharts : public ChainedResultCharts
{
public:
    // The view's scroll origin: the chart starts at the view's margins.
    void Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin) override;
    // Pies: their diameter, ratio and depth; barometers and profile bars:
    // their values and zone widths (F12, Shift+F5, F5).
    bool ApplyKey(ResultTable& table, int code, bool ctrl) override;
};

// Installs the charts in front of those installed before and the
// distribution graph window.
void InstallResultCharts();

} // namespace quorin
