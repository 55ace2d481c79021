// Throughput of the numeric core of the statistics: feeding value
// distributions (the means of numeric questions) and the eigen decomposition
// of correlation-sized matrices.
#include "stats/multivariate/Matrix.h"
#include "stats/frequencies/StatisticV.h"
#include "stats/multivariate/Vector.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

constexpr int QuestionCount = 10;
constexpr int ObservationCount = 1000000;

// A fixed linear congruential sequence, so every run feeds the same data.
struct Sequence
{
    std::uint64_t state = 12345;
    std::uint32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
};

// Answers of the numeric questions, observation by observation: integers
// between 0 and distinct - 1, and a weight per observation.
struct Answers
{
    Answers(int distinct) : values(QuestionCount * ObservationCount), weights(ObservationCount)
    {
        Sequence sequence;
        for (int i = 0; i < values.GetCount(); i++)
            values[i] = static_cast<double>(sequence.Next() % static_cast<std::uint32_t>(distinct));
        for (int i = 0; i < weights.GetCount(); i++)
            weights[i] = 0.5 + static_cast<double>(sequence.Next() % 100) / 100.0;
    }
    Vector values;
    Vector weights;
};

void FeedDistributions(benchmark::State& state, bool weighted)
{
    static const Answers ages(73);
    static const Answers amounts(5000);
    const Answers& answers = state.range(0) <= 73 ? ages : amounts;
    for (auto _ : state)
    {
        StatisticV means[QuestionCount];
        const double* value = answers.values.GetData();
        for (int o = 0; o < ObservationCount; o++)
        {
            double w = weighted ? answers.weights[o] : 1.0;
            for (int q = 0; q < QuestionCount; q++)
                means[q].Add(*value++, w);
        }
        double sum = 0;
        for (const StatisticV& m : means)
            sum += m.Mean();
        benchmark::DoNotOptimize(sum);
    }
    // One answer increment per question and observation.
    state.SetItemsProcessed(state.iterations() * QuestionCount * static_cast<std::int64_t>(ObservationCount));
    state.counters["increments/s"] =
        benchmark::Counter(static_cast<double>(QuestionCount) * ObservationCount, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MeansUnweighted(benchmark::State& state)
{
    FeedDistributions(state, false);
}

void BM_MeansWeighted(benchmark::State& state)
{
    FeedDistributions(state, true);
}

// A symmetric matrix shaped like a correlation matrix.
Matrix Correlations(int n)
{
    Matrix m(n, n);
    Sequence sequence;
    for (int i = 0; i < n; i++)
    {
        m(i, i) = 1.0;
        for (int j = 0; j < i; j++)
        {
            double r = static_cast<double>(sequence.Next() % 2001) / 1000.0 - 1.0;
            m(i, j) = r / n;
            m(j, i) = r / n;
        }
    }
    return m;
}

void BM_Eigen(benchmark::State& state)
{
    Matrix input = Correlations(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        Matrix vectors = input;
        Vector values;
        bool converged = vectors.Eigen(values);
        benchmark::DoNotOptimize(converged);
    }
}

} // namespace

// The argument is the number of distinct values of each question.
BENCHMARK(BM_MeansUnweighted)->Arg(73)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeansWeighted)->Arg(73)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Eigen)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
