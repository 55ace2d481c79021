// The lexicon of 100,000 answers of 12 words drawn with a fixed seed from
// 20,000 distinct words: the build, the sort by frequency and one concordance
// of the most frequent word.
#include "analysis/text/concordance/Concordance.h"
#include "analysis/text/concordance/CorpusTexts.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/lexicon/TextLexicon.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace
{

const std::vector<std::string>& Answers()
{
    static const std::vector<std::string> answers = []
    {
        std::vector<std::string> vocabulary;
        for (int i = 0; i < 20000; i++)
        {
            std::string word = "m";
            for (int k = i;; k /= 26)
            {
                word += static_cast<char>('a' + k % 26);
                if (k < 26)
                    break;
            }
            vocabulary.push_back(word);
        }
        std::mt19937 random(20261217);
        std::vector<std::string> all;
        for (int i = 0; i < 100000; i++)
        {
            std::string answer;
            for (int k = 0; k < 12; k++)
                answer += vocabulary[random() % vocabulary.size()] + " ";
            all.push_back(answer);
        }
        return all;
    }();
    return answers;
}

quorin::SelectedAnswerReader Reader()
{
    return [](int i, std::string& text)
    {
        text = Answers()[static_cast<std::size_t>(i)];
        return true;
    };
}

void BuildLexicon(benchmark::State& state)
{
    const int count = static_cast<int>(Answers().size());
    quorin::TextLexicon lexicon;
    for (auto _ : state)
        benchmark::DoNotOptimize(quorin::BuildLexicon(lexicon, count, Reader()));
    state.counters["tokens/s"] =
        benchmark::Counter(static_cast<double>(lexicon.tokenCount), benchmark::Counter::kIsIterationInvariantRate);
}

void SortLexicon(benchmark::State& state)
{
    quorin::TextLexicon lexicon;
    (void)quorin::BuildLexicon(lexicon, static_cast<int>(Answers().size()), Reader());
    lexicon.options.sortOrder = quorin::OccurrenceOrder;
    for (auto _ : state)
    {
        // Every sort starts from the order of appearance, as after a build.
        state.PauseTiming();
        std::iota(lexicon.displayOrder.begin(), lexicon.displayOrder.end(), 0);
        state.ResumeTiming();
        lexicon.Sort(1);
    }
}

void ConcordanceOfTheMostFrequentWord(benchmark::State& state)
{
    quorin::TextLexicon lexicon;
    const int count = static_cast<int>(Answers().size());
    (void)quorin::BuildLexicon(lexicon, count, Reader());
    lexicon.Sort(1);
    quorin::Concordance concordance;
    concordance.blocks = quorin::BuildCorpusTexts(count, Reader());
    const std::string pole = lexicon.DisplayText(lexicon.displayOrder[0]);
    for (auto _ : state)
        benchmark::DoNotOptimize(concordance.Search(pole));
}

} // namespace

BENCHMARK(BuildLexicon)->Unit(benchmark::kMillisecond);
BENCHMARK(SortLexicon)->Unit(benchmark::kMillisecond);
BENCHMARK(ConcordanceOfTheMostFrequentWord)->Unit(benchmark::kMillisecond);
