// The questionnaire files of the analysis program: opening and copying the
// survey of the survey document benchmark (1,000,000 observations of 40
// closed, 8 numeric and 2 text questions), the older text form read for a
// questionnaire of 2,000 questions, and the answers matrix loaded and saved
// for 100,000 observations of 20 closed, 8 numeric and 2 text questions.
#include "bench/support/BenchSurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswersMatrix.h"
#include "analysis/document/questionnaire/OlderQuestionnaire.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/BatchRun.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/ShellMessages.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

using namespace quorin;

// The program around the survey document, answering as a batch run: no
// dialog, no stage, every question answered yes.
void InstallBatchProgram()
{
    static BatchRun program("banc", true);
    bench_survey::InstallQuietMessages();
    program.Install();
}

// The reference survey saved as the program saves it: its questionnaire, its
// answers and its open answers in the temporary folder.
struct SavedSurvey
{
    SavedSurvey()
    {
        InstallBatchProgram();
        SurveyDocument doc;
        bench_survey::DefineReferenceQuestions(doc, 40, 8, 2);
        bench_survey::NameFiles(doc, folder.path, "ref");
        doc.version = 5108;
        RefreshSurveyState(doc);
        std::ofstream(doc.surveyFileName, std::ios::binary).flush();
        if (SaveSurvey(doc) != 1)
            return;
        bench_survey::WriteReferenceAnswers(doc, Observations, 40, 8, 2, 20261215);
        path = doc.surveyFileName;
        (void)CloseSurvey(doc);
        bytes = static_cast<double>(std::filesystem::file_size(folder.path + "/ref.que") +
                                    std::filesystem::file_size(folder.path + "/ref.rep") +
                                    std::filesystem::file_size(folder.path + "/ref.ouv"));
    }
    static constexpr int Observations = 1000000;
    bench_survey::TemporaryFolder folder{"analysis-opening"};
    std::string path;
    double bytes = 0;
};

SavedSurvey& Saved()
{
    static SavedSurvey survey;
    return survey;
}

// OpenSurvey of the saved survey: the questionnaire read, the answers file
// checked, the observations prepared, the derived state brought up to date.
void OpenReferenceSurvey(benchmark::State& state)
{
    SavedSurvey& s = Saved();
    int observations = 0;
    for (auto _ : state)
    {
        SurveyDocument doc;
        doc.surveyFileName = s.path;
        OpenSurvey(doc, OpenNamed);
        observations = doc.observationCount;
        state.PauseTiming();
        (void)CloseSurvey(doc);
        state.ResumeTiming();
    }
    if (observations != SavedSurvey::Observations)
        state.SkipWithError("the survey did not open with its observations");
    state.counters["observations"] = observations;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(OpenReferenceSurvey)->Unit(benchmark::kMillisecond);

// SaveSurveyAs of the open survey with its answers, into another name.
void CopyReferenceSurvey(benchmark::State& state)
{
    SavedSurvey& s = Saved();
    SurveyDocument doc;
    doc.surveyFileName = s.path;
    OpenSurvey(doc, OpenNamed);
    const std::string target = s.folder.path + "/copie.que";
    for (auto _ : state)
    {
        ProposedSurveyName() = target;
        if (SaveSurveyAs(doc, 5, false, CopyQuestionnaire | CopyAnswers, false) != 1)
            state.SkipWithError("the copy was not made");
    }
    (void)CloseSurvey(doc);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(CopyReferenceSurvey)->Unit(benchmark::kMillisecond);

std::string OlderImage(int questions)
{
    QuestionnaireDescription d;
    d.Titre.Set("Banc");
    for (int i = 0; i < questions; i++)
    {
        QuestionRecord* q = d.AddOwnedQuestion();
        SetQuestionRecordDefaults(*q);
        q->Type = i % 3 == 0 ? 1 : (i % 3 == 1 ? 4 : 6);
        q->NbModalites = 5;
        q->Modalites.Set("tout \xE0 fait;plut\xF4t;ni l'un ni l'autre;plut\xF4t pas;pas du tout");
        q->Libelle.Set("Que pensez-vous de cette proposition, sur une \xE9" "chelle de cinq degr\xE9s ?");
        q->Variable.Set(("Q" + std::to_string(i)).c_str());
        q->Ponderations.fill(UnsetNumber);
    }
    return WriteOlderSurveyBytes(d, 1010);
}

void OlderFormRead(benchmark::State& state)
{
    std::string image = OlderImage(2000);
    std::size_t read = 0;
    for (auto _ : state)
    {
        QuestionnaireDescription d;
        if (ReadOlderSurveyBytes(image.data(), image.size(), d, 0) != 0)
            state.SkipWithError("the older form did not read");
        read = d.questions.size();
    }
    // Every question read, so that the time is that of the whole questionnaire.
    state.counters["questions"] = static_cast<double>(read);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(OlderFormRead)->Unit(benchmark::kMillisecond);

struct MatrixSurvey
{
    MatrixSurvey()
    {
        bench_survey::InstallQuietMessages();
        for (int i = 0; i < 30; i++)
        {
            QuestionRecord& q = bench_survey::AddQuestion(doc, i < 20 ? 1 : (i < 28 ? 4 : 6), 5, "V" + std::to_string(i));
            q.TypeNombre = 4;
            q.index = i;
        }
        bench_survey::NameFiles(doc, folder.path, "b");
        RefreshSurveyState(doc);
        std::string records(static_cast<std::size_t>(Observations) * static_cast<std::size_t>(doc.recordSize), '\0');
        std::string texts;
        for (int o = 0; o < Observations; o++)
        {
            unsigned char* r = reinterpret_cast<unsigned char*>(records.data()) + static_cast<std::size_t>(o) * doc.recordSize;
            for (int i = 0; i < 20; i++)
                r[doc.Question(i).fieldOffset] = static_cast<unsigned char>(1 + (o + i) % 5);
            for (int i = 20; i < 28; i++)
                answer_layout::StoreDouble(r + doc.Question(i).fieldOffset, o * 0.5 + i);
            texts += "oui|non*";
        }
        std::string header(320, '\0');
        answer_layout::FillAnswersHeader(reinterpret_cast<unsigned char*>(header.data()), doc.signature, Observations,
                                         5108);
        std::ofstream(doc.answersFileName, std::ios::binary) << header << records;
        std::ofstream(doc.openAnswersFileName, std::ios::binary) << texts;
        (void)CheckAnswersFile(doc, 127);
        PrepareObservations(doc);
    }
    static constexpr int Observations = 100000;
    bench_survey::TemporaryFolder folder{"analysis-questionnaire"};
    SurveyDocument doc;
};

MatrixSurvey& Matrix()
{
    static MatrixSurvey survey;
    return survey;
}

void MatrixLoad(benchmark::State& state)
{
    MatrixSurvey& s = Matrix();
    for (auto _ : state)
    {
        AnswersMatrix matrix;
        AllocAnswersMatrix(s.doc, matrix);
        LoadAnswersMatrix(s.doc, matrix, true);
        benchmark::DoNotOptimize(matrix.rows[0].data());
        FreeAnswersMatrix(s.doc, matrix);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * MatrixSurvey::Observations *
                            s.doc.recordSize);
}
// A warm-up pass first: the very first touch of a few hundred MB of fresh
// memory costs seconds on a virtual machine whose host has not backed it yet,
// which says nothing of the matrix.
BENCHMARK(MatrixLoad)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void MatrixSave(benchmark::State& state)
{
    MatrixSurvey& s = Matrix();
    AnswersMatrix matrix;
    AllocAnswersMatrix(s.doc, matrix);
    LoadAnswersMatrix(s.doc, matrix, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveAnswersMatrix(s.doc, matrix, true));
    FreeAnswersMatrix(s.doc, matrix);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * MatrixSurvey::Observations *
                            s.doc.recordSize);
}
BENCHMARK(MatrixSave)->Unit(benchmark::kMillisecond);

} // namespace
