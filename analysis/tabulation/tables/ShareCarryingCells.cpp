/*
 * Ranks cells by the magnitude of their signed shares and collects the largest until their sum
 * passes a limit, extending the selection over ties.
 */
#include "analysis/tabulation/tables/ShareCarryingCells.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quorin
{

namespace
{

// Magnitudes that differ only by rounding are equal.
bool SameMagnitude(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)); }

} // namespace

std::vector<int> ShareCarryingCells(const std::vector<double>& shares, double share)
{
    std::vector<int> order(shares.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return std::fabs(shares[static_cast<std::size_t>(a)]) > std::fabs(shares[static_cast<std::size_t>(b)]); });
    std::vector<int> taken;
    double covered = 0.0;
    for (int i : order)
    {
        const double magnitude = std::fabs(shares[static_cast<std::size_t>(i)]);
        // With shares 0.5, -0.3, 0.3, 0.1 and a limit of 0.7, the second cell brings the sum to
        // 0.8, the third is still taken as its equal, and the fourth ends the loop.
        if (covered > share && !(magnitude > 0.0 && SameMagnitude(magnitude, std::fabs(shares[static_cast<std::size_t>(taken.back())]))))
            break;
        taken.push_back(i);
        covered += magnitude;
    }
    return taken;
}

} // namespace quorin
