#pragma once

#include "stats/multivariate/Jacobi.h"

#include <vector>

// The eigen routine of the analysis program's factorial listings, the
// statistics engine's Jacobi routine (stats/multivariate/Jacobi.h) over
// tables in the listings' own layout. Every array is 1-based (row and element 0
// exist and are never read), the matrix is worked on in place and the results
// are left unsorted; each caller orders them (OrderByDecreasing).
namespace quorin
{

// An (n + 1) x (n + 1) table of doubles read as m[i][j] with i, j from 1.
class OneBasedMatrix
{
public:
    OneBasedMatrix() = default;
    explicit OneBasedMatrix(int n) : order(n), cells(static_cast<std::size_t>(n + 1) * (n + 1), 0.0) {}
    int Order() const { return order; }
    double* operator[](int row) { return cells.data() + static_cast<std::size_t>(row) * (order + 1); }
    const double* operator[](int row) const { return cells.data() + static_cast<std::size_t>(row) * (order + 1); }

private:
    int order = 0;
    std::vector<double> cells;
};

inline constexpr int JacobiMaximumSweeps = JacobiSweepLimit;

// Reads the diagonal and the strict upper triangle of a (the upper triangle
// is destroyed, the diagonal and lower triangle never written); fills d[1..n]
// and the columns of v with the normalised eigenvectors, and nrot with the
// rotations made. 1 when the off-diagonal sum reached exactly zero, 0 after
// 50 sweeps without: d, v and nrot then hold the state reached. d must hold
// n + 1 elements and v be of order n.
[[nodiscard]] int JacobiEigen(OneBasedMatrix& a, int n, std::vector<double>& d, OneBasedMatrix& v, int& nrot);

// The indexes 1..n ordered by the callers' exchange sort: order[i] and
// order[j] (i < j) change places when d[order[j]] > d[order[i]] strictly, so
// the result runs by decreasing eigenvalue. Eigenvector k is column order[k].
std::vector<int> OrderByDecreasing(const std::vector<double>& d, int n);

} // namespace quorin
