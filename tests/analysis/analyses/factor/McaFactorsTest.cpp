#include "analysis/analyses/factor/AcpComputation.h"
#include "analysis/analyses/factor/McaFactors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorin;

// Two single-answer questions (2 and 3 categories) over 8 observations; the
// reference is the correspondence analysis of the indicator matrix in R:
//   a <- c(1,1,2,2,1,2,1,2); b <- c(1,2,3,1,2,3,3,2)
//   Z <- cbind(model.matrix(~factor(a)-1), model.matrix(~factor(b)-1)); B <- t(Z) %*% Z
//   P <- Z / (8 * 2); r <- rowSums(P); cc <- colSums(P)
//   S <- diag(1/sqrt(r)) %*% (P - r %*% t(cc)) %*% diag(1/sqrt(cc)); sv <- svd(S)
//   sv$d^2; sweep(sv$v, 1, sqrt(cc), "/")[, 1] * sv$d[1]
TEST(McaFactorsTest, BurtTableOfTwoQuestionsMatchesR)
{
    const std::vector<double> burt = {4, 0, 1, 2, 1, //
                                      0, 4, 1, 1, 2, //
                                      1, 1, 2, 0, 0, //
                                      2, 1, 0, 3, 0, //
                                      1, 2, 0, 0, 3};
    const McaFactors f = ComputeMcaFactors(burt, 5, 2, 2, 2);
    ASSERT_EQ(f.error, AcpNoError);
    ASSERT_EQ(f.factors, 2);
    EXPECT_NEAR(f.eigenvalues[0], 0.644337567297406, 1e-4);
    EXPECT_NEAR(f.eigenvalues[1], 0.5, 1e-3);
    // Shares of the total inertia p / q - 1 = 1.5.
    EXPECT_EQ(f.shares[0], static_cast<int>(f.eigenvalues[0] * 10000.0 / 1.5));
    EXPECT_NEAR(f.shares[0], 4295, 2);
    // The coordinates are R's principal ones over sqrt(N q) = 4. Close
    // eigenvalues (0.64 and 0.5) leave the iteration's vector some 5e-2 away
    // when its eigenvalue test passes.
    const double principal[5] = {-0.802706401679596, 0.802706401679596, 0.0, -0.926885514179903, 0.926885514179903};
    const double sign = f.Coordinate(0, 0) * principal[0] < 0 ? -1.0 : 1.0;
    for (int i = 0; i < 5; i++)
        EXPECT_NEAR(sign * f.Coordinate(0, i) * 4.0, principal[i], 5e-2) << i;
    // Contributions of one factor add up to 100, signed by the coordinate.
    double total = 0.0;
    for (int i = 0; i < 5; i++)
    {
        total += std::fabs(f.Contribution(0, i));
        EXPECT_EQ(f.Contribution(0, i) < 0, f.Coordinate(0, i) < 0);
    }
    EXPECT_NEAR(total, 100.0, 0.5);
}

TEST(McaFactorsTest, AnEntryWithoutMassIsRefused)
{
    const std::vector<double> burt = {2, 0, 1, //
                                      0, 0, 0, //
                                      1, 0, 1};
    EXPECT_EQ(ComputeMcaFactors(burt, 3, 2, 2, 2).error, AcpZeroDeviation);
    EXPECT_EQ(ComputeMcaFactors({1.0}, 1, 1, 1, 2).error, AcpNoValidObservation);
}
