// Line-by-line reading of a 100 MB text file through the buffered input stack,
// and writing it back through the buffered output stack.
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

namespace
{
// A lower bound: writing stops after the line that reaches it, so the file can be up to 120 bytes
// longer.
constexpr long long FileSize = 100LL * 1024 * 1024;

int RemoveEntry(const char* path, const struct stat*, int type, FTW*)
{
    // FTW_DP marks a folder whose contents have been visited already, so rmdir finds it empty. A
    // nonzero result stops the walk.
    return type == FTW_DP ? rmdir(path) : unlink(path);
}

// A folder of this run holding the sample text, removed at exit.
struct Sample
{
    // An early return leaves bytes at 0, which both benchmarks test before they use the paths.
    Sample()
    {
        // mkdtemp writes the final name over the X's, so this must be a modifiable array.
        char pattern[] = "/tmp/bench-core-io-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        folder = pattern;
        input = folder + "/input.txt";
        output = folder + "/output.txt";
        FILE* f = std::fopen(input.c_str(), "wb");
        if (!f)
            return;
        long long written = 0;
        unsigned seed = 12345;
        std::string line;
        while (written < FileSize)
        {
            seed = seed * 1103515245u + 12345u;
            // Lines have 10 to 119 equal letters. The first seed becomes 3554416254, which gives a
            // length of 10 + 54236 % 110 = 16 and the letter 'w'; with the line end that is 18
            // bytes. The fixed start makes the file the same in each run.
            line.assign(10 + (seed >> 16) % 110, static_cast<char>('a' + (seed >> 8) % 26));
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), f);
            written += static_cast<long long>(line.size());
        }
        std::fclose(f);
        bytes = written;
    }
    ~Sample()
    {
        // FTW_DEPTH visits the contents before their folder, as RemoveEntry needs, and FTW_PHYS
        // keeps the walk from following symbolic links.
        if (!folder.empty())
            nftw(folder.c_str(), RemoveEntry, 8, FTW_DEPTH | FTW_PHYS);
    }
    std::string folder;
    std::string input;
    std::string output;
    long long bytes = 0;
};

Sample& GetSample()
{
    // Built on the first call, before the caller's measured loop, then shared by both benchmarks
    // and destroyed at exit.
    static Sample sample;
    return sample;
}

void ReportRate(benchmark::State& state, long long bytes)
{
    // This call wants the total over all iterations, while the counter below takes the bytes of
    // one iteration and multiplies by itself.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / (1024.0 * 1024.0),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadLines(benchmark::State& state)
{
    Sample& sample = GetSample();
    if (sample.bytes == 0)
    {
        state.SkipWithError("no sample file");
        return;
    }
    for (auto _ : state)
    {
        // Opened inside the loop so that each iteration reads from the first line; the opening is
        // timed too.
        FileInputStream file;
        if (!file.Open(String(sample.input.c_str())))
        {
            state.SkipWithError("cannot open the sample");
            return;
        }
        TextInputStream lines(file);
        String line;
        long long count = 0;
        while (lines.ReadLine(line))
            count++;
        benchmark::DoNotOptimize(count);
    }
    ReportRate(state, sample.bytes);
}

void BM_CopyLines(benchmark::State& state)
{
    Sample& sample = GetSample();
    if (sample.bytes == 0)
    {
        state.SkipWithError("no sample file");
        return;
    }
    for (auto _ : state)
    {
        FileInputStream file;
        FileOutputStream target;
        if (!file.Open(String(sample.input.c_str())) || !target.Create(String(sample.output.c_str())))
        {
            state.SkipWithError("cannot open the files");
            return;
        }
        TextInputStream lines(file);
        BufferedOutputStream buffered(target);
        TextOutputStream text(buffered);
        String line;
        while (lines.ReadLine(line))
            text.WriteStringLine(line);
        // Lines may still sit in the buffer here, so the flush puts their writing inside the
        // measured time and reports its failure.
        if (!buffered.Flush())
            state.SkipWithError("write failed");
    }
    // Counts the input's bytes once, although each is both read and written.
    ReportRate(state, sample.bytes);
}
}

BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyLines)->Unit(benchmark::kMillisecond)->Iterations(3);
