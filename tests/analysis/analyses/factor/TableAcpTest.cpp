#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/TableAcp.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

// A table of 4 data rows and 3 columns, divisors 1 (rows 1 to 4, columns 1 to 3).
void FillTable(ResultGrid<double>& w1, ResultGrid<double>& w2, double divisor)
{
    const double values[4][3] = {{3, 4, 7}, {5, 4, 2}, {9, 8, 3}, {2, 1, 5}};
    for (int r = 0; r < 4; r++)
    {
        w2[r + 1][0] = divisor;
        for (int c = 0; c < 3; c++)
        {
            w1[r + 1][c + 1] = values[r][c] * divisor;
            w2[r + 1][c + 1] = 0.0;
        }
    }
}

} // namespace

// R: W <- matrix(c(3,5,9,2, 4,4,8,1, 7,2,3,5), 4, 3); Xs <- scale(W) / sqrt(3)
//    C <- t(Xs) %*% Xs; e <- eigen(C); Xs %*% e$vectors
TEST(TableAcpTest, ColumnsOfATableMatchR)
{
    ResultGrid<double> w1, w2;
    FillTable(w1, w2, 1.0);
    TableAcp acp;
    ASSERT_EQ(ComputeTableAcp(w1, w2, 3, 4, 2, true, acp), AcpNoError);
    EXPECT_NEAR(acp.factors.R(0, 1), 0.946574621144481, 1e-9);
    EXPECT_NEAR(acp.factors.R(0, 2), -0.619149105892861, 1e-9);
    EXPECT_NEAR(acp.factors.R(1, 2), -0.379449858123115, 1e-9);
    // The power iteration's eigenvalues meet R's (2.3261641540245050,
    // 0.6598696236919741) to its tolerance; the second, deflated by the
    // first's last iterate, less closely.
    EXPECT_NEAR(acp.factors.eigenvalues[0], 2.3261641540245050, 5e-5);
    EXPECT_NEAR(acp.factors.eigenvalues[1], 0.6598696236919741, 2e-3);
    const double rows[4][2] = {{-0.580143797482421, 0.531716038943235},
                               {0.277383553032161, -0.516340922188399},
                               {1.117512569140314, 0.227282155190639},
                               {-0.814752324690055, -0.242657271945474}};
    for (int r = 0; r < 4; r++)
        for (int k = 0; k < 2; k++)
            EXPECT_NEAR(acp.RowCoordinate(k, r), rows[r][k], 5e-3) << r << " " << k;
    MapBlock b;
    StoreFactorResults(acp, b);
    EXPECT_EQ(b.Factor(0, FactorRowEntry + 2), static_cast<int>(acp.RowCoordinate(0, 2) * 100.0));
    EXPECT_EQ(b.Factor(0, FactorRowEntry + 2), 111);
    EXPECT_EQ(b.Correlation(0, 1), 95);
    EXPECT_EQ(b.Factor(0, FactorShareEntry), static_cast<int>(acp.factors.eigenvalues[0] * 10000.0 / 3));
}

TEST(TableAcpTest, DivisorsLessTheCellUnlessNonResponsesCountZero)
{
    ResultGrid<double> w1, w2;
    FillTable(w1, w2, 2.0);
    // With the subtraction, each divisor is 2 - W2(r, c) = 2: the same ratios as above.
    TableAcp acp;
    ASSERT_EQ(ComputeTableAcp(w1, w2, 3, 4, 2, false, acp), AcpNoError);
    EXPECT_NEAR(acp.factors.R(0, 1), 0.946574621144481, 1e-9);
    // A divisor of 0 or a column that does not vary is refused.
    w2[3][2] = 2.0;
    EXPECT_EQ(ComputeTableAcp(w1, w2, 3, 4, 2, false, acp), AcpZeroDeviation);
    EXPECT_EQ(acp.factors.zeroCriterion, 1);
    FillTable(w1, w2, 1.0);
    for (int r = 1; r <= 4; r++)
        w1[r][3] = 6.0;
    EXPECT_EQ(ComputeTableAcp(w1, w2, 3, 4, 2, true, acp), AcpZeroDeviation);
    EXPECT_EQ(acp.factors.zeroCriterion, 2);
}
