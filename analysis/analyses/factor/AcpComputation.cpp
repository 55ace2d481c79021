/*
 * Computes principal components from running sums, without keeping the observations. The calls
 * follow one order: Reset, Accumulate for the observations, ComputeCorrelations once,
 * ExtractFactors, then Coordinates and StoreFactorResults. Factors are found one at a time by
 * power iteration, each taken out of a working copy of the correlation matrix before the next is
 * sought. Since the correlations themselves stay intact, ExtractFactors can be run again with
 * another factor count.
 */
#include "analysis/analyses/factor/AcpComputation.h"

#include "analysis/analyses/factor/MapBlock.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

// A variance this small beside the mean's square is rounding, not spread:
// E[x^2] - mean^2 of a constant 0.3 comes out as -1.4e-17 or a few 1e-17,
// whose root (some 1e-9) would pass for a deviation. Integer-valued
// constants give exactly 0 either way.
bool AcpVarianceIsZero(double variance, double mean) { return variance <= 1e-12 * std::max(1.0, mean * mean); }

} // namespace

AcpComputation::AcpComputation(int criteria) { Reset(criteria); }

// Sizes the vectors for the given criteria and clears counts, sums and results, so an object can
// serve a new analysis.
void AcpComputation::Reset(int criteria)
{
    n = criteria;
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    observations = excluded = replaced = valid = 0;
    error = AcpNoError;
    zeroCriterion = -1;
    factors = 0;
    sums.assign(static_cast<std::size_t>(n), 0.0);
    counted.assign(static_cast<std::size_t>(n), 0.0);
    means.assign(static_cast<std::size_t>(n), 0.0);
    deviations.assign(static_cast<std::size_t>(n), 0.0);
    products.assign(cells, 0.0);
    correlations.assign(cells, 0.0);
    eigenvalues.clear();
    loadings.clear();
    iterations.clear();
}

// Returns true when the record has a non-response, under either rule. Only when non-responses are
// ignored does such a record leave the sums untouched; otherwise (2, missing, 5) is added as (2,
// 0, 5).
bool AcpComputation::Accumulate(const std::vector<double>& x, bool ignoreNonResponses)
{
    observations++;
    int missing = 0;
    for (int i = 0; i < n; i++)
        if (x[static_cast<std::size_t>(i)] == MissingValue)
            missing++;
    if (missing > 0 && ignoreNonResponses)
    {
        excluded++;
        return true;
    }
    // Counts values, not observations: a record with two non-responses adds 2.
    replaced += missing;
    // Non-responses as 0, once per observation; each product's sum is its
    // own, so the inner loop goes several products at a time.
    for (int i = 0; i < n; i++)
        counted[static_cast<std::size_t>(i)] =
            x[static_cast<std::size_t>(i)] == MissingValue ? 0.0 : x[static_cast<std::size_t>(i)];
    const double* c = counted.data();
    for (int i = 0; i < n; i++)
    {
        const double xi = c[i];
        sums[static_cast<std::size_t>(i)] += xi;
        double* row = products.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(n);
        // Only the diagonal and what lies right of it are summed; ComputeCorrelations reads no
        // other cell of products.
        for (int j = i; j < n; j++)
            row[j] += xi * c[j];
    }
    return missing > 0;
}

// Turns the sums into means, deviations and correlations. The products are divided in place, so a
// second call without a Reset and a new accumulation would divide them again.
int AcpComputation::ComputeCorrelations()
{
    valid = observations - excluded;
    if (valid <= 0)
        return error = AcpNoValidObservation;
    const double count = valid;
    for (int i = 0; i < n; i++)
    {
        means[static_cast<std::size_t>(i)] = sums[static_cast<std::size_t>(i)] / count;
        for (int j = i; j < n; j++)
            products[static_cast<std::size_t>(i * n + j)] /= count;
        const double m = means[static_cast<std::size_t>(i)];
        // Clamped: rounding can leave a constant criterion a tiny negative variance.
        const double variance = std::max(0.0, products[static_cast<std::size_t>(i * n + i)] - m * m);
        deviations[static_cast<std::size_t>(i)] = std::sqrt(variance);
        // Stops at the first criterion without spread, before the loop below can divide by its
        // deviation.
        if (AcpVarianceIsZero(variance, m))
        {
            zeroCriterion = i;
            return error = AcpZeroDeviation;
        }
    }
    // A loop of its own, because a pair needs the mean and deviation of the later criterion too.
    for (int i = 0; i < n; i++)
        for (int j = i; j < n; j++)
        {
            // Mean product less product of means, over both deviations. For 1, 2, 3 against 2, 4,
            // 6: 9.333 - 2 * 4 = 1.333, divided by 0.816 and 1.633, gives 1.
            const double r = (products[static_cast<std::size_t>(i * n + j)] - means[static_cast<std::size_t>(i)] *
                                                                               means[static_cast<std::size_t>(j)]) /
                             deviations[static_cast<std::size_t>(i)] / deviations[static_cast<std::size_t>(j)];
            correlations[static_cast<std::size_t>(i * n + j)] = r;
            // Mirrored because the power iteration reads whole rows.
            correlations[static_cast<std::size_t>(j * n + i)] = r;
        }
    return error = AcpNoError;
}

// Multiplies a vector by the matrix until its direction settles, then takes that factor out of c,
// which the caller's matrix loses for good. With 1 on the diagonal, 0.5 beside it and a start of
// ones, the first round gives norm 2.121 against d = 3; the second gives 1.5 for both and stops.
PowerResult PowerIterate(std::vector<double>& c, int n, const std::vector<double>& start)
{
    PowerResult result;
    std::vector<double> w = start;
    std::vector<double> u(static_cast<std::size_t>(n), 0.0);
    // The first round takes the start vector as it is; later rounds divide by the last norm, which
    // makes u a unit vector.
    double norm = 1.0;
    double tolerance = 1e-6;
    double d = 0.0;
    do
    {
        result.iterations++;
        // A slow run is allowed to end on a looser match after ten rounds.
        if (result.iterations > 10)
            tolerance = 1e-5;
        for (int i = 0; i < n; i++)
            u[static_cast<std::size_t>(i)] = w[static_cast<std::size_t>(i)] / norm;
        d = 0.0;
        double squares = 0.0;
        for (int i = 0; i < n; i++)
        {
            double sum = 0.0;
            for (int j = 0; j < n; j++)
                sum += c[static_cast<std::size_t>(i * n + j)] * u[static_cast<std::size_t>(j)];
            w[static_cast<std::size_t>(i)] = sum;
        }
        for (int i = 0; i < n; i++)
        {
            d += u[static_cast<std::size_t>(i)] * w[static_cast<std::size_t>(i)];
            squares += w[static_cast<std::size_t>(i)] * w[static_cast<std::size_t>(i)];
        }
        // For a unit u, the length of w equals the size of u.w only when the two are parallel,
        // which is the stopping test. Reaching the iteration limit does not clear finite, so the
        // last estimate is then used.
        norm = std::sqrt(squares);
        if (!std::isfinite(norm) || !std::isfinite(d))
        {
            result.finite = false;
            break;
        }
    } while (!(std::fabs(norm - std::fabs(d)) <= tolerance) && result.iterations < MaximumPowerIterations);
    for (int i = 0; i < n; i++)
        for (int j = i; j < n; j++)
        {
            // At convergence w is the eigenvalue times u, so this subtracts the factor's own part.
            // In the example 0.75 leaves every cell, giving 0.25 on the diagonal and -0.25 beside
            // it.
            c[static_cast<std::size_t>(i * n + j)] -= w[static_cast<std::size_t>(j)] * u[static_cast<std::size_t>(i)];
            c[static_cast<std::size_t>(j * n + i)] = c[static_cast<std::size_t>(i * n + j)];
        }
    result.eigenvalue = norm;
    result.vector = u;
    return result;
}

std::vector<double> FactorStart(const std::vector<double>& c, int n)
{
    // The iteration starts from a vector of ones. Once the first factors are
    // taken out, that vector may be orthogonal to all that is left (always so
    // with two criteria: the second factor is (1, -1)), and the iteration
    // would find nothing; it then starts from the criterion that keeps the
    // most of its variance.
    std::vector<double> ones(static_cast<std::size_t>(n), 1.0);
    // image becomes the squared length of the matrix times a vector of ones; trace gives the scale
    // to judge it by.
    double image = 0.0, trace = 0.0;
    int largest = 0;
    for (int i = 0; i < n; i++)
    {
        double sum = 0.0;
        for (int j = 0; j < n; j++)
            sum += c[static_cast<std::size_t>(i * n + j)];
        image += sum * sum;
        const double diagonal = c[static_cast<std::size_t>(i * n + i)];
        trace += std::fabs(diagonal);
        // On a tie the lowest index stays.
        if (diagonal > c[static_cast<std::size_t>(largest * n + largest)])
            largest = i;
    }
    // After the example's first factor the row sums are 0 and the trace is 0.5, so the start
    // becomes (1, 0). An all-zero matrix also takes that way, as 0 <= 0 holds.
    if (!(std::sqrt(image) <= 1e-9 * trace))
        return ones;
    std::vector<double> start(static_cast<std::size_t>(n), 0.0);
    start[static_cast<std::size_t>(largest)] = 1.0;
    return start;
}

int AcpComputation::ExtractFactors(int factorCount)
{
    // A copy, since PowerIterate changes the matrix it is given.
    std::vector<double> c = correlations;
    // No more factors than there are criteria or places on the map.
    factors = std::clamp(factorCount, 0, std::min(n, MapFactors));
    eigenvalues.assign(static_cast<std::size_t>(factors), 0.0);
    loadings.assign(static_cast<std::size_t>(factors) * static_cast<std::size_t>(n), 0.0);
    iterations.assign(static_cast<std::size_t>(factors), 0);
    for (int k = 0; k < factors; k++)
    {
        const PowerResult p = PowerIterate(c, n, FactorStart(c, n));
        if (!p.finite)
            return error = AcpNotConverged;
        eigenvalues[static_cast<std::size_t>(k)] = p.eigenvalue;
        iterations[static_cast<std::size_t>(k)] = p.iterations;
        // Scaled so that a factor's squared loadings add up to its eigenvalue: 0.7071 * sqrt(1.5)
        // = 0.866, and twice 0.75 is 1.5.
        for (int i = 0; i < n; i++)
            loadings[static_cast<std::size_t>(k * n + i)] = p.vector[static_cast<std::size_t>(i)] * std::sqrt(p.eigenvalue);
    }
    SortFactors();
    return error = AcpNoError;
}

void AcpComputation::SortFactors()
{
    // A start that is itself the vector of a smaller factor gives that factor
    // first (ones, with two criteria correlated negatively): the factors are
    // put in decreasing order, which leaves a run that found them so as it is.
    std::vector<int> order(static_cast<std::size_t>(factors));
    for (int k = 0; k < factors; k++)
        order[static_cast<std::size_t>(k)] = k;
    // Stable, so equal eigenvalues keep the order they were found in. A correlation of -0.5 finds
    // 0.5 first and 1.5 second, and the order becomes 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return eigenvalues[static_cast<std::size_t>(a)] > eigenvalues[static_cast<std::size_t>(b)];
    });
    // The rows are rewritten in place, so they are read from copies; otherwise a swap would lose
    // one of them.
    const std::vector<double> values = eigenvalues, vectors = loadings;
    const std::vector<int> steps = iterations;
    for (int k = 0; k < factors; k++)
    {
        const std::size_t from = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
        eigenvalues[static_cast<std::size_t>(k)] = values[from];
        iterations[static_cast<std::size_t>(k)] = steps[from];
        for (int i = 0; i < n; i++)
            loadings[static_cast<std::size_t>(k * n + i)] = vectors[from * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)];
    }
}

// Projects one record on the factors. The caller's array needs room for as many values as there
// are factors, and d2 sums over all answered criteria, not just the kept factors.
void AcpComputation::Coordinates(const std::vector<double>& x, double* coordinates, double& d2) const
{
    d2 = 0.0;
    for (int k = 0; k < factors; k++)
        coordinates[k] = 0.0;
    const double root = std::sqrt(static_cast<double>(valid));
    for (int i = 0; i < n; i++)
    {
        // A non-response adds nothing, just as a value equal to the mean would.
        if (x[static_cast<std::size_t>(i)] == MissingValue)
            continue;
        // With mean 10, deviation 2 and 100 valid observations, a value of 13 gives 3 / (2 / 10) =
        // 15: it adds 225 to d2, and 7.5 to a coordinate whose loading is 0.5.
        const double z = (x[static_cast<std::size_t>(i)] - means[static_cast<std::size_t>(i)]) /
                         (deviations[static_cast<std::size_t>(i)] / root);
        d2 += z * z;
        for (int k = 0; k < factors; k++)
            coordinates[k] += loadings[static_cast<std::size_t>(k * n + i)] * z;
    }
}

void AcpComputation::StoreFactorResults(MapBlock& b) const
{
    // Criteria past the block's slots are not stored.
    const int columns = std::min(n, MapSlots);
    for (int j = 0; j < columns; j++)
        for (int k = 0; k < columns; k++)
            b.Correlation(j, k) = ToStoredInt(R(j, k) * 100.0 + 0.5);
    for (int k = 0; k < factors; k++)
    {
        const double value = eigenvalues[static_cast<std::size_t>(k)];
        for (int j = 0; j < columns; j++)
        {
            const double l = Loading(k, j);
            b.Factor(k, FactorLoadingEntry + j) = ToStoredInt(l * 100.0);
            // The criterion's part of the factor in percent, stored with the loading's sign:
            // -0.866 with eigenvalue 1.5 gives -50.
            const double contribution = 100.0 * l * l / value;
            b.Factor(k, FactorContributionEntry + j) = ToStoredInt(l < 0 ? -contribution : contribution);
        }
        // The correlation matrix has a diagonal of ones, so n is the total variance. The share is
        // in hundredths of a percent: 1.5 of 2 gives 7500.
        b.Factor(k, FactorShareEntry) = ToStoredInt(value * 10000.0 / n);
    }
}

} // namespace quorin
