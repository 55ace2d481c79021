// Sample evaluation over 1,000,000 observations on one thread: a sample of
// three simple conditions (a closed code, a numeric interval list, a multiple
// question with Parmi), evaluated on the answers, and a sample that needs the
// script engine. Each is asked for every record twice: the first pass
// evaluates, the second reads the cache. The figures to read are the records
// per second and the allocations per record of each pass.
#include "script/study/QuorinBasic.h"
#include "script/ScriptServices.h"
#include "script/samples/ScriptSample.h"
#include "script/study/StudyScriptHooks.h"
#include "stats/Statistics.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<long long> allocations{0};

} // namespace

// Every allocation is counted; the replacements pair malloc with free, which
// the compiler cannot see where it inlines them into this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

constexpr int RecordCount = 1000000;

struct Sequence
{
    std::uint64_t state = 12345;
    std::uint32_t Next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
};

struct Data
{
    Survey survey;
    Statistics statistics;

    Data()
    {
        InstallScriptServices();
        survey.SetRecordCount(RecordCount);
        Question* closed = Add(TypeClosed, "Q1", 1);
        Question* age = Add(TypeNumeric, "Age", 1);
        Question* multiple = Add(TypeMultiple, "M", 3);
        Sequence random;
        for (int r = 0; r < RecordCount; r++)
        {
            closed->SetClosedAnswer(r, static_cast<int>(random.Next() % 6), 0);
            age->SetNumericValue(r, 15 + random.Next() % 70, 0);
            for (int p = 0; p < 3; p++)
                multiple->SetClosedAnswer(r, static_cast<int>(random.Next() % 6), p);
        }
    }

    Question* Add(unsigned type, const char* name, int answers)
    {
        auto* q = new Question(&survey);
        q->SetNameText(name);
        q->SetType(type);
        q->SetModalities(SplitDistinctTokens("a;b;c;d;e"));
        if (answers > 1)
            q->SetMaxAnswers(answers);
        survey.InsertQuestion(q, -1);
        return q;
    }
};

Data& Shared()
{
    static Data data;
    return data;
}

const char SimpleConditions[] = "Q1 = 1 Ou [Age] Parmi \"[18-30[;50-*\" Et M Parmi \"1;3\"";
const char EngineCondition[] = "Q1 <> \"a\" Ou [Age] > 30";

void Passes(benchmark::State& state, const char* expression)
{
    Data& data = Shared();
    bool cached = state.range(0) != 0;
    long long accepted = 0;
    long long before = 0;
    long long allocated = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ScriptSample sample(data.survey, &data.statistics, expression, -1);
        if (cached)
            for (int r = 0; r < RecordCount; r++)
                accepted += sample.Accepts(r);
        before = allocations.load();
        state.ResumeTiming();
        for (int r = 0; r < RecordCount; r++)
            accepted += sample.Accepts(r);
        state.PauseTiming();
        allocated += allocations.load() - before;
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(accepted);
    double records = static_cast<double>(state.iterations()) * RecordCount;
    state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
    state.counters["allocations/record"] = static_cast<double>(allocated) / records;
}

void SimpleSample(benchmark::State& state)
{
    Passes(state, SimpleConditions);
}

void EngineSample(benchmark::State& state)
{
    Passes(state, EngineCondition);
}

} // namespace

BENCHMARK(SimpleSample)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineSample)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
