/*
 * Times the program's hash table and growing array on a million items per iteration. The hash
 * benchmarks build their keys and entries before the measured loop; unique_ptr vectors own the
 * entries and the table gets plain pointers, so the vectors must outlive it. Each benchmark
 * reports items per second from the iterations times KeyCount.
 */
#include "core/containers/Array.h"
#include "core/containers/HashTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr int KeyCount = 1000000;

struct Entry : HashTableStringEntry
{
    Entry(const String& key, bool caseSensitive) : HashTableStringEntry(key, caseSensitive) {}
};

// Eight bytes or fewer, so that the hash reads every byte: longer keys are
// hashed through 8 sampled bytes and numbered keys then share chains.
std::vector<String> MakeKeys(int count)
{
    std::vector<String> keys;
    keys.reserve(count);
    char text[32];
    for (int i = 0; i < count; i++)
    {
        // The letter and seven digits make exactly eight characters, "m0000000" to "m0999999" for
        // a million keys. A count above ten million would produce nine and lose the property
        // described above.
        std::snprintf(text, sizeof text, "m%07d", i);
        keys.emplace_back(text);
    }
    return keys;
}

std::vector<std::unique_ptr<Entry>> MakeEntries(const std::vector<String>& keys, bool caseSensitive)
{
    std::vector<std::unique_ptr<Entry>> entries;
    entries.reserve(keys.size());
    for (const String& key : keys)
        entries.push_back(std::make_unique<Entry>(key, caseSensitive));
    return entries;
}

// Linking only: the entries are made once, outside the measured loop.
void HashTableInsert(benchmark::State& state)
{
    bool caseSensitive = state.range(0) != 0;
    std::vector<std::unique_ptr<Entry>> entries = MakeEntries(MakeKeys(KeyCount), caseSensitive);
    for (auto _ : state)
    {
        // A new table each time means the same entries are linked into an empty one, and its
        // construction and destruction are part of the measured time.
        HashTable<Entry> table;
        for (const auto& entry : entries)
            table.Add(entry.get());
        benchmark::DoNotOptimize(table.GetEntryCount());
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}

void HashTableFind(benchmark::State& state)
{
    bool caseSensitive = state.range(0) != 0;
    std::vector<String> keys = MakeKeys(KeyCount);
    std::vector<std::unique_ptr<Entry>> entries = MakeEntries(keys, caseSensitive);
    // Declared after entries, so it is destroyed before the objects it points to.
    HashTable<Entry> table;
    for (const auto& entry : entries)
        table.Add(entry.get());
    // The probes are separate objects with equal keys, so a lookup has to match by key and cannot
    // succeed on the entry's address.
    std::vector<std::unique_ptr<Entry>> probes = MakeEntries(keys, caseSensitive);
    for (auto _ : state)
    {
        int found = 0;
        for (const auto& probe : probes)
            found += table.Find(*probe) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}

void ArrayAppend(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Starts empty in each iteration, so the cost of growing to a million elements is
        // included.
        Array<int> array;
        for (int i = 0; i < KeyCount; i++)
            array.Add(i);
        benchmark::DoNotOptimize(array.GetData());
    }
    state.SetItemsProcessed(state.iterations() * KeyCount);
}
} // namespace

// Argument: 1 exact keys, 0 case- and accent-insensitive keys.
BENCHMARK(HashTableInsert)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(HashTableFind)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(ArrayAppend)->Unit(benchmark::kMillisecond);
