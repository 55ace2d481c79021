// The generalised table over 1,000,000 observations: an open text question
// of about 2,000 distinct answers cut at ';', and a date question by month.
// Target on one core: each build under 1 s.
#include "analysis/shell/util/Dates.h"
#include "analysis/tabulation/generalised/GeneralisedAnswers.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

// Times the building and sorting of a generalised table from answers computed on demand, so that
// reading a survey file takes no part in the figure. Build puts the question and date format into
// the shared Generalised() state, then passes a MadeAnswers through the GeneralisedAnswers
// interface. The two benchmarks differ only in those two arguments.
constexpr int Observations = 1000000;
constexpr int Distinct = 2000;

// Answers made up on the fly: question 0 a text of two pieces, question 1 a date.
class MadeAnswers : public quorin::GeneralisedAnswers
{
public:
    MadeAnswers()
    {
        for (int k = 0; k < Distinct; k++)
            words.push_back("valeur " + std::to_string(k));
    }
    int ObservationCount() override { return Observations; }
    bool IsSelected(int) override { return true; }
    int QuestionType(int q) override { return q == 0 ? 6 : 8; }
    std::string QuestionName(int q) override { return q == 0 ? "T" : "D"; }
    std::string AnswerText(int, int i, int) override
    {
        // The long long products matter: 999999 * 104729 overflows a 32-bit int. Both multipliers
        // are coprime with 2000, so each piece runs through all the words every 2000 observations;
        // observation 1 gives "valeur 1919;valeur 742".
        const auto at = [&](long long n) -> const std::string& { return words[static_cast<std::size_t>(n % Distinct)]; };
        return at(i * 7919LL) + ";" + at(i * 104729LL + 13);
    }
    // Cycles through 3650 consecutive whole values, 40000 to 43649.
    double DateValue(int, int i) override { return 40000.0 + i % 3650; }
    int DateKind(int) override { return 0; }
    std::vector<int> CategoryCodes(int, int) override { return {0}; }
    int CategoryCount(int) override { return 0; }
    std::string CategoryLabel(int, int) override { return {}; }
    std::string QuestionText(int) override { return {}; }
    bool CountNonResponses() override { return false; }

private:
    std::vector<std::string> words;
};

void Build(benchmark::State& state, int question, int dateFormat)
{
    MadeAnswers answers;
    quorin::Generalised().chosen = {question};
    quorin::ClassifyChosenVariables(answers);
    quorin::Generalised().dateFormat = dateFormat;
    for (auto _ : state)
    {
        quorin::BuildGeneralisedTable(answers);
        quorin::SortGeneralisedValues();
        benchmark::DoNotOptimize(quorin::GeneralisedTableData().valueCount);
    }
    // Read before the table is freed on the next line.
    state.counters["values"] = quorin::GeneralisedTableData().valueCount;
    quorin::FreeGeneralisedTable();
}

void BM_GeneralisedTextTable(benchmark::State& state) { Build(state, 0, 0); }
// Three iterations are fixed here instead of letting the library choose the count.
BENCHMARK(BM_GeneralisedTextTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GeneralisedDatesByMonth(benchmark::State& state) { Build(state, 1, 3); }
BENCHMARK(BM_GeneralisedDatesByMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
