// The principal components analysis of the analysis program on the reference
// shape of the survey document benchmark: 1,000,000 observations of 20
// numeric questions (about 3 % without answer), in the temporary folder, page
// cache warm, one thread. Measured: the analysis itself (the sums pass, the
// correlations, the factors and the coordinates pass; target under 1.5 s),
// and the repaint of a map of 5,000 shown observations from its off-screen
// bitmap (target under 16 ms), beside the drawing that makes the bitmap.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace quorin;

constexpr int Numeric = 20;

struct FactorBenchSurvey
{
    explicit FactorBenchSurvey(int observations)
    {
        bench_survey::InstallQuietMessages();
        bench_survey::DefineReferenceQuestions(doc, 0, Numeric, 0);
        bench_survey::NameFiles(doc, folder.path, "ref");
        doc.version = 5108;
        RefreshSurveyState(doc);
        bench_survey::WriteReferenceAnswers(doc, observations, 0, Numeric, 0, 20261217);
        CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        AttachSurvey(doc);
        RefreshSurveyState(doc);
        std::vector<int> numeric;
        for (int q = 0; q < Numeric; q++)
            numeric.push_back(q);
        bench_survey::ExportAnswersForR(doc, numeric, "components.bin");
    }

    bench_survey::TemporaryFolder folder{"analysis-factor"};
    SurveyDocument doc;
};

void ChooseAllCriteria()
{
    AcpCriteria().clear();
    for (int q = 0; q < Numeric; q++)
        AcpCriteria().push_back(q);
}

void BM_PrincipalComponentsOfTwentyQuestions(benchmark::State& state)
{
    static FactorBenchSurvey survey(1000000);
    AttachSurvey(survey.doc);
    ChooseAllCriteria();
    if (PrepareAcp() == 0)
    {
        state.SkipWithError("preparation failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeAcp());
    state.counters["observations"] = survey.doc.observationCount;
}
BENCHMARK(BM_PrincipalComponentsOfTwentyQuestions)->Unit(benchmark::kMillisecond);

struct MapBench
{
    MapBench() : survey(5000)
    {
        AttachSurvey(survey.doc);
        ChooseAllCriteria();
        (void)PrepareAcp();
        (void)ComputeAcp();
        CurrentMapBlock()->displayFlags = ShowObservations | ShowCriteria;
        CurrentMapBlock()->observationDisplay = OnePointEach;
    }
    FactorBenchSurvey survey;
};

MapBench& Map()
{
    static MapBench map;
    return map;
}

void BM_DrawMapOfFiveThousandPoints(benchmark::State& state)
{
    (void)Map();
    auto bitmap = platform::Bitmap::Create(1000, 1000);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    for (auto _ : state)
    {
        DrawFactorialResult(*dc, 800, 600);
        dc->Flush();
    }
}
BENCHMARK(BM_DrawMapOfFiveThousandPoints)->Unit(benchmark::kMillisecond);

void BM_RepaintMapFromItsBitmap(benchmark::State& state)
{
    (void)Map();
    auto picture = platform::Bitmap::Create(1000, 1000);
    {
        auto dc = platform::DeviceContext::CreateForBitmap(picture);
        DrawFactorialResult(*dc, 800, 600);
        dc->Flush();
    }
    auto window = platform::Bitmap::Create(800, 600);
    auto dc = platform::DeviceContext::CreateForBitmap(window);
    for (auto _ : state)
    {
        dc->DrawBitmap(*picture, -40, -20);
        dc->Flush();
    }
}
BENCHMARK(BM_RepaintMapFromItsBitmap)->Unit(benchmark::kMillisecond);

} // namespace
