#pragma once

// Benchmarks whose rounds can go wrong (a respondent who is not thanked):
// what went wrong is counted, shown in each run's counters, and fails the
// program at the end, so that a rate made of failures never passes for one.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>

namespace benchfailures
{

inline std::atomic<long>& Count()
{
    static std::atomic<long> count{0};
    return count;
}

inline void Add(long failures) { Count().fetch_add(failures); }

// Runs the benchmarks the command line asks for, then the teardown (the
// servers stopped before the program's statics go); 1 when anything failed.
inline int Main(int argc, char** argv, void (*teardown)())
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (teardown != nullptr)
        teardown();
    if (Count().load() == 0)
        return 0;
    std::fprintf(stderr, "FAILED: %ld respondents were not thanked (see the failures counters)\n", Count().load());
    return 1;
}

} // namespace benchfailures
