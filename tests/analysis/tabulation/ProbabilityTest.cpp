/*
 * Compares the statistical distributions with table values, with formulas worked out here, and at
 * the limits where they stop computing. The three helpers give a second way to reach the same
 * number: a polynomial for the normal law, and for chi-square a finite sum or a cube-root
 * approximation. WilsonHilferty calls NormalCDF itself, so it checks how the argument is formed
 * and not the normal law.
 */
#include "analysis/tabulation/Probability.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorin;

namespace
{

// Abramowitz and Stegun 26.2.17 as the formula reads, for the point where
// NormalCDF stops saturating.
double NormalByFormula(double x)
{
    double t = std::fabs(x);
    double k = 1.0 / (1.0 + 0.2316419 * t);
    double d = std::exp(-t * t / 2.0) / std::sqrt(6.283185307179586);
    double p = 0.31938153 * k - 0.356563782 * k * k + 1.781477937 * std::pow(k, 3) - 1.821255978 * std::pow(k, 4) +
               1.330274429 * std::pow(k, 5);
    // d * p is the tail beyond |x|, so q is the value for a positive x, and a negative x takes the
    // rest to 1 by symmetry.
    double q = 1.0 - d * p;
    return x >= 0 ? q : 1.0 - q;
}

// 1 - exp(-x/2) times the sum of (x/2)^k / k! for k below n/2.
double EvenSeries(double x, int n)
{
    // The sum starts with the term for k = 0 and gets each next one by multiplying. It holds for
    // even n only: n = 2 has one term and gives 1 - exp(-x/2).
    double term = std::exp(-x / 2.0);
    double sum = 0.0;
    for (int k = 0; k < n / 2; k++)
    {
        sum += term;
        term *= (x / 2.0) / (k + 1);
    }
    return 1.0 - sum;
}

double WilsonHilferty(double x, int n)
{
    // The cube root of x/n is nearly normal with mean 1 - 2/(9n) and variance 2/(9n); dividing by
    // the deviation is the factor sqrt(4.5n).
    double c = std::cbrt(x / n);
    return NormalCDF(std::sqrt(4.5 * n) * (c - 1.0 + 2.0 / (9.0 * n)));
}

} // namespace

TEST(ProbabilityTest, NormalSaturatesOutsideSixAndComputesSixItself)
{
    EXPECT_EQ(NormalCDF(6.0001), 0.99999999);
    EXPECT_EQ(NormalCDF(-7.0), 1e-8);
    EXPECT_NEAR(NormalCDF(0.0), 0.5, 1e-8);
    EXPECT_NEAR(NormalCDF(6.0), NormalByFormula(6.0), 1e-15);
    // At 6 the tail is about 1e-9, so the computed value lies above the 0.99999999 given beyond 6.
    EXPECT_NE(NormalCDF(6.0), 0.99999999);
    EXPECT_NEAR(NormalCDF(-6.0), NormalByFormula(-6.0), 1e-15);
    EXPECT_NEAR(NormalCDF(1.96), 0.975, 1e-4);
}

TEST(ProbabilityTest, KnownValuesOfTheDistributions)
{
    struct Case
    {
        const char* what;
        double got;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {"InverseNormal(0.975)", InverseNormal(0.975), 1.96, 1e-4},
        {"NormalCriticalValue(0.95)", NormalCriticalValue(0.95), 1.96, 1e-4},
        {"InverseNormal(0.5)", InverseNormal(0.5), 0.0, 0.0},
        {"InverseNormal(0)", InverseNormal(0.0), -4.0, 0.0},
        {"InverseNormal(1)", InverseNormal(1.0), 4.0, 0.0},
        {"ChiSquareCDF(3.841, 1)", ChiSquareCDF(3.841, 1), 0.95, 1e-4},
        {"ChiSquareCDF(6.635, 1)", ChiSquareCDF(6.635, 1), 0.99, 1e-3},
        {"ChiSquareCDF(9.488, 4)", ChiSquareCDF(9.488, 4), 0.95, 1e-3},
        {"ChiSquareCDF(11.070, 5)", ChiSquareCDF(11.070, 5), 0.95, 1e-3},
        {"ChiSquareCDF(0.5, 3)", ChiSquareCDF(0.5, 3), 0.0811, 1e-3},
        {"ChiSquareConfidence(2, 5.991)", ChiSquareConfidence(2, 5.991), 0.95, 1e-4},
        {"TwoSidedNormalConfidence(1.96)", TwoSidedNormalConfidence(1.96), 0.95, 1e-3},
        {"StudentConfidence(2.228, 10)", StudentConfidence(2.228, 10), 0.95, 5e-3},
        {"FisherCDF(4.96, 1, 10)", FisherCDF(4.96, 1, 10), 0.95, 5e-3},
        {"FisherCDF(1, 5, 5)", FisherCDF(1.0, 5, 5), 0.5, 1e-3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got, c.expected, c.tolerance);
    }
}

TEST(ProbabilityTest, ChiSquareTakesItsFormByDegreesOfFreedom)
{
    for (int n : {1, 2, 7, 40, 41, 90})
        EXPECT_EQ(ChiSquareCDF(0.0, n), 0.0) << n;
    EXPECT_EQ(ChiSquareCDF(5.991, 2), 1.0 - std::exp(-2.9955));
    // 40 degrees still use the finite sum, on both sides of the mean; 41 already uses the
    // approximation.
    EXPECT_NEAR(ChiSquareCDF(50.0, 40), EvenSeries(50.0, 40), 1e-12);
    EXPECT_NEAR(ChiSquareCDF(30.0, 40), EvenSeries(30.0, 40), 1e-12);
    EXPECT_DOUBLE_EQ(ChiSquareCDF(50.0, 41), WilsonHilferty(50.0, 41));
    // The two forms meet closely across the switch.
    EXPECT_NEAR(ChiSquareCDF(50.0, 41), ChiSquareCDF(50.0, 40), 0.05);
}

TEST(ProbabilityTest, FisherHasItsOwnLimits)
{
    EXPECT_EQ(FisherCDF(1e-8, 3, 5), 0.0);
    EXPECT_EQ(FisherCDF(0.0, 3, 5), 0.0);
    // Small arguments are not all cut to zero: 1e-6 is still computed, while 1e-8 gives exactly 0.
    double tiny = FisherCDF(1e-6, 200, 200);
    EXPECT_GT(tiny, 0.0);
    EXPECT_LT(tiny, 1e-3);
    EXPECT_EQ(FisherCDF(1e6, 5, 50), 0.99999);
    // No degrees of freedom, no confidence (and no division by zero).
    EXPECT_EQ(FisherCDF(3.0, 0, 5), 0.0);
    for (double t : {0.5, 1.3333, 2.5, 4.0})
        EXPECT_EQ(StudentConfidence(t, 7), StudentConfidence(-t, 7)) << t;
}

TEST(ProbabilityTest, TwoProportionsWithoutVarianceAreZeroOrUndefined)
{
    // Proportions of 0 or 1 have no variance. Equal ones have no difference either and give 0;
    // different ones would divide by zero and give the undefined mark.
    EXPECT_EQ(TwoProportionZ(0.0, 0.0, 10, 20), 0.0);
    EXPECT_EQ(TwoProportionZ(1.0, 1.0, 10, 20), 0.0);
    EXPECT_EQ(TwoProportionZ(0.0, 1.0, 10, 20), UndefinedStatistic);
    EXPECT_EQ(TwoProportionZ(0.4, 0.2, 0, 20), UndefinedStatistic);
    EXPECT_DOUBLE_EQ(TwoProportionZ(0.5, 0.3, 100, 100), 0.2 / std::sqrt(0.25 / 100 + 0.21 / 100));
}

TEST(ProbabilityTest, TwoProportionsOverTotalsOfWeightsKeepTheirFractions)
{
    EXPECT_DOUBLE_EQ(TwoProportionZ(0.5, 0.3, 2.5, 2.5), 0.2 / std::sqrt(0.25 / 2.5 + 0.21 / 2.5));
    // The result has no sign: 0.4 against 0.5 gives plus 0.1 over the deviation. Cutting the base
    // 2.5 to 2 would change the value.
    EXPECT_DOUBLE_EQ(TwoProportionZ(0.4, 0.5, 2.5, 4.0), 0.1 / std::sqrt(0.24 / 2.5 + 0.25 / 4.0));
    EXPECT_EQ(TwoProportionZ(0.4, 0.2, 0.5, 20), 0.2 / std::sqrt(0.24 / 0.5 + 0.16 / 20)) << "half a weight is a base";
}
