#include "stats/multivariate/Matrix.h"

#include "stats/multivariate/Vector.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr int MaximumSweeps = 50;

// One Jacobi rotation of the pair (x, y).
inline void RotatePair(double& x, double& y, double s, double tau)
{
    double oldX = x;
    double oldY = y;
    x = oldX - s * (oldY + tau * oldX);
    y = oldY + s * (oldX - tau * oldY);
}

// Working state of one decomposition: a copy A of the input, the eigenvectors
// V and the vectors d (current diagonal), b (diagonal at the sweep's start)
// and z (the diagonal's changes during the sweep).
struct Jacobi
{
    explicit Jacobi(const Matrix& input)
        : n(input.GetRowCount()), a(input), v(n), d(n), b(n), z(n)
    {
        for (int i = 0; i < n; i++)
        {
            d[i] = a(i, i);
            b[i] = d[i];
            z[i] = 0.0;
        }
    }

    double OffDiagonalSum() const
    {
        double sum = 0.0;
        for (int p = 0; p < n - 1; p++)
            for (int q = p + 1; q < n; q++)
                sum += std::fabs(a(p, q));
        return sum;
    }

    void Rotate(int p, int q, double g)
    {
        double h = d[q] - d[p];
        double t;
        if (std::fabs(h) + g == std::fabs(h))
        {
            t = a(p, q) / h;
        }
        else
        {
            double theta = 0.5 * h / a(p, q);
            t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
            if (theta < 0.0)
                t = -t;
        }
        double c = 1.0 / std::sqrt(t * t + 1.0);
        double s = t * c;
        double tau = s / (1.0 + c);
        h = t * a(p, q);
        z[p] -= h;
        z[q] += h;
        d[p] -= h;
        d[q] += h;
        a(p, q) = 0.0;
        for (int j = 0; j < p; j++)
            RotatePair(a(j, p), a(j, q), s, tau);
        for (int j = p + 1; j < q; j++)
            RotatePair(a(p, j), a(j, q), s, tau);
        for (int j = q + 1; j < n; j++)
            RotatePair(a(p, j), a(q, j), s, tau);
        for (int j = 0; j < n; j++)
            RotatePair(v(j, p), v(j, q), s, tau);
    }

    void Sweep(int sweep, double sm)
    {
        double threshold = sweep <= 3 ? 0.2 * sm / (static_cast<double>(n) * n) : 0.0;
        for (int p = 0; p < n - 1; p++)
        {
            for (int q = p + 1; q < n; q++)
            {
                double g = 100.0 * std::fabs(a(p, q));
                if (sweep >= 5 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q]))
                    a(p, q) = 0.0;
                else if (std::fabs(a(p, q)) > threshold)
                    Rotate(p, q, g);
            }
        }
        for (int i = 0; i < n; i++)
        {
            b[i] += z[i];
            d[i] = b[i];
            z[i] = 0.0;
        }
    }

    bool Run()
    {
        for (int sweep = 1; sweep <= MaximumSweeps; sweep++)
        {
            double sm = OffDiagonalSum();
            if (sm == 0.0)
                return true;
            Sweep(sweep, sm);
        }
        return false;
    }

    // Bubble sort by decreasing eigenvalue; equal eigenvalues keep their order.
    void Sort()
    {
        for (int i = 0; i < n; i++)
        {
            for (int j = n - 1; j > i; j--)
            {
                if (d[j - 1] < d[j])
                {
                    SwapDoubles(d[j - 1], d[j]);
                    for (int r = 0; r < n; r++)
                        SwapDoubles(v(r, j - 1), v(r, j));
                }
            }
        }
    }

    int n;
    Matrix a;
    Matrix v;
    Vector d;
    Vector b;
    Vector z;
};

} // namespace

Matrix::Matrix(int rows, int columns) : Table<double>(rows, columns)
{
}

Matrix::Matrix(int n) : Table<double>(n, n)
{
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
    Jacobi jacobi(*this);
    if (!jacobi.Run())
        return false;
    jacobi.Sort();
    *this = jacobi.v;
    eigenvalues = jacobi.d;
    return true;
}
