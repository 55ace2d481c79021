// Speed of the text and date matching of conditions: one run of a one-line
// condition per observation, as samples evaluate them, and the matching
// routines called directly.

#include "core/text/String.h"
#include "script/runtime/Basic.h"
#include "script/builtins/BasicDates.h"
#include "core/text/TextPatterns.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/BasicVariant.h"

#include <benchmark/benchmark.h>

namespace
{

// Times text and date conditions in two ways: through compiled one-line scripts, and by calling
// the matching routines directly. RunCondition compiles one entry of Conditions, then feeds the
// Answers in turn into the variable q and runs the program on each. The direct benchmarks work on
// fixed texts, without the script engine.
const char* const Answers[] = {"Le petit chat noir", "Paris", "Oui", "Non merci", "15/06/2010", "chien"};

const char* const Conditions[] = {
    "r = q Contient \"ch.t\"",
    "r = q Comme \"P.*\"",
    "r = q AvecMots \"chat;chien\"",
    "r = q Parmi \"Oui;Non;chien\"",
    "r = q = \"Oui\"",
    "r = q Parmi \"01/01/2010-31/12/2010\"",
};

// The benchmark argument is the index into Conditions, and the condition's text becomes the label
// of the result.
void RunCondition(benchmark::State& state)
{
    Basic program;
    program.Compile(Literal(Conditions[state.range(0)]));
    BasicVariables table;
    int record = 0;
    int errors = 0;
    for (auto _ : state)
    {
        BasicVariant answer;
        // The answers go round in a cycle of six, so record 7 gets "Paris". Building and storing
        // the answer is part of the timed run.
        answer.SetString(Literal(Answers[record++ % 6]));
        (void)table.WriteValue("q", answer);
        errors += program.Run(table, -1) != 0;
    }
    state.SetLabel(Conditions[state.range(0)]);
    state.counters["runs_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
    state.counters["errors"] = errors;
}

void SearchRegularExpression(benchmark::State& state)
{
    String text = Literal("Le petit chat noir dort sur le canapé du salon");
    // Kept outside the loop, so the same vector is passed to every search.
    std::vector<PatternMatch> matches;
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchPattern(text, "c[a-z]+p", false, matches));
}

void MatchWordList(benchmark::State& state)
{
    String text = Literal("Le petit chat noir dort sur le canapé du salon");
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchWithList(text, "chien;oiseau;chat", false, true));
}

void CompareDates(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareDateTexts("01/02/2010 14:00", "01/02/2010"));
}

} // namespace

// The range has to match the indexes of Conditions, 0 to 5. A condition added there is run only if
// the upper bound grows with it.
BENCHMARK(RunCondition)->DenseRange(0, 5);
BENCHMARK(SearchRegularExpression);
BENCHMARK(MatchWordList);
BENCHMARK(CompareDates);
