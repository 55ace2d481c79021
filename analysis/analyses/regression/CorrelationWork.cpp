/*
 * Computes means, standard deviations and correlations in one pass over the observations, then
 * prepares and pivots the tableau used for elimination. The order is allocate, add each
 * observation, finish, and then build the tableau from the finished matrix. The same vectors hold
 * sums during the pass and results after it, so finishing a second time or adding observations
 * afterwards would spoil them.
 */
#include "analysis/analyses/regression/CorrelationWork.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace quorin
{

bool AllocCorrelationWork(CorrelationWork& work, int n)
{
    // Freeing first means a refused n also leaves an empty block, not the previous one.
    FreeCorrelationWork(work);
    if (n < 1 || n > 255)
        return false;
    try
    {
        // One row per variable plus one for each variable but the first: n = 3 gives a side of 5
        // and 25 cells.
        const std::size_t side = static_cast<std::size_t>(2 * n - 1);
        work.means.assign(static_cast<std::size_t>(n), 0.0);
        work.deviations.assign(static_cast<std::size_t>(n), 0.0);
        work.matrix.assign(static_cast<std::size_t>(n) * n, 0.0);
        work.tableau.assign(side * side, 0.0);
        work.copy.assign(side * side, 0.0);
        work.lows.assign(static_cast<std::size_t>(n), 0.0);
        work.highs.assign(static_cast<std::size_t>(n), 0.0);
    }
    catch (const std::bad_alloc&)
    {
        FreeCorrelationWork(work);
        return false;
    }
    work.n = n;
    return true;
}

void FreeCorrelationWork(CorrelationWork& work)
{
    work = CorrelationWork{};
}

void AddToCorrelationSums(CorrelationWork& work, const double* values)
{
    const int n = work.n;
    // The first observation sets both bounds; otherwise the zeros from the allocation would count
    // as values.
    const bool first = work.summed == 0.0;
    work.summed += 1.0;
    for (int i = 0; i < n; i++)
    {
        const double x = values[i];
        double& low = work.lows[static_cast<std::size_t>(i)];
        double& high = work.highs[static_cast<std::size_t>(i)];
        low = first || x < low ? x : low;
        high = first || x > high ? x : high;
        work.means[static_cast<std::size_t>(i)] += x;
        double* row = work.matrix.data() + static_cast<std::size_t>(i) * n;
        for (int j = i; j < n; j++)
            row[j] += x * values[j];
    }
}

CorrelationOutcome FinishCorrelations(CorrelationWork& work, double count)
{
    const int n = work.n;
    if (count <= 0.0)
        return {CorrelationNoObservation, -1};
    for (int i = 0; i < n; i++)
    {
        double& mean = work.means[static_cast<std::size_t>(i)];
        mean /= count;
        for (int j = i; j < n; j++)
            work.R(i, j) /= count;
        // The mean of the squares less the square of the mean: values 1 and 3 give 5 - 4 = 1. The
        // floor at 0 keeps the square root from returning NaN.
        const double variance = std::max(0.0, work.R(i, i) - mean * mean);
        work.deviations[static_cast<std::size_t>(i)] = std::sqrt(variance);
    }
    for (int i = 0; i < n; i++)
    {
        const double mean = work.means[static_cast<std::size_t>(i)];
        const bool constant = work.lows[static_cast<std::size_t>(i)] == work.highs[static_cast<std::size_t>(i)];
        // The limit scales with the mean above 1 in size and is absolute below: a mean of 1000
        // gives 1e-9. Every variable is tested before the next loop divides by the deviations.
        if (constant || work.deviations[static_cast<std::size_t>(i)] <= RegressionZeroDeviationRatio * std::max(1.0, std::fabs(mean)))
            return {CorrelationZeroDeviation, i};
    }
    for (int i = 0; i < n; i++)
        for (int j = i; j < n; j++)
        {
            // The mean product less the product of the means, over both deviations. For 1, 3
            // against 2, 6 that is (10 - 2 * 4) / 1 / 2 = 1. Reading stays in the upper triangle,
            // where the sums were gathered.
            const double r = (work.R(i, j) - work.means[static_cast<std::size_t>(i)] * work.means[static_cast<std::size_t>(j)]) /
                             work.deviations[static_cast<std::size_t>(i)] / work.deviations[static_cast<std::size_t>(j)];
            work.R(i, j) = r;
            work.R(j, i) = r;
        }
    return {};
}

std::pair<int, int> FindDependentPair(const CorrelationWork& work)
{
    for (int i = 0; i < work.n; i++)
        for (int j = i + 1; j < work.n; j++)
            if (std::fabs(work.R(i, j)) >= 1.0 - RegressionDependenceMargin)
                return {i, j};
    return {-1, -1};
}

void BuildEliminationTableau(CorrelationWork& work)
{
    const int n = work.n;
    std::fill(work.tableau.begin(), work.tableau.end(), 0.0);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            work.T(i, j) = work.R(i, j);
    // Variable 0 gets no extra row or column. With n = 3, the ones go to (1, 3) and (2, 4), the
    // minus ones to (3, 1) and (4, 2).
    for (int r = 1; r < n; r++)
    {
        work.T(r, n - 1 + r) = 1.0;
        work.T(n - 1 + r, r) = -1.0;
    }
}

bool PivotTableau(CorrelationWork& work, int k)
{
    const int side = work.Side();
    // The step reads the old values throughout, so they are copied before any cell is overwritten.
    work.copy = work.tableau;
    auto C = [&work, side](int i, int j) { return work.copy[static_cast<std::size_t>(i) * side + j]; };
    const double pivot = C(k, k);
    if (std::fabs(pivot) <= RegressionZeroPivot)
        return false;
    for (int i = 0; i < side; i++)
    {
        if (i == k)
            continue;
        const double above = C(i, k);
        // The row would not change, and the tableau still holds its old values.
        if (above == 0.0)
            continue;
        // With a pivot of 2, above 4, a pivot row cell of 6 and an old value of 15, the cell
        // becomes 15 - 4 * 6 / 2 = 3. In column k this leaves 0, up to rounding.
        for (int j = 0; j < side; j++)
            work.T(i, j) = C(i, j) - above * C(k, j) / pivot;
    }
    for (int j = 0; j < side; j++)
        work.T(k, j) = C(k, j) / pivot;
    return true;
}

} // namespace quorin
