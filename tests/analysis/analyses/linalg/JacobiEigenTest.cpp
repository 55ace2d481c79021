/*
 * Checks the Jacobi eigenvalue routine for symmetric matrices against hand-worked cases, R and the
 * statistics engine. FromRows copies ordinary rows into 1-based storage, and Decompose sizes the
 * outputs and runs JacobiEigen. The routine leaves the eigenvalues unsorted in d and their vectors
 * in the matching columns of v, so a caller that needs them ranked goes through OrderByDecreasing,
 * which returns 1-based column numbers and moves no data.
 */
#include "analysis/analyses/linalg/JacobiEigen.h"
#include "stats/multivariate/Matrix.h"
#include "stats/multivariate/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorin;

namespace
{

// The number of rows gives the order, and each row is read up to that length unchecked, so the
// rows must form a square.
OneBasedMatrix FromRows(const std::vector<std::vector<double>>& rows)
{
    const int n = static_cast<int>(rows.size());
    OneBasedMatrix m(n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            m[i + 1][j + 1] = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    return m;
}

struct Decomposition
{
    // Starts at -1, as does nrot, so that an output never written can be told from 0, which is a
    // real result for both.
    int result = -1;
    int nrot = -1;
    std::vector<double> d;
    OneBasedMatrix v;
};

// Takes the matrix by value because JacobiEigen overwrites the upper triangle of the one it is
// given.
Decomposition Decompose(OneBasedMatrix a)
{
    Decomposition out;
    const int n = a.Order();
    // One element more than the order: element 0 is unused and stays 0.
    out.d.assign(static_cast<std::size_t>(n + 1), 0.0);
    out.v = OneBasedMatrix(n);
    out.result = JacobiEigen(a, n, out.d, out.v, out.nrot);
    return out;
}

} // namespace

TEST(JacobiEigenTest, TwoByTwoTakesOneRotationAndLeavesValuesUnsorted)
{
    // The diagonal entries are equal, so a single rotation by 45 degrees clears the only
    // off-diagonal pair: the values become 2 - 1 = 1 and 2 + 1 = 3 and stay in that order. Column
    // 1 of v then holds (h, -h) and column 2 (h, h).
    const Decomposition r = Decompose(FromRows({{2, 1}, {1, 2}}));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.nrot, 1);
    EXPECT_DOUBLE_EQ(r.d[1], 1.0);
    EXPECT_DOUBLE_EQ(r.d[2], 3.0);
    const double h = 1.0 / std::sqrt(2.0);
    EXPECT_NEAR(r.v[1][1], h, 1e-15);
    EXPECT_NEAR(r.v[2][1], -h, 1e-15);
    EXPECT_NEAR(r.v[1][2], h, 1e-15);
    EXPECT_NEAR(r.v[2][2], h, 1e-15);
}

TEST(JacobiEigenTest, OrderOneAndDiagonalMatricesNeedNoRotation)
{
    const Decomposition one = Decompose(FromRows({{7.5}}));
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.nrot, 0);
    EXPECT_DOUBLE_EQ(one.d[1], 7.5);
    EXPECT_DOUBLE_EQ(one.v[1][1], 1.0);

    const Decomposition diagonal = Decompose(FromRows({{3, 0, 0}, {0, -1, 0}, {0, 0, 5}}));
    EXPECT_EQ(diagonal.result, 1);
    EXPECT_EQ(diagonal.nrot, 0);
    EXPECT_EQ(diagonal.d, (std::vector<double>{0.0, 3.0, -1.0, 5.0}));
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++)
            EXPECT_EQ(diagonal.v[i][j], i == j ? 1.0 : 0.0);
}

TEST(JacobiEigenTest, LowerTriangleIsNeverReadAndNeverWritten)
{
    OneBasedMatrix clean = FromRows({{4, 1, -2}, {1, 5, 0.5}, {-2, 0.5, 6}});
    OneBasedMatrix garbage = clean;
    garbage[2][1] = 1e300;
    // A NaN spreads through any arithmetic it enters, so a single read of this element would show
    // in the results.
    garbage[3][1] = std::numeric_limits<double>::quiet_NaN();
    garbage[3][2] = -42.0;
    const Decomposition a = Decompose(clean);
    Decomposition b;
    b.d.assign(4, 0.0);
    b.v = OneBasedMatrix(3);
    // Called directly, not through Decompose, because the test looks at the matrix afterwards.
    b.result = JacobiEigen(garbage, 3, b.d, b.v, b.nrot);
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.nrot, b.nrot);
    EXPECT_EQ(a.d, b.d);
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++)
            EXPECT_EQ(a.v[i][j], b.v[i][j]);
    // The diagonal and the lower triangle are left as they were; the upper one is gone.
    EXPECT_EQ(garbage[2][1], 1e300);
    EXPECT_EQ(garbage[3][2], -42.0);
    // The eigenvalues are built up in d, so the diagonal of the input keeps its 5.
    EXPECT_EQ(garbage[2][2], 5.0);
    EXPECT_EQ(garbage[1][2], 0.0);
}

// Eigenvalues and vectors of a 5 x 5 symmetric matrix against R:
//   A <- matrix(c(4,1,-2,0.5,3, 1,5,0,-1,2, -2,0,6,1.5,-1, 0.5,-1,1.5,3,0.25, 3,2,-1,0.25,7), 5, 5)
//   e <- eigen(A, symmetric = TRUE); sprintf("%.17g", e$values); e$vectors
TEST(JacobiEigenTest, FiveByFiveMatchesR)
{
    const std::vector<std::vector<double>> rows = {{4, 1, -2, 0.5, 3},
                                                   {1, 5, 0, -1, 2},
                                                   {-2, 0, 6, 1.5, -1},
                                                   {0.5, -1, 1.5, 3, 0.25},
                                                   {3, 2, -1, 0.25, 7}};
    const double values[5] = {10.59233389088293, 6.2330041257991891, 4.7399028880390031, 2.3138935468390049,
                              1.1208655484398649};
    const double vectors[5][5] = {
        {-0.48368952390808584, -0.34915934002489135, 0.38520776397420153, 0.06716057839807188, -0.70088275411668099},
        {-0.045127063934386411, 0.301467885213207443, 0.823879317629185648, 0.310132257398564426, 0.363485233798397589},
        {0.286269676652806782, -0.757650047686140526, -0.010486456482066087, 0.541149763147103724, 0.225971337887286017},
        {-0.546444372766208719, -0.391000269511067367, 0.052670661759660065, -0.488682051793176253, 0.554015334047197827},
        {0.61923841310392969, -0.24554035094444360, 0.41225439255041596, -0.60634497254545749, -0.13654967552631619}};
    const Decomposition r = Decompose(FromRows(rows));
    ASSERT_EQ(r.result, 1);
    const std::vector<int> order = OrderByDecreasing(r.d, 5);
    ASSERT_EQ(order.size(), 5u);
    for (int k = 0; k < 5; k++)
    {
        SCOPED_TRACE(k);
        const int c = order[static_cast<std::size_t>(k)];
        // The tolerance is relative to the eigenvalue, which works because the five expected
        // values are positive.
        EXPECT_NEAR(r.d[static_cast<std::size_t>(c)], values[k], 1e-10 * values[k]);
        // A vector is known up to its sign.
        const double sign = r.v[1][c] * vectors[k][0] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 5; i++)
            EXPECT_NEAR(sign * r.v[i + 1][c], vectors[k][i], 1e-9);
    }
}

TEST(JacobiEigenTest, WithoutConvergenceTheLastStateIsKept)
{
    // A value that is not a number never lets the off-diagonal sum reach 0.
    OneBasedMatrix a = FromRows({{1, std::numeric_limits<double>::quiet_NaN()}, {0, 2}});
    Decomposition r;
    r.d.assign(3, 0.0);
    r.v = OneBasedMatrix(2);
    r.result = JacobiEigen(a, 2, r.d, r.v, r.nrot);
    // Failure is reported as 0, and the outputs are still filled: d holds the diagonal, 1 and 2,
    // and v starts as the identity, with no rotation counted.
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.nrot, 0);
    EXPECT_EQ(r.d[1], 1.0);
    EXPECT_EQ(r.d[2], 2.0);
    EXPECT_EQ(r.v[1][1], 1.0);
}

TEST(JacobiEigenTest, CallersOrderIsTheStrictExchangeSort)
{
    struct Case
    {
        std::vector<double> d; // element 0 unused
        std::vector<int> order;
    };
    // In {1, 2, 2}, column 2 beats column 1 and takes first place; column 3 equals it and does
    // not. Column 3 then beats column 1 for second place, which gives 2, 3, 1.
    const Case cases[] = {
        {{0, 1, 3}, {2, 1}},
        {{0, 5, 4, 3}, {1, 2, 3}},
        {{0, 1, 2, 3, 4}, {4, 3, 2, 1}},
        // Equal values: the exchange sort's own order (strictly greater only swaps).
        {{0, 2, 1, 2}, {1, 3, 2}},
        {{0, 1, 2, 2}, {2, 3, 1}},
        {{0, -1, 0.5, -3, 0.5}, {2, 4, 1, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.d.size());
        EXPECT_EQ(OrderByDecreasing(c.d, static_cast<int>(c.d.size()) - 1), c.order);
    }
}

// The listings' 1-based entry and the statistics engine's matrix routine are
// one routine: the same eigenvalues to the bit and the same vectors once each
// caller's order is applied (the listings' exchange sort, the engine's
// decreasing bubble sort), over matrices of several orders.
TEST(JacobiEigenTest, TheListingsAndTheStatisticsEngineShareOneRoutine)
{
    const std::vector<std::vector<std::vector<double>>> cases = {
        {{2, 1}, {1, 3}},
        {{4, 1, -2}, {1, 5, 0}, {-2, 0, 6}},
        {{4, 1, -2, 0.5, 3}, {1, 5, 0, -1, 2}, {-2, 0, 6, 1.5, -1}, {0.5, -1, 1.5, 3, 0.25}, {3, 2, -1, 0.25, 7}}};
    for (const auto& rows : cases)
    {
        const int n = static_cast<int>(rows.size());
        SCOPED_TRACE(n);
        const Decomposition listing = Decompose(FromRows(rows));
        ASSERT_EQ(listing.result, 1);
        ::Matrix engine(n, n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                engine(i, j) = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        ::Vector values;
        // Eigen replaces the matrix by its vectors, one per column, already in decreasing order of
        // value and counted from 0.
        ASSERT_TRUE(engine.Eigen(values));
        const std::vector<int> order = OrderByDecreasing(listing.d, n);
        for (int k = 0; k < n; k++)
        {
            const int c = order[static_cast<std::size_t>(k)];
            // Compared exactly, and the vectors below without the sign correction used against R.
            // The matrices have distinct eigenvalues, so the two sorts must agree; with equal
            // values they could order the columns differently.
            EXPECT_EQ(listing.d[static_cast<std::size_t>(c)], values[k]) << k;
            for (int i = 0; i < n; i++)
                EXPECT_EQ(listing.v[i + 1][c], engine(i, k)) << k << " " << i;
        }
    }
}
