/*
 * Draws from one Mersenne Twister, seeded from the system's random device on first use and shared
 * by all callers.
 */
#include "analysis/shell/util/Random.h"

#include <random>

namespace quorin
{

namespace
{

std::mt19937& Generator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

int RandomNumber() { return static_cast<int>(Generator()() >> 17); } // the top 15 bits: 0 to 32767

void SeedRandom(unsigned seed) { Generator().seed(seed); }

} // namespace quorin
