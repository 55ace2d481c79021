// On-line answers over 100,000 observations of 20 questions on one thread:
// importing an answers file of 100,000 request lines into a survey opened
// exclusively (no login check, no merge), and building the query line of
// every observation, as the study server hands a study's answers out. The
// figure to read is lines per second each way.
#include "bench/support/BenchStudySettings.h"
#include "core/ServerMode.h"
#include "core/Service.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

constexpr int benchLines = 100000;
constexpr int benchQuestions = 20;

class BenchShellValues : public StudyShellValues
{
public:
    int GetSurveyOpenMode() const override { return 2; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    void ShowSheet(Study&, Sheet&) override {}
};

// A study of 20 questions (odd ones closed "a;b;c;d", even ones numeric);
// its answers are never written: the database names a folder of its own.
std::unique_ptr<Study> MakeBenchStudy(const std::string& folder)
{
    auto study = std::make_unique<Study>();
    const File file((folder + "/bench.que").c_str());
    auto database = std::make_unique<DBase>(file, "bench");
    database->SetDatabaseFile(file);
    for (int n = 0; n < benchQuestions; n++)
    {
        auto* q = new Question(database.get());
        q->SetNameText(String(("Q" + std::to_string(n + 1)).c_str()));
        q->SetType(n % 2 == 0 ? TypeClosed : TypeNumeric);
        if (n % 2 == 0)
            q->SetModalities(Strings());
        database->InsertQuestion(q, -1);
        if (n % 2 == 0)
            for (const char* label : {"a", "b", "c", "d"})
                q->AddModality(label);
    }
    study->SetDatabase(std::move(database));
    study->id = "BENCH";
    return study;
}

std::string WriteBenchAnswers(Study& study, const std::string& folder)
{
    const std::string cs = study.GetSurvey()->GetRecordFingerprint(false, false).GetText();
    const std::string file = folder + "/answers.txt";
    std::ofstream out(file, std::ios::binary);
    for (int line = 0; line < benchLines; line++)
    {
        out << "id=BENCH&cs=" << cs;
        for (int n = 0; n < benchQuestions; n++)
            out << "&v" << n + 1 << '=' << (n % 2 == 0 ? (line + n) % 4 + 1 : line % 90 + n);
        out << "\r\n";
    }
    return file;
}

struct BenchEnvironment
{
    BenchEnvironment()
    {
        previousSettings = Service<StudySettings>::Install(&settings);
        previousShell = Service<StudyShellValues>::Install(&shell);
        folder = (std::filesystem::temp_directory_path() / "bench_study_online").string();
        std::filesystem::create_directories(folder);
        // Nobody is asked anything when a write fails.
        SetServerMode(true);
    }
    ~BenchEnvironment()
    {
        Service<StudySettings>::Install(previousSettings);
        Service<StudyShellValues>::Install(previousShell);
        SetServerMode(false);
        std::filesystem::remove_all(folder);
    }
    BenchStudySettings settings;
    BenchShellValues shell;
    StudySettings* previousSettings;
    StudyShellValues* previousShell;
    std::string folder;
};

void BM_ImportAnswerLines(benchmark::State& state)
{
    BenchEnvironment environment;
    std::unique_ptr<Study> study = MakeBenchStudy(environment.folder);
    const std::string file = WriteBenchAnswers(*study, environment.folder);
    std::int64_t lines = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        study->GetSurvey()->SetRecordCount(0);
        state.ResumeTiming();
        String message;
        String detail;
        // The closing save of an exclusive survey is part of the import; its
        // target folder holds no questionnaire, so the write itself is short.
        const int saved = study->ImportWebAnswers(file.c_str(), false, message, detail);
        if (saved != benchLines)
            state.SkipWithError("not every line was saved");
        lines += saved;
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportAnswerLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildAnswerQueries(benchmark::State& state)
{
    BenchEnvironment environment;
    std::unique_ptr<Study> study = MakeBenchStudy(environment.folder);
    const std::string file = WriteBenchAnswers(*study, environment.folder);
    String message;
    String detail;
    (void)study->ImportWebAnswers(file.c_str(), false, message, detail);
    std::int64_t lines = 0;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        for (int o = 0; o < study->GetSurvey()->GetRecordCount(); o++)
            bytes += static_cast<std::size_t>(study->BuildAnswerQuery(o).GetLength());
        lines += study->GetSurvey()->GetRecordCount();
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildAnswerQueries)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
