// Appending to and comparing the program's strings, the two things every reader,
// writer and lookup does most.
#include "core/text/NumberText.h"
#include "core/text/String.h"

#include <benchmark/benchmark.h>

namespace {

void AppendChars(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // A new string each time, so the growth from empty to count characters is measured, up to
        // 1048576 of them.
        String s;
        for (int i = 0; i < count; i++)
            s.AppendChar(static_cast<char>('a' + i % 26));
        benchmark::DoNotOptimize(s.GetText());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AppendChars)->Arg(64)->Arg(4096)->Arg(1 << 20);

void AppendWords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        String s;
        for (int i = 0; i < count; i++)
            s.AppendText("Libell\xE9 ");
        benchmark::DoNotOptimize(s.GetText());
    }
    // The appended word is 8 bytes long: six plain letters, one accented letter in a single byte,
    // and a space.
    state.SetBytesProcessed(state.iterations() * count * 8);
}
BENCHMARK(AppendWords)->Arg(16)->Arg(4096);

String MakeKey(int n)
{
    String s("Question_\xC9t\xE9_");
    s.AppendString(FormatInteger(n, false));
    return s;
}

void CompareExact(benchmark::State& state)
{
    // The keys differ only in their last digit, so a comparison from the start has to pass the
    // whole common prefix.
    String a = MakeKey(123456), b = MakeKey(123457);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Compare(b, true));
}
BENCHMARK(CompareExact);

void CompareFolded(benchmark::State& state)
{
    // Both keys have the same number and differ only in letter case, accented letters being part
    // of the text to fold.
    String a = MakeKey(123456), b = MakeKey(123456).ToUpper();
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Compare(b, false));
}
BENCHMARK(CompareFolded);

void FindFolded(benchmark::State& state)
{
    String text;
    // The phrase is 29 bytes, so 5800 bytes precede the only match. Its "phrase" holds an h that
    // starts no match, and the final word is in capitals, so it is found only by ignoring case.
    for (int i = 0; i < 200; i++)
        text.AppendText("une phrase d'\xE9t\xE9 sans le mot ");
    text.AppendText("HIVER");
    for (auto _ : state)
        benchmark::DoNotOptimize(text.Find("hiver", false));
}
BENCHMARK(FindFolded);

} // namespace
