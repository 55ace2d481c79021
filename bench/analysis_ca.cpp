// The correspondence analysis of a 100 x 40 table (target under 50 ms) and
// the multiple correspondence listing of 10 closed questions of 5 categories
// over 100,000 observations held in memory (target under 2 s; the answers
// file's reading is not counted here).
#include "analysis/analyses/ca/CorrespondenceAnalysis.h"
#include "analysis/analyses/factor/listings/McaListing.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace quorin;

static void BM_CorrespondenceAnalysis100x40(benchmark::State& state)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(1, 60);
    std::vector<double> cells(100 * 40);
    for (double& c : cells)
        c = count(random);
    for (auto _ : state)
    {
        CaFactors f;
        benchmark::DoNotOptimize(ComputeCaFactors(cells, 100, 40, 5, f));
        benchmark::DoNotOptimize(f.eigenvalues.data());
    }
}
BENCHMARK(BM_CorrespondenceAnalysis100x40)->Unit(benchmark::kMillisecond);

static void BM_McaListing10x5(benchmark::State& state)
{
    std::vector<McaQuestion> questions;
    for (int q = 0; q < 10; q++)
        questions.push_back({"Q" + std::to_string(q + 1), {"a", "b", "c", "d", "e"}});
    std::mt19937 random(11);
    std::uniform_int_distribution<int> category(0, 5);
    std::vector<McaObservation> observations(100000);
    for (McaObservation& o : observations)
        for (int q = 0; q < 10; q++)
            o.push_back({category(random)});
    for (auto _ : state)
        benchmark::DoNotOptimize(McaListingText(questions, observations, nullptr).size());
}
BENCHMARK(BM_McaListing10x5)->Unit(benchmark::kMillisecond);
