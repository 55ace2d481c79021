/*
 * Turns the generator's 15-bit draws into observation indexes and holds the one generator its
 * callers share.
 */
#include "analysis/analyses/classify/RandomDraws.h"

namespace quorin
{

int ClassificationRandom::DrawObservation(int count)
{
    if (count <= 0)
        return 0;
    if (count <= 32768)
        return Draw() % count;
    // Separate statements fix which draw is the high part.
    const long long first = Draw();
    const long long second = Draw();
    return static_cast<int>((first * 32768 + second) % count);
}

ClassificationRandom& ClassificationGenerator()
{
    static ClassificationRandom generator;
    return generator;
}

} // namespace quorin
