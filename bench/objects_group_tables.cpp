// The tables of group cards, built into real writers, since every
// recomputation rebuilds the card's table and a profile change recomputes
// every card of a sheet. Targets: each of the closed-question table, the
// three-way table and the means table under 5 ms on one core; 100 tables of
// numeric by closed questions or more per second.
#include "bench/support/BenchStudySettings.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/formats/ResultsFormat.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"

#include "core/Service.h"
#include "stats/numeric/MeansByCategory.h"
#include "study/StudySettings.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Times how fast the statistics held by a card become a table of cells. Each benchmark keeps its
// own GroupTableBench, adds questions with pseudo-random answers, sets the card's options and
// formats and calls Recompute; RunTableBuilds then repeats the build alone, with an empty Cells
// writer for each pass. The order matters: the builds are handed the statistics left on the card
// by Recompute, so questions and options must come before it.
constexpr int GroupBenchRecords = 20000;

// The card's settings with room for the 200 questions of the means table.
class GroupBenchSetup : public cardstest::FakeResultsSetup
{
public:
    int GetMaxGroupVariables() const override { return 1000; }
};

// A survey of random answers with a card over it; the card computes its
// statistics once, each build then fills a fresh writer.
struct GroupTableBench
{
    // Members stand in order of dependence. Each service follows the settings it points to, and
    // the card follows the sheet, study and survey it is given, so it is destroyed before them.
    BenchStudySettings studySettings;
    ScopedService<StudySettings> studyInstalled{&studySettings};
    cardstest::CardServices services;
    GroupBenchSetup setup;
    ScopedService<ResultsSetup> setupInstalled{&setup};
    Survey survey;
    cardstest::CardStudy study;
    cardstest::CardSheet sheet;
    std::unique_ptr<GroupObject> card;
    // A fixed start value: the same calls in the same order give the same answers on every run.
    std::uint64_t state = 12345;
    std::vector<std::string> names;

    GroupTableBench()
    {
        survey.SetRecordCount(GroupBenchRecords);
        study.survey = &survey;
        card = std::make_unique<GroupObject>(&sheet);
        card->study = &study;
        card->survey = &survey;
    }

    // Steps a linear congruential generator, whose unsigned 64-bit arithmetic wraps by design, and
    // returns 0 to n - 1; n must be above zero. The shift keeps the top 31 bits, because the low
    // bits of such a generator repeat in short cycles.
    int Next(int n)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    }

    // Builds labels from the name, such as A_1;A_2;A_3, and draws a code from 1 to categories for
    // each record. The draws come from the stream shared with Numeric, so adding or moving a
    // question changes the answers of those after it.
    void Closed(const std::string& name, int categories)
    {
        std::string labels;
        for (int k = 1; k <= categories; ++k)
            labels += (k > 1 ? ";" : "") + name + "_" + std::to_string(k);
        Question* q = studytest::AddQuestion(survey, 1, name.c_str(), labels.c_str());
        std::vector<int> codes;
        for (int r = 0; r < GroupBenchRecords; ++r)
            codes.push_back(Next(categories) + 1);
        studytest::SetCodes(*q, codes);
        card->AddVariable(name.c_str(), StatisticRules());
    }

    // Values are tenths from 0.0 to 99.9: a draw of 257 becomes 25.7.
    void Numeric(const std::string& name)
    {
        Question* q = studytest::AddQuestion(survey, 16, name.c_str());
        std::vector<double> values;
        for (int r = 0; r < GroupBenchRecords; ++r)
            values.push_back(Next(1000) / 10.0);
        studytest::SetNumbers(*q, values);
        card->AddVariable(name.c_str(), StatisticRules());
    }

    void Formats()
    {
        card->formats.Add(std::make_unique<ResultsFormat>(FormatOverRepresented));
        // Held in a variable because its bounds must be set before ownership passes to the card.
        auto interval = std::make_unique<ResultsFormat>(FormatInterval);
        interval->inf = 10;
        interval->sup = 20;
        card->formats.Add(std::move(interval));
        card->formats.Add(std::make_unique<ResultsFormat>(FormatProgression));
    }

    void AllStatistics()
    {
        // Walks a list of pointers to members, so another statistic needs only its flag added
        // here, provided the flag is an int field of GroupObject.
        for (int GroupObject::*flag : {&GroupObject::fnMean, &GroupObject::fnStdDev, &GroupObject::fnMinMax,
                                       &GroupObject::fnSum, &GroupObject::fnShare, &GroupObject::fnMedian,
                                       &GroupObject::fnCount, &GroupObject::fnStudentT, &GroupObject::fnRank})
            (*card).*flag = 1;
    }
};

// Runs build once per pass. A null table is accepted and counts as zero cells. The table is freed
// at the end of the pass, so its release is timed along with its making.
template <class Build>
void RunTableBuilds(benchmark::State& state, Build build)
{
    std::int64_t cells = 0;
    for (auto _ : state)
    {
        std::unique_ptr<Cells> table = build();
        cells += table ? table->GetCellCount() : 0;
        benchmark::DoNotOptimize(table.get());
    }
    state.counters["tables/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The average size of a table, which helps tell a slower build from a larger table. The lower
    // bound of 1 avoids dividing by zero when no pass ran.
    state.counters["cells"] =
        static_cast<double>(cells) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// 4 row questions by 3 column questions of 12 categories: counts,
// percentages and deviations, both totals, three formats.
void ClosedQuestionsTable(benchmark::State& state)
{
    static GroupTableBench data;
    // A static initialiser runs once, even if the library calls this function again while settling
    // the iteration count, so the 7 * 20,000 answers and Recompute are not repeated.
    static const bool ready = [](GroupTableBench& d)
    {
        for (int q = 0; q < 7; ++q)
            d.Closed("F" + std::to_string(q + 1), 12);
        // Three of the seven questions go to the columns and four stay in the rows: 48 by 36
        // categories, or 1,728 crossings before totals.
        d.card->columnVariables = 3;
        d.card->tableLayout = 1;
        d.card->ffPercent = 1;
        d.card->ffDeviation = 4;
        d.card->totals = 3;
        d.Formats();
        d.card->Recompute();
        return true;
    }(data);
    (void)ready;
    RunTableBuilds(state,
                   [&] { return data.card->BuildFFTable(std::make_unique<Cells>(0), data.card->crossStatistics); });
}
BENCHMARK(ClosedQuestionsTable)->Unit(benchmark::kMillisecond);

// 20 x 20 categories by one numeric question: five statistics and ranks.
void ThreeWayTable(benchmark::State& state)
{
    static GroupTableBench data;
    static const bool ready = [](GroupTableBench& d)
    {
        // 20,000 records spread over 20 * 20 = 400 pairs of categories leave about 50 values of N
        // for each pair.
        d.Closed("A", 20);
        d.Closed("B", 20);
        d.Numeric("N");
        d.card->closedPlacement = 1;
        d.card->fnStdDev = 1;
        d.card->fnMinMax = 1;
        d.card->fnCount = 1;
        d.card->fnShare = 1;
        d.card->fnRank = 1;
        d.card->totals = 3;
        d.Formats();
        d.card->Recompute();
        return true;
    }(data);
    (void)ready;
    RunTableBuilds(state,
                   [&]() -> std::unique_ptr<Cells>
                   {
                       // The statistic is dereferenced below, so a missing one gives a null table,
                       // seen as 0 in the cells counter. The lambda states its return type because
                       // its two returns would otherwise deduce different ones.
                       if (!data.card->threeWayStatistic)
                           return nullptr;
                       return data.card->BuildFFNTable(std::make_unique<Cells>(0), *data.card->threeWayStatistic);
                   });
}
BENCHMARK(ThreeWayTable)->Unit(benchmark::kMillisecond);

// 200 numeric questions with ranks and a reference column.
void MeansTable(benchmark::State& state)
{
    static GroupTableBench data;
    static const bool ready = [](GroupTableBench& d)
    {
        // 200 questions of 20,000 records take four million draws, all made before the timed loop.
        for (int q = 0; q < 200; ++q)
            d.Numeric("N" + std::to_string(q + 1));
        d.card->nnRank = 1;
        d.card->nnStdDev = 1;
        d.card->nnReference = 3;
        d.card->totals = 1;
        d.Formats();
        d.card->Recompute();
        return true;
    }(data);
    (void)ready;
    RunTableBuilds(state,
                   [&]
                   {
                       // The reference statistics go in by address beside the main ones; both
                       // belong to the card, which the static data keeps alive across passes.
                       return data.card->BuildMeansTable(std::make_unique<Cells>(0), data.card->numericStatistics,
                                                         &data.card->referenceStatistics);
                   });
}
BENCHMARK(MeansTable)->Unit(benchmark::kMillisecond);

// 5 closed questions of 20 categories by 10 numeric questions, every
// statistic and rank selected.
void NumericByClosedTable(benchmark::State& state)
{
    static GroupTableBench data;
    static const bool ready = [](GroupTableBench& d)
    {
        // With 20 categories, each category holds about 1,000 of the 20,000 records. Crossing 5
        // closed with 10 numeric questions gives 50 pairs, or 1,000 category groups to summarise.
        for (int q = 0; q < 5; ++q)
            d.Closed("F" + std::to_string(q + 1), 20);
        for (int q = 0; q < 10; ++q)
            d.Numeric("N" + std::to_string(q + 1));
        d.AllStatistics();
        d.card->totals = 3;
        d.Formats();
        // Comes after the questions, flags and totals above, so that closedNumericStatistics is
        // ready for the timed builds.
        d.card->Recompute();
        return true;
    }(data);
    (void)ready;
    RunTableBuilds(state,
                   [&] {
                       return data.card->BuildNumericByClosedTable(std::make_unique<Cells>(0),
                                                                   data.card->closedNumericStatistics);
                   });
}
BENCHMARK(NumericByClosedTable)->Unit(benchmark::kMillisecond);

} // namespace
