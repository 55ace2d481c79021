// The two programs' counting on the same survey, in one process and one
// series: the side-by-side benchmark's uniform survey of 1,000,000
// observations (40 closed questions, 8 numeric, 2 texts), written once to a
// temporary folder and opened by each program as it opens a survey. talvek
// counts the 40 frequency tables from the columns it holds in memory; quorin
// runs its counting pass and makes its counts records: as the first pass
// after the opening, from the answers file (page cache warm) with its
// numbers without classes yet, so with the pass that finds their range; as
// the second, reading the file again and keeping its rows; and as the passes
// after them, from the rows it holds (as talvek holds its columns since the
// opening). The figure to read is increments/s (40 per observation); the
// label gives the cores and the load. Pin the run (taskset) and add
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true to
// interleave them. The setup fails the run when the two programs' counts
// differ, from the file or from the rows held.
#include "bench/compare/SyntheticSurvey.h"
#include "bench/support/BenchCores.h"
#include "bench/support/BenchSurveyDocument.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/BatchRun.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/counting/HeldAnswers.h"
#include "core/io/File.h"
#include "core/que/QuestionnaireRecords.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr int Observations = 1000000;

struct SideBySide
{
    SideBySide()
    {
        static quorin::BatchMessages messages;
        static quorin::BatchRun batch("bench", false);
        messages.Install();
        batch.Install();
        const std::string que = folder.path + "/survey.que";
        if (!synthetic::MakeSurvey(Observations, synthetic::Shape::Uniform)->WriteQuestionnaireFile(File(que.c_str()), true))
            return;
        if (talvek.ReadQuestionnaireFile(File(que.c_str()), 0, false) != SurveyReadResult::Read || talvek.answersUnread)
            return;
        quorin::SurveyDocument& doc = quorin::TheSurvey();
        doc.surveyFileName = que;
        quorin::OpenSurvey(doc, quorin::OpenNamed);
        if (!doc.surveyOpen)
            return;
        quorin::AttachSurvey(doc);
        for (int q = 0; q < doc.QuestionCount(); q++)
            opening.push_back(doc.Question(q));
        opened = true;
        sameCounts = SameCounts();
        // The answers are held once the file is older than a change the file
        // system's clock could miss.
        quorin::AnswersFileStamp stamp;
        while (quorin::StampAnswersFile(doc.answersFileName, stamp) &&
               !quorin::IsSettledBefore(stamp, quorin::FileClockNow(), 2100000000))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The second read keeps the rows, the third counts them.
        sameCounts = sameCounts && SameCounts() && quorin::Held().IsCurrentFor(doc) && SameCounts() &&
                     quorin::Counts().fromHeldRows;
    }

    // The questions as the opening left them: the numbers without the
    // classes that a first pass lays out from their range.
    void AsOpened()
    {
        quorin::SurveyDocument& doc = quorin::TheSurvey();
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            doc.Question(q).Classes = opening[static_cast<std::size_t>(q)].Classes;
            doc.Question(q).NbModalites = opening[static_cast<std::size_t>(q)].NbModalites;
            doc.Question(q).Modalites = opening[static_cast<std::size_t>(q)].Modalites;
        }
    }
    ~SideBySide()
    {
        if (opened)
            (void)quorin::CloseSurvey(quorin::TheSurvey());
    }

    // talvek's 40 tables; the sum of their totals.
    double TalvekTables() const
    {
        StatisticRules rules;
        Samples none;
        Statistics list;
        double total = 0;
        for (int q = 0; q < synthetic::ClosedCount; q++)
            total += list.GetStatisticF(none, *talvek.GetQuestion(q), rules)->GetTotal(1);
        return total;
    }

    // Every category's count of the 40 questions, talvek's against quorin's.
    bool SameCounts() const
    {
        quorin::ClearEngineCounts();
        quorin::EnsureQuestionCounts();
        StatisticRules rules;
        Samples none;
        Statistics list;
        for (int q = 0; q < synthetic::ClosedCount; q++)
        {
            const Vector& counts = list.GetStatisticF(none, *talvek.GetQuestion(q), rules)->GetCounts();
            const quorin::QuestionAccumulator* record = quorin::QuestionCounts(q);
            if (record == nullptr || record->counts.size() != static_cast<std::size_t>(counts.GetCount()) + 1)
                return false;
            for (int k = 0; k < counts.GetCount(); k++)
                if (static_cast<double>(record->counts[static_cast<std::size_t>(k) + 1]) != counts[k])
                    return false;
        }
        return true;
    }

    bench_survey::TemporaryFolder folder{"counting-side-by-side"};
    Survey talvek;
    std::vector<QuestionRecord> opening;
    bool opened = false;
    bool sameCounts = false;
};

SideBySide& Data()
{
    static SideBySide data;
    return data;
}

bool Ready(benchmark::State& state, const SideBySide& data)
{
    if (!data.opened)
        state.SkipWithError("the survey could not be written or opened");
    else if (!data.sameCounts)
        state.SkipWithError("talvek's and quorin's counts differ, or quorin holds no answers");
    return data.opened && data.sameCounts;
}

void Report(benchmark::State& state)
{
    const double increments = static_cast<double>(synthetic::ClosedCount) * Observations;
    state.counters["increments/s"] =
        benchmark::Counter(increments * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("cores " + benchcores::Text(benchcores::ThreadCores()) + ", " + benchcores::LoadText());
}

void BM_TalvekFortyFrequencyTables(benchmark::State& state)
{
    SideBySide& data = Data();
    if (!Ready(state, data))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(data.TalvekTables());
    Report(state);
}
BENCHMARK(BM_TalvekFortyFrequencyTables)->Unit(benchmark::kMillisecond);

// quorin's passes, each made from nothing after prepare() (not timed);
// false when the survey is not ready.
template <typename Prepare> bool QuorinPasses(benchmark::State& state, Prepare&& prepare)
{
    SideBySide& data = Data();
    if (!Ready(state, data))
        return false;
    for (auto _ : state)
    {
        state.PauseTiming();
        prepare(data);
        state.ResumeTiming();
        quorin::ClearEngineCounts();
        quorin::EnsureQuestionCounts();
        benchmark::DoNotOptimize(quorin::QuestionCounts(0)->counts.data());
    }
    Report(state);
    return true;
}

// From the rows held since an earlier read of the file (read twice first
// when another benchmark left none).
void BM_QuorinCountingPass(benchmark::State& state)
{
    for (int read = 0; read < 2 && !quorin::Held().IsCurrentFor(quorin::TheSurvey()); read++)
    {
        quorin::ClearEngineCounts();
        quorin::EnsureQuestionCounts();
    }
    if (QuorinPasses(state, [](SideBySide&) {}) && !quorin::Counts().fromHeldRows)
        state.SkipWithError("the pass did not count the rows held");
}
BENCHMARK(BM_QuorinCountingPass)->Unit(benchmark::kMillisecond);

// The second read of the unchanged file, which keeps its rows.
void BM_QuorinCountingPassKeeping(benchmark::State& state)
{
    if (QuorinPasses(state, [](SideBySide&) { quorin::Held().Drop(); }) &&
        !quorin::Held().IsCurrentFor(quorin::TheSurvey()))
        state.SkipWithError("the pass kept no rows");
}
BENCHMARK(BM_QuorinCountingPassKeeping)->Unit(benchmark::kMillisecond);

// The first pass after the opening, from the answers file.
void BM_QuorinCountingPassFromFile(benchmark::State& state)
{
    (void)QuorinPasses(state, [](SideBySide& data) {
        data.AsOpened();
        quorin::Held().Forget();
    });
}
BENCHMARK(BM_QuorinCountingPassFromFile)->Unit(benchmark::kMillisecond);

} // namespace
