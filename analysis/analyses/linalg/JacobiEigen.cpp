#include "analysis/analyses/linalg/JacobiEigen.h"

#include <cmath>

namespace quorin
{

namespace
{

// The plane rotation of the pair, both from their old values.
inline void JacobiRotatePair(double& x, double& y, double s, double tau)
{
    const double oldX = x;
    const double oldY = y;
    x = oldX - s * (oldY + oldX * tau);
    y = oldY + s * (oldX - oldY * tau);
}

struct JacobiState
{
    OneBasedMatrix& a;
    int n;
    std::vector<double>& d;
    OneBasedMatrix& v;
    std::vector<double> b;
    std::vector<double> z;
    int& nrot;

    double OffDiagonalSum() const
    {
        double sm = 0.0;
        for (int p = 1; p <= n - 1; p++)
            for (int q = p + 1; q <= n; q++)
                sm += std::fabs(a[p][q]);
        return sm;
    }

    void Rotate(int p, int q, double g)
    {
        double h = d[q] - d[p];
        double t = 0.0;
        if (std::fabs(h) + g == std::fabs(h))
            t = a[p][q] / h;
        else
        {
            const double theta = 0.5 * h / a[p][q];
            t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
            if (theta < 0.0)
                t = -t;
        }
        const double c = 1.0 / std::sqrt(1.0 + t * t);
        const double s = t * c;
        const double tau = s / (1.0 + c);
        h = t * a[p][q];
        z[p] -= h;
        z[q] += h;
        d[p] -= h;
        d[q] += h;
        a[p][q] = 0.0;
        for (int j = 1; j <= p - 1; j++)
            JacobiRotatePair(a[j][p], a[j][q], s, tau);
        for (int j = p + 1; j <= q - 1; j++)
            JacobiRotatePair(a[p][j], a[j][q], s, tau);
        for (int j = q + 1; j <= n; j++)
            JacobiRotatePair(a[p][j], a[q][j], s, tau);
        for (int j = 1; j <= n; j++)
            JacobiRotatePair(v[j][p], v[j][q], s, tau);
        nrot += 1;
    }

    void Sweep(int sweep, double sm)
    {
        // n x n as an integer product, as the thresholds were first set.
        const double tresh = sweep < 4 ? 0.2 * sm / static_cast<double>(n * n) : 0.0;
        for (int p = 1; p <= n - 1; p++)
            for (int q = p + 1; q <= n; q++)
            {
                const double g = 100.0 * std::fabs(a[p][q]);
                if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q]))
                    a[p][q] = 0.0;
                else if (std::fabs(a[p][q]) > tresh)
                    Rotate(p, q, g);
            }
        for (int i = 1; i <= n; i++)
        {
            b[i] += z[i];
            d[i] = b[i];
            z[i] = 0.0;
        }
    }
};

} // namespace

int JacobiEigen(OneBasedMatrix& a, int n, std::vector<double>& d, OneBasedMatrix& v, int& nrot)
{
    if (static_cast<int>(d.size()) < n + 1)
        d.resize(static_cast<std::size_t>(n + 1), 0.0);
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= n; j++)
            v[i][j] = i == j ? 1.0 : 0.0;
    JacobiState s{a, n, d, v, std::vector<double>(static_cast<std::size_t>(n + 1), 0.0),
                  std::vector<double>(static_cast<std::size_t>(n + 1), 0.0), nrot};
    for (int i = 1; i <= n; i++)
    {
        s.b[i] = a[i][i];
        d[i] = a[i][i];
    }
    nrot = 0;
    for (int sweep = 1; sweep <= JacobiMaximumSweeps; sweep++)
    {
        if (n - 1 < 1)
            return 1;
        const double sm = s.OffDiagonalSum();
        if (sm == 0.0)
            return 1;
        s.Sweep(sweep, sm);
    }
    return 0;
}

std::vector<int> OrderByDecreasing(const std::vector<double>& d, int n)
{
    std::vector<int> order(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; i++)
        order[static_cast<std::size_t>(i)] = i + 1;
    for (int i = 0; i + 1 < n; i++)
        for (int j = i + 1; j < n; j++)
            if (d[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])] >
                d[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])])
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    return order;
}

} // namespace quorin
