// Number formatting and reading, which exports and tables call per cell, and
// the folded text search and word comparison of the text analysis.
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Times number formatting, number reading, folded search and word comparison on inputs made from
// fixed seeds, so each run works on the same data. MixedValues() feeds the formatting benchmark
// directly and MixedTexts(), which turns the numbers into text for the two reading benchmarks.
// Corpus() supplies the text for the search and the comparison. Inputs and lookup tables are made
// before the timed loops, and the results go to DoNotOptimize so that the compiler cannot drop the
// calls.
constexpr int Values = 1000000;

std::vector<double> MixedValues()
{
    std::mt19937 generator(42);
    std::uniform_real_distribution<double> wide(-1e7, 1e7);
    std::uniform_real_distribution<double> narrow(0, 100);
    std::vector<double> values(Values);
    // The remainder picks the kind of value: 0 a wide one with either sign, 1 one from 0 to 100, 2
    // a whole number. Index 1001 leaves 2, so it gives 1001 % 1000 = 1.
    for (int i = 0; i < Values; i++)
        values[static_cast<std::size_t>(i)] = i % 3 == 0 ? wide(generator) : i % 3 == 1 ? narrow(generator) : i % 1000;
    return values;
}

std::vector<std::string> MixedTexts()
{
    std::vector<std::string> texts;
    const std::vector<double> values = MixedValues();
    // Every fifth text, from index 4 on, is not a number. In the others i % 3 matches the choice
    // in MixedValues(), so wide values go with 0, narrow ones with 1 and whole ones with 2.
    for (int i = 0; i < Values; i++)
        texts.push_back(i % 5 == 4 ? "abc" : quorin::FormatDecimalText(true, i % 3, values[static_cast<std::size_t>(i)]));
    return texts;
}

void FormatDecimalGroupedWithComma(benchmark::State& state)
{
    quorin::Display().digitGrouping = true;
    quorin::Display().decimalComma = true;
    const std::vector<double> values = MixedValues();
    char buffer[quorin::NumberTextCapacity];
    for (auto _ : state)
        for (int i = 0; i < Values; i++)
        {
            quorin::FormatDecimal(true, 2, buffer, sizeof buffer, values[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(buffer);
        }
    state.SetItemsProcessed(state.iterations() * Values);
}
BENCHMARK(FormatDecimalGroupedWithComma)->Unit(benchmark::kMillisecond);

void ParseNumberTexts(benchmark::State& state)
{
    const std::vector<std::string> texts = MixedTexts();
    for (auto _ : state)
    {
        double sum = 0;
        for (const std::string& text : texts)
            sum += quorin::ParseNumberText(text.c_str());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Values);
}
BENCHMARK(ParseNumberTexts)->Unit(benchmark::kMillisecond);

void ClassifyNumberTexts(benchmark::State& state)
{
    const std::vector<std::string> texts = MixedTexts();
    for (auto _ : state)
    {
        int sum = 0;
        for (const std::string& text : texts)
            sum += quorin::ClassifyNumberText(text.c_str());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Values);
}
BENCHMARK(ClassifyNumberTexts)->Unit(benchmark::kMillisecond);

// Ten megabytes of French answers, accented and in mixed case.
std::string Corpus()
{
    // The accented letters are single bytes. The literal is split after \xE9 because c is a
    // hexadecimal digit and would otherwise be read as part of the escape.
    const std::string words[] = {"tr\xE8s", "bon", "march\xE9", "L'\xE9" "cole", "Satisfaction", "service",
                                 "client", "PRIX", "qualit\xE9", "accueil"};
    std::string text;
    std::mt19937 generator(7);
    while (text.size() < 10u * 1024 * 1024)
        text += words[generator() % 10] + (generator() % 8 == 0 ? "\r\n" : " ");
    return text;
}

void FindTextFoldedInTenMegabytes(benchmark::State& state)
{
    quorin::BuildFoldingTables(false, false);
    const std::string text = Corpus();
    // The word sought is not among the ten of the corpus, so no match can end the search early.
    for (auto _ : state)
        benchmark::DoNotOptimize(quorin::FindTextFolded(text.c_str(), "ABSENTE"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(FindTextFoldedInTenMegabytes)->Unit(benchmark::kMillisecond);

void CompareWordsOverTenMegabytes(benchmark::State& state)
{
    quorin::BuildCharacterTables();
    std::string text = Corpus();
    for (char& c : text)
        if (c == ' ' || c == '\r' || c == '\n')
            c = '\t'; // a word list: words end at a tab
    for (auto _ : state)
    {
        int equal = 0;
        for (const char* at = text.c_str(); *at != 0;)
        {
            equal += quorin::CompareWords(at, "march\xC9") == 0 ? 1 : 0;
            // Steps over the rest of the word, then over the run of tabs, since a former \r\n
            // leaves two. Testing for 0 stops the walk at the end of the text.
            while (*at != 0 && *at != '\t')
                at++;
            while (*at == '\t')
                at++;
        }
        benchmark::DoNotOptimize(equal);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(CompareWordsOverTenMegabytes)->Unit(benchmark::kMillisecond);

} // namespace
