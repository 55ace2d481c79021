/*
 * Computes the factors of a cross table and stores them as integers in the map block.
 * ComputeCaFactors checks the input and turns the table so that its smaller side forms the rows;
 * ComputeOriented then runs Standardise, CrossProduct and Eigen over one shared CaWork, each
 * needing what the one before left there, and derives both sides' coordinates from the
 * eigenvectors. ComputeCorrespondenceAnalysis wraps this for a result table: it scales by the
 * total inertia, puts the labels back and sets the bit that tells the map the block is up to date.
 */
#include "analysis/analyses/ca/CorrespondenceAnalysis.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/linalg/JacobiEigen.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace quorin
{
namespace
{

// Working storage for one analysis; r and c are set by the caller before Standardise, and r <= c
// keeps z small.
struct CaWork
{
    int r = 0;
    int c = 0;
    // Square roots of the row masses (a) and of the column masses (b).
    std::vector<double> a;
    std::vector<double> b;
    // r x c standardised residuals, and r x r cross-product.
    std::vector<double> s;
    std::vector<double> z;
};

// Masses and residuals; false for an empty row or column.
bool Standardise(const std::vector<double>& cells, CaWork& w)
{
    std::vector<double> rowSum(static_cast<std::size_t>(w.r), 0.0);
    std::vector<double> columnSum(static_cast<std::size_t>(w.c), 0.0);
    double n = 0.0;
    for (int i = 0; i < w.r; i++)
        for (int j = 0; j < w.c; j++)
        {
            const double v = cells[static_cast<std::size_t>(i * w.c + j)];
            rowSum[static_cast<std::size_t>(i)] += v;
            columnSum[static_cast<std::size_t>(j)] += v;
            n += v;
        }
    // Written as a negation so that a NaN sum counts as empty too. Once this test has passed, n
    // and both roots are above 0 and the divisions below are defined.
    const auto empty = [](double v) { return !(v > 0.0); };
    if (std::any_of(rowSum.begin(), rowSum.end(), empty) || std::any_of(columnSum.begin(), columnSum.end(), empty))
        return false;
    w.a.resize(static_cast<std::size_t>(w.r));
    w.b.resize(static_cast<std::size_t>(w.c));
    for (int i = 0; i < w.r; i++)
        w.a[static_cast<std::size_t>(i)] = std::sqrt(rowSum[static_cast<std::size_t>(i)] / n);
    for (int j = 0; j < w.c; j++)
        w.b[static_cast<std::size_t>(j)] = std::sqrt(columnSum[static_cast<std::size_t>(j)] / n);
    w.s.assign(static_cast<std::size_t>(w.r * w.c), 0.0);
    for (int i = 0; i < w.r; i++)
        for (int j = 0; j < w.c; j++)
        {
            const double ai = w.a[static_cast<std::size_t>(i)];
            const double bj = w.b[static_cast<std::size_t>(j)];
            w.s[static_cast<std::size_t>(i * w.c + j)] =
                (cells[static_cast<std::size_t>(i * w.c + j)] / bj / ai) / n - bj * ai;
        }
    return true;
}

// Only k >= i is computed and then mirrored, which keeps z exactly symmetric. The trace is the
// total inertia: the residuals of 0.5 and -0.5 above give a diagonal of 0.5 and 0.5, so 1.
void CrossProduct(CaWork& w, double& trace)
{
    w.z.assign(static_cast<std::size_t>(w.r * w.r), 0.0);
    trace = 0.0;
    for (int i = 0; i < w.r; i++)
        for (int k = i; k < w.r; k++)
        {
            const double v =
                DotProduct(w.c, &w.s[static_cast<std::size_t>(i * w.c)], &w.s[static_cast<std::size_t>(k * w.c)]);
            w.z[static_cast<std::size_t>(i * w.r + k)] = v;
            w.z[static_cast<std::size_t>(k * w.r + i)] = v;
        }
    for (int i = 0; i < w.r; i++)
        trace += w.z[static_cast<std::size_t>(i * w.r + i)];
}

// The eigenvalues and unit eigenvectors of the cross-product by decreasing
// eigenvalue. Power iterations from one fixed start vector miss the factor
// whose eigenvector the start is orthogonal to (tables whose lines are
// shifted copies of each other) and show a later factor in its place; the
// Jacobi decomposition finds every factor. False when it did not settle.
bool Eigen(const CaWork& w, std::vector<double>& d, OneBasedMatrix& v, std::vector<int>& order)
{
    // The matrix is copied because the decomposition works on indices from 1. The ordering is made
    // even when it did not settle; the caller only records that.
    const int r = w.r;
    OneBasedMatrix a(r);
    for (int i = 0; i < r; i++)
        for (int k = 0; k < r; k++)
            a[i + 1][k + 1] = w.z[static_cast<std::size_t>(i * r + k)];
    d.assign(static_cast<std::size_t>(r + 1), 0.0);
    v = OneBasedMatrix(r);
    int rotations = 0;
    const bool settled = JacobiEigen(a, r, d, v, rotations) == 1;
    order = OrderByDecreasing(d, r);
    return settled;
}

// The analysis with rows <= columns.
int ComputeOriented(const std::vector<double>& cells, int rows, int columns, int factors, CaFactors& f)
{
    CaWork w;
    w.r = rows;
    w.c = columns;
    // Left before f is written, so a refused table leaves the caller's factors alone.
    if (!Standardise(cells, w))
        return CaEmptyLine;
    CrossProduct(w, f.totalInertia);
    f.rows = rows;
    f.columns = columns;
    f.factors = factors;
    f.eigenvalues.assign(static_cast<std::size_t>(factors), 0.0);
    f.rowCoordinates.assign(static_cast<std::size_t>(factors * rows), 0.0);
    f.columnCoordinates.assign(static_cast<std::size_t>(factors * columns), 0.0);
    std::vector<double> d;
    OneBasedMatrix v;
    std::vector<int> order;
    f.converged = Eigen(w, d, v, order);
    std::vector<double> u(static_cast<std::size_t>(rows), 0.0);
    for (int k = 0; k < factors; k++)
    {
        // A table has at most rows - 1 factors of inertia; the others are 0.
        const int e = k < rows ? order[static_cast<std::size_t>(k)] : 0;
        // e counts from 1, so 0 can stand for "no such factor"; its eigenvalue and coordinates are
        // then 0. The clamp keeps a slightly negative rounding result out of the square root.
        const double lambda = e > 0 ? std::max(0.0, d[static_cast<std::size_t>(e)]) : 0.0;
        for (int i = 0; i < rows; i++)
            u[static_cast<std::size_t>(i)] = e > 0 ? v[i + 1][e] : 0.0;
        f.eigenvalues[static_cast<std::size_t>(k)] = lambda;
        // Projecting the residual columns onto the unit vector u already gives a length of
        // sqrt(lambda), so only the row coordinates below multiply by that root.
        for (int j = 0; j < columns; j++)
        {
            double g = 0.0;
            for (int i = 0; i < rows; i++)
                g += w.s[static_cast<std::size_t>(i * columns + j)] / w.b[static_cast<std::size_t>(j)] *
                     u[static_cast<std::size_t>(i)];
            f.columnCoordinates[static_cast<std::size_t>(k * columns + j)] = g;
        }
        for (int i = 0; i < rows; i++)
            f.rowCoordinates[static_cast<std::size_t>(k * rows + i)] =
                u[static_cast<std::size_t>(i)] * std::sqrt(lambda) / w.a[static_cast<std::size_t>(i)];
    }
    return CaNoError;
}

} // namespace

double DotProduct(int n, const double* a, const double* b)
{
    double sum = 0.0;
    for (int i = 0; i < n; i++)
        sum += a[i] * b[i];
    return sum;
}

// The machine's memory only matters up to the fixed limit, where six times the size is at most
// 60,000,000 bytes. If sysconf cannot tell, memory counts as sufficient.
int IsMemoryShort(double bytes)
{
    if (bytes > 10000000.0)
        return 1;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return 6.0 * bytes >= static_cast<double>(pages) * static_cast<double>(pageSize) ? 1 : 0;
}

int ComputeCaFactors(const std::vector<double>& cells, int rows, int columns, int factors, CaFactors& result)
{
    if (rows < 1 || columns < 1 || factors < 1 || cells.size() < static_cast<std::size_t>(rows * columns))
        return CaNoData;
    if (columns >= rows)
        return ComputeOriented(cells, rows, columns, factors, result);
    // Turned, the table has columns rows of length rows, so cell (i, j) moves to j * rows + i. A 5
    // x 3 table is worked on as 3 x 5 and needs a 3 x 3 cross-product instead of a 5 x 5 one.
    std::vector<double> turned(static_cast<std::size_t>(rows * columns));
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < columns; j++)
            turned[static_cast<std::size_t>(j * rows + i)] = cells[static_cast<std::size_t>(i * columns + j)];
    CaFactors t;
    const int error = ComputeOriented(turned, columns, rows, factors, t);
    if (error != CaNoError)
        return error;
    // The turned columns are the caller's rows. Both vectors hold one run of coordinates per
    // factor, so a swap is enough once rows and columns are set back, since Row and Column use
    // them as strides.
    result = t;
    result.rows = rows;
    result.columns = columns;
    result.rowCoordinates.swap(result.columnCoordinates);
    return CaNoError;
}

// The + 1 steps over the label slots at index 0; the totals stay out as long as rows and columns
// count data lines only.
std::vector<double> ResultDataCells(const ResultTable& table, int rows, int columns)
{
    std::vector<double> cells(static_cast<std::size_t>(rows * columns));
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < columns; j++)
            cells[static_cast<std::size_t>(i * columns + j)] = table.Cells[i + 1][j + 1];
    return cells;
}

int ComputeCorrespondenceAnalysis(ResultTable& table, MapBlock& block)
{
    // Entries and labels are addressed from 1, so this bound keeps the last line inside the
    // block's slots.
    const int rows = std::min(ResultTableDataRows(table), MapSlots - 2);
    const int columns = std::min(ResultTableDataColumns(table), MapSlots - 2);
    const int factors = std::clamp(static_cast<int>(block.factorCount), 1, MapFactors);
    CaFactors f;
    const int error = ComputeCaFactors(ResultDataCells(table, rows, columns), rows, columns, factors, f);
    if (error != CaNoError)
        return error;
    // Reached only after a successful analysis, so an error keeps the offsets of labels the user
    // has moved.
    for (int i = 1; i <= 256; i++)
    {
        block.rowLabels[static_cast<std::size_t>(i)].dx = block.rowLabels[static_cast<std::size_t>(i)].dy = 0;
        block.columnLabels[static_cast<std::size_t>(i)].dx = block.columnLabels[static_cast<std::size_t>(i)].dy = 0;
    }
    for (LabelBox& label : CentroidLabels())
        label.dx = label.dy = 0;
    // Proportional lines leave no inertia: every coordinate is then 0.
    const double t = f.totalInertia > 1e-12 ? f.totalInertia : HUGE_VAL;
    for (int k = 0; k < factors; k++)
    {
        // With a total inertia of 0.4, a coordinate of 0.5 is stored as 125 and an eigenvalue of
        // 0.3 as the share 7500, that is 75.00%.
        for (int i = 0; i < rows; i++)
            block.Factor(k, FactorRowEntry + i + 1) = ToStoredInt(f.Row(k, i) * 100.0 / t);
        for (int j = 0; j < columns; j++)
            block.Factor(k, FactorLoadingEntry + j + 1) = ToStoredInt(f.Column(k, j) * 100.0 / t);
        block.Factor(k, FactorShareEntry) = ToStoredInt(f.eigenvalues[static_cast<std::size_t>(k)] * 10000.0 / t);
    }
    // Set last: DrawCorrespondenceMap skips the analysis when it finds this bit.
    table.StateWord |= CaComputedBit;
    return CaNoError;
}

} // namespace quorin
