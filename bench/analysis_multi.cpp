// The multiple and compound tables on the reference shape of the survey
// document benchmark: 1,000,000 observations of closed questions (ten of 5
// categories, two of 12), about 3 % without answer, in the temporary folder,
// page cache warm, one thread. Measured, each from its own pass over the
// answers: the joined flat tables of the ten 5-category questions (kind 4,
// the counting pass included), the broken-down table of the 5-category
// question by the 24 categories of the two 12-category ones (kind 6) and a
// compound table of 30 lines of kinds 0, 2, 3, 6 and 7 crossed by a
// 5-category question.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/que/QuestionnaireRecords.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using namespace quorin;

constexpr int Observations = 1000000;
constexpr int FiveCategories = 10;
constexpr int Questions = FiveCategories + 2;

struct MultiBenchSurvey
{
    MultiBenchSurvey()
    {
        bench_survey::InstallQuietMessages();
        for (int i = 0; i < Questions; i++)
            (void)bench_survey::AddQuestion(doc, 1, i < FiveCategories ? 5 : 12, "v" + std::to_string(i), true);
        bench_survey::NameFiles(doc, folder.path, "multi");
        doc.version = 5108;
        RefreshSurveyState(doc);
        bench_survey::WriteReferenceAnswers(doc, Observations, Questions, 0, 0, 20261217);
        CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        AttachSurvey(doc);
        // One stratum: the first question's categories 1 and 2.
        doc.selection.strata.push_back(std::make_unique<FilterRecord>());
        FilterRecord& stratum = *doc.selection.strata.back();
        stratum.conditions.resize(1);
        stratum.conditions[0].Operateur = -1;
        stratum.conditions[0].Variable = 0;
        stratum.conditions[0].Compris = 1;
        stratum.conditions[0].Modalites[1] = 1;
        stratum.conditions[0].Modalites[2] = 1;
    }

    bench_survey::TemporaryFolder folder{"analysis-multi"};
    SurveyDocument doc;
};

MultiBenchSurvey& Survey()
{
    static MultiBenchSurvey survey;
    return survey;
}

void Report(benchmark::State& state)
{
    const ResultTable* t = CurrentResult();
    state.counters["rows"] = t ? t->RowCount : 0;
    state.counters["columns"] = t ? t->ColumnCount : 0;
}

void BM_JoinedTenQuestions(benchmark::State& state)
{
    MultiBenchSurvey& survey = Survey();
    MultipleTablesState& s = MultipleTables();
    s = MultipleTablesState{};
    s.kind = MultipleJoined;
    for (int q = 0; q < FiveCategories; q++)
        s.rowVariables.push_back(q);
    for (auto _ : state)
    {
        // The joined tables read the question counts: their pass is the counting pass.
        survey.doc.selection.countsValid = false;
        ClearEngineCounts();
        benchmark::DoNotOptimize(SetUpJuxtaposedTable());
    }
    Report(state);
}
BENCHMARK(BM_JoinedTenQuestions)->Unit(benchmark::kMillisecond);

void BM_BrokenDownByTwelveCategoryQuestions(benchmark::State& state)
{
    (void)Survey();
    MultipleTablesState& s = MultipleTables();
    s = MultipleTablesState{};
    s.kind = MultipleBrokenDown;
    s.rowVariable = 0;
    for (int q : {FiveCategories, FiveCategories + 1})
        for (int v = 1; v <= 12; v++)
            s.columnDefinitions.push_back(EncodeColumnDefinition(q, v));
    EnsureQuestionCounts();
    for (auto _ : state)
        benchmark::DoNotOptimize(SetUpJuxtaposedTable());
    Report(state);
}
BENCHMARK(BM_BrokenDownByTwelveCategoryQuestions)->Unit(benchmark::kMillisecond);

void BM_CompoundThirtyLines(benchmark::State& state)
{
    MultiBenchSurvey& survey = Survey();
    CompoundTable table;
    table.name = "bench";
    table.columnQuestion = 1;
    for (int l = 0; l < 30; l++)
    {
        CompoundLine line;
        switch (l % 6)
        {
        case 0:
        case 1:
            line.kind = LineCategory;
            line.question = 2 + l % 9;
            line.category = 1 + l % 5;
            break;
        case 2: line.kind = LineStratum; line.stratum = 1; break;
        case 3:
            line.kind = LineProfile;
            line.profile.conditions[0] = survey.doc.selection.strata[0]->conditions[0];
            line.profile.conditions[0].Variable = 3;
            break;
        case 4:
            line.kind = LineCumulated;
            line.questions = {4, 5, 6, 7};
            line.category = 2;
            break;
        default: line.kind = LineSubtotal; break;
        }
        table.lines.push_back(line);
    }
    CompoundTables().tables = {table};
    CompoundTables().current = 0;
    CompoundTables().survey = survey.doc.surveyFileName;
    MultipleTables().kind = MultipleCompound;
    EnsureQuestionCounts();
    for (auto _ : state)
        benchmark::DoNotOptimize(SetUpJuxtaposedTable());
    Report(state);
}
BENCHMARK(BM_CompoundThirtyLines)->Unit(benchmark::kMillisecond);

} // namespace
