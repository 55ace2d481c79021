#pragma once

#include <vector>

// The correspondence analysis of a result table's data cells, as its map
// shows it: the factors are the eigenvectors of the cross-product of the
// standardised residuals (the smaller side as rows), stored in the map block
// as integers scaled by the total inertia.
namespace quorin
{

struct MapBlock;
struct ResultTable;

enum CaError : int
{
    CaNoError = 0,
    // A data row or column without counts: the masses would divide by zero.
    CaEmptyLine = 1,
    CaNoData = 2,
};

// Row-major cells of rows x columns, and what the analysis gives for them:
// eigenvalue k, row coordinate Row(k, i), column coordinate Column(k, j).
struct CaFactors
{
    int rows = 0;
    int columns = 0;
    int factors = 0;
    double totalInertia = 0.0;
    std::vector<double> eigenvalues;
    std::vector<double> rowCoordinates;
    std::vector<double> columnCoordinates;
    // False when the decomposition did not settle.
    bool converged = true;
    double Row(int k, int i) const { return rowCoordinates[static_cast<std::size_t>(k * rows + i)]; }
    double Column(int k, int j) const { return columnCoordinates[static_cast<std::size_t>(k * columns + j)]; }
};

double DotProduct(int n, const double* a, const double* b);
// 1 when the size is above 10,000,000 bytes or six times it reaches the
// machine's physical memory.
int IsMemoryShort(double bytes);

// The analysis of the cells; a table with fewer columns than rows is worked
// on as its transpose and the result turned back. CaNoError, CaEmptyLine,
// CaNoData.
[[nodiscard]] int ComputeCaFactors(const std::vector<double>& cells, int rows, int columns, int factors,
                                   CaFactors& result);

// The data cells of a result table, row-major.
std::vector<double> ResultDataCells(const ResultTable& table, int rows, int columns);

// The analysis of the table into the block: every label moved back to its
// place, coordinates x 100 / total inertia, shares in hundredths of a
// percent, and the table marked computed. The block is left as it was when
// the table has an empty row or column.
[[nodiscard]] int ComputeCorrespondenceAnalysis(ResultTable& table, MapBlock& block);

// The table's "computed" mark of its map.
inline constexpr unsigned CaComputedBit = 1;

// The refusal of an empty row or column.
inline constexpr const char* CaEmptyLineText =
    "Supprimez les lignes ou colonnes vides avant l'analyse des correspondances.";

} // namespace quorin
