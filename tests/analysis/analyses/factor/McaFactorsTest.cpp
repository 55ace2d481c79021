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
    EXPECT_NEAR(f.eigenvalues[0], 0.644337567297406, 1e-12);
    EXPECT_NEAR(f.eigenvalues[1], 0.5, 1e-12);
    // Shares of the total inertia p / q - 1 = 1.5.
    EXPECT_EQ(f.shares[0], static_cast<int>(f.eigenvalues[0] * 10000.0 / 1.5));
    EXPECT_NEAR(f.shares[0], 4295, 2);
    // The coordinates are R's principal ones over sqrt(N q) = 4.
    const double principal[5] = {-0.802706401679596, 0.802706401679596, 0.0, -0.926885514179903, 0.926885514179903};
    const double sign = f.Coordinate(0, 0) * principal[0] < 0 ? -1.0 : 1.0;
    for (int i = 0; i < 5; i++)
        EXPECT_NEAR(sign * f.Coordinate(0, i) * 4.0, principal[i], 1e-7) << i;
    // Contributions of one factor add up to 100, signed by the coordinate.
    double total = 0.0;
    for (int i = 0; i < 5; i++)
    {
        total += std::fabs(f.Contribution(0, i));
        EXPECT_EQ(f.Contribution(0, i) < 0, f.Coordinate(0, i) < 0);
    }
    EXPECT_NEAR(total, 100.0, 1e-6);
}

// Three questions (2, 3 and 2 categories) over 12 observations whose first
// two eigenvalues are 1.4 % apart: the axes are R's, not a mix of both. R:
//   set.seed(119); a <- sample(1:2, 12, TRUE); b <- sample(1:3, 12, TRUE); c <- sample(1:2, 12, TRUE)
//   Z <- cbind(model.matrix(~factor(a)-1), model.matrix(~factor(b)-1), model.matrix(~factor(c)-1))
//   P <- Z / (12 * 3); r <- rowSums(P); cc <- colSums(P)
//   S <- diag(1/sqrt(r)) %*% (P - r %*% t(cc)) %*% diag(1/sqrt(cc)); sv <- svd(S)
//   sv$d^2; sweep(sv$v, 1, sqrt(cc), "/") %*% diag(sv$d) / sqrt(12 * 3)
TEST(McaFactorsTest, CloseEigenvaluesKeepTheirOwnAxes)
{
    const std::vector<double> burt = {8, 0, 3, 3, 2, 3, 5, //
                                      0, 4, 2, 1, 1, 1, 3, //
                                      3, 2, 5, 0, 0, 2, 3, //
                                      3, 1, 0, 4, 0, 1, 3, //
                                      2, 1, 0, 0, 3, 1, 2, //
                                      3, 1, 2, 1, 1, 4, 0, //
                                      5, 3, 3, 3, 2, 0, 8};
    const McaFactors f = ComputeMcaFactors(burt, 7, 3, 3, 3);
    ASSERT_EQ(f.error, AcpNoError);
    ASSERT_EQ(f.factors, 3);
    const double eigenvalues[3] = {0.380328419150415, 0.375, 0.333333333333333};
    const double axes[3][7] = {
        {-0.0523918999993249, 0.104783799998650, 0.148645045436594, -0.185806306795741, 0.0, 0.104783799998653,
         -0.0523918999993265},
        {-0.0883883476483189, 0.176776695296638, 0.0, 0.0, 0.0, -0.176776695296636, 0.0883883476483179},
        {0.0, 0.0, -0.0962250448649369, -0.0962250448649386, 0.288675134594813, 0.0, 0.0},
    };
    for (int k = 0; k < 3; k++)
    {
        SCOPED_TRACE(k);
        EXPECT_NEAR(f.eigenvalues[static_cast<std::size_t>(k)], eigenvalues[k], 1e-12);
        int largest = 0;
        for (int i = 1; i < 7; i++)
            if (std::fabs(axes[k][i]) > std::fabs(axes[k][largest]))
                largest = i;
        const double sign = f.Coordinate(k, largest) * axes[k][largest] < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 7; i++)
            EXPECT_NEAR(sign * f.Coordinate(k, i), axes[k][i], 1e-7) << i;
    }
}

// Three questions of three categories crossed in full (27 observations):
// every factor has the eigenvalue 1/3 (R: the same svd gives it six times),
// and none is lost when the one before it is taken out.
TEST(McaFactorsTest, ABalancedDesignKeepsItsRepeatedEigenvalue)
{
    std::vector<double> burt(81, 0.0);
    for (int i = 0; i < 9; i++)
        for (int j = 0; j < 9; j++)
            burt[static_cast<std::size_t>(i * 9 + j)] = i / 3 != j / 3 ? 3.0 : i == j ? 9.0 : 0.0;
    const McaFactors f = ComputeMcaFactors(burt, 9, 3, 3, 5);
    ASSERT_EQ(f.error, AcpNoError);
    ASSERT_EQ(f.factors, 5);
    for (int k = 0; k < 5; k++)
        EXPECT_NEAR(f.eigenvalues[static_cast<std::size_t>(k)], 1.0 / 3.0, 1e-12) << k;
}

TEST(McaFactorsTest, AnEntryWithoutMassIsRefused)
{
    const std::vector<double> burt = {2, 0, 1, //
                                      0, 0, 0, //
                                      1, 0, 1};
    EXPECT_EQ(ComputeMcaFactors(burt, 3, 2, 2, 2).error, AcpZeroDeviation);
    EXPECT_EQ(ComputeMcaFactors({1.0}, 1, 1, 1, 2).error, AcpNoValidObservation);
}
