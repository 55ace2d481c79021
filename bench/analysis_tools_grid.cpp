// The spreadsheet grid on the reference survey of the survey document
// benchmark (1,000,000 observations, 50 questions): opening on all
// observations (the first page of 5000 with its row numbers and header),
// moving to the last page and back, and painting 40 visible rows (every row
// text built again from the paged answers, as each painted item does). Peak
// memory is reported beside the bytes of the whole answers file.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tools/grid/GridModel.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace quorin;
using namespace quorin::tools;

struct BenchSurvey : bench_survey::ReferenceSurvey
{
    BenchSurvey() : ReferenceSurvey("analysis-tools-grid", "grid", 20261217) {}
};

BenchSurvey& Survey()
{
    static BenchSurvey survey;
    return survey;
}

void ReportMemory(benchmark::State& state, const SurveyDocument& doc, std::size_t pageItems)
{
    state.counters["peak_MB"] = bench_survey::PeakKilobytes() / 1024.0;
    state.counters["answers_file_MB"] =
        static_cast<double>(doc.recordSize) * doc.observationCount / (1024.0 * 1024.0);
    state.counters["page_items"] = static_cast<double>(pageItems);
}

void BM_OpenOnAllObservations(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    std::size_t items = 0;
    for (auto _ : state)
    {
        GridState grid;
        const GridPage page = FillGridPage(doc, grid);
        const std::vector<std::string> labels = GridRowLabels(doc, page.observations);
        benchmark::DoNotOptimize(BuildGridHeader(doc, grid));
        benchmark::DoNotOptimize(BuildGridRow(doc, grid, page.observations.front()));
        items = page.observations.size() + labels.size();
    }
    ReportMemory(state, doc, items);
}
BENCHMARK(BM_OpenOnAllObservations)->Unit(benchmark::kMillisecond);

void BM_PageChange(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    GridState grid;
    std::size_t items = 0;
    bool last = true;
    for (auto _ : state)
    {
        grid.page = last ? 1 << 20 : 0;
        const GridPage page = FillGridPage(doc, grid);
        benchmark::DoNotOptimize(GridRowLabels(doc, page.observations));
        items = page.observations.size();
        last = !last;
    }
    ReportMemory(state, doc, items);
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

void BM_RepaintFortyRows(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    GridState grid;
    grid.page = 100;
    const GridPage page = FillGridPage(doc, grid);
    std::size_t characters = 0;
    for (auto _ : state)
    {
        characters = 0;
        for (int row = 0; row < 40; row++)
            characters += BuildGridRow(doc, grid, page.observations[static_cast<std::size_t>(row) * 7]).size();
        benchmark::DoNotOptimize(characters);
    }
    state.counters["row_chars"] = static_cast<double>(characters) / 40.0;
    ReportMemory(state, doc, page.observations.size());
}
BENCHMARK(BM_RepaintFortyRows)->Unit(benchmark::kMillisecond);

} // namespace
