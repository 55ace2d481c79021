#pragma once

// All eigenvalues and eigenvectors of a real symmetric matrix by the cyclic
// Jacobi method with thresholds: the one routine of the statistics engine and
// of the analysis program's factorial listings. It works on row-major cells
// seen through a stride, so that callers with 0-based or 1-based tables share
// it; the results are left unsorted (each caller orders them its own way).

// n x n cells from cells[0], row r starting at cells[r * stride].
struct StridedSquare
{
    double* cells = nullptr;
    int stride = 0;
    double& operator()(int row, int column) const { return cells[row * stride + column]; }
};

struct JacobiOutcome
{
    bool converged = false; // the off-diagonal sum reached exactly zero
    int rotations = 0;
};

inline constexpr int JacobiSweepLimit = 50;

// Reads the diagonal and the strict upper triangle of a (the upper triangle
// is destroyed, the diagonal and lower triangle never written); d[0..n-1]
// receives the eigenvalues and the columns of v the normalised eigenvectors.
// After JacobiSweepLimit sweeps without convergence d and v hold the state
// reached.
JacobiOutcome JacobiDiagonalise(StridedSquare a, int n, double* d, StridedSquare v);
