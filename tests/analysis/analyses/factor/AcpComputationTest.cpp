#include "analysis/analyses/factor/AcpComputation.h"
#include "analysis/analyses/factor/MapBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorin;

namespace
{

// A small data set: x1, x2, x3 over five observations, all answered.
const std::vector<std::vector<double>> SmallSet = {{2, 1, 6}, {5, 4, 2}, {3, 6, 5}, {8, 3, 1}, {7, 5, 3}};

AcpComputation Computed(const std::vector<std::vector<double>>& rows, int factors, bool ignore = true)
{
    AcpComputation c(static_cast<int>(rows.front().size()));
    for (const auto& x : rows)
        (void)c.Accumulate(x, ignore);
    EXPECT_EQ(c.ComputeCorrelations(), AcpNoError);
    EXPECT_EQ(c.ExtractFactors(factors), AcpNoError);
    return c;
}

} // namespace

// R: X <- cbind(c(2,5,3,8,7), c(1,4,6,3,5), c(6,2,5,1,3)); print(cor(X), digits = 15)
TEST(AcpComputationTest, CorrelationsMatchR)
{
    const AcpComputation c = Computed(SmallSet, 2);
    EXPECT_NEAR(c.R(0, 1), 0.203911847571546, 1e-9 * 0.203911847571546);
    EXPECT_NEAR(c.R(0, 2), -0.898468185580822, 1e-9 * 0.898468185580822);
    EXPECT_NEAR(c.R(1, 2), -0.162958968433268, 1e-9 * 0.162958968433268);
    EXPECT_EQ(c.R(2, 1), c.R(1, 2));
    EXPECT_NEAR(c.R(1, 1), 1.0, 1e-12);
}

// The power iteration stops at its own tolerances (1e-6, then 1e-5 after ten
// steps) and deflates by its last iterate: its values are pinned here, and
// R's exact ones (eigen(cor(X))$values: 1.96802076982378615,
// 0.93142022224903243) are met to 5e-4.
TEST(AcpComputationTest, PowerIterationGivesItsOwnValuesCloseToR)
{
    const AcpComputation c = Computed(SmallSet, 2);
    ASSERT_EQ(c.eigenvalues.size(), 2u);
    EXPECT_NEAR(c.eigenvalues[0], 1.968017, 5e-7);
    EXPECT_NEAR(c.eigenvalues[1], 0.931501, 5e-7);
    EXPECT_NEAR(c.eigenvalues[0], 1.96802076982378615, 5e-4 * 1.968);
    EXPECT_NEAR(c.eigenvalues[1], 0.93142022224903243, 5e-4 * 0.931);
    // R: e <- eigen(cor(X)); sweep(e$vectors, 2, sqrt(e$values), "*")[, 1:2]
    // The iteration's vectors are only as close as the square root of its
    // tolerance (1e-5 after ten steps): some 3e-3.
    const double loadings[2][3] = {{0.962111233443626, 0.363289303148840, -0.954140255163254},
                                   {-0.153727949521872, 0.931615547693483, 0.199700803905754}};
    for (int k = 0; k < 2; k++)
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c.Loading(k, i), loadings[k][i], 5e-3) << k << " " << i;
}

// Two criteria: the factors of their correlation r are (1, 1) and (1, -1)
// with eigenvalues 1 + r and 1 - r, so the iteration's start of ones is one
// of them exactly and the other is orthogonal to it. Both are found, the
// larger first, whatever the sign of r (R: eigen(cor(x, y))).
TEST(AcpComputationTest, TwoCriteriaGiveBothFactorsLargerFirst)
{
    const std::vector<std::vector<double>> positive = {{1, 2}, {2, 1}, {3, 5}, {4, 3}, {5, 6}};
    const std::vector<std::vector<double>> negative = {{1, 6}, {2, 3}, {3, 5}, {4, 1}, {5, 2}};
    for (const auto* rows : {&positive, &negative})
    {
        const AcpComputation c = Computed(*rows, 2);
        const double r = c.R(0, 1);
        SCOPED_TRACE(r);
        ASSERT_EQ(c.eigenvalues.size(), 2u);
        EXPECT_NEAR(c.eigenvalues[0], 1 + std::fabs(r), 1e-5);
        EXPECT_NEAR(c.eigenvalues[1], 1 - std::fabs(r), 1e-5);
        // The first factor's loadings: sqrt(1 + |r|) / sqrt(2) each, signs as r.
        EXPECT_NEAR(std::fabs(c.Loading(0, 0)), std::sqrt((1 + std::fabs(r)) / 2), 1e-3);
        EXPECT_NEAR(c.Loading(0, 0) * c.Loading(0, 1) * r, std::fabs(c.Loading(0, 0) * c.Loading(0, 1) * r), 1e-12);
        EXPECT_NEAR(std::fabs(c.Loading(1, 1)), std::sqrt((1 - std::fabs(r)) / 2), 1e-3);
    }
}

TEST(AcpComputationTest, StoredIntegersAreCutTowardZero)
{
    const AcpComputation c = Computed(SmallSet, 2);
    MapBlock b;
    c.StoreFactorResults(b);
    // Correlations x 100 + 0.5, cut toward zero.
    EXPECT_EQ(b.Correlation(0, 1), 20);
    EXPECT_EQ(b.Correlation(0, 2), -89);
    EXPECT_EQ(b.Correlation(1, 2), -15);
    EXPECT_EQ(b.Correlation(2, 2), 100);
    // Shares in hundredths of a percent (R's exact values would give 6560 and 3104).
    EXPECT_EQ(b.Factor(0, FactorShareEntry), 6560);
    EXPECT_EQ(b.Factor(1, FactorShareEntry), 3105);
    const int loadings[2][3] = {{96, 36, -95}, {-15, 93, 20}};
    int contributions = 0;
    for (int k = 0; k < 2; k++)
        for (int i = 0; i < 3; i++)
        {
            EXPECT_EQ(b.Factor(k, FactorLoadingEntry + i), loadings[k][i]) << k << " " << i;
            // A contribution carries its loading's sign.
            EXPECT_EQ(b.Factor(k, FactorContributionEntry + i) < 0, loadings[k][i] < 0);
            contributions += k == 0 ? std::abs(b.Factor(k, FactorContributionEntry + i)) : 0;
        }
    EXPECT_LE(contributions, 100);
    EXPECT_GE(contributions, 98);
}

// R: Z <- scale(X); e <- eigen(cor(X));
//    (Z %*% e$vectors) %*% diag(sqrt(e$values)) * N / sqrt(N - 1)   (N = 5)
// The pass writes z = (x - mean) / (sd / sqrt(N)) with the population
// deviation and weighs by the loadings, hence the factor N / sqrt(N - 1).
// The iteration's vectors are only as close as the square root of its
// tolerance on the eigenvalue (some 3e-3, more on the deflated second factor): the coordinates meet R to 5e-3 of their spread.
TEST(AcpComputationTest, CoordinatesFollowTheLoadingsAndMatchR)
{
    const AcpComputation c = Computed(SmallSet, 2);
    const double expected[5][2] = {{-7.143166239350, -2.312061242066}, {1.704878070611, -0.094903046919},
                                   {-2.688606389383, 3.350483665896}, {5.213316555622, -1.998701367474},
                                   {2.913578002499, 1.055181990563}};
    for (int i = 0; i < 5; i++)
    {
        double f[5] = {};
        double d2 = 0.0;
        c.Coordinates(SmallSet[static_cast<std::size_t>(i)], f, d2);
        for (int k = 0; k < 2; k++)
            EXPECT_NEAR(f[k], expected[i][k], 5e-3 * 7.2) << i << " " << k;
        // d2 is the observation's squared standardised distance times N.
        EXPECT_GT(d2, f[0] * f[0] / 2.0);
    }
}

TEST(AcpComputationTest, ThreeCriteriaKeepAtMostFiveFactors)
{
    const AcpComputation c = Computed(SmallSet, 9);
    EXPECT_EQ(c.factors, 3);
}

TEST(AcpComputationTest, RefusalsAndNonResponses)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<double>> rows;
        bool ignore;
        int error;
        int zeroCriterion;
        int excluded;
        int replaced;
    };
    const double M = MissingValue;
    const Case cases[] = {
        {"every observation excluded", {{M, 1, 2}, {1, M, 3}}, true, AcpNoValidObservation, -1, 2, 0},
        // E[x^2] - mean^2 of 0.3 is a tiny negative number: a zero deviation, not NaN.
        {"constant of decimals", {{0.3, 1, 2}, {0.3, 2, 1}, {0.3, 4, 4}}, true, AcpZeroDeviation, 0, 0, 0},
        {"integer constant", {{1, 7, 2}, {2, 7, 1}, {4, 7, 4}}, true, AcpZeroDeviation, 1, 0, 0},
        {"non-response ignored", {{M, 1, 2}, {1, 2, 3}, {2, 1, 1}, {3, 3, 2}}, true, AcpNoError, -1, 1, 0},
        {"non-response as zero", {{M, 1, 2}, {1, 2, 3}, {2, 1, 1}, {3, 3, 2}}, false, AcpNoError, -1, 0, 1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        AcpComputation c(3);
        for (const auto& x : k.rows)
            (void)c.Accumulate(x, k.ignore);
        EXPECT_EQ(c.ComputeCorrelations(), k.error);
        EXPECT_EQ(c.zeroCriterion, k.zeroCriterion);
        EXPECT_EQ(c.excluded, k.excluded);
        EXPECT_EQ(c.replaced, k.replaced);
        if (k.error == AcpNoError)
        {
            for (double r : c.correlations)
                EXPECT_TRUE(std::isfinite(r));
        }
    }
}

TEST(AcpComputationTest, ExcludedObservationsAreReportedInBothModes)
{
    AcpComputation ignore(2);
    AcpComputation zero(2);
    EXPECT_TRUE(ignore.Accumulate({MissingValue, 1}, true));
    EXPECT_TRUE(zero.Accumulate({MissingValue, 1}, false));
    EXPECT_FALSE(zero.Accumulate({2, 1}, false));
    // Counted as 0 in the sums when non-responses count as 0.
    EXPECT_EQ(zero.sums[0], 2.0);
    EXPECT_EQ(zero.observations, 2);
    EXPECT_EQ(ignore.sums[0], 0.0);
}

TEST(AcpComputationTest, IterationIsBoundedAndNotANumberRefused)
{
    // Eigenvalues 1 and -1 of equal size: from (1, 1) the iterate never settles.
    std::vector<double> c = {1, 0, 0, -1};
    const PowerResult p = PowerIterate(c, 2, {1.0, 1.0});
    EXPECT_EQ(p.iterations, MaximumPowerIterations);
    EXPECT_TRUE(p.finite);

    AcpComputation nan(2);
    nan.Reset(2);
    (void)nan.Accumulate({1, 2}, true);
    (void)nan.Accumulate({2, 1}, true);
    ASSERT_EQ(nan.ComputeCorrelations(), AcpNoError);
    nan.correlations[1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(nan.ExtractFactors(2), AcpNotConverged);
}

TEST(AcpComputationTest, StoredIntFromAnyDouble)
{
    struct Case
    {
        double value;
        std::int32_t stored;
    };
    const Case cases[] = {{std::numeric_limits<double>::quiet_NaN(), 0},
                          {1e300, std::numeric_limits<std::int32_t>::max()},
                          {-1e300, std::numeric_limits<std::int32_t>::min()},
                          {-79.5, -79},
                          {99.99, 99},
                          {-0.4, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(ToStoredInt(k.value), k.stored) << k.value;
}
