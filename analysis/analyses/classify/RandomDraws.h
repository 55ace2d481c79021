#pragma once

#include <cstdint>

// The pseudo-random draws of the automatic classification: a linear
// congruential generator of its own, so that the same choices give the same
// random initial centres after each opening of the classification window.
namespace quorin
{

class ClassificationRandom
{
public:
    void Seed(std::uint32_t seed) { state = seed; }
    // 0..32767.
    int Draw()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    // An observation index below count; above 32,768 observations two draws
    // make the index, so that every observation can be drawn.
    int DrawObservation(int count);

private:
    std::uint32_t state = 1;
};

// The generator of the classification window (seeded 1 at each opening).
ClassificationRandom& ClassificationGenerator();

} // namespace quorin
