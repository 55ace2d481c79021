/*
 * Turns the columns of a result table into unit-length vectors, takes their dot products as
 * correlations and has AcpComputation extract the factors from them. The row coordinates come
 * last, because they need both the scaled columns and the loadings. CurrentTableAcp gives access
 * to one shared result, which ReleaseTableAcp empties, and StoreFactorResults copies a result into
 * a map block as integers.
 */
#include "analysis/analyses/factor/TableAcp.h"

#include "analysis/analyses/factor/MapBlock.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

int ComputeTableAcp(const ResultGrid<double>& w1, const ResultGrid<double>& w2, int columns, int rows, int factors,
                    bool nonResponseAsZero, TableAcp& out)
{
    const int n = std::clamp(columns, 0, MapSlots - 1);
    const int m = std::clamp(rows, 0, MapSlots - 1);
    out.factors.Reset(n);
    out.rows = m;
    out.rowCoordinates.assign(static_cast<std::size_t>(std::min(n, MapFactors)) * static_cast<std::size_t>(m), 0.0);
    std::vector<double> x(static_cast<std::size_t>(n) * static_cast<std::size_t>(m), 0.0);
    for (int c = 0; c < n; c++)
    {
        double sum = 0.0;
        for (int r = 0; r < m; r++)
        {
            const double divisor = nonResponseAsZero ? w2[r + 1][0] : w2[r + 1][0] - w2[r + 1][c + 1];
            // One unusable cell ends the whole analysis, and zeroCriterion keeps the 0-based
            // column that caused it.
            if (divisor == 0.0 || !std::isfinite(w1[r + 1][c + 1]))
            {
                out.factors.zeroCriterion = c;
                return out.factors.error = AcpZeroDeviation;
            }
            x[static_cast<std::size_t>(c * m + r)] = w1[r + 1][c + 1] / divisor;
            sum += x[static_cast<std::size_t>(c * m + r)];
        }
        const double mean = m > 0 ? sum / m : 0.0;
        double length = 0.0;
        for (int r = 0; r < m; r++)
        {
            double& v = x[static_cast<std::size_t>(c * m + r)];
            v -= mean;
            length += v * v;
        }
        length = std::sqrt(length);
        // The limit grows with the mean, so that rounding residue in a constant column does not
        // pass for variation: a mean of 500 needs a length above 5e-10.
        if (length <= 1e-12 * std::max(1.0, std::fabs(mean)))
        {
            out.factors.zeroCriterion = c;
            return out.factors.error = AcpZeroDeviation;
        }
        for (int r = 0; r < m; r++)
            x[static_cast<std::size_t>(c * m + r)] /= length;
        out.factors.means[static_cast<std::size_t>(c)] = mean;
    }
    // With columns of unit length each dot product is already a correlation; j starts at i and the
    // mirror cell is filled along with it.
    for (int i = 0; i < n; i++)
        for (int j = i; j < n; j++)
        {
            double product = 0.0;
            for (int r = 0; r < m; r++)
                product += x[static_cast<std::size_t>(i * m + r)] * x[static_cast<std::size_t>(j * m + r)];
            out.factors.correlations[static_cast<std::size_t>(i * n + j)] = product;
            out.factors.correlations[static_cast<std::size_t>(j * n + i)] = product;
        }
    if (out.factors.ExtractFactors(factors) != AcpNoError)
        return out.factors.error;
    for (int k = 0; k < out.factors.factors; k++)
    {
        // Dividing the loading by this root takes the axis' scale out again; a root of 0 gives
        // coordinates of 0 instead of a division by zero.
        const double root = std::sqrt(out.factors.eigenvalues[static_cast<std::size_t>(k)]);
        for (int r = 0; r < m; r++)
        {
            double t = 0.0;
            for (int c = 0; c < n; c++)
                t += x[static_cast<std::size_t>(c * m + r)] * (root > 0.0 ? out.factors.Loading(k, c) / root : 0.0);
            out.rowCoordinates[static_cast<std::size_t>(k * m + r)] = t;
        }
    }
    return out.factors.error = AcpNoError;
}

void StoreFactorResults(const TableAcp& result, MapBlock& block)
{
    result.factors.StoreFactorResults(block);
    // Rows from FactorLoadingEntry on are left out; a coordinate of 0.37 is passed on as 37.
    for (int k = 0; k < result.factors.factors; k++)
        for (int r = 0; r < result.rows && r < FactorLoadingEntry; r++)
            block.Factor(k, FactorRowEntry + r) = ToStoredInt(result.RowCoordinate(k, r) * 100.0);
}

TableAcp& CurrentTableAcp()
{
    static TableAcp last;
    return last;
}

// Assigns over the shared object, so references obtained from CurrentTableAcp stay valid.
void ReleaseTableAcp() { CurrentTableAcp() = TableAcp{}; }

} // namespace quorin
