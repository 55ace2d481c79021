#include "analysis/analyses/factor/McaFactors.h"

#include "analysis/analyses/factor/AcpComputation.h"
#include "analysis/analyses/factor/MapBlock.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

McaFactors ComputeMcaFactors(std::vector<double> burt, int p, int q, int s, int factorCount)
{
    McaFactors out;
    out.entries = p;
    if (p < 2 || q < 1 || s < 1 || static_cast<int>(burt.size()) < p * p)
    {
        out.error = AcpNoValidObservation;
        return out;
    }
    std::vector<double> mass(static_cast<std::size_t>(p));
    std::vector<double> root(static_cast<std::size_t>(p));
    for (int i = 0; i < p; i++)
    {
        const double d = burt[static_cast<std::size_t>(i * p + i)];
        if (!(d > 0.0))
        {
            out.error = AcpZeroDeviation;
            return out;
        }
        mass[static_cast<std::size_t>(i)] = 1.0 / std::sqrt(s * d);
        root[static_cast<std::size_t>(i)] = std::sqrt(d);
    }
    for (int i = 0; i < p; i++)
        for (int j = i; j < p; j++)
        {
            const double v = burt[static_cast<std::size_t>(i * p + j)] * mass[static_cast<std::size_t>(i)] *
                             mass[static_cast<std::size_t>(j)];
            burt[static_cast<std::size_t>(i * p + j)] = v;
            burt[static_cast<std::size_t>(j * p + i)] = v;
        }
    // The trivial factor (eigenvalue 1) first, deflated away.
    if (!PowerIterate(burt, p, std::vector<double>(static_cast<std::size_t>(p), 1.0)).finite)
    {
        out.error = AcpNotConverged;
        return out;
    }
    out.factors = std::clamp(factorCount, 0, std::min(p - 1, MapFactors));
    const double inertia = static_cast<double>(p) / q - 1.0;
    std::vector<double> start(static_cast<std::size_t>(p));
    for (int i = 0; i < p; i++)
        start[static_cast<std::size_t>(i)] = (i + 1) + (i + 1) / 100.0;
    out.coordinates.assign(static_cast<std::size_t>(out.factors * p), 0.0);
    out.contributions.assign(static_cast<std::size_t>(out.factors * p), 0.0);
    for (int k = 0; k < out.factors; k++)
    {
        const PowerResult r = PowerIterate(burt, p, start);
        if (!r.finite)
        {
            out.error = AcpNotConverged;
            return out;
        }
        out.eigenvalues.push_back(r.eigenvalue);
        out.shares.push_back(inertia > 0.0 ? ToStoredInt(r.eigenvalue * 10000.0 / inertia) : 0);
        for (int i = 0; i < p; i++)
        {
            const double c = r.vector[static_cast<std::size_t>(i)] * std::sqrt(r.eigenvalue) / root[static_cast<std::size_t>(i)];
            const double d = root[static_cast<std::size_t>(i)] * root[static_cast<std::size_t>(i)];
            const double contribution = r.eigenvalue > 0.0 ? 100.0 * c * c * d / r.eigenvalue : 0.0;
            out.coordinates[static_cast<std::size_t>(k * p + i)] = c;
            out.contributions[static_cast<std::size_t>(k * p + i)] = c < 0 ? -contribution : contribution;
        }
    }
    return out;
}

} // namespace quorin
