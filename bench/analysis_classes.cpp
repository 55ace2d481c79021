// The automatic classification and the numeric classes on the reference
// survey of the survey document benchmark: 1,000,000 observations of 40
// closed questions, 8 numeric questions stored as doubles and 2 short texts,
// in the temporary folder. Measured: a classification on 5 numeric criteria
// into 6 classes from random centres (every iteration until the sizes stay),
// and the numeric classes of one numeric question (its values read and
// ordered, the first layout, the counts, the value list and the summary with
// quartiles and deciles). Targets on one core: under 3 s and under 0.5 s;
// bench/analyses_vs_r.sh compares the numeric classes with R's sort,
// quantiles and table(cut()) of the same values (BENCH_R_EXPORT).
// The iterations alone (criteria read once) give the time per iteration
// compared with R's Lloyd k-means by bench/analyses_vs_r.sh; with
// BENCH_KMEANS_EXPORT set to a folder they write the criteria (doubles, row
// after row) and the start's observations (1-based, one a line) there.
#include "analysis/analyses/classify/ClassificationData.h"
#include "analysis/analyses/classify/ClassificationRuns.h"
#include "analysis/analyses/classify/RandomDraws.h"
#include "analysis/analyses/numeric/NumericClasses.h"
#include "analysis/analyses/numeric/NumericReading.h"
#include "analysis/analyses/numeric/NumericSummary.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "bench/support/BenchSurveyDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

using namespace quorin;

constexpr int Closed = bench_survey::ReferenceSurvey::Closed;

struct BenchSurvey : bench_survey::ReferenceSurvey
{
    BenchSurvey() : ReferenceSurvey("analysis-classes", "classes", 20261215) { AttachSurvey(doc); }
};

BenchSurvey& Survey()
{
    static BenchSurvey survey;
    return survey;
}

void BM_ClassifyFiveCriteriaIntoSixClasses(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    const std::vector<int> criteria = {Closed, Closed + 1, Closed + 2, Closed + 3, Closed + 4};
    int iterations = 0;
    double criterion = 0.0;
    for (auto _ : state)
    {
        ClassificationData data;
        if (!ReadClassificationData(doc, criteria, -1, data))
        {
            state.SkipWithError("the answers could not be read");
            break;
        }
        ClassificationRandom random;
        random.Seed(1);
        KMeansRun run;
        if (!ComputeClassification(data, 6, false, false, SelectionExponents{}, random, run))
        {
            state.SkipWithError("no start found");
            break;
        }
        iterations = run.iterations;
        // Read back as the counter, never through DoNotOptimize: this library's
        // GCC form of it may hand a double back changed.
        criterion = run.criterion;
        benchmark::DoNotOptimize(run.classes.data());
    }
    state.counters["iterations"] = iterations;
    state.counters["criterion"] = criterion;
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
}
BENCHMARK(BM_ClassifyFiveCriteriaIntoSixClasses)->Unit(benchmark::kMillisecond);

const ClassificationData& FiveCriteria()
{
    static const ClassificationData data = []
    {
        ClassificationData read;
        if (!ReadClassificationData(Survey().doc, {Closed, Closed + 1, Closed + 2, Closed + 3, Closed + 4}, -1, read))
            read = ClassificationData{};
        return read;
    }();
    return data;
}

void ExportForR(const ClassificationData& data, const KMeansRun& start, const std::string& folder)
{
    std::ofstream values(folder + "/criteria.bin", std::ios::binary);
    values.write(reinterpret_cast<const char*>(data.values.data()),
                 static_cast<std::streamsize>(data.values.size() * sizeof(double)));
    std::ofstream starts(folder + "/starts.txt");
    for (const KMeansClass& c : start.classes)
        starts << c.previousSize + 1 << '\n';
}

void BM_MovingCentresIterations(benchmark::State& state)
{
    const ClassificationData& data = FiveCriteria();
    if (data.observationCount == 0)
        state.SkipWithError("the answers could not be read");
    double seconds = 0.0;
    long long iterations = 0;
    for (auto _ : state)
    {
        KMeansRun run;
        PrepareRun(data, 6, false, run);
        ClassificationRandom random;
        random.Seed(1);
        if (!ChooseRandomCentres(data, run, random))
            state.SkipWithError("no start found");
        if (const char* folder = std::getenv("BENCH_KMEANS_EXPORT"); folder != nullptr && iterations == 0)
            ExportForR(data, run, folder);
        const auto begin = std::chrono::steady_clock::now();
        IterateCentres(data, run);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        iterations += run.iterations;
        benchmark::DoNotOptimize(run.classes.data());
    }
    state.counters["iterations"] = static_cast<double>(iterations) / static_cast<double>(state.iterations());
    state.counters["ms_per_iteration"] = iterations > 0 ? 1000.0 * seconds / static_cast<double>(iterations) : 0.0;
    state.SetItemsProcessed(state.iterations() * data.observationCount);
}
BENCHMARK(BM_MovingCentresIterations)->Unit(benchmark::kMillisecond);

void BM_NumericClassesOfOneQuestion(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    bench_survey::ExportAnswersForR(doc, {Closed}, "classes.bin");
    for (auto _ : state)
    {
        NumericClasses study;
        study.question = Closed;
        if (!ReadNumericValues(doc, study))
            state.SkipWithError("the answers could not be read");
        SetInitialClasses(study, doc.Question(Closed));
        CountClasses(study);
        const NumericStatistics stats = ComputeNumericStatistics(study);
        benchmark::DoNotOptimize(NumericValueLines(study, stats, false).size());
        benchmark::DoNotOptimize(BuildNumericSummary(study, stats).size());
    }
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
}
BENCHMARK(BM_NumericClassesOfOneQuestion)->Unit(benchmark::kMillisecond);

} // namespace
