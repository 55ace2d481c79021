/*
 * Checks the French titles, comments and labels that the regression writes, against figures worked
 * out in R or by hand. A test writes a small survey, puts its question numbers in the chosen list
 * with the variable to explain first, runs the regression, then picks a display mode and reads the
 * comment made for it. The model, the list and the display settings are program-wide, so a text
 * depends on what was set just before it is asked for. The tests with a table of cases call SetUp
 * and TearDown themselves around each case.
 */
#include "tests/analysis/analyses/regression/RegressionTestSupport.h"

#include "analysis/analyses/regression/RegressionRun.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/analyses/regression/RegressionVariableDialog.h"
#include "analysis/analyses/regression/TwoVariableCorrelation.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"

#include <cstring>

using namespace quorin;

namespace
{

// Writes an expected number with the program's own formatter, so such a check is about the value;
// literals such as "+2,167" in the first test pin the written form.
std::string TextsNumber(double value) { return FormatDecimalText(true, 2, value); }

bool TextsHas(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

class RegressionTextsTest : public RegressionFixture
{
protected:
    // Leaves the equation mode set after it returns. The comment comes in a single-byte encoding,
    // and the expected strings here are UTF-8, hence the conversion.
    std::string ModelComment()
    {
        RegressionMap().displayMode = RegressionEquationMode;
        return Utf8(RegressionComment());
    }
};

TEST_F(RegressionTextsTest, TheEquationItsShareAndTheWeakTerms)
{
    MakeSurvey({"y", "x1", "x2"}, {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}});
    RegressionQuestionList() = {0, 1, 2};
    ASSERT_EQ(1, RunRegression());
    const std::string text = ModelComment();
    // R: coef(lm(y ~ x1 + x2)) = 1.8, 2.1666667, -0.8333333; R² 0.9328358; errors 0.5 and 0.5.
    EXPECT_EQ(0u, text.find("Equation de la r\xC3\xA9gression :\r\ny = +2,167 * x1 -0,833 * x2 +1,800\r\n\r\n\r\n")) << text;
    EXPECT_TRUE(TextsHas(text, "Les 2 variables expliquent 93,3% de la variance de y\r\n")) << text;
    // The multiple correlation is the square root of the share: sqrt(0.9328358) = 0.9658343.
    EXPECT_TRUE(TextsHas(text, "Coefficient de corr\xC3\xA9lation multiple :R = " + TextsNumber(0.96583428) + "\r\n\r\n"));
    // t = 4.33 for x1, -1.67 for x2: only x2 is of little influence.
    EXPECT_TRUE(TextsHas(text, "'x1' : coefficient = " + TextsNumber(2.1666667) + ", \xC3\xA9" "cart-type = " + TextsNumber(0.5) + " \r\n"));
    EXPECT_TRUE(TextsHas(text, "'x2' : coefficient = " + TextsNumber(-0.8333333) + ", \xC3\xA9" "cart-type = " + TextsNumber(0.5) +
                                   " (Peu influent)\r\n"));
    EXPECT_TRUE(TextsHas(text, "Certains termes de l'\xC3\xA9quation sont peu influents"));
    // r(x1, x2) = 0.8 is below the first threshold (85) until it is lowered.
    EXPECT_FALSE(TextsHas(text, "fortement corr\xC3\xA9l\xC3\xA9" "es"));
    // Thresholds are in hundredths, so r = 0.8 counts as 80 and passes 70. No new run is needed:
    // the comment is built afresh from the stored correlations at each call.
    RegressionMap().linkThresholds = {70, 60, 50};
    EXPECT_TRUE(TextsHas(ModelComment(), "Attention, les variables 'x1' et 'x2' sont fortement corr\xC3\xA9l\xC3\xA9" "es "
                                         "(coefficient de corr\xC3\xA9lation de " + TextsNumber(0.8) + ")"));
    EXPECT_EQ("R\xC3\xA9gression multiple de y \r\npour les variables x1, x2.", Utf8(RegressionTitle()));
    // x2 out of the model: the title still ends with a full stop.
    Regression().model.variables[2].inModel = 0;
    // The cleared flag needs a new computation of the model, not a new run over the answers. The
    // wording stays plural even with one variable left.
    ASSERT_EQ(1, ComputeRegressionModel());
    EXPECT_EQ("R\xC3\xA9gression multiple de y \r\npour les variables x1.", Utf8(RegressionTitle()));
}

TEST_F(RegressionTextsTest, AZeroStandardErrorIsNeverOfLittleInfluence)
{
    // y = x1 + 2 x2 exactly: the residual variance and every standard error are 0.
    MakeSurvey({"y", "x1", "x2"}, {{5, 4, 11, 10, 15}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}});
    RegressionQuestionList() = {0, 1, 2};
    ASSERT_EQ(1, RunRegression());
    // Exactly zero, not merely small: the coefficient divided by this error has no finite value,
    // and the texts must still leave out both the mark on the term and the general warning.
    EXPECT_EQ(0.0, Regression().model.variables[1].standardError);
    const std::string text = ModelComment();
    EXPECT_FALSE(TextsHas(text, "(Peu influent)")) << text;
    EXPECT_FALSE(TextsHas(text, "Certains termes"));
}

TEST_F(RegressionTextsTest, StepwiseNamesTheVariablesLeftOut)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<double>> columns;
        const char* leftOut; // null: every variable entered
    };
    const Case cases[] = {
        // x1, then x4 adding 0.0037: x2 never enters.
        {"one left out", {{2, 4, 5, 8, 10, 12, 13, 16}, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 1, 4, 1, 5, 9, 2, 6}, {5, 3, 6, 2, 7, 4, 8, 1}},
         "La variable x2 n'est pas significative et n'a pas \xC3\xA9t\xC3\xA9 prise en compte dans la r\xC3\xA9gression pas \xC3\xA0 pas.\r\n\r\n"},
        {"all enter", {{12, 15, 11, 19, 22, 18, 25, 27}, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 1, 4, 1, 5, 9, 2, 6}, {10, 12, 9, 15, 14, 11, 16, 18}},
         nullptr},
        // R: the gains after x1 are 0.00077 (x2), 0.0037 (x4) and 0.000034 (x5): x4 is the last term.
        {"two left out",
         {{2, 4, 5, 8, 10, 12, 13, 16}, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 1, 4, 1, 5, 9, 2, 6}, {5, 3, 6, 2, 7, 4, 8, 1}, {4, 1, 3, 2, 8, 6, 7, 5}},
         "Les variables x2, x5 ne sont pas significatives et n'ont pas \xC3\xA9t\xC3\xA9 prises en compte dans la r\xC3\xA9gression pas \xC3\xA0 pas.\r\n\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once; calling it again empties the document, so
        // that the questions of one case do not pile up on those of the one before.
        SetUp();
        std::vector<const char*> names = {"y", "x1", "x2", "x4", "x5"};
        // Cuts the names to the number of columns: four columns give y, x1, x2 and x4, and five
        // add x5.
        names.resize(c.columns.size());
        MakeSurvey(names, c.columns);
        RegressionQuestionList().clear();
        for (int q = 0; q < static_cast<int>(names.size()); q++)
            RegressionQuestionList().push_back(q);
        ASSERT_EQ(1, RunRegression());
        // The run gives the model with every variable; the flag is set afterwards and the model
        // computed again, this time choosing its terms.
        Regression().model.stepwise = true;
        ASSERT_EQ(1, ComputeRegressionModel());
        const std::string text = ModelComment();
        EXPECT_TRUE(TextsHas(text, "Le calcul est fait selon la m\xC3\xA9thode 'pas \xC3\xA0 pas ascendante'.\r\n"));
        // The stem "significative" is also found inside the plural "significatives", so the
        // negative check covers both sentences.
        if (c.leftOut)
            EXPECT_TRUE(TextsHas(text, c.leftOut)) << text;
        else
            EXPECT_FALSE(TextsHas(text, "significative")) << text;
        EXPECT_TRUE(TextsHas(text, "variation SCR = "));
        TearDown();
    }
}

// The deviation divides by n, not n - 1: for 1 to 5 the squares add up to 10, so it is sqrt(10 /
// 5) = 1.414, where the sample form would give 1.581.
TEST_F(RegressionTextsTest, TheMatrixDisplayGivesAlphaMeansAndDeviations)
{
    MakeSurvey({"y", "x1"}, {{2, 5, 3, 4, 8}, {1, 2, 3, 4, 5}});
    RegressionQuestionList() = {0, 1};
    ASSERT_EQ(1, RunRegression());
    RegressionMap().displayMode = RegressionCorrelationsMode;
    RegressionMap().displayFlags = RegressionMatrixBit;
    // Cronbach's alpha divides by the number of items less one, which is 0 here; the text shows a
    // dash instead of a number.
    const std::string text = Utf8(RegressionComment());
    // One explanatory variable has no alpha.
    EXPECT_EQ(0u, text.find("Alpha de Cronbach des crit\xC3\xA8res explicatifs : -\r\n")) << text;
    // mean(1:5) = 3, sd with n = sqrt(2).
    EXPECT_TRUE(TextsHas(text, "'x1' : moy = " + TextsNumber(3.0) + ", ect = " + TextsNumber(1.41421356) + "\r\n")) << text;
    RegressionMap().displayMode = RegressionProfilesMode;
    RegressionMap().displayFlags = RegressionTwoCriteriaBit;
    EXPECT_EQ("", RegressionComment());
}

TEST_F(RegressionTextsTest, TwoVariablesGiveTheLineAndTheSignedCorrelation)
{
    struct Case
    {
        const char* name;
        std::vector<double> y;
        // R: coef(summary(lm(y ~ x))), cor(x, y) with x = 1:5
        double slope, intercept, error, r;
        const char* sign;
    };
    const Case cases[] = {
        {"rising", {2, 5, 3, 4, 8}, 1.0999999999999996, 1.1000000000000012, 0.55075705472861003, 0.75548310171778965, "+"},
        {"falling", {8, 4, 5, 3, 2}, -1.3000000000000003, 8.3000000000000007, 0.37859388972001823, -0.89284366566647866, "-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        MakeSurvey({"y", "x"}, {c.y, {1, 2, 3, 4, 5}});
        RegressionQuestionList() = {0, 1};
        ASSERT_EQ(1, PrepareTwoVariableData());
        const RegressionModel& m = Regression().model;
        EXPECT_NEAR(c.slope, m.variables[1].coefficient, 1e-9);
        EXPECT_NEAR(c.intercept, m.variables[0].coefficient, 1e-9);
        EXPECT_NEAR(c.error, m.variables[1].standardError, 1e-6);
        // The model's R carries no sign; the sign of the correlation is checked in the text below.
        EXPECT_NEAR(std::fabs(c.r), m.multipleR, 1e-9);
        EXPECT_TRUE(TwoVariableData().nonNegative);
        const std::string text = Utf8(TwoVariableComment(true));
        EXPECT_EQ(0u, text.find("Le graphique montre les 5 points de coordonn\xC3\xA9" "es x ; y\r\n")) << text;
        char r[64];
        std::snprintf(r, sizeof r, "%s%.2f", c.sign, std::fabs(c.r));
        (void)ApplyNumberPunctuation(r, sizeof r);
        // The share is cut, not rounded: the falling case has r² = 0.797, which gives 79 and not
        // 80.
        const std::string share = std::to_string(static_cast<int>(100.0 * c.r * c.r));
        EXPECT_TRUE(TextsHas(text, std::string("Coefficient de corr\xC3\xA9lation : ") + r + " (x explique " + share +
                                       "% de la variance de y)\r\n"))
            << text;
        // The plus before the constant can be written out because both cases have a positive
        // intercept, 1.1 and 8.3.
        EXPECT_TRUE(TextsHas(text, "Equation de la droite de r\xC3\xA9gression : y = " + TextsNumber(c.slope) + " * x + " +
                                       TextsNumber(c.intercept)));
        EXPECT_EQ("Corr\xC3\xA9lation y / x", Utf8(TwoVariableTitle()));
        TearDown();
    }
}

// Means and deviations take the decimals of means; the other numbers of the
// texts those of the results (tests and ratios).
TEST_F(RegressionTextsTest, MeansTakeTheDecimalsOfMeans)
{
    // The two settings get different values, 3 and 1, so a number written with the wrong one shows
    // up: the deviation would read 1,4 and R 0,755.
    const int savedNumbers = Display().numberDecimals;
    const int savedRatios = CurrentSettings().ratioDecimals;
    Display().numberDecimals = 3;
    CurrentSettings().ratioDecimals = 1;
    MakeSurvey({"y", "x"}, {{2, 5, 3, 4, 8}, {1, 2, 3, 4, 5}});
    RegressionQuestionList() = {0, 1};
    ASSERT_EQ(1, RunRegression());
    RegressionMap().displayMode = RegressionCorrelationsMode;
    RegressionMap().displayFlags = RegressionMatrixBit;
    const std::string matrix = Utf8(RegressionComment());
    RegressionMap().displayMode = RegressionProfilesMode;
    RegressionMap().displayFlags = RegressionProfileBit;
    const std::string profile = Utf8(RegressionComment());
    RegressionMap().displayMode = RegressionEquationMode;
    const std::string model = Utf8(RegressionComment());
    // Decimals are applied when a comment is built, so all three texts are taken before the
    // settings go back; the checks then work on the stored strings.
    Display().numberDecimals = savedNumbers;
    CurrentSettings().ratioDecimals = savedRatios;
    // mean(1:5) = 3, sd with n = sqrt(2); mean(y) = 4.4, sd = sqrt(4.24); R: cor = 0.7554831.
    for (const std::string* text : {&matrix, &profile})
    {
        EXPECT_TRUE(TextsHas(*text, "'x' : moy = 3,000, ect = 1,414\r\n")) << *text;
        EXPECT_TRUE(TextsHas(*text, "'y' : moy = 4,400, ect = 2,059\r\n")) << *text;
    }
    EXPECT_TRUE(TextsHas(model, "Coefficient de corr\xC3\xA9lation multiple :R = 0,8\r\n")) << model;
}

// Stepwise, the comment's equation takes the terms as they entered; the label
// of a variable made from it takes them in the order of the list.
TEST_F(RegressionTextsTest, TheVariablesLabelListsTheTermsInListOrder)
{
    // y = 3 x2 + 0.8 x1 + noise: x2 enters first (R² 0.968), x1 adds 0.031.
    MakeSurvey({"y", "x1", "x2"},
               {{10.1, 4.4, 14.5, 6.6, 18.7, 32.0, 11.5, 24.4}, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 1, 4, 1, 5, 9, 2, 6}});
    RegressionQuestionList() = {0, 1, 2};
    ASSERT_EQ(1, RunRegression());
    Regression().model.stepwise = true;
    ASSERT_EQ(1, ComputeRegressionModel());
    // With a single term the two orders below could not differ, so both variables must have
    // entered.
    ASSERT_EQ(2, Regression().model.TermCount());
    // Coefficients from the normal equations: 0.7685039, 3.0143482, constant 0.1361330.
    EXPECT_TRUE(TextsHas(ModelComment(), "y = +3,014 * x2 +0,769 * x1 +0,136\r\n"));
    EXPECT_EQ("R\xC3\xA9sidu de la r\xC3\xA9gression :  y = +0,769 * x1 +3,014 * x2 +0,136",
              Utf8(RegressionVariableLabel(RegressionResidualKind)));
}

TEST_F(RegressionTextsTest, AConstantVariableOpensNoCorrelation)
{
    MakeSurvey({"y", "x"}, {{2, 5, 3, 4, 8}, {4, 4, 4, 4, 4}});
    RegressionQuestionList() = {0, 1};
    // With x fixed at 4 its deviation is 0 and no slope can be computed. The call returns 0 and
    // shows one message, which the recorder already holds as UTF-8.
    EXPECT_EQ(0, PrepareTwoVariableData());
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("La variable 'x' a un \xC3\xA9" "cart-type nul.", messages.shown[0]);
}
