#include "analysis/analyses/factor/listings/McaListing.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorin;

namespace
{

McaObservation Single(std::initializer_list<int> categories)
{
    McaObservation o;
    for (int c : categories)
        o.push_back({c});
    return o;
}

// q1 <- c(1,1,1,2,2,2,1,2); q2 <- c(1,1,2,2,3,3,3,1); q3 <- c(1,2,2,1,2,1,1,2)
std::vector<McaObservation> ThreeQuestions()
{
    const int q1[] = {1, 1, 1, 2, 2, 2, 1, 2};
    const int q2[] = {1, 1, 2, 2, 3, 3, 3, 1};
    const int q3[] = {1, 2, 2, 1, 2, 1, 1, 2};
    std::vector<McaObservation> out;
    for (int i = 0; i < 8; i++)
        out.push_back(Single({q1[i], q2[i], q3[i]}));
    return out;
}

const std::vector<McaQuestion> Questions = {{"Q1", {"a", "b"}}, {"Q2", {"x", "y", "z"}}, {"Q3", {"u", "v"}}};

} // namespace

// The reference comes from R on the indicator matrix Z of the three questions:
//   B <- t(Z) %*% Z; f <- diag(B); S <- diag(1/sqrt(f)) %*% B %*% diag(1/sqrt(f)) / 3
//   e <- eigen(S, symmetric=TRUE); keep <- e$values < 0.9999 & e$values > 0.0001
//   C <- e$vectors[, keep] %*% diag(sqrt(lam)) / sqrt(f / sum(f)); ctr <- 100 * (f/sum(f)) * C^2 / lam
// eigenvalues 1, 0.469416096821287, 1/3, 1/3, 0.197250569845379, 0, 0: four axes, lien total 4/3.
// Axes 2 and 3 share their eigenvalue, so only axes 1 and 4 have coordinates fixed up to the sign.
TEST(McaListingTest, AxesAndCategoriesMatchR)
{
    const McaNumbers m = ComputeMcaNumbers(Questions, ThreeQuestions());
    ASSERT_EQ(m.p, 7);
    ASSERT_EQ(m.axes, 4);
    EXPECT_NEAR(m.link, 4.0 / 3.0, 1e-9);
    const double eigen[] = {0.469416096821287, 1.0 / 3.0, 1.0 / 3.0, 0.197250569845379};
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(m.eigenvalues[static_cast<std::size_t>(k)], eigen[k], 1e-9 * eigen[k]);
    const double axis1[] = {0.593348188348095,  -0.593348188348095, 0.96893353417176, 0,
                            -0.968933534171758, -0.593348188348094, 0.593348188348095};
    const double axis4[] = {-0.384626997731613, 0.384626997731613, 0.628093257160717, 0,
                            -0.628093257160717, 0.384626997731613, -0.384626997731613};
    const double ctr1[] = {12.5, 12.5, 25, 0, 25, 12.5, 12.5};
    const double s1 = m.coordinates[m.At(0, 0)] > 0 ? 1.0 : -1.0;
    const double s4 = m.coordinates[m.At(0, 3)] < 0 ? 1.0 : -1.0;
    for (int i = 0; i < 7; i++)
    {
        EXPECT_NEAR(s1 * m.coordinates[m.At(i, 0)], axis1[i], 1e-9) << i;
        EXPECT_NEAR(s4 * m.coordinates[m.At(i, 3)], axis4[i], 1e-9) << i;
        EXPECT_NEAR(m.contributions[m.At(i, 0)], ctr1[i], 1e-9) << i;
    }
    // Q1, Q2, Q3 on axis 1: 25 %, 50 %, 25 %.
    EXPECT_NEAR(m.questionContributions[0], 25.0, 1e-9);
    EXPECT_NEAR(m.questionContributions[4], 50.0, 1e-9);
    EXPECT_NEAR(m.questionContributions[8], 25.0, 1e-9);
}

// Two single answers of 2 and 3 categories: the diagonal holds the counts,
// each question's own block is diagonal, the trivial eigenvalue 1 is no axis.
TEST(McaListingTest, BurtTableOfTwoSingleAnswers)
{
    const std::vector<McaQuestion> two = {{"A", {"a1", "a2"}}, {"B", {"b1", "b2", "b3"}}};
    const std::vector<McaObservation> obs = {Single({1, 1}), Single({1, 2}), Single({2, 2}),
                                             Single({2, 3}), Single({1, 3}), Single({1, 1})};
    const McaNumbers m = ComputeMcaNumbers(two, obs);
    ASSERT_EQ(m.p, 5);
    EXPECT_EQ(m.B(1, 1), 4);
    EXPECT_EQ(m.B(2, 2), 2);
    EXPECT_EQ(m.B(3, 3), 2);
    EXPECT_EQ(m.B(1, 2), 0);
    EXPECT_EQ(m.B(3, 4), 0);
    EXPECT_EQ(m.B(4, 1), 1);
    EXPECT_EQ(m.trace, 12);
    for (double d : m.eigenvalues)
        EXPECT_LT(d, McaHighBound);
    EXPECT_GE(m.axes, 1);
}

// A multiple answer with categories 1 and 3 counts the pair once and each on the diagonal.
TEST(McaListingTest, MultipleAnswerPairsCountOnce)
{
    const std::vector<McaQuestion> one = {{"M", {"m1", "m2", "m3"}}, {"S", {"s1", "s2"}}};
    McaObservation o;
    o.push_back({1, 3, 0});
    o.push_back({2});
    const McaNumbers m = ComputeMcaNumbers(one, {o});
    EXPECT_EQ(m.B(1, 3), 1);
    EXPECT_EQ(m.B(3, 1), 1);
    EXPECT_EQ(m.B(1, 1), 1);
    EXPECT_EQ(m.B(3, 3), 1);
    EXPECT_EQ(m.B(2, 2), 0);
    EXPECT_EQ(m.B(5, 1), 1);
}

TEST(McaListingTest, ListingTextTitleAndMissingObservation)
{
    const bool comma = Display().decimalComma;
    Display().decimalComma = false;
    // The R case above: four axes, lien total 4/3.
    EXPECT_EQ(McaListingText(Questions, ThreeQuestions(), nullptr)
                  .rfind(FrenchText("\r\nAnalyse des correspondances multiples\r\n\r\nQ1, Q2, Q3\r\n\r\n7 modalités - "
                                    "4 axes - lien total : 1.33333\r\n"),
                         0),
              0u);
    std::vector<McaObservation> obs = ThreeQuestions();
    obs.push_back(Single({1, 0, 2}));
    const std::vector<std::string> labels(obs.size(), "lab\r\nel");
    const std::string text = McaListingText(Questions, obs, &labels);
    EXPECT_NE(text.find("\r\nQ2/y\t"), std::string::npos);
    EXPECT_NE(text.find("\r\nQ2 / y\t"), std::string::npos);
    EXPECT_NE(text.find("\r\n9: label\t  --  \t  --  \t  --  \t  --  \t  --  \t  --  \t  --  \r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n1: label\t"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    const std::string unlabelled = McaListingText(Questions, obs, nullptr);
    EXPECT_NE(unlabelled.find("\r\n9\t  --  \t"), std::string::npos);
    Display().decimalComma = comma;
}
