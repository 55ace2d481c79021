// The two programs' counting on the same survey, in one process and one
// series: the side-by-side benchmark's uniform survey of 1,000,000
// observations (40 closed questions, 8 numeric, 2 texts), written once to a
// temporary folder and opened by each program as it opens a survey. talvek
// counts the 40 frequency tables from the columns it holds in memory; quorin
// runs its counting pass over the answers file (page cache warm) and makes its
// counts records, each time as the first pass after the opening (its numbers
// without classes yet, so with the pass that finds their range). The figure to read is increments/s (40 per observation);
// the label gives the cores and the load. Pin the run (taskset) and add
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true to
// interleave the two. The setup fails the run when the two programs' counts
// differ.
#include "bench/compare/SyntheticSurvey.h"
#include "bench/support/BenchCores.h"
#include "bench/support/BenchSurveyDocument.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/BatchRun.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/io/File.h"
#include "core/que/QuestionnaireRecords.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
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
        state.SkipWithError("talvek's and quorin's counts differ");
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

void BM_QuorinCountingPass(benchmark::State& state)
{
    SideBySide& data = Data();
    if (!Ready(state, data))
        return;
    for (auto _ : state)
    {
        state.PauseTiming();
        data.AsOpened();
        state.ResumeTiming();
        quorin::ClearEngineCounts();
        quorin::EnsureQuestionCounts();
        benchmark::DoNotOptimize(quorin::QuestionCounts(0)->counts.data());
    }
    Report(state);
}
BENCHMARK(BM_QuorinCountingPass)->Unit(benchmark::kMillisecond);

} // namespace
