// The multiple regression and the correlation of two variables on the
// reference shape of the survey document benchmark: 1,000,000 observations
// of 40 closed questions and, here, 11 numeric ones (about 3 % without
// answer each), in the temporary folder, page cache warm, one thread.
// Measured: the regression of the first numeric question on the 10 others
// (its pass, correlations and model), the stepwise model on the same
// correlations, and the correlation of two of them (its pass and line) with
// the scatter plot drawn on its grid. Targets: the regression under 0.5 s,
// the correlation under 0.3 s.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/regression/RegressionRun.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/TwoVariableCorrelation.h"
#include "analysis/analyses/regression/TwoVariablePlot.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace quorin;

constexpr int Observations = 1000000;
constexpr int Closed = 40;
constexpr int Numeric = 11;

struct RegressionBenchSurvey
{
    RegressionBenchSurvey()
    {
        bench_survey::InstallQuietMessages();
        bench_survey::DefineReferenceQuestions(doc, Closed, Numeric, 0);
        bench_survey::NameFiles(doc, folder.path, "ref");
        doc.version = 5108;
        RefreshSurveyState(doc);
        bench_survey::WriteReferenceAnswers(doc, Observations, Closed, Numeric, 0, 20261217);
        CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        AttachSurvey(doc);
        std::vector<int> numeric;
        for (int k = 0; k < Numeric; k++)
            numeric.push_back(Closed + k);
        bench_survey::ExportAnswersForR(doc, numeric, "regression.bin");
    }

    bench_survey::TemporaryFolder folder{"analysis-regression"};
    SurveyDocument doc;
};

RegressionBenchSurvey& Survey()
{
    static RegressionBenchSurvey survey;
    return survey;
}

void ChooseNumeric(int count)
{
    RegressionQuestionList().clear();
    for (int k = 0; k < count; k++)
        RegressionQuestionList().push_back(Closed + k);
}

void BM_RegressionOnTenVariables(benchmark::State& state)
{
    (void)Survey();
    ChooseNumeric(Numeric);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunRegression());
    state.counters["observations"] = Regression().Count();
    state.counters["R2"] = Regression().model.R2();
    FreeRegressionWork();
}
BENCHMARK(BM_RegressionOnTenVariables)->Unit(benchmark::kMillisecond);

void BM_StepwiseModelOnTheCorrelations(benchmark::State& state)
{
    (void)Survey();
    ChooseNumeric(Numeric);
    if (RunRegression() != 1)
        state.SkipWithError("no regression");
    Regression().model.stepwise = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeRegressionModel());
    state.counters["terms"] = Regression().model.TermCount();
    FreeRegressionWork();
}
BENCHMARK(BM_StepwiseModelOnTheCorrelations)->Unit(benchmark::kMillisecond);

void BM_CorrelationOfTwoWithTheGrid(benchmark::State& state)
{
    (void)Survey();
    ChooseNumeric(2);
    auto bitmap = platform::Bitmap::Create(800, 800);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PrepareTwoVariableData());
        // The plot's settings live in its table's map block.
        if (MapBlock* b = CurrentMapBlock())
            b->observationDisplay = RegroupOnGrid | SizeByCellCount;
        benchmark::DoNotOptimize(DrawTwoVariablePlot(*dc, platform::Point{0, 0}, platform::Size{800, 800}));
        dc->Flush();
    }
    state.counters["observations"] = Regression().Count();
    FreeTwoVariableWork();
}
BENCHMARK(BM_CorrelationOfTwoWithTheGrid)->Unit(benchmark::kMillisecond);

} // namespace
