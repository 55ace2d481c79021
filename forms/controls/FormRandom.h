#pragma once

#include <cstdint>

// The random generator of forms: s = s x 214013 + 2531011, each draw
// (s >> 16) & 0x7FFF. An instance holds its own state, so that one use
// cannot disturb the sequence of another.
class FormRandom
{
public:
    explicit FormRandom(std::uint32_t seed) : state(seed) {}

    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state;
};

// The generator that question objects and the sheet's random draw of
// questions share, seeded for an observation: one state per thread, so that
// seeding and drawing happen on the thread that builds the form.
inline FormRandom& GetFormRandom()
{
    thread_local FormRandom random(1);
    return random;
}

inline void SeedFormRandom(std::uint32_t seed)
{
    GetFormRandom() = FormRandom(seed);
}

inline int NextFormRandom()
{
    return GetFormRandom().Next();
}
