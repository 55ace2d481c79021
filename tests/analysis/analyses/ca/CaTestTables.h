#pragma once

#include "analysis/tabulation/ResultTable.h"

#include <cmath>
#include <string>
#include <vector>

// Small contingency tables of the correspondence analysis tests, with the
// values base R gives for them. The reference comes from the singular value
// decomposition of the standardised residuals:
//   P <- m / sum(m); r <- rowSums(P); cc <- colSums(P)
//   S <- diag(1/sqrt(r)) %*% (P - r %o% cc) %*% diag(1/sqrt(cc)); s <- svd(S)
//   lam <- s$d^2; F <- diag(1/sqrt(r)) %*% s$u %*% diag(s$d)   # rows
//   G <- diag(1/sqrt(cc)) %*% s$v %*% diag(s$d)                # columns
//   ctr: 100 * r * F^2 / lam (rows), 100 * cc * G^2 / lam (columns)
//   cos2: F^2 / rowSums(F^2), G^2 / rowSums(G^2)
// on the first min(dim(m)) - 1 axes; coordinates are up to the sign of each axis.
namespace catest
{

struct CaCase
{
    const char* name;
    int rows;
    int columns;
    std::vector<double> cells;
    double totalInertia;
    std::vector<double> eigenvalues;
    // Line by line, axis after axis.
    std::vector<double> rowCoordinates;
    std::vector<double> columnCoordinates;
    std::vector<double> rowContributions;
    std::vector<double> columnContributions;
    std::vector<double> rowCosines;
    std::vector<double> columnCosines;
};

inline const std::vector<CaCase>& CaCases()
{
    static const std::vector<CaCase> cases = {
        // m <- matrix(c(12,28,18,22), 2, byrow=TRUE); also chisq.test(m, correct=FALSE)$statistic / sum(m) = 0.024
        {"TwoByTwo",
         2,
         2,
         {12, 28, 18, 22},
         0.024,
         {0.024},
         {-0.154919333848297, 0.154919333848297},
         {0.2, -0.12},
         {50, 50},
         {62.5000000000001, 37.5},
         {1, 1},
         {1, 1}},
        // m <- matrix(c(20,10,5, 10,20,10, 5,10,20), 3, byrow=TRUE)
        {"Symmetric",
         3,
         3,
         {20, 10, 5, 10, 20, 10, 5, 10, 20},
         0.229591836734694,
         {0.183673469387755, 0.0459183673469388},
         {-0.537242717595436, 0.161984774146812, 7.8904140134896e-17, -0.28347335475692, 0.537242717595436,
          0.161984774146812},
         {-0.537242717595436, 0.161984774146812, 7.8904140134896e-17, -0.28347335475692, 0.537242717595436,
          0.161984774146812},
         {50, 18.1818181818182, 0, 63.6363636363637, 50, 18.1818181818182},
         {50, 18.1818181818182, 0, 63.6363636363636, 50, 18.1818181818182},
         {0.916666666666667, 0.0833333333333334, 0, 1, 0.916666666666667, 0.0833333333333334},
         {0.916666666666667, 0.0833333333333333, 0, 1, 0.916666666666667, 0.0833333333333334}},
        // m <- matrix(c(10,4,6, 3,12,5, 8,7,15, 2,9,4), 4, byrow=TRUE)
        {"MoreRowsThanColumns",
         4,
         3,
         {10, 4, 6, 3, 12, 5, 8, 7, 15, 2, 9, 4},
         0.198318236714976,
         {0.158310367936032, 0.0400078687789438},
         {-0.456233662850053, -0.277513762470774, 0.460475334428024, -0.0666931303042241, -0.238821361918707,
          0.242317309219405, 0.471987161733453, -0.0256920947388121},
         {-0.453215373548576, -0.236512114253534, 0.492993108910576, -0.0695838282219215, -0.178394196450706,
          0.255548704364425},
         {30.9368694109539, 45.2933771816746, 31.5147927648908, 2.61594046990676, 12.715671861169, 51.7995262132937,
          24.8326659629864, 0.291156135124878},
         {35.108220586826, 37.8329558837623, 57.7967465039654, 4.55619467250514, 7.09503290920852, 57.6108494437327},
         {0.729930332411549, 0.270069667588451, 0.979453711768732, 0.0205462882312676, 0.492734396644629,
          0.507265603355371, 0.997045705911736, 0.00295429408826435},
         {0.785958831683111, 0.214041168316889, 0.98046704542501, 0.0195329545749901, 0.327649651796728,
          0.672350348203273}},
    };
    return cases;
}

// The cells with their total row and column, as a result table holds them.
inline std::vector<double> WithTotals(const std::vector<double>& cells, int rows, int columns)
{
    std::vector<double> out(static_cast<std::size_t>((rows + 1) * (columns + 1)), 0.0);
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < columns; j++)
        {
            const double v = cells[static_cast<std::size_t>(i * columns + j)];
            out[static_cast<std::size_t>(i * (columns + 1) + j)] = v;
            out[static_cast<std::size_t>(i * (columns + 1) + columns)] += v;
            out[static_cast<std::size_t>(rows * (columns + 1) + j)] += v;
            out[static_cast<std::size_t>(rows * (columns + 1) + columns)] += v;
        }
    return out;
}

// A cross table (kind 2) of the cells, with titles "r1".. and "c1"..
inline void FillCrossTable(quorin::ResultTable& t, const std::vector<double>& cells, int rows, int columns)
{
    t.Kind = 2;
    t.RowCount = rows + 1;
    t.ColumnCount = columns + 1;
    const std::vector<double> all = WithTotals(cells, rows, columns);
    for (int i = 0; i <= rows; i++)
        for (int j = 0; j <= columns; j++)
            t.Cells[i + 1][j + 1] = all[static_cast<std::size_t>(i * (columns + 1) + j)];
    for (int i = 1; i <= rows; i++)
        t.RowLabels[static_cast<std::size_t>(i)] = "r" + std::to_string(i);
    for (int j = 1; j <= columns; j++)
        t.ColumnHeaders[static_cast<std::size_t>(j)] = "c" + std::to_string(j);
}

// Relative closeness, with an absolute floor for values that are 0 in exact arithmetic.
inline bool Close(double actual, double expected, double relative)
{
    const double scale = std::max(std::fabs(expected), 1e-6);
    return std::fabs(actual - expected) <= relative * scale;
}

} // namespace catest
