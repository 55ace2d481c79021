// The result charts of the analysis program drawn into an image surface and
// recorded twice as a picture (once to measure, once to keep): a grouped bar
// chart of 12 x 12, a pie of 20 sectors, a barometer of 40 lines and a radar
// of 12 spokes. One thread.
#include "analysis/analyses/charts/BarCharts.h"
#include "analysis/analyses/charts/BarometerChart.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/charts/PieCharts.h"
#include "analysis/analyses/charts/ProfileCharts.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Metafile.h"
#include "platform/image/Bitmap.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

using namespace quorin;
using Drawer = std::function<void(platform::DeviceContext&, ResultTable&)>;

// A cross table of rows x columns with its totals.
std::unique_ptr<ResultTable> Cross(int rows, int columns)
{
    auto t = std::make_unique<ResultTable>();
    t->Kind = 2;
    // One row and one column more than asked for, to hold the totals: 12 x 12 gives 13 x 13. Cells
    // are counted from 1.
    t->RowCount = rows + 1;
    t->ColumnCount = columns + 1;
    for (int r = 1; r <= rows; r++)
        for (int c = 1; c <= columns; c++)
        {
            // A fixed pattern from 1 to 50, so each run draws the same chart and no inner cell is
            // empty. Row 3, column 4 gives (21 + 52) % 50 + 1 = 24.
            const double v = (r * 7 + c * 13) % 50 + 1;
            t->Cells[r][c] = v;
            // The totals are summed in place, which relies on a new table starting with zero
            // cells.
            t->Cells[r][columns + 1] += v;
            t->Cells[rows + 1][c] += v;
            t->Cells[rows + 1][columns + 1] += v;
        }
    for (int r = 1; r <= rows + 1; r++)
        t->RowLabels[static_cast<std::size_t>(r)] = "Ligne " + std::to_string(r);
    for (int c = 1; c <= columns + 1; c++)
        t->ColumnHeaders[static_cast<std::size_t>(c)] = "Colonne " + std::to_string(c);
    // Columns stay in their natural order: slot 0 holds column 1, slot 1 column 2. All slots are
    // filled, not just those in use.
    for (int k = 0; k < ResultSlots; k++)
        t->ColumnOrder[static_cast<std::size_t>(k)] = k + 1;
    t->subtitle = "Graphique de mesure";
    t->Profile[1] = 1;
    t->Profile[2] = 1;
    t->BarThickness() = 60;
    t->GraphHeight() = 200;
    t->GraphDiameter() = 200;
    t->MarkerSize() = 4;
    t->ChartOptions() = GraphShowCounts;
    return t;
}

// A table with one column of values, made from a cross table. With a single column the total
// column repeats it: in row 1 both cells hold 21.
std::unique_ptr<ResultTable> Flat(int rows)
{
    auto t = Cross(rows, 1);
    t->Kind = 1;
    t->ColumnCount = 2;
    return t;
}

// Owns the table and keeps its drawing function beside it; the table is passed at each call, so
// the same one is drawn again in every iteration.
struct Chart
{
    std::unique_ptr<ResultTable> table;
    Drawer draw;
};

// The case numbers are the benchmark arguments and must keep the order of Names. Any number other
// than 0, 1 or 2 gives the radar chart.
Chart Make(int which)
{
    switch (which)
    {
    case 0: return {Cross(12, 12), [](platform::DeviceContext& dc, ResultTable& t) { (void)DrawGroupedBars(dc, t, {30, 30}); }};
    case 1: return {Flat(20), [](platform::DeviceContext& dc, ResultTable& t) { (void)DrawPieChart(dc, t, {30, 30}); }};
    case 2: return {Cross(40, 5), [](platform::DeviceContext& dc, ResultTable& t) { (void)DrawBarometer(dc, t, {30, 30}); }};
    default: return {Flat(12), [](platform::DeviceContext& dc, ResultTable& t) { (void)DrawRadarChart(dc, t, {30, 30}); }};
    }
}

const char* const Names[] = {"GroupedBars12x12", "Pie20", "Barometer40", "Radar12"};

// The table is built once, outside the timed loop. Clearing the bitmap and flushing the context
// are inside it, so their cost counts in the result.
void BM_DrawChart(benchmark::State& state)
{
    Chart chart = Make(static_cast<int>(state.range(0)));
    auto bitmap = platform::Bitmap::Create(1400, 1400);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    for (auto _ : state)
    {
        bitmap->Fill(0xFFFFFFFF);
        chart.draw(*dc, *chart.table);
        dc->Flush();
    }
    state.SetLabel(Names[state.range(0)]);
}

void BM_RecordChartPicture(benchmark::State& state)
{
    Chart chart = Make(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Shared state of the chart code, kept on for both passes so that the measured and the
        // kept picture are drawn under the same setting.
        Charts().recordingPicture = true;
        {
            // The starting size does not matter here: this picture is dropped, and only the
            // rectangle that the drawing leaves in the table is used.
            auto measure = platform::Metafile::Create(1, 1);
            auto dc = platform::DeviceContext::CreateForMetafile(measure);
            chart.draw(*dc, *chart.table);
        }
        const platform::Rect r = chart.table->graphRect;
        // The charts start at 30, 30, so adding 30 to the right and bottom edges leaves an equal
        // margin. A chart ending at 700, 400 gets a picture of 730 x 430.
        auto picture = platform::Metafile::Create(r.right + 30, r.bottom + 30);
        {
            // The inner block ends the context before the flag is cleared and the picture is
            // handed over.
            auto dc = platform::DeviceContext::CreateForMetafile(picture);
            chart.draw(*dc, *chart.table);
        }
        Charts().recordingPicture = false;
        benchmark::DoNotOptimize(picture);
    }
    state.SetLabel(Names[state.range(0)]);
}

} // namespace

// Both ends of the range are included, giving charts 0 to 3. A new chart needs a case in Make, an
// entry in Names and a higher bound in both registrations.
BENCHMARK(BM_DrawChart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordChartPicture)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
