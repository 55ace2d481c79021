// The answer journal under many submissions at once: each thread stores an
// observation of 30 answers and waits until its entry is on disk, as a reply
// of the study server does. One flush serves every entry appended while the
// one before ran, so the rate is far above one flush per submission.
#include "study/online/AnswerJournal.h"

#include "core/text/StdString.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

constexpr int JournalQuestions = 30;

struct JournalFixture
{
    JournalFixture()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/journalXXXXXX";
        folder = mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
        survey = std::make_unique<DBase>(File((folder + "/etude.que").c_str()), "bench");
        for (int q = 1; q <= JournalQuestions; ++q)
        {
            const std::string name = "Q" + std::to_string(q);
            const unsigned type = q % 3 == 1 ? TypeClosed : q % 3 == 2 ? TypeNumeric : TypeText;
            studytest::AddQuestion(*survey, type, name.c_str(), type == TypeClosed ? "un;deux;trois;quatre" : "");
        }
        survey->SetRecordCount(1024);
        for (int o = 0; o < 1024; ++o)
            for (int q = 0; q < JournalQuestions; ++q)
                survey->GetQuestion(q)->SetValueText(o, FromStdString(std::to_string(1 + (o + q) % 4)), -1);
        journal = std::make_unique<AnswerJournal>(AnswerJournal::PathFor(folder + "/etude.que"));
        (void)journal->Open(*survey);
    }
    ~JournalFixture()
    {
        journal.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string folder;
    std::unique_ptr<DBase> survey;
    std::unique_ptr<AnswerJournal> journal;
};

void BM_DurableSubmissions(benchmark::State& state)
{
    static JournalFixture fixture;
    int o = static_cast<int>(state.thread_index()) * 64;
    std::int64_t failed = 0;
    for (auto _ : state)
    {
        const std::uint64_t ticket = fixture.journal->Append(*fixture.survey, o % 1024);
        failed += fixture.journal->WaitDurable(ticket) ? 0 : 1;
        ++o;
    }
    state.counters["submissions_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failed));
}
BENCHMARK(BM_DurableSubmissions)->Threads(1)->Threads(16)->Threads(64)->UseRealTime()->MinTime(2.0);

} // namespace
