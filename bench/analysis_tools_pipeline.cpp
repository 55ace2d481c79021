// The variable pipeline on the reference survey of the survey document's
// benchmark (1,000,000 observations, records of 140 bytes): a 32-bit integer
// variable of prepared values appended, then deleted again. Each way is one
// sequential read and one sequential write of the answers file; records per
// second and the peak memory beside the answer-buffer size are reported.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace quorin;

constexpr int Observations = 1000000;

struct BenchSurvey
{
    BenchSurvey()
    {
        bench_survey::InstallQuietMessages();
        bench_survey::DefineReferenceQuestions(doc, 40, 8, 2);
        bench_survey::NameFiles(doc, folder.path, "ref");
        doc.version = 5108;
        RefreshSurveyState(doc);
        bench_survey::WriteReferenceAnswers(doc, Observations, 40, 8, 2, 20261215);
        CheckAnswersFile(doc, 0);
        RegisterPipelineKinds();
        // The caller's prepared values exist before the survey's first
        // preparation, whose check of the open answers maps that whole file:
        // the peak measured beside it is then the pipeline's own.
        Pipeline().observationClassNumbers.assign(Observations, 0);
        for (int i = 0; i < Observations; i++)
            Pipeline().observationClassNumbers[static_cast<std::size_t>(i)] = i % 7;
        PrepareObservations(doc);
    }

    bench_survey::TemporaryFolder folder{"analysis-tools"};
    SurveyDocument doc;
};

void BM_AppendThenDeleteInt32Variable(benchmark::State& state)
{
    static BenchSurvey survey;
    SurveyDocument& doc = survey.doc;
    const double before = bench_survey::PeakKilobytes();
    for (auto _ : state)
    {
        auto fresh = InitQuestion();
        CopyQuestion(*fresh, doc.questionTemplate);
        doc.questionTemplate.Type = 4;
        doc.questionTemplate.TypeNombre = 2;
        doc.questionTemplate.Variable.Set("CLASSE");
        Pipeline().combinationKind = ClassNumbersKind;
        Pipeline().nameGiven = true;
        const int q = tools::AppendNewVariable(doc, ReformatWaitKind);
        if (q < 0)
        {
            state.SkipWithError("the variable was not added");
            break;
        }
        PendingMark(doc, q) = MarkDeleted;
        if (!tools::ApplyVariableChanges(doc, ReformatWaitKind))
        {
            state.SkipWithError("the variable was not deleted");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 2LL * Observations);
    state.counters["records_per_s_each_way"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2.0 * Observations, benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = bench_survey::PeakKilobytes() / 1024.0;
    state.counters["peak_growth_MB"] = (bench_survey::PeakKilobytes() - before) / 1024.0;
    state.counters["answer_buffer_MB"] = SurveyDocument::AnswerBufferBytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_AppendThenDeleteInt32Variable)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
