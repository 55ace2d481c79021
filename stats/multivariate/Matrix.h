#pragma once

#include "core/containers/Table.h"

class Vector;

// The table of doubles on which the statistics engine does its linear algebra.
// A newly built matrix holds zeros. An operation given matrices of the wrong
// shape gives an empty (0 x 0) result or changes nothing.
class Matrix : public Table<double>
{
public:
    Matrix() = default;
    // rows x columns zeros.
    Matrix(int rows, int columns);
    // The n x n identity.
    explicit Matrix(int n);
    // A copy of m with every element multiplied by factor.
    Matrix(const Matrix& m, double factor);
    // The product a x b; empty unless a has as many columns as b has rows.
    Matrix(const Matrix& a, const Matrix& b);
    Matrix(const Matrix& other) = default;
    Matrix(Matrix&& other) noexcept = default;
    Matrix& operator=(const Matrix& other) = default;
    Matrix& operator=(Matrix&& other) noexcept = default;

    [[nodiscard]] Matrix Transpose() const;

    // Adds the rows of m below these rows and returns how many were added. A
    // matrix without columns becomes a copy of m. When both have columns but not
    // the same number, nothing is added and the result is 0.
    int AppendRows(const Matrix& m);

    // Eigen decomposition of this symmetric matrix by the cyclic Jacobi method
    // with thresholds. On convergence (at most 50 sweeps) this matrix receives the
    // eigenvectors as columns and eigenvalues the eigenvalues, both in decreasing
    // order of eigenvalue, and the result is true. Otherwise, or when the matrix
    // is not square, both are left unchanged and the result is false.
    [[nodiscard]] bool Eigen(Vector& eigenvalues);
};
