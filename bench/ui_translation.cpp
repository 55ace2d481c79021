// Looking texts up in a translation table: done for every text of every dialog
// and message, so it must stay cheap as tables grow.
#include "ui/texts/Translation.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// Builds tables of generated texts and times three things: a lookup that succeeds, a lookup that
// fails, and the building itself. The two lookup benchmarks run at 100 and 10,000 entries, so
// comparing their times shows how the cost grows with the table.
void FillTable(Translation& table, int count)
{
    for (int i = 0; i < count; i++)
    {
        std::string source = std::string(1, static_cast<char>('a' + i % 26)) + "texte " + std::to_string(i);
        table.Add(source.c_str(), ("text " + std::to_string(i)).c_str());
    }
}

void TranslateFound(benchmark::State& state)
{
    Translation table;
    FillTable(table, static_cast<int>(state.range(0)));
    // This is the source text of entry 12 ('a' + 12 is 'm'), present at both table sizes.
    String probe("mtexte 12");
    for (auto _ : state)
    {
        // A fresh copy keeps the probe intact, whatever the call does to its argument.
        String text = probe;
        benchmark::DoNotOptimize(table.TranslateInPlace(text));
    }
}
BENCHMARK(TranslateFound)->Arg(100)->Arg(10000);

void TranslateMissing(benchmark::State& state)
{
    Translation table;
    FillTable(table, static_cast<int>(state.range(0)));
    String probe("Aucune traduction pour ce texte");
    for (auto _ : state)
    {
        String text = probe;
        benchmark::DoNotOptimize(table.TranslateInPlace(text));
    }
}
BENCHMARK(TranslateMissing)->Arg(100)->Arg(10000);

void LoadTable(benchmark::State& state)
{
    for (auto _ : state)
    {
        Translation table;
        FillTable(table, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(table.GetEntryCount());
    }
}
BENCHMARK(LoadTable)->Arg(1000);

} // namespace
