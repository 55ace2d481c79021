/*
 * Builds, multiplies, transposes, stacks and diagonalises matrices of doubles. Sizes are checked
 * before cells are touched, and a result that could not get its size ends up empty or reports
 * failure. Eigen works on copies, passes them to JacobiDiagonalise and sorts the outcome before
 * storing it.
 */
#include "stats/multivariate/Matrix.h"

#include "stats/multivariate/Jacobi.h"
#include "stats/multivariate/Vector.h"

#include <cmath>
#include <cstring>

namespace
{

// Bubble sort by decreasing eigenvalue; equal eigenvalues keep their order.
void SortByDecreasing(Vector& d, Matrix& v, int n)
{
    // Pass i carries the largest remaining value up to position i, and the columns of v move with
    // it: (1, 3, 2) becomes (3, 1, 2), then (3, 2, 1).
    for (int i = 0; i < n; i++)
        for (int j = n - 1; j > i; j--)
            if (d[j - 1] < d[j])
            {
                SwapDoubles(d[j - 1], d[j]);
                for (int r = 0; r < n; r++)
                    SwapDoubles(v(r, j - 1), v(r, j));
            }
}

} // namespace

Matrix::Matrix(int rows, int columns) : Table<double>(rows, columns)
{
}

Matrix::Matrix(int n) : Table<double>(n, n)
{
    // Writes the diagonal alone and relies on the table starting out as zeros.
    for (int i = 0; i < GetRowCount(); i++)
        (*this)(i, i) = 1.0;
}

Matrix::Matrix(const Matrix& m, double factor) : Table<double>(m)
{
    double* data = GetData();
    long cells = static_cast<long>(GetRowCount()) * GetColumnCount();
    for (long i = 0; i < cells; i++)
        data[i] *= factor;
}

Matrix::Matrix(const Matrix& a, const Matrix& b)
{
    // On a shape mismatch SetSize is not reached, so the matrix stays 0 x 0. A 2 x 3 by 3 x 4
    // product gets size 2 x 4.
    if (a.GetColumnCount() != b.GetRowCount() || !SetSize(a.GetRowCount(), b.GetColumnCount()))
        return;
    int inner = a.GetColumnCount();
    for (int i = 0; i < GetRowCount(); i++)
    {
        for (int j = 0; j < GetColumnCount(); j++)
        {
            double sum = 0.0;
            for (int l = 0; l < inner; l++)
                sum += a(i, l) * b(l, j);
            (*this)(i, j) = sum;
        }
    }
}

Matrix Matrix::Transpose() const
{
    Matrix result(GetColumnCount(), GetRowCount());
    // A constructor cannot return a failure, so the size obtained is compared with the size asked
    // for.
    if (result.GetRowCount() != GetColumnCount() || result.GetColumnCount() != GetRowCount())
        return Matrix();
    for (int i = 0; i < GetRowCount(); i++)
        for (int j = 0; j < GetColumnCount(); j++)
            result(j, i) = (*this)(i, j);
    return result;
}

int Matrix::AppendRows(const Matrix& m)
{
    if (GetColumnCount() == 0)
    {
        *this = m;
        return GetRowCount() == m.GetRowCount() ? m.GetRowCount() : 0;
    }
    if (m.GetRowCount() == 0 || m.GetColumnCount() != GetColumnCount())
        return 0;
    // Resizing this matrix would also change m, so the rows come from a copy; the second call sees
    // a different object and goes no deeper.
    if (&m == this)
    {
        Matrix copy(m);
        return AppendRows(copy);
    }
    int oldRows = GetRowCount();
    if (!SetSize(oldRows + m.GetRowCount(), GetColumnCount()))
        return 0;
    // Row-major cells: the new rows are one block after the old ones.
    std::memcpy(&(*this)(oldRows, 0), m.GetData(),
                sizeof(double) * static_cast<size_t>(m.GetRowCount()) * static_cast<size_t>(m.GetColumnCount()));
    return m.GetRowCount();
}

bool Matrix::Eigen(Vector& eigenvalues)
{
    if (GetRowCount() != GetColumnCount())
        return false;
    const int n = GetRowCount();
    // The decomposition overwrites its input, and working on a copy keeps this matrix intact if it
    // does not converge.
    Matrix a(*this);
    Matrix v(n);
    Vector d(n);
    if (n > 0 && !JacobiDiagonalise({a.GetData(), n}, n, d.GetData(), {v.GetData(), n}).converged)
        return false;
    SortByDecreasing(d, v, n);
    *this = v;
    eigenvalues = d;
    return true;
}
