// Saving one observation into an indexed answers file writes the record and
// one table entry whatever the size of the file; a whole write is linear.
#include "core/io/File.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace
{

struct Folder
{
    Folder()
    {
        char pattern[] = "/tmp/benchindexedXXXXXX";
        path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

void Build(Survey& s, int records)
{
    for (int i = 0; i < 20; i++)
    {
        auto* q = new Question(&s);
        q->SetNameText(("q" + std::to_string(i)).c_str());
        q->SetType(i % 4 == 3 ? TypeText : TypeNumeric);
        s.InsertQuestion(q, -1);
    }
    s.SetRecordCount(records);
    for (int o = 0; o < records; o++)
        for (int i = 0; i < 20; i++)
            s.GetQuestion(i)->SetValueText(o, String(std::to_string(o + i).c_str()), -1);
}

void WholeFile(benchmark::State& state)
{
    Folder dir;
    Survey s;
    Build(s, static_cast<int>(state.range(0)));
    File file((dir.path + "/e.qvnx").c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(s.WriteIndexedDataFile(file));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void OneRecord(benchmark::State& state)
{
    Folder dir;
    Survey s;
    Build(s, static_cast<int>(state.range(0)));
    File file((dir.path + "/e.qvnx").c_str());
    std::system(("touch '" + dir.path + "/e.qvnx'").c_str());
    if (!s.WriteIndexedDataFile(file))
        state.SkipWithError("file not written");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.WriteIndexedRecord(file, 0, false, false));
}

// Single observations appended one after the other, as data entry saves
// them: each save puts its record on disk before the header counts it.
void AppendOne(benchmark::State& state)
{
    Folder dir;
    Survey s;
    Build(s, static_cast<int>(state.range(0)));
    File file((dir.path + "/e.qvnx").c_str());
    std::system(("touch '" + dir.path + "/e.qvnx'").c_str());
    if (!s.WriteIndexedDataFile(file))
        state.SkipWithError("file not written");
    for (auto _ : state)
    {
        int o = s.InsertRecord(s.GetRecordCount());
        s.GetQuestion(0)->SetValueText(o, String("1"), -1);
        if (!s.WriteIndexedRecord(file, o, true, false))
            state.SkipWithError("record not saved");
    }
    state.counters["saves/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(AppendOne)->Arg(1000)->Arg(20000)->Iterations(3000);
BENCHMARK(WholeFile)->Arg(1000)->Arg(20000);
BENCHMARK(OneRecord)->Arg(1000)->Arg(20000);
BENCHMARK_MAIN();
