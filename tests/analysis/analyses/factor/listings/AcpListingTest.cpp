/*
 * Compares the text and numbers of a principal components listing with values computed in R. Most
 * tests build an AcpListingInput, decompose its correlations, then pass both to the function that
 * prints one part: the head, an observation line or an illustrative category section. Eigenvectors
 * are defined only up to their sign, so tests with coordinates first align R's sign with the
 * computed one. Tests that look at printed numbers hold a DecimalPoint, because the decimal
 * separator is a shared display setting.
 */
#include "analysis/analyses/factor/listings/AcpListing.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace quorin;

namespace
{

// x1 = 2,5,3,8,7, x2 = 1,4,6,3,5, x3 = 6,2,5,1,3. The reference values come from R:
//   X <- cbind(x1, x2, x3); R <- cor(X); e <- eigen(R)
//   means colMeans(X), deviations apply(X, 2, sd); Z <- scale(X); F <- Z %*% e$vectors
const std::vector<std::vector<double>> Data = {{2, 1, 6}, {5, 4, 2}, {3, 6, 5}, {8, 3, 1}, {7, 5, 3}};

// The correlations are typed in from R, while means and deviations are computed from Data. A
// change to Data therefore needs new correlations here and new expected values in the tests.
AcpListingInput ThreeVariables()
{
    AcpListingInput in;
    in.names = {"x1", "x2", "x3"};
    const double r12 = 0.203911847571546, r13 = -0.898468185580822, r23 = -0.162958968433268;
    in.correlations = {1, r12, r13, r12, 1, r23, r13, r23, 1};
    for (int i = 0; i < 3; i++)
    {
        double mean = 0.0, ss = 0.0;
        for (const auto& row : Data)
            mean += row[static_cast<std::size_t>(i)] / 5.0;
        for (const auto& row : Data)
            ss += (row[static_cast<std::size_t>(i)] - mean) * (row[static_cast<std::size_t>(i)] - mean);
        in.means.push_back(mean);
        // Dividing by 4, one less than the 5 rows, matches R's sd. For x1 the mean is 5 and the
        // squares add up to 26, so the deviation is sqrt(6.5), about 2.550.
        in.deviations.push_back(std::sqrt(ss / 4.0));
    }
    return in;
}

std::string Fixed(double v)
{
    char text[32];
    // The space flag keeps a column for the sign, so 0.8173 gives " 0.817" and -2.0367 gives
    // "-2.037", each followed by a tab.
    std::snprintf(text, sizeof text, "% .3f\t", v);
    return text;
}

// Restores the setting in its destructor, so a test that leaves early through a failed ASSERT does
// not change the separator for later ones.
struct DecimalPoint
{
    // The initializer runs before the constructor body, so this holds the value from before the
    // switch.
    bool saved = Display().decimalComma;
    DecimalPoint() { Display().decimalComma = false; }
    ~DecimalPoint() { Display().decimalComma = saved; }
};

} // namespace

// R: e$values = 1.96802076982379 0.931420222249032 0.100559007927182
TEST(AcpListingTest, EigenvaluesAndSharesMatchR)
{
    DecimalPoint point;
    const AcpListingInput in = ThreeVariables();
    const AcpDecomposition e = DecomposeCorrelations(in);
    ASSERT_EQ(e.order.size(), 3u);
    const double expected[] = {1.96802076982379, 0.931420222249032, 0.100559007927182};
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(e.Axis(k), expected[k], 1e-9 * expected[k]);
    const std::string text = AcpListingHead(in, e, false, "");
    EXPECT_EQ(text.rfind(FrenchText("\r\nAnalyse en composantes principales\r\nx1, x2, x3\r\n"), 0), 0u) << text;
    EXPECT_NE(text.find(FrenchText("Valeur propre\t 1.968\t 0.931\t 0.101\t\r\n")), std::string::npos) << text;
    // Each share is the eigenvalue over the 3 variables: 1.96802 / 3 = 65.601 %.
    EXPECT_NE(text.find(FrenchText("% expliqué\t 65.601%\t 31.047%\t  3.352%\t\r\n")), std::string::npos) << text;
    EXPECT_NE(text.find(FrenchText("% cumulé\t 65.601%\t 96.648%\t100.000%\t\r\n")), std::string::npos) << text;
    // R: 100 * e$vectors[1, ]^2 (x1) = 47.0349723799561 2.53723098336175 50.4277966366822.
    EXPECT_NE(text.find(" x1\t 47.035%\t  2.537%\t 50.428%\t\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("C3 : x3\t-0.898\t-0.163\t 1.000\t\r\n"), std::string::npos) << text;
}

// Two perfectly correlated variables: eigenvalues 2 and 0, 100 % and 0 %,
// both loadings 1 on the first axis.
TEST(AcpListingTest, PerfectlyCorrelatedVariables)
{
    DecimalPoint point;
    AcpListingInput in;
    in.names = {"a", "b"};
    in.correlations = {1, 1, 1, 1};
    in.means = {0, 0};
    in.deviations = {1, 1};
    const AcpDecomposition e = DecomposeCorrelations(in);
    EXPECT_NEAR(e.Axis(0), 2.0, 1e-12);
    EXPECT_NEAR(e.Axis(1), 0.0, 1e-12);
    const std::string text = AcpListingHead(in, e, false, "");
    EXPECT_NE(text.find(FrenchText("% expliqué\t100.000%\t  0.000%\t\r\n")), std::string::npos) << text;
    // Either sign of the loading is a correct result, so both are accepted.
    EXPECT_TRUE(text.find("  a\t 1.000\t") != std::string::npos || text.find("  a\t-1.000\t") != std::string::npos)
        << text;
}

// R: F[1, 1:2] = -2.03674148780707 -0.958266913826631; cos2 0.817301117885266
// 0.18091861734765; ctr 100 * F^2 / lambda / 5 = 42.1572368723121 19.7177483631936.
TEST(AcpListingTest, ObservationLines)
{
    DecimalPoint point;
    const AcpListingInput in = ThreeVariables();
    const AcpDecomposition e = DecomposeCorrelations(in);
    // R's first eigenvector has x1 positive (loading 0.962); the listing's sign may differ.
    const double s1 = e.V(1, e.order[0]) > 0 ? 1.0 : -1.0;
    // -0.1537 is the x1 entry of R's second eigenvector. A positive product means both axes point
    // the same way; otherwise the expected coordinate is negated. Cos2 and contributions are
    // squares and need no sign.
    const double s2 = e.V(1, e.order[1]) * -0.153727949521872 > 0 ? 1.0 : -1.0;
    const std::string line = AcpObservationLine(in, e, 1, nullptr, Data[0], 5);
    // The last column adds the cos2 of both axes: 0.8173 + 0.1809 = 0.998.
    EXPECT_EQ(line, "1\t" + Fixed(s1 * -2.03674148780707) + Fixed(0.817301117885266) + " 42.157%\t" +
                        Fixed(s2 * -0.958266913826631) + Fixed(0.18091861734765) + " 19.718%\t" + " 0.998\r\n");
    const std::string label = "Oui\r\n";
    // One value of 32767 is enough to blank all seven columns, not just those of one variable. The
    // label is printed without its CR LF.
    EXPECT_EQ(AcpObservationLine(in, e, 2, &label, {5, 32767.0, 2}, 5),
              "2: Oui\t  --  \t  --  \t  --  \t  --  \t  --  \t  --  \t  --  \r\n");
}

// R: g <- c(1,1,2,2,1); G <- rbind(colMeans(Z[g==1,]), colMeans(Z[g==2,])) %*% e$vectors
// gives -0.239958106716572 -0.186755181582287 for category 1, cos2 0.622550319360289 0.377093396675373.
TEST(AcpListingTest, IllustrativeCategoriesSkipMissingObservations)
{
    DecimalPoint point;
    const AcpListingInput in = ThreeVariables();
    const AcpDecomposition e = DecomposeCorrelations(in);
    std::vector<std::vector<double>> values = Data;
    std::vector<int> categories = {1, 1, 2, 2, 1};
    // A sixth observation missing one value would move category 1's means.
    values.push_back({100, 32767.0, 100});
    // Keeps categories the same length as values; the extra row claims category 1, so its 100s
    // would show up in the means checked below.
    categories.push_back(1);
    const std::string text = AcpIllustrativeSection(in, e, "G", {"un", "deux"}, values, categories);
    const double s1 = e.V(1, e.order[0]) > 0 ? 1.0 : -1.0;
    const double s2 = e.V(1, e.order[1]) * -0.153727949521872 > 0 ? 1.0 : -1.0;
    // A dash stands where an observation line has its contribution.
    EXPECT_NE(text.find("\r\nun\t" + Fixed(s1 * -0.239958106716572) + Fixed(0.622550319360289) + "       -\t" +
                        Fixed(s2 * -0.186755181582287) + Fixed(0.377093396675373) + "       -\t\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("G\tcoord(1)\t"), std::string::npos);
}

TEST(AcpListingTest, MeansTableHead)
{
    // No DecimalPoint is needed, as only titles and names are checked.
    const AcpListingInput in = ThreeVariables();
    const std::string text = AcpListingHead(in, DecomposeCorrelations(in), true, "REGION");
    EXPECT_NE(text.find("REGION, x1, x2, x3\r\n\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tC1\tC2\tC3\t\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(FrenchText("Variance expliquée par les facteurs")), std::string::npos);
    // With the flag set, the factors title replaces the components one, so the latter must be
    // absent.
    EXPECT_EQ(text.find(FrenchText("Variance expliquée par les composantes")), std::string::npos);
}
