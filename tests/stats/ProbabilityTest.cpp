/*
 * Checks the normal, chi-square, F and Student distributions and the comparison of two
 * proportions. Each test builds a table of computed and expected values and passes it to
 * CheckCases. Some expected values are exact probabilities, others pin an approximation or a limit
 * value, so a more accurate formula could fail here too.
 */
#include "stats/Probability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The actual value is computed while the table is built, before any case is checked.
struct Case {
    const char* name;
    double actual;
    double expected;
    double tolerance; // 0: the exact double
};

// A failed case does not stop the loop, and the trace gives its name.
void CheckCases(const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.tolerance == 0.0)
            EXPECT_EQ(c.actual, c.expected);
        else
            EXPECT_NEAR(c.actual, c.expected, c.tolerance);
    }
}

TEST(Probability, Normal)
{
    const Case cases[] = {
        {"N(1.96)", NormalDistribution(1.96), 0.975002, 1e-6},
        {"N(0)", NormalDistribution(0), 0.5, 1e-8},
        {"N(-1)", NormalDistribution(-1), 0.158655, 1e-6},
        {"N(6) formula", NormalDistribution(6), 0.999999999, 1e-9},
        {"N(7)", NormalDistribution(7), 0.99999999, 0},
        {"N(-7)", NormalDistribution(-7), 1e-8, 0},
        {"two-sided 1.96", NormalTwoSided(1.96), 0.950004, 1e-6},
    };
    CheckCases(cases, std::size(cases));
    // Past 6 the formula gives way to the constant 0.99999999, which is below the formula's result
    // at 6. The function therefore steps down slightly there.
    EXPECT_LT(NormalDistribution(6.0000001), NormalDistribution(6));
}

TEST(Probability, NormalInverseBisection)
{
    // Bisection of -4 to 4 ends on multiples of 1 / 32768, for example 64225 / 32768 =
    // 1.959991455078125. Such values are exact doubles, so a tolerance of 0 also fixes the number
    // of steps. The quantile is two-sided: 0.95 gives the inverse at 0.975.
    const Case cases[] = {
        {"inv(0.975)", NormalInverse(0.975), 1.959991455078125, 0},
        {"inv(0.3)", NormalInverse(0.3), -0.524383544921875, 0},
        {"inv(0.5)", NormalInverse(0.5), 0, 0},
        {"inv(0)", NormalInverse(0), -4, 0},
        {"inv(1)", NormalInverse(1), 4, 0},
        {"quantile(0.95)", NormalQuantile(0.95), 1.959991455078125, 0},
        {"quantile(0.99)", NormalQuantile(0.99), 2.575836181640625, 0},
        {"below range", NormalInverse(-0.5), -4, 1e-3},
        {"above range", NormalInverse(1.5), 4, 1e-3},
    };
    CheckCases(cases, std::size(cases));
    EXPECT_EQ(NormalInverse(0.025), -NormalInverse(0.975));
    // NaN gives 0 instead of being passed on.
    EXPECT_EQ(NormalInverse(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Probability, ChiSquare)
{
    // The two cases around 12.25 lie on either side of the switch between series, where the
    // results must join. 40 degrees are still compared with the exact distribution, while 41 use
    // Wilson-Hilferty. Both argument orders exist, so x is written as a double even when it is
    // 0.0.
    const Case cases[] = {
        {"3.841, 1", ChiSquareDistribution(3.841, 1), 0.95, 5e-5},
        {"5.991, 2", ChiSquareDistribution(5.991, 2), 0.95, 5e-5},
        {"7.815, 3", ChiSquareDistribution(7.815, 3), 0.95, 5e-5},
        {"11.07, 5", ChiSquareDistribution(11.07, 5), 0.95, 5e-5},
        {"18.307, 10", ChiSquareDistribution(18.307, 10), 0.95, 5e-5},
        {"56.94, 41 Wilson-Hilferty", ChiSquareDistribution(56.94, 41), 0.950024, 1e-6},
        {"odd, large x: 15.086, 5", ChiSquareDistribution(15.086, 5), 0.99, 5e-5},
        {"odd, x < 1: 0.0158, 1", ChiSquareDistribution(0.0158, 1), 0.1, 5e-4},
        {"even, x < 1: 0.211, 2", ChiSquareDistribution(0.211, 2), 0.1, 5e-4},
        // Each branch against the exact distribution (incomplete gamma).
        {"odd, lower series below 12.25", ChiSquareDistribution(12.2499, 3), 0.99342566, 1e-6},
        {"odd, upper series at 12.25", ChiSquareDistribution(12.25, 3), 0.99342596, 1e-6},
        {"odd, upper series, 7", ChiSquareDistribution(12.25, 7), 0.90736854, 1e-6},
        {"odd, x < 1, 3", ChiSquareDistribution(0.5, 3), 0.08110859, 1e-6},
        {"odd, x < 1, 7", ChiSquareDistribution(0.5, 7), 0.00055352, 1e-6},
        {"even, x < 1, 4", ChiSquareDistribution(0.5, 4), 0.02649902, 1e-6},
        {"odd, 25", ChiSquareDistribution(30.0, 25), 0.77571100, 1e-6},
        {"even, 40", ChiSquareDistribution(30.0, 40), 0.12478122, 1e-6},
        {"odd, 39, lower tail", ChiSquareDistribution(20.0, 39), 0.00501069, 1e-6},
        {"200, 2", ChiSquareDistribution(200.0, 2), 1, 0},
        {"200, 3", ChiSquareDistribution(200.0, 3), 0.99999998, 1e-12},
        {"0, 4", ChiSquareDistribution(0.0, 4), 0, 0},
        {"-1, 3", ChiSquareDistribution(-1.0, 3), 0, 0},
        {"n = 0, x = 0", ChiSquareDistribution(0.0, 0), 0, 0},
        {"n = 0, x > 0", ChiSquareDistribution(2.0, 0), 1, 0},
        {"n < 0", ChiSquareDistribution(2.0, -3), 0, 0},
        {"overload (n, x)", ChiSquareDistribution(3, 7.815), ChiSquareDistribution(7.815, 3), 0},
    };
    CheckCases(cases, std::size(cases));
}

TEST(Probability, FAndStudent)
{
    // Results for positive F stay within 0.00001 and 0.99999, even for infinity, while zero F,
    // unusable degrees and NaN give 0. Student's value is two-sided and ignores the sign of t. At
    // 2.228 with 10 degrees the exact value is about 0.95, and 0.951739 pins the approximation.
    const Case cases[] = {
        {"F(0)", FDistribution(0, 3, 10), 0, 0},
        {"F(0.001, 20, 100)", FDistribution(0.001, 20, 100), 0.00001, 0},
        {"F(3, 2, 20)", FDistribution(3.0, 2, 20), 0.928767, 1e-6},
        {"F equal degrees at 1: z = 0", FDistribution(1.0, 5, 5), 0.5, 0},
        {"F huge", FDistribution(1e12, 10, 10), 0.99999, 0},
        {"F infinite", FDistribution(std::numeric_limits<double>::infinity(), 2, 20), 0.99999, 0},
        {"F d1 = 0", FDistribution(3.0, 0, 20), 0, 0},
        {"F d2 < 0", FDistribution(3.0, 2, -1), 0, 0},
        {"F NaN", FDistribution(std::numeric_limits<double>::quiet_NaN(), 2, 20), 0, 0},
        {"t(2.228, 10)", StudentDistribution(2.228, 10), 0.951739, 1e-6},
        {"t(4.303, 2)", StudentDistribution(4.303, 2), 0.952589, 1e-6},
        {"t(3.182, 3)", StudentDistribution(3.182, 3), 0.951353, 1e-6},
        {"t(12.706, 1)", StudentDistribution(12.706, 1), 0.950647, 1e-6},
        {"t negative", StudentDistribution(-2.228, 10), StudentDistribution(2.228, 10), 0},
        {"t nu = 0", StudentDistribution(2.0, 0), 0, 0},
    };
    CheckCases(cases, std::size(cases));
}

TEST(Probability, ProportionsZ)
{
    // Each sample brings its own variance: 0.1 / sqrt(0.25 / 100 + 0.24 / 100) = 0.1 / 0.07 =
    // 1.428571. When both variances are 0 the result is 0, even for the proportions 0 and 1.
    const Case cases[] = {
        {"0.5 vs 0.4", ProportionsZ(0.5, 0.4, 100, 100), 1.428571, 1e-6},
        {"symmetric", ProportionsZ(0.4, 0.5, 100, 100), ProportionsZ(0.5, 0.4, 100, 100), 0},
        {"both 0", ProportionsZ(0, 0, 10, 10), 0, 0},
        {"both 1", ProportionsZ(1, 1, 10, 10), 0, 0},
        {"0 and 1", ProportionsZ(0, 1, 10, 10), 0, 0},
        {"empty sample", ProportionsZ(0.5, 0.4, 0, 0), 0, 0},
    };
    CheckCases(cases, std::size(cases));
}

} // namespace
