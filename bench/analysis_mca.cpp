// The multiple correspondence analysis of the analysis program on the
// reference shape of the survey document benchmark: 1,000,000 observations of
// 10 single-answer questions of 5 categories (about 3 % without answer), in
// the temporary folder, page cache warm, one thread. Measured: the analysis
// (preparation, Burt pass, removal, extraction and the coordinates pass;
// target under 2 s), and the repaint of a map of its 50 categories with
// 5,000 shown observations from its off-screen bitmap (target under 16 ms),
// beside the drawing that makes the bitmap.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/analyses/mca/McaDisplays.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace quorin;

constexpr int Closed = 10;
constexpr int Categories = 5;

struct McaBenchSurvey
{
    explicit McaBenchSurvey(int observations)
    {
        bench_survey::InstallQuietMessages();
        bench_survey::DefineReferenceQuestions(doc, Closed, 0, 0);
        for (int q = 0; q < Closed; q++)
        {
            doc.questions[static_cast<std::size_t>(q)]->NbModalites = Categories;
            doc.questions[static_cast<std::size_t>(q)]->Modalites.Set("a ; b ; c ; d ; e ;");
        }
        bench_survey::NameFiles(doc, folder.path, "ref");
        doc.version = 5108;
        RefreshSurveyState(doc);
        bench_survey::WriteReferenceAnswers(doc, observations, Closed, 0, 0, 20261217);
        CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        AttachSurvey(doc);
        RefreshSurveyState(doc);
    }

    bench_survey::TemporaryFolder folder{"analysis-mca"};
    SurveyDocument doc;
};

void ChooseAllQuestions()
{
    AcpCriteria().clear();
    for (int q = 0; q < Closed; q++)
        AcpCriteria().push_back(q);
}

void BM_McaOfTenQuestions(benchmark::State& state)
{
    static McaBenchSurvey survey(1000000);
    AttachSurvey(survey.doc);
    ChooseAllQuestions();
    for (auto _ : state)
    {
        if (PrepareMca() == 0 || ComputeMca() == 0)
        {
            state.SkipWithError("analysis failed");
            return;
        }
    }
    state.counters["entries"] = static_cast<double>(Mca().entries.size());
    FreeMca();
}
BENCHMARK(BM_McaOfTenQuestions)->Unit(benchmark::kMillisecond);

struct MapBench
{
    MapBench() : survey(5000)
    {
        AttachSurvey(survey.doc);
        ChooseAllQuestions();
        Mca().nonResponseOption = 0;
        (void)PrepareMca();
        (void)ComputeMca();
        CurrentMapBlock()->displayFlags = ShowObservations | ShowCategories;
        CurrentMapBlock()->observationDisplay = OnePointEach;
    }
    McaBenchSurvey survey;
};

MapBench& Map()
{
    static MapBench map;
    return map;
}

void BM_DrawMcaMap(benchmark::State& state)
{
    (void)Map();
    auto bitmap = platform::Bitmap::Create(1000, 1000);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    for (auto _ : state)
    {
        DrawMcaResult(*dc, 800, 600);
        dc->Flush();
    }
    state.counters["categories"] = static_cast<double>(Mca().entries.size());
}
BENCHMARK(BM_DrawMcaMap)->Unit(benchmark::kMillisecond);

void BM_RepaintMcaMapFromItsBitmap(benchmark::State& state)
{
    (void)Map();
    auto picture = platform::Bitmap::Create(1000, 1000);
    {
        auto dc = platform::DeviceContext::CreateForBitmap(picture);
        DrawMcaResult(*dc, 800, 600);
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
BENCHMARK(BM_RepaintMcaMapFromItsBitmap)->Unit(benchmark::kMillisecond);

} // namespace
