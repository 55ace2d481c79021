#pragma once

#include <cstdint>

// The pseudo-random generator of scripts: values 0 to 32767, as the built-in
// ValAléatoire expects them. One process-wide instance serves scripts alone;
// object identifiers and references have generators of their own, so that
// seeding one never makes the others repeatable.
class ScriptRandom
{
public:
    explicit ScriptRandom(std::uint32_t seed = 1);

    void Seed(std::uint32_t seed);
    // The next value, 0 to 32767.
    int Next();

    static constexpr int Range = 32768;

private:
    std::uint32_t state;
};

// The scripts' instance, seeded from the clock when first used. Scripts run
// under the script lock, which guards it.
ScriptRandom& GetScriptRandom();
