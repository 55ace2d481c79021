// The text analysis's corpus of one text question over the reference survey
// (1,000,000 observations, 2 short texts each, every observation selected),
// with its peak memory beside the corpus bytes; and the text the preview of a
// tabulated file shows, prepared from a 10 MB file held in memory.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/TextCorpus.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/tabulated/TabulatedDialogs.h"
#include "analysis/document/opening/SurveyState.h"

#include <benchmark/benchmark.h>

#include <limits>
#include <string>

namespace
{

using namespace quorin;

constexpr int Closed = bench_survey::ReferenceSurvey::Closed;
constexpr int Numeric = bench_survey::ReferenceSurvey::Numeric;

struct CorpusSurvey : bench_survey::ReferenceSurvey
{
    // The open answers read once, as the text analysis finds them.
    CorpusSurvey() : ReferenceSurvey("analysis-corpus", "corpus", 20261217) { (void)EnsureOpenAnswersCache(doc); }
};

CorpusSurvey& Survey()
{
    static CorpusSurvey survey;
    return survey;
}

void BM_BuildTextCorpus(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    CorpusMemoryLimit() = [] { return std::numeric_limits<long long>::max(); };
    const long long before = bench_survey::PeakKilobytes();
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(BuildTextCorpus(doc, Closed + Numeric, true));
        bytes = 0;
        for (const std::string& page : TheTextCorpus().pages)
            bytes += page.size();
    }
    state.counters["corpus_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["pages"] = static_cast<double>(TheTextCorpus().pages.size());
    state.counters["peak_growth_MB"] = static_cast<double>(bench_survey::PeakKilobytes() - before) / 1024.0;
    FreeTextCorpus();
}
BENCHMARK(BM_BuildTextCorpus)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TabulatedPreviewText(benchmark::State& state)
{
    std::string file = "Export\r\nSEXE\tNOTE\tQ1\tQ2\tCOMMENTAIRE\r\n";
    while (file.size() < 10u * 1024u * 1024u)
        file += "Homme\t12\tOui\tNon\tUne remarque assez longue sur la question\r\n";
    const ExchangeSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareTabulatedPreview(file, settings, 2));
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_TabulatedPreviewText)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace


