/*
 * Checks the sampling aid in both directions: the error of a proportion for a given sample size,
 * and the sample size for a wanted error. Inputs pass through NormaliseSamplingInputs, then
 * ComputeSampling, and the figures and the French result text are compared with expected ones. R
 * computes the errors and one normal quantile independently, so Rscript has to be on the path and
 * SUITE_OUTPUT_DIR writable.
 */
#include "analysis/text/sampling/SamplingAid.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

using namespace quorin;

namespace
{

// z × √(f (100 − f) / n) computed by R, for each (z, f, n).
std::vector<double> ErrorsByR(const std::vector<std::array<double, 3>>& cases)
{
    std::string z, f, n;
    for (const auto& c : cases)
    {
        z += (z.empty() ? "" : ",") + std::to_string(c[0]);
        f += (f.empty() ? "" : ",") + std::to_string(c[1]);
        n += (n.empty() ? "" : ",") + std::to_string(c[2]);
    }
    const std::string out = std::string(SUITE_OUTPUT_DIR) + "/sampling_r.txt";
    // The R code stands in single quotes for the shell and uses double quotes inside. Ten decimals
    // are printed because the comparison allows 1e-9, and the quantile follows the errors as one
    // extra last value.
    const std::string call = "Rscript -e 'z <- c(" + z + "); f <- c(" + f + "); n <- c(" + n +
                             "); cat(sprintf(\"%.10f\", z * sqrt(f * (100 - f) / n)), sprintf(\"%.10f\", qnorm(0.9995)), file = \"" +
                             out + "\")'";
    std::vector<double> values;
    // A failed call hands back an empty list, and the caller's size check then stops the test
    // before r is indexed.
    if (std::system(call.c_str()) != 0)
        return values;
    std::ifstream in(out);
    double v = 0;
    while (in >> v)
        values.push_back(v);
    return values;
}

SamplingValues Precision(double n, double f, int risk)
{
    SamplingValues v;
    v.n = n;
    v.f = f;
    v.risk = risk;
    NormaliseSamplingInputs(v, 500);
    ComputeSampling(v);
    return v;
}

} // namespace

TEST(SamplingAid, PrecisionOfASampleMatchesR)
{
    const std::vector<std::array<double, 3>> cases = {{1.96, 50, 1000}, {2.58, 50, 1000}, {3.29, 50, 1000}, {1.64, 20, 400}};
    const std::vector<double> r = ErrorsByR(cases);
    ASSERT_EQ(cases.size() + 1, r.size()) << "Rscript";
    // The risk whose z stands in the case of the same index: First + 2 goes with 1.96, First with
    // 3.29.
    const int radios[] = {SamplingRiskFirst + 2, SamplingRiskFirst + 1, SamplingRiskFirst, SamplingRiskFirst + 3};
    for (std::size_t k = 0; k < cases.size(); k++)
    {
        const SamplingValues v = Precision(cases[k][2], cases[k][1], radios[k]);
        EXPECT_NEAR(r[k], v.errorAtF, 1e-9) << k;
    }
    EXPECT_NEAR(r.back(), SamplingZ(SamplingRiskFirst), 0.001) << "z of the two-sided 0.1 % risk";

    const SamplingValues v = Precision(1000, 50, SamplingRiskFirst + 2);
    // 1.96 × √(50 × 50 / 1000) = 3.0990, hence 50 ± 3.10 in the text. At f = 50 the error is also
    // the maximum.
    EXPECT_NEAR(3.0990, v.errorAtF, 1e-4);
    EXPECT_NEAR(v.errorAtF, v.errorMax, 1e-12);
    const std::string text = SamplingResultText(v, 2);
    EXPECT_NE(std::string::npos, text.find("46.90% < p < 53.10%")) << text;
    EXPECT_NE(std::string::npos, text.find("l'erreur maximum (atteinte pour une fr\xE9quence de 50%) sur cet "
                                           "\xE9" "chantillon est de 3.10%"))
        << text;
    EXPECT_NE(std::string::npos, text.find("de 50 % obtenus dans un \xE9" "chantillon de 1000 observations"));
    EXPECT_NE(std::string::npos, text.find("au risque de 5%, est fond\xE9"));
    EXPECT_NE(std::string::npos, SamplingResultText(Precision(1000, 50, SamplingRiskFirst + 1), 2).find("4.08%"));
    EXPECT_NE(std::string::npos, SamplingResultText(Precision(1000, 50, SamplingRiskFirst), 2).find("5.20%"));
}

TEST(SamplingAid, SizeForAPrecisionAndTheInputsMadeValid)
{
    SamplingValues v;
    v.sizeMode = true;
    v.e = 3;
    v.f = 50;
    NormaliseSamplingInputs(v, 10);
    ComputeSampling(v);
    // 1.96² × 50 × 50 / 3² = 1067.11.
    EXPECT_NEAR(1067.11, v.n, 0.01);
    const std::string text = SamplingResultText(v, 2);
    EXPECT_NE(std::string::npos, text.find("l'erreur maximum est de 3.00%, la taille minimum de l'\xE9" "chantillon est de 1067."))
        << text;

    struct Case
    {
        double n, f, e;
        double n2, f2, e2;
    };
    // A frequency of 0 or 120 becomes 52 while 100 is accepted, and 49.9 is cut to 49.
    const Case cases[] = {
        {0, 0, 0.03, 500, 52, 3},     // n 0 is the survey's size, E a fraction
        {-4, 120, 0, 500, 52, 25},    // negative n read as 0; E 0 gives 25
        {12.7, 49.9, 150, 12, 49, 25},
        {10, 100, 100, 10, 100, 100},
    };
    for (const Case& c : cases)
    {
        SamplingValues in;
        in.n = c.n;
        in.f = c.f;
        in.e = c.e;
        NormaliseSamplingInputs(in, 500);
        EXPECT_EQ(c.n2, in.n) << c.n;
        EXPECT_EQ(c.f2, in.f) << c.f;
        EXPECT_DOUBLE_EQ(c.e2, in.e) << c.e;
    }
}
