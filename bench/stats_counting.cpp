// Counting speed of the statistics list: frequencies of 50 closed questions
// and numeric summaries of 10 numeric questions over 1,000,000 observations,
// with and without a weighting question, on one thread. The figure to read is
// the answer increments per second.
#include "stats/frequencies/StatisticF.h"
#include "stats/numeric/StatisticN.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace
{
// Times a Statistics list computing frequencies and means over a survey that GetData() builds once
// and both benchmarks share. Data fills the answers from a Sequence with a fixed start, so each
// program run counts the same values. Count finds the questions by position, which ties it to the
// order in which Data inserts them. The weighted and unweighted runs differ only in the weight
// question set in the rules.
constexpr int ClosedCount = 50;
constexpr int NumericCount = 10;
constexpr int ObservationCount = 1000000;

struct Sequence
{
    std::uint64_t state = 12345;
    std::uint32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The multiplication wraps at 64 bits, and the shift keeps the top 31, as the low bits of
        // such a sequence repeat after short periods. Results stay below 2 to the power 31.
        return static_cast<std::uint32_t>(state >> 33);
    }
};

// One survey shared by every run: closed answers 0 to 5 (0 no answer),
// numbers 0 to 99 and a weight between 0.5 and 1.49.
struct Data
{
    Survey survey;
    Question* weight = nullptr;

    Data()
    {
        // The record count is set before any answer is written, since the loops below address
        // observations by index up to this count.
        survey.SetRecordCount(ObservationCount);
        Sequence sequence;
        for (int q = 0; q < ClosedCount; q++)
        {
            auto* question = new Question(&survey);
            question->SetNameText(String("F") + String(std::to_string(q).c_str()));
            question->SetType(TypeClosed);
            question->SetModalities(SplitDistinctTokens("a;b;c;d;e"));
            survey.InsertQuestion(question, -1);
            for (int o = 0; o < ObservationCount; o++)
                question->SetClosedAnswer(o, static_cast<int>(sequence.Next() % 6), 0);
        }
        // The bound is inclusive: ten questions to summarise, then an eleventh that holds the
        // weights.
        for (int q = 0; q <= NumericCount; q++)
        {
            auto* question = new Question(&survey);
            question->SetNameText(String("N") + String(std::to_string(q).c_str()));
            question->SetType(TypeNumeric);
            question->GetRecord().TypeNombre = 4;
            survey.InsertQuestion(question, -1);
            for (int o = 0; o < ObservationCount; o++)
            {
                // A draw of 37 gives the weight 0.87, or the plain answer 37 in the other
                // questions.
                double v = q == NumericCount ? 0.5 + (sequence.Next() % 100) / 100.0 : sequence.Next() % 100;
                question->SetNumericValue(o, v, 0);
            }
            if (q == NumericCount)
                weight = question;
        }
    }
};

Data& GetData()
{
    static Data data;
    return data;
}

void Count(benchmark::State& state, bool weighted)
{
    Data& data = GetData();
    StatisticRules rules;
    if (weighted)
        rules.weightQuestion = data.weight;
    Samples none;
    double checksum = 0;
    for (auto _ : state)
    {
        // A new list in each iteration starts without results, so the counting is done again
        // instead of being read back.
        Statistics list;
        for (int q = 0; q < ClosedCount; q++)
            checksum += list.GetStatisticF(none, *data.survey.GetQuestion(q), rules)->GetTotal(1);
        // The numeric questions follow the 50 closed ones, at positions 50 to 59. The weight
        // question, at 60, is never summarised.
        for (int q = 0; q < NumericCount; q++)
            checksum += list.GetStatisticN(none, *data.survey.GetQuestion(ClosedCount + q), rules)->Mean();
        benchmark::DoNotOptimize(checksum);
    }
    // 60 questions times 1,000,000 observations make 60 million increments per iteration; 5
    // iterations in 2 seconds would read as 150 million per second.
    double increments = static_cast<double>(ClosedCount + NumericCount) * ObservationCount;
    state.counters["increments/s"] =
        benchmark::Counter(increments * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CountUnweighted(benchmark::State& state)
{
    Count(state, false);
}

void BM_CountWeighted(benchmark::State& state)
{
    Count(state, true);
}
} // namespace

BENCHMARK(BM_CountUnweighted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountWeighted)->Unit(benchmark::kMillisecond);
