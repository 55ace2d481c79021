// The tabulation engine of the analysis program on the reference shape of
// the survey document benchmark: 1,000,000 observations of 40 closed
// questions (2 to 12 categories, about 3 % without answer) and 8 numeric
// questions, in the temporary folder, page cache warm, one thread. Measured:
// the counting pass over the 40 closed questions, unweighted and weighted by
// a numeric question (the figure to read is weighted_increments_per_s); the
// 40 flat tables with their test columns, titles and commentary; and 10 cross
// tables with chi-square of pairs of the closed questions, from the pass that
// counts their pairs; a table of means of a numeric question by the
// 12-category question (one pass each), the eight such tables, and a
// characteristics table of that question with 10 criteria (one pass); and
// the repaint of the visible part of a 64 x 64 and a 256 x 256 table.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/tables/FlatTable.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

using namespace quorin;

constexpr int Observations = 1000000;
constexpr int Closed = 40;
constexpr int Numeric = 8;
constexpr int CrossTables = 10;

struct TabulationBenchSurvey
{
    TabulationBenchSurvey()
    {
        bench_survey::InstallQuietMessages();
        for (int i = 0; i < Closed + Numeric; i++)
        {
            QuestionRecord& q = bench_survey::AddQuestion(doc, i < Closed ? 1 : 4, i < Closed ? 2 + i % 11 : 6,
                                                          "v" + std::to_string(i), true);
            q.TypeNombre = 4;
            for (int k = 1; k < 6; k++)
                q.Classes[static_cast<std::size_t>(k)] = 200.0 * k;
        }
        bench_survey::NameFiles(doc, folder.path, "ref");
        doc.version = 5108;
        RefreshSurveyState(doc);
        bench_survey::WriteReferenceAnswers(doc, Observations, Closed, Numeric, 0, 20261216);
        CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        AttachSurvey(doc);
    }

    void Weighting(bool on)
    {
        doc.weightingOn = on;
        doc.weightQuestion = Closed;
        doc.selection.countsValid = false;
    }

    bench_survey::TemporaryFolder folder{"analysis-tabulation"};
    SurveyDocument doc;
};

TabulationBenchSurvey& Survey()
{
    static TabulationBenchSurvey survey;
    return survey;
}

void CountingPass(benchmark::State& state, bool weighted)
{
    TabulationBenchSurvey& survey = Survey();
    Counts().programmedPairs.clear();
    EngineSurvey().questionnaire.crossTables.clear();
    survey.Weighting(weighted);
    for (auto _ : state)
    {
        ClearEngineCounts();
        benchmark::DoNotOptimize(CountAnswers());
    }
    double increments = static_cast<double>(Closed) * SelectedObservationCount();
    state.counters["weighted_increments_per_s"] =
        benchmark::Counter(increments * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["observations"] = SelectedObservationCount();
}

void BM_CountingPassUnweighted(benchmark::State& state) { CountingPass(state, false); }
BENCHMARK(BM_CountingPassUnweighted)->Unit(benchmark::kMillisecond);

void BM_CountingPassWeighted(benchmark::State& state) { CountingPass(state, true); }
BENCHMARK(BM_CountingPassWeighted)->Unit(benchmark::kMillisecond);

void BM_FortyFlatTablesWithTests(benchmark::State& state)
{
    TabulationBenchSurvey& survey = Survey();
    survey.Weighting(false);
    EnsureQuestionCounts();
    std::size_t notes = 0;
    for (auto _ : state)
    {
        for (int q = 0; q < Closed; q++)
        {
            ResultTable& t = NewResultTable(1);
            t.Source = QuestionCounts(q);
            t.CellContentMode() = FlatShares;
            t.StatisticsFlags() |= 0x10;
            t.DisplayFlags() |= 8;
            BuildResultLayout();
            ResetResultNotes();
            UpdateResultTitles();
            notes += t.Notes.size() + t.Title.size();
            FreeResultTable();
        }
    }
    benchmark::DoNotOptimize(notes);
    state.SetItemsProcessed(state.iterations() * Closed);
}
BENCHMARK(BM_FortyFlatTablesWithTests)->Unit(benchmark::kMillisecond);

void ProgramTenPairs()
{
    Counts().programmedPairs.clear();
    EngineSurvey().questionnaire.crossTables.clear();
    for (int p = 0; p < CrossTables; p++)
        ProgramCrossPair(2 * p, 2 * p + 1);
}

// The pass that counts the ten pairs (with the 40 questions), then the
// tables: the whole computation from the answers file to the chi-squares.
void BM_TenCrossTablesWithChiSquare(benchmark::State& state)
{
    TabulationBenchSurvey& survey = Survey();
    survey.Weighting(false);
    double chi = 0.0;
    for (auto _ : state)
    {
        ProgramTenPairs();
        ClearEngineCounts();
        (void)CountAnswers();
        for (int p = 0; p < CrossTables; p++)
        {
            ResultTable& t = NewResultTable(2);
            t.Source = FindCrossRecord(2 * p, 2 * p + 1);
            t.StatisticsFlags() |= 16 | 2048;
            BuildResultLayout();
            ResetResultNotes();
            UpdateResultTitles();
            chi += t.Statistics()[0];
            FreeResultTable();
        }
    }
    Counts().programmedPairs.clear();
    EngineSurvey().questionnaire.crossTables.clear();
    benchmark::DoNotOptimize(chi);
    state.SetItemsProcessed(state.iterations() * CrossTables);
}
BENCHMARK(BM_TenCrossTablesWithChiSquare)->Unit(benchmark::kMillisecond);

// The tables alone, from the cross records of a pass already made.
void BM_TenCrossTablesFromTheirRecords(benchmark::State& state)
{
    TabulationBenchSurvey& survey = Survey();
    survey.Weighting(false);
    ProgramTenPairs();
    ClearEngineCounts();
    (void)CountAnswers();
    double chi = 0.0;
    for (auto _ : state)
        for (int p = 0; p < CrossTables; p++)
        {
            ResultTable& t = NewResultTable(2);
            t.Source = FindCrossRecord(2 * p, 2 * p + 1);
            t.StatisticsFlags() |= 16 | 2048;
            BuildResultLayout();
            UpdateResultTitles();
            chi += t.Statistics()[0];
            FreeResultTable();
        }
    Counts().programmedPairs.clear();
    EngineSurvey().questionnaire.crossTables.clear();
    benchmark::DoNotOptimize(chi);
    state.SetItemsProcessed(state.iterations() * CrossTables);
}
BENCHMARK(BM_TenCrossTablesFromTheirRecords)->Unit(benchmark::kMillisecond);

// Question 10 has 12 categories.
constexpr int TwelveCategories = 10;

// The survey unweighted and without cross tables, its counts made.
void MeansBenchStart()
{
    Survey().Weighting(false);
    Counts().programmedPairs.clear();
    EngineSurvey().questionnaire.crossTables.clear();
    EnsureQuestionCounts();
}

// The table of means of question v by the 12-category question and question
// 0, made in one pass over the answers; its grand total.
double MeansBenchTable(benchmark::State& state, int v)
{
    QuestionChoice& choice = ChosenQuestions();
    choice.MeansRowQuestion = TwelveCategories;
    choice.MeansColumnQuestion = 0;
    choice.CriteriaList = {v};
    choice.CriteriaCount = 1;
    if (!CreateMeansTable())
    {
        state.SkipWithError("no table of means");
        return 0.0;
    }
    ResultTable& t = *CurrentResult();
    return t.ShownValues[t.RowCount][t.ColumnCount];
}

void BM_MeansTableByTwelveCategories(benchmark::State& state)
{
    MeansBenchStart();
    double grand = 0.0;
    for (auto _ : state)
        grand += MeansBenchTable(state, Closed);
    ReleaseResultTable();
    benchmark::DoNotOptimize(grand);
    state.counters["observations"] = SelectedObservationCount();
}
BENCHMARK(BM_MeansTableByTwelveCategories)->Unit(benchmark::kMillisecond);

// The eight numeric questions measured by the 12-category question in turn:
// a table of means holds one measured question, so eight tables, eight passes.
void BM_MeansTablesOfTheEightNumericQuestions(benchmark::State& state)
{
    MeansBenchStart();
    double grand = 0.0;
    for (auto _ : state)
        for (int v = Closed; v < Closed + Numeric; v++)
            grand += MeansBenchTable(state, v);
    ReleaseResultTable();
    benchmark::DoNotOptimize(grand);
    state.SetItemsProcessed(state.iterations() * Numeric);
}
BENCHMARK(BM_MeansTablesOfTheEightNumericQuestions)->Unit(benchmark::kMillisecond);

void BM_CharacteristicsTableTenCriteria(benchmark::State& state)
{
    TabulationBenchSurvey& survey = Survey();
    survey.Weighting(false);
    Counts().programmedPairs.clear();
    EngineSurvey().questionnaire.crossTables.clear();
    EnsureQuestionCounts();
    CharacteristicsSetup& setup = Characteristics();
    setup.RowQuestion = TwelveCategories;
    setup.Criteria = {0, 1, 2, 3, 4, Closed, Closed + 1, Closed + 2, Closed + 3, Closed + 4};
    std::size_t length = 0;
    for (auto _ : state)
    {
        if (!RunCharacteristicsPass())
            state.SkipWithError("no characteristics table");
        length += FormatResultCell(1, 1).size();
    }
    FreeCharacteristicsBuffers();
    benchmark::DoNotOptimize(length);
}
BENCHMARK(BM_CharacteristicsTableTenCriteria)->Unit(benchmark::kMillisecond);

// The automatic analysis to the screen, computing only: the flat tables of
// the 48 questions and the ten programmed cross tables, over counts already made.
void BM_AutomaticAnalysisComputing(benchmark::State& state)
{
    TabulationBenchSurvey& survey = Survey();
    survey.Weighting(false);
    ProgramTenPairs();
    ClearEngineCounts();
    EnsureQuestionCounts();
    int tables = 0;
    for (auto _ : state)
        tables = ComputeAutomaticTables(FamilyFlat | FamilyCross);
    state.counters["tables"] = tables;
}
BENCHMARK(BM_AutomaticAnalysisComputing)->Unit(benchmark::kMillisecond);

// A window of 1000 x 700 over a table of n rows and columns (64 and 256,
// both larger than the window): the widths are measured once, each repaint
// draws what the window shows, so the two times should agree.
void BM_RepaintVisiblePartOfLargeTable(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ResultTable& t = NewResultTable(15);
    t.RowCount = n;
    t.ColumnCount = n;
    for (int i = 1; i <= n; i++)
    {
        t.RowLabels[static_cast<std::size_t>(i)] = "ligne " + std::to_string(i);
        t.ColumnHeaders[static_cast<std::size_t>(i)] = "colonne " + std::to_string(i);
        t.RowFlags[static_cast<std::size_t>(i)] = FlagData;
        t.ColumnFlags[static_cast<std::size_t>(i)] = FlagData;
        for (int j = 1; j <= n; j++)
            t.ShownValues[i][j] = t.Cells[i][j] = (i * 31 + j * 17) % 1000;
    }
    auto bitmap = platform::Bitmap::Create(1000, 700);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    dc->IntersectClipRect(platform::Rect{0, 0, 1000, 700});
    (void)PaintResultTable(*dc);
    for (auto _ : state)
    {
        bitmap->Fill(0xFFFFFFFF);
        benchmark::DoNotOptimize(PaintResultTable(*dc));
        dc->Flush();
    }
    FreeResultTable();
}
BENCHMARK(BM_RepaintVisiblePartOfLargeTable)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace
