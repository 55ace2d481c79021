#include "analysis/analyses/factor/McaFactors.h"

#include "analysis/analyses/factor/AcpComputation.h"
#include "analysis/analyses/factor/MapBlock.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

// The vector is settled when no element moves more than this in a step.
constexpr double McaVectorTolerance = 1e-11;

double McaDot(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); i++)
        sum += a[i] * b[i];
    return sum;
}

std::vector<double> McaProduct(const std::vector<double>& c, int n, const std::vector<double>& u)
{
    std::vector<double> w(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; i++)
    {
        double sum = 0.0;
        for (int j = 0; j < n; j++)
            sum += c[static_cast<std::size_t>(i * n + j)] * u[static_cast<std::size_t>(j)];
        w[static_cast<std::size_t>(i)] = sum;
    }
    return w;
}

// Where the next factor starts: the table (deflated) applied to a vector
// with no pattern of its own, so that the start lies in what is left of the
// table and is not orthogonal to its largest factor, even on a balanced
// design whose factors share one eigenvalue.
std::vector<double> McaStart(const std::vector<double>& c, int n)
{
    std::vector<double> g(static_cast<std::size_t>(n));
    for (int i = 0; i < n; i++)
    {
        const double x = (i + 1) * 0.6180339887498949;
        g[static_cast<std::size_t>(i)] = 0.5 + (x - std::floor(x));
    }
    return McaProduct(c, n, g);
}

// The largest factor of the symmetric table c (no negative eigenvalue: it
// is a weighed Burt table) by the power iteration, carried on until its
// vector settles and not only its eigenvalue: two eigenvalues within 1 %
// of each other would otherwise leave the vector a mix of both axes. The
// eigenvalue is the vector's Rayleigh quotient; c is deflated by the factor.
PowerResult McaFactor(std::vector<double>& c, int n, std::vector<double> u)
{
    PowerResult result;
    double norm = std::sqrt(McaDot(u, u));
    if (!std::isfinite(norm))
    {
        result.finite = false;
        return result;
    }
    result.vector.assign(static_cast<std::size_t>(n), 0.0);
    if (!(norm > 0.0))
        return result;
    for (double& x : u)
        x /= norm;
    for (; result.iterations < MaximumPowerIterations; result.iterations++)
    {
        std::vector<double> w = McaProduct(c, n, u);
        norm = std::sqrt(McaDot(w, w));
        if (!std::isfinite(norm))
        {
            result.finite = false;
            return result;
        }
        if (!(norm > 0.0))
            break;
        double moved = 0.0;
        for (int i = 0; i < n; i++)
        {
            w[static_cast<std::size_t>(i)] /= norm;
            moved = std::max(moved, std::fabs(w[static_cast<std::size_t>(i)] - u[static_cast<std::size_t>(i)]));
        }
        u = std::move(w);
        if (moved <= McaVectorTolerance)
            break;
    }
    result.eigenvalue = std::max(0.0, McaDot(u, McaProduct(c, n, u)));
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            c[static_cast<std::size_t>(i * n + j)] -=
                result.eigenvalue * u[static_cast<std::size_t>(i)] * u[static_cast<std::size_t>(j)];
    result.vector = u;
    return result;
}

} // namespace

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
    if (!McaFactor(burt, p, std::vector<double>(static_cast<std::size_t>(p), 1.0)).finite)
    {
        out.error = AcpNotConverged;
        return out;
    }
    out.factors = std::clamp(factorCount, 0, std::min(p - 1, MapFactors));
    const double inertia = static_cast<double>(p) / q - 1.0;
    out.coordinates.assign(static_cast<std::size_t>(out.factors * p), 0.0);
    out.contributions.assign(static_cast<std::size_t>(out.factors * p), 0.0);
    for (int k = 0; k < out.factors; k++)
    {
        const PowerResult r = McaFactor(burt, p, McaStart(burt, p));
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
