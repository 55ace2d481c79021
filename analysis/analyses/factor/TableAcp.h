#pragma once

#include "analysis/analyses/factor/AcpComputation.h"
#include "analysis/tabulation/ResultTable.h"

#include <vector>

// The principal components of a result table's columns (the displays of the
// analysis of variance): each data row's value of a column is the ratio of
// the table's two pair matrices, the columns are centred and scaled to unit
// length, and the factors come from the same power iteration as the
// analysis of the criteria; the rows get coordinates on them.
namespace quorin
{

struct MapBlock;

struct TableAcp
{
    // Correlations between the columns, eigenvalues and loadings.
    AcpComputation factors;
    int rows = 0;
    // One row of `rows` coordinates per factor.
    std::vector<double> rowCoordinates;
    double RowCoordinate(int k, int r) const { return rowCoordinates[static_cast<std::size_t>(k * rows + r)]; }
};

// X[c][r] = W1(r+1, c+1) / (W2(r+1, 0) - W2(r+1, c+1)), the subtraction left
// out when non-responses count as 0. AcpNoError, AcpZeroDeviation for a
// column that does not vary or whose divisor is 0, AcpNotConverged.
[[nodiscard]] int ComputeTableAcp(const ResultGrid<double>& w1, const ResultGrid<double>& w2, int columns, int rows,
                                  int factors, bool nonResponseAsZero, TableAcp& result);
// The loadings, shares, contributions and correlations as for the criteria,
// and the rows' coordinates x 100 (entries 0 to rows - 1).
void StoreFactorResults(const TableAcp& result, MapBlock& block);

// The last table analysis of the run (the work block of the table whose map
// is shown), read by the map drawings; released with its table.
TableAcp& CurrentTableAcp();
void ReleaseTableAcp();

} // namespace quorin
