// Speed of the script language: compiling a 50-line computation, and running
// it over 1,000,000 variable sets (one run per set, as formulas and
// conditions are run per observation).

#include "core/text/String.h"
#include "script/runtime/Basic.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/BasicVariant.h"

#include <benchmark/benchmark.h>

namespace
{

// 50 lines: arithmetic, comparisons, a condition block, a short loop and a
// selection, on the inputs p, b and c.
const char* const Computation =
    "s = p + b * c\n"
    "d = (p - b) / (c + 1)\n"
    "e2 = p ^ 2 + b ^ 2\n"
    "q = p \\ 3\n"
    "m = b Mod 7\n"
    "t = 0\n"
    "Si p > b Alors\n"
    "    t = t + 1\n"
    "SinonSi p = b Alors\n"
    "    t = t + 2\n"
    "Sinon\n"
    "    t = t + 3\n"
    "FinSi\n"
    "Si c >= 5 Et p < 100 Alors\n"
    "    t = t * 2\n"
    "FinSi\n"
    "k = 0\n"
    "Pour i = 1 à 4\n"
    "    k = k + i * p\n"
    "Suivant i\n"
    "Selon Cas m\n"
    "Cas 0 à 2\n"
    "    g = 1\n"
    "Cas 3 à 5\n"
    "    g = 2\n"
    "Cas Sinon\n"
    "    g = 3\n"
    "FinSelon\n"
    "x1 = s + d\n"
    "x2 = x1 - e2\n"
    "x3 = x2 * 0.5\n"
    "x4 = x3 + q + m\n"
    "x5 = Si(x4 > 0, x4, -x4)\n"
    "x6 = x5 / 3\n"
    "x7 = x6 + k\n"
    "x8 = x7 - t\n"
    "x9 = x8 + g\n"
    "y1 = Non (p = b)\n"
    "y2 = y1 Ou (c < 2)\n"
    "y3 = y2 OuX (p > 10)\n"
    "n = 0\n"
    "Faire TantQue n < 3\n"
    "    n = n + 1\n"
    "Boucle\n"
    "z1 = x9 + n\n"
    "z2 = z1 * 2\n"
    "z3 = z2 - p\n"
    "z4 = z3 + b\n"
    "z5 = z4 - c\n"
    "r = z5 + y3\n";

// Wraps the integer in a variant and stores it under the given name. The status of the write is
// dropped.
void SetInput(BasicVariables& table, const char* name, int value)
{
    BasicVariant v;
    v.SetInt(value);
    (void)table.WriteValue(name, v);
}

// Compiles the same text into one program object again and again. The conversion of the text by
// Literal is inside the loop and is measured too.
void CompileComputation(benchmark::State& state)
{
    Basic program;
    for (auto _ : state)
    {
        program.Compile(Literal(Computation));
        benchmark::DoNotOptimize(program.GetCount());
    }
    state.counters["compiles_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                               benchmark::Counter::kIsRate);
}

void RunComputation(benchmark::State& state)
{
    Basic program;
    // Compiled once before the loop, so only setting the inputs and running are timed.
    program.Compile(Literal(Computation));
    BasicVariables table;
    int set = 0;
    int errors = 0;
    for (auto _ : state)
    {
        // The three moduli share no factor, so the combinations repeat only after 33,077 sets.
        // Sets 0 to 30 give p = b, set 31 gives p = 31 and b = 0, and set 100 gives p = 3 and b =
        // 7, so each branch of the first condition block is taken. As c stays between 0 and 10,
        // the divisor c + 1 is never zero.
        SetInput(table, "p", set % 97);
        SetInput(table, "b", set % 31);
        SetInput(table, "c", set % 11);
        // A non-zero result from Run counts as one error.
        errors += program.Run(table, -1) != 0;
        set++;
    }
    state.counters["runs_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
    // A plain total, not a rate: anything but 0 means that some of the timed runs failed.
    state.counters["errors"] = errors;
}

// Compiling once and running over 1,000,000 variable sets.
void CompileAndRunOverAMillionSets(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Program and table are created inside the loop, so one iteration covers the whole job
        // from compiling to the last set.
        Basic program;
        program.Compile(Literal(Computation));
        BasicVariables table;
        int errors = 0;
        for (int set = 0; set < 1000000; set++)
        {
            SetInput(table, "p", set % 97);
            SetInput(table, "b", set % 31);
            SetInput(table, "c", set % 11);
            errors += program.Run(table, -1) != 0;
        }
        state.counters["errors"] = errors;
    }
    // Each iteration stands for a million runs, and the single compilation is included in the time
    // they are divided by.
    state.counters["runs_per_second"] = benchmark::Counter(1000000.0 * static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(CompileComputation);
BENCHMARK(RunComputation);
// One iteration is already a million runs, so the library is told not to repeat it to settle the
// timing.
BENCHMARK(CompileAndRunOverAMillionSets)->Iterations(1)->Unit(benchmark::kSecond);
