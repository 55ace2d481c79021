// The questionnaire designer on the reference survey of the document's
// benchmark (1,000,000 observations, records of 140 bytes, two texts): the
// third question moved after the last (the answer files reordered, with the
// MB/s of the rewrite) and a question duplicated; the expertise's data-set
// evaluation on its counts; and, on a survey of 5,000 questions, the rebuild
// of the rows and one repaint of the visible rows.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/design/expertise/DataSetEvaluation.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/design/model/AnswerReorder.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/view/ViewDrawing.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/shell/draw/Fonts.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace
{

using namespace quorin;

constexpr int Observations = 1000000;
constexpr int ViewQuestions = 5000;
constexpr int VisibleRows = 30;

struct BenchSurvey
{
    BenchSurvey()
    {
        bench_survey::InstallQuietMessages();
        bench_survey::DefineReferenceQuestions(doc, 40, 8, 2);
        bench_survey::NameFiles(doc, folder.path, "ref");
        doc.version = 5108;
        RefreshSurveyState(doc);
        // A move with answers saves the questionnaire with them.
        if (!WriteNewSurveyQuestionnaire(doc))
            std::abort();
        bench_survey::WriteReferenceAnswers(doc, Observations, 40, 8, 2, 20261215);
        CheckAnswersFile(doc, 0);
        PrepareObservations(doc);
        RebuildRowOrder(doc);
    }

    bench_survey::TemporaryFolder folder{"analysis-design"};
    SurveyDocument doc;
};

BenchSurvey& Survey()
{
    static BenchSurvey survey;
    return survey;
}

double FilesBytes(const SurveyDocument& doc)
{
    return static_cast<double>(std::filesystem::file_size(doc.answersFileName) +
                               std::filesystem::file_size(doc.openAnswersFileName));
}

// The data-set section of the expertise: one read of the records and of the
// open answers after the counting pass (counted once, before the timing).
void BM_DataSetEvaluation(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    AttachSurvey(doc);
    CountQuestionTypes(doc);
    doc.selection.countsValid = false;
    EnsureQuestionCounts();
    ExpertiseSetup().context.items[5].value = 2000000;
    ExpertiseSetup().context.items[6].value = 1;
    std::size_t length = 0;
    for (auto _ : state)
    {
        std::string text;
        EvaluateDataSet(doc, text);
        length = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["text_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_DataSetEvaluation)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MoveThirdQuestionAfterTheLast(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    double bytes = 0;
    for (auto _ : state)
    {
        RebuildRowOrder(doc);
        SelectRow(2, 3, 0);
        MoveSelectedRows(doc, MoveToEnd, false);
        bytes += FilesBytes(doc);
    }
    state.counters["MB_per_s"] = benchmark::Counter(bytes / (1024.0 * 1024.0), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoveThirdQuestionAfterTheLast)->Unit(benchmark::kMillisecond)->Iterations(3);


// The rewrite alone (the files, not the question table): the third field moved last.
void BM_ReorderAnswerFilesOnly(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    std::vector<int> order;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (q != 2)
            order.push_back(q);
    order.push_back(2);
    double bytes = 0;
    for (auto _ : state)
    {
        if (!ReorderAnswerFiles(doc, order))
            state.SkipWithError("the answer files could not be rewritten");
        bytes += FilesBytes(doc);
    }
    state.counters["MB_per_s"] = benchmark::Counter(bytes / (1024.0 * 1024.0), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReorderAnswerFilesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// Last: the copies have no field in the answer files.
void BM_DuplicateAQuestion(benchmark::State& state)
{
    SurveyDocument& doc = Survey().doc;
    for (auto _ : state)
    {
        RebuildRowOrder(doc);
        SelectRow(0, 3, 0);
        DuplicateSelectedRows(doc);
    }
}
BENCHMARK(BM_DuplicateAQuestion)->Unit(benchmark::kMillisecond)->Iterations(5);

struct ViewSurvey
{
    ViewSurvey()
    {
        for (int i = 0; i < ViewQuestions; i++)
            bench_survey::AddQuestion(doc, i % 3 == 0 ? 4 : 1, i % 3 == 0 ? 0 : 4, "q" + std::to_string(i), true)
                .Libelle.Set("Libellé de la question");
        RebuildQuestionGroups(doc);
    }
    SurveyDocument doc;
};

void BM_RebuildRowsOf5000Questions(benchmark::State& state)
{
    static ViewSurvey survey;
    for (auto _ : state)
    {
        RebuildRowOrder(survey.doc);
        benchmark::DoNotOptimize(Designer().rows.data());
    }
}
BENCHMARK(BM_RebuildRowsOf5000Questions)->Unit(benchmark::kMillisecond);

void BM_RepaintTheVisibleRows(benchmark::State& state)
{
    static ViewSurvey survey;
    RebuildRowOrder(survey.doc);
    ViewLook look;
    look.normal = CreateStyledFont("Arial", -15, 0, 0);
    look.bold = CreateStyledFont("Arial", -15, FontBold, 0);
    look.italic = CreateStyledFont("Arial", -15, FontItalic, 0);
    const int height = RowHeight(15);
    auto bitmap = platform::Bitmap::Create(1000, height * VisibleRows);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    for (auto _ : state)
        for (int r = 0; r < VisibleRows; r++)
            DrawQuestionRow(survey.doc, *dc, 2000 + r, platform::Rect{0, r * height, 1000, (r + 1) * height}, r == 3,
                            look);
}
BENCHMARK(BM_RepaintTheVisibleRows)->Unit(benchmark::kMillisecond);

} // namespace
