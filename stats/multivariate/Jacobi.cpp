/*
 * Turns a symmetric matrix into its eigenvalues and eigenvectors by repeated plane rotations.
 * JacobiDiagonalise loads the diagonal into d and b and the identity into v, then sweeps over the
 * pairs p < q until the upper triangle sums to exactly zero or the sweep limit is reached. A
 * rotation changes a, d, z and v together, so these must stay in step.
 */
#include "stats/multivariate/Jacobi.h"

#include <cmath>
#include <vector>

namespace
{

// One Jacobi rotation of the pair (x, y), both from their old values.
inline void RotatePair(double& x, double& y, double s, double tau)
{
    const double oldX = x;
    const double oldY = y;
    x = oldX - s * (oldY + tau * oldX);
    y = oldY + s * (oldX - tau * oldY);
}

// Working state: d the current diagonal, b the diagonal at the sweep's start
// and z its changes during the sweep.
struct JacobiState
{
    StridedSquare a;
    int n;
    double* d;
    StridedSquare v;
    std::vector<double> b;
    std::vector<double> z;
    int rotations = 0;

    double OffDiagonalSum() const
    {
        double sum = 0.0;
        for (int p = 0; p < n - 1; p++)
            for (int q = p + 1; q < n; q++)
                sum += std::fabs(a(p, q));
        return sum;
    }

    // Makes a(p, q) zero by rotating axes p and q; g is 100 times its size. With d[p] = d[q] = 2
    // and a(p, q) = 1, theta is 0 and t is 1, so the diagonal becomes 1 and 3. a(p, q) must be
    // non-zero, since theta divides by it.
    void Rotate(int p, int q, double g)
    {
        double h = d[q] - d[p];
        double t = 0.0;
        // When g is too small to alter h, theta would be huge and its square could overflow, so t
        // takes the limiting value 1 / (2 theta).
        if (std::fabs(h) + g == std::fabs(h))
            t = a(p, q) / h;
        else
        {
            const double theta = 0.5 * h / a(p, q);
            // The smaller root in size of t * t + 2 * theta * t = 1, which keeps the angle within
            // 45 degrees.
            t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
            if (theta < 0.0)
                t = -t;
        }
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        const double tau = s / (1.0 + c);
        h = t * a(p, q);
        z[p] -= h;
        z[q] += h;
        d[p] -= h;
        d[q] += h;
        a(p, q) = 0.0;
        // The three loops split at p and q so that row index stays below column index and the
        // lower triangle is untouched.
        for (int j = 0; j < p; j++)
            RotatePair(a(j, p), a(j, q), s, tau);
        for (int j = p + 1; j < q; j++)
            RotatePair(a(p, j), a(j, q), s, tau);
        for (int j = q + 1; j < n; j++)
            RotatePair(a(p, j), a(q, j), s, tau);
        for (int j = 0; j < n; j++)
            RotatePair(v(j, p), v(j, q), s, tau);
        rotations++;
    }

    void Sweep(int sweep, double sm)
    {
        // The first three sweeps leave small elements for later: with sm = 9 and n = 3 the
        // threshold is 0.2.
        const double threshold = sweep <= 3 ? 0.2 * sm / (static_cast<double>(n) * n) : 0.0;
        for (int p = 0; p < n - 1; p++)
            for (int q = p + 1; q < n; q++)
            {
                const double g = 100.0 * std::fabs(a(p, q));
                if (sweep >= 5 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q]))
                    a(p, q) = 0.0;
                else if (std::fabs(a(p, q)) > threshold)
                    Rotate(p, q, g);
            }
        // Reloading d from b plus the sweep's summed changes limits the rounding error gathered by
        // many small updates.
        for (int i = 0; i < n; i++)
        {
            b[static_cast<std::size_t>(i)] += z[static_cast<std::size_t>(i)];
            d[i] = b[static_cast<std::size_t>(i)];
            z[static_cast<std::size_t>(i)] = 0.0;
        }
    }
};

} // namespace

JacobiOutcome JacobiDiagonalise(StridedSquare a, int n, double* d, StridedSquare v)
{
    JacobiState s{a, n, d, v, std::vector<double>(static_cast<std::size_t>(n > 0 ? n : 0)),
                  std::vector<double>(static_cast<std::size_t>(n > 0 ? n : 0), 0.0)};
    for (int i = 0; i < n; i++)
    {
        for (int j = 0; j < n; j++)
            v(i, j) = i == j ? 1.0 : 0.0;
        d[i] = a(i, i);
        s.b[static_cast<std::size_t>(i)] = d[i];
    }
    JacobiOutcome outcome;
    for (int sweep = 1; sweep <= JacobiSweepLimit; sweep++)
    {
        // A matrix of order 0 or 1 is already diagonal and converges without a sweep.
        const double sm = n < 2 ? 0.0 : s.OffDiagonalSum();
        if (sm == 0.0)
        {
            outcome.converged = true;
            break;
        }
        s.Sweep(sweep, sm);
    }
    outcome.rotations = s.rotations;
    return outcome;
}
