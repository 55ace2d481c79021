// The automatic classification and the numeric classes on the reference
// survey of the survey document benchmark: 1,000,000 observations of 40
// closed questions, 8 numeric questions stored as doubles and 2 short texts,
// in the temporary folder. Measured: a classification on 5 numeric criteria
// into 6 classes from random centres (every iteration until the sizes stay),
// and the numeric classes of one numeric question (its values read and
// ordered, the first layout, the counts, the value list and the summary with
// quartiles and deciles). Targets on one core: under 3 s and under 0.5 s.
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
    for (auto _ : state)
    {
        ClassificationData data;
        if (!ReadClassificationData(doc, criteria, -1, data))
            state.SkipWithError("the answers could not be read");
        ClassificationRandom random;
        random.Seed(1);
        KMeansRun run;
        if (!ComputeClassification(data, 6, false, false, SelectionExponents{}, random, run))
            state.SkipWithError("no start found");
        iterations = run.iterations;
        benchmark::DoNotOptimize(run.criterion);
    }
    state.counters["iterations"] = iterations;
    state.SetItemsProcessed(state.iterations() * doc.observationCount);
}
BENCHMARK(BM_ClassifyFiveCriteriaIntoSixClasses)->Unit(benchmark::kMillisecond);

void BM_NumericClassesOfOneQuestion(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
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
