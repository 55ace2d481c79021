/*
 * Chooses round tick values for a chart axis. Both kinds of ticks first turn the range and the
 * wished count into a step of 1, 2 or 5 times a power of ten; one then walks from end to end, the
 * other outward from a centre. The caller's list is emptied first and stays empty when the input
 * is unusable.
 */
#include "objects/charts/ChartTicks.h"

#include <cmath>

namespace
{

// A tick list never grows beyond this, whatever the axis length asks.
constexpr std::size_t ChartTicksLimit = 10000;

// Brings the raw step into 1 to 10 while e counts the powers of ten, then rounds it. 0 to 100 in 8
// steps: 12.5 becomes 1.25 with e = 1, giving 10; in 3 steps, 3.33 gives 50.
double ChartTickStep(double start, double end, int count)
{
    double f = (end - start) / count;
    int e = 0;
    // The pass cap ends the loop for a step of zero, which multiplying never raises.
    for (int pass = 0; f < 1 && pass < 400; ++pass)
    {
        f *= 10;
        --e;
    }
    for (int pass = 0; f >= 10 && pass < 400; ++pass)
    {
        f /= 10;
        ++e;
    }
    if (f > 5)
        return std::pow(10.0, e + 1);
    if (f > 2)
        return 5 * std::pow(10.0, e);
    return std::round(f) * std::pow(10.0, e);
}

bool ChartTicksUsable(double start, double end, int count)
{
    return count > 0 && start < end && std::isfinite(start) && std::isfinite(end);
}

} // namespace

void MakeTicks(double start, double end, int count, std::vector<double>& list)
{
    list.clear();
    if (count == -1)
    {
        if (!std::isfinite(start) || !std::isfinite(end))
            return;
        // The limit also stops values so large that adding 1 no longer changes them.
        for (double t = std::trunc(start); t <= std::trunc(end) && list.size() < ChartTicksLimit; t += 1)
            list.push_back(t);
        return;
    }
    if (!ChartTicksUsable(start, end, count))
        return;
    const double step = ChartTickStep(start, end, count);
    list.push_back(start);
    if (!(step > 0))
    {
        list.push_back(end);
        return;
    }
    // Both ends are always listed, and a round tick closer than a third of a step to one is
    // dropped. From 3 to 47 with step 10: 3, 10, 20, 30, 40, 47.
    double tick = std::ceil(start / step) * step;
    if (tick > start + step / 3)
        list.push_back(tick);
    tick += step;
    for (; tick <= end - step && list.size() < ChartTicksLimit; tick += step)
        list.push_back(tick);
    if (tick < end - step / 3)
        list.push_back(tick);
    list.push_back(end);
}

void MakeCentredTicks(double start, double end, double centre, int count, std::vector<double>& list)
{
    list.clear();
    if (!ChartTicksUsable(start, end, count) || !std::isfinite(centre))
        return;
    const double step = ChartTickStep(start, end, count);
    list.push_back(centre);
    if (!(step > 0))
        return;
    // Lets a tick that rounding pushed just past an end still count as on it.
    const double tolerance = (end - start) / 1e12;
    // The list is not sorted: -10 to 30 around 5 with step 10 gives 5, -5, 15, 25.
    for (int k = 1; centre - k * step > start - tolerance && list.size() < ChartTicksLimit; ++k)
        list.push_back(centre - k * step);
    for (int k = 1; centre + k * step < end + tolerance && list.size() < ChartTicksLimit; ++k)
        list.push_back(centre + k * step);
}
