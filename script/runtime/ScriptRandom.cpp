/*
 * Produces the scripts' pseudo-random sequence from one 32-bit state, so equal seeds give equal
 * sequences.
 */
#include "script/runtime/ScriptRandom.h"

#include <chrono>

ScriptRandom::ScriptRandom(std::uint32_t seed) : state(seed)
{
}

void ScriptRandom::Seed(std::uint32_t seed)
{
    state = seed;
}

int ScriptRandom::Next()
{
    // The classic linear congruence, in unsigned arithmetic that wraps.
    state = state * 214013u + 2531011u;
    // Keeps 15 bits from the upper half: seed 1 moves the state to 2745024, which gives 41.
    return static_cast<int>((state >> 16) & 0x7fffu);
}

ScriptRandom& GetScriptRandom()
{
    static ScriptRandom random(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^
        std::chrono::system_clock::now().time_since_epoch().count()));
    return random;
}
