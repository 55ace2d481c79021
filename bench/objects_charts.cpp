// Three charts as a results page shows them, at 400 x 300 anti-aliased: a
// stacked bar chart of 12 categories, a pie of 8 labelled sectors and a
// factorial map of 200 labelled points. Layout, paint and PNG save are timed
// apart (target: layout and paint under 2 ms each, the whole render with
// the PNG under 10 ms, so that ten cards render in a tenth of a second).
#include "objects/charts/ChartImage.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicCard.h"
#include "objects/charts/GraphicRing.h"
#include "ui/draw/DC.h"
#include "ui/draw/PlatformObjects.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

// Times the stages of showing a chart separately, each on the same bar, pie and map data. A maker
// function returns a filled chart and LayOutChart gives it a width and lays it out. The layout
// benchmark repeats that step, while painting and saving start from a chart laid out once before
// timing begins. The data comes from loop indexes alone, so every run draws the same charts.
constexpr int BenchWidth = 400;
constexpr int BenchHeight = 300;

std::unique_ptr<Graphic> MakeBars()
{
    auto chart = std::make_unique<GraphicBars>();
    // Matches the three values added per category below; change both together.
    chart->groupSizes = {3};
    for (int c = 0; c < 12; ++c)
    {
        // Each category adds two labels, its name and then a number, so there are 24 labels for 36
        // values.
        chart->AddLabel(("Categorie " + std::to_string(c + 1)).c_str());
        chart->AddLabel(std::to_string(10 + c).c_str());
        for (int s = 0; s < 3; ++s)
        {
            // Values stay between 3 and 13: category 1, series 2 gives 3 + (7 + 10) % 11 = 9.
            chart->AddValue(3 + (c * 7 + s * 5) % 11);
            chart->AddColour(0x2040C0 + 0x300000 * s);
        }
    }
    return chart;
}

std::unique_ptr<Graphic> MakePie()
{
    auto chart = std::make_unique<GraphicPie>();
    for (int i = 0; i < 8; ++i)
    {
        // Values run from 5 to 26 and add up to 124, so sectors range from about 4% to 21% of the
        // pie.
        chart->AddValue(5 + i * 3);
        chart->AddLabel(("Reponse " + std::to_string(i + 1)).c_str());
        chart->AddColour(0x102030 * (i + 1));
    }
    return chart;
}

std::unique_ptr<Graphic> MakeMap()
{
    auto chart = std::make_unique<GraphicCard>();
    for (int t = 0; t < 200; ++t)
    {
        // Keeps x within 13 and y within 7 of zero; point 0 lands at (1, 0).
        chart->AddCoordinate(std::cos(t * 0.7) * (1 + t % 13));
        chart->AddValue(std::sin(t * 1.3) * (1 + t % 7));
        chart->AddLabel(("P" + std::to_string(t)).c_str());
        chart->AddColour(0x0080FF);
        chart->markerSizes.push_back(6);
    }
    chart->itemsEnd = chart->recordsEnd = chart->variablesEnd = 200;
    // These two follow the 200 point labels, at indexes 200 and 201, so label t still belongs to
    // point t.
    chart->AddLabel("F1");
    chart->AddLabel("F2");
    return chart;
}

using ChartMaker = std::unique_ptr<Graphic> (*)();

// Declared first in each benchmark, so drawing stops only after the chart and the bitmap are
// destroyed.
struct BenchDrawing
{
    BenchDrawing() { StartDrawingObjects(96); }
    ~BenchDrawing() { StopDrawingObjects(); }
};

void LayOutChart(Graphic& chart, DC& dc)
{
    // The height goes back to zero on each call, so a repeated layout starts from the same
    // rectangle as the first.
    chart.rect = {0, 0, BenchWidth, 0};
    chart.Layout(dc);
}

void ChartLayout(benchmark::State& state, ChartMaker make)
{
    BenchDrawing drawing;
    auto chart = make();
    DC dc(BenchWidth, BenchHeight);
    for (auto _ : state)
        LayOutChart(*chart, dc);
    state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void ChartPaint(benchmark::State& state, ChartMaker make)
{
    BenchDrawing drawing;
    auto chart = make();
    DC dc(BenchWidth, BenchHeight);
    LayOutChart(*chart, dc);
    for (auto _ : state)
    {
        // Part of the timed work. Without it, anti-aliased edges would be blended over those of
        // the pass before.
        dc.FillRectangle({0, 0, BenchWidth, BenchHeight}, 0xFFFFFF);
        chart->Paint(dc);
    }
    state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void ChartSave(benchmark::State& state, ChartMaker make)
{
    BenchDrawing drawing;
    auto chart = make();
    DC dc(BenchWidth, BenchHeight);
    LayOutChart(*chart, dc);
    const std::string folder = std::filesystem::temp_directory_path().string() + "/bench-charts";
    std::filesystem::create_directories(folder);
    const String base = String((folder + "/chart").c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderComponentImage(*chart, base, 0xFFFFFF, true, 4, 0));
    state.counters["charts/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Runs after the timing and removes the whole folder, so nothing else should be kept there.
    std::filesystem::remove_all(folder);
}

} // namespace

// The second argument names the case, as in ChartLayout/bars. No iteration count is fixed, so the
// library may call the function several times, making a new chart on each call.
BENCHMARK_CAPTURE(ChartLayout, bars, MakeBars)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartLayout, pie, MakePie)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartLayout, map, MakeMap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartPaint, bars, MakeBars)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartPaint, pie, MakePie)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartPaint, map, MakeMap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartSave, bars, MakeBars)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartSave, pie, MakePie)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartSave, map, MakeMap)->Unit(benchmark::kMillisecond);
