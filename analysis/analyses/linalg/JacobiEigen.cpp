/*
 * Fits the listings' 1-based tables to the 0-based Jacobi routine of the statistics engine, and
 * ranks the eigenvalues it leaves unsorted.
 */
#include "analysis/analyses/linalg/JacobiEigen.h"

#include "stats/multivariate/Jacobi.h"

#include <utility>

namespace quorin
{

int JacobiEigen(OneBasedMatrix& a, int n, std::vector<double>& d, OneBasedMatrix& v, int& nrot)
{
    if (static_cast<int>(d.size()) < n + 1)
        d.resize(static_cast<std::size_t>(n + 1), 0.0);
    nrot = 0;
    // Must come before the views below: a table of order 0 has no cell [1][1].
    if (n < 1)
        return 1;
    // The tables' element [1][1] starts a 0-based n x n view of stride n + 1.
    const JacobiOutcome outcome =
        JacobiDiagonalise({&a[1][1], a.Order() + 1}, n, d.data() + 1, {&v[1][1], v.Order() + 1});
    nrot = outcome.rotations;
    return outcome.converged ? 1 : 0;
}

std::vector<int> OrderByDecreasing(const std::vector<double>& d, int n)
{
    std::vector<int> order(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; i++)
        order[static_cast<std::size_t>(i)] = i + 1;
    // Eigenvalues 2, 5, 3 start as 1, 2, 3, become 2, 1, 3 after the first pass and end as 2, 3,
    // 1.
    for (int i = 0; i + 1 < n; i++)
        for (int j = i + 1; j < n; j++)
            if (d[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])] >
                d[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])])
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    return order;
}

} // namespace quorin
