// The table of means of the analysis program on the reference shape of the
// survey document benchmark: 1,000,000 observations of 40 closed questions
// (2 to 12 categories, about 3 % without answer) and 8 numeric questions, in
// the temporary folder, page cache warm, one thread. Measured: the table of
// means of the 12-category question by the 8 numeric questions, in one pass,
// with its analysis of variance and the Student marks of every cell; and
// the two evaluations of a battery of numeric questions in one pass: 7
// criteria beside a global question (their means and correlations), and 4
// criteria beside a second battery of 4 (both means).
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/analyses/means/MeansLayout.h"
#include "analysis/analyses/means/TwoEvaluations.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "core/que/QuestionnaireRecords.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

using namespace quorin;

constexpr int Observations = 1000000;
constexpr int Closed = 40;
constexpr int Numeric = 8;
// Question 10 has 12 categories.
constexpr int TwelveCategories = 10;

struct MeansBenchSurvey
{
    MeansBenchSurvey()
    {
        bench_survey::InstallQuietMessages();
        for (int i = 0; i < Closed + Numeric; i++)
        {
            QuestionRecord& q = bench_survey::AddQuestion(doc, i < Closed ? 1 : 4, i < Closed ? 2 + i % 11 : 6,
                                                          "v" + std::to_string(i), true);
            q.TypeNombre = 4;
        }
        bench_survey::NameFiles(doc, folder.path, "ref");
        doc.version = 5108;
        RefreshSurveyState(doc);
        bench_survey::WriteReferenceAnswers(doc, Observations, Closed, Numeric, 0, 20261216);
        CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        AttachSurvey(doc);
        InstallMeansAnalyses();
        std::vector<int> exported = {TwelveCategories};
        for (int k = 0; k < Numeric; k++)
            exported.push_back(Closed + k);
        bench_survey::ExportAnswersForR(doc, exported, "means.bin");
    }

    bench_survey::TemporaryFolder folder{"analysis-means"};
    SurveyDocument doc;
};

void BM_MeansTableByEightCriteriaWithTests(benchmark::State& state)
{
    static MeansBenchSurvey survey;
    EnsureQuestionCounts();
    QuestionChoice& choice = ChosenQuestions();
    double grand = 0.0;
    for (auto _ : state)
    {
        choice.MeansRowQuestion = TwelveCategories;
        choice.CriteriaList.clear();
        for (int v = Closed; v < Closed + Numeric; v++)
            choice.CriteriaList.push_back(v);
        choice.CriteriaCount = Numeric;
        if (BuildCategoryMeansTable() != 1)
        {
            state.SkipWithError("no table of means");
            break;
        }
        ResultTable& t = *CurrentResult();
        t.StatisticsFlags() = MarkDifferentMeans | MarkDiscriminatingCriteria;
        ComputeResultTable();
        grand += CurrentCategoryMeans()->variance[1].F;
    }
    ReleaseCategoryMeans();
    benchmark::DoNotOptimize(grand);
    state.counters["observations"] = SelectedObservationCount();
}
BENCHMARK(BM_MeansTableByEightCriteriaWithTests)->Unit(benchmark::kMillisecond);

void BM_TwoEvaluationsOfNumericQuestions(benchmark::State& state)
{
    static MeansBenchSurvey survey;
    EnsureQuestionCounts();
    const int mode = static_cast<int>(state.range(0));
    const int criteria = mode == GlobalEvaluation ? Numeric - 1 : Numeric / 2;
    QuestionChoice& choice = ChosenQuestions();
    double first = 0.0;
    for (auto _ : state)
    {
        choice.CriteriaList.clear();
        for (int v = Closed; v < Closed + criteria; v++)
            choice.CriteriaList.push_back(v);
        choice.CriteriaCount = criteria;
        TwoEvaluations().mode = mode;
        TwoEvaluations().seconds.clear();
        for (int v = Closed + criteria; v < Closed + Numeric; v++)
            TwoEvaluations().seconds.push_back(v);
        if (CreateTwoEvaluationsTable() != 1)
        {
            state.SkipWithError("no table of two evaluations");
            break;
        }
        first += CurrentResult()->ShownValues[1][2];
    }
    state.counters["second_of_first_row"] = first / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TwoEvaluationsOfNumericQuestions)->Arg(GlobalEvaluation)->Arg(SecondEvaluation)->Unit(benchmark::kMillisecond);

} // namespace
