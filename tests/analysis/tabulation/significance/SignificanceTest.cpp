/*
 * Pins down how a statistic becomes a grade, a wording, a mark and a threshold text on the scales
 * numbered 0 to 8. Grading compares a value with the thresholds of its scale, and the wordings and
 * marks build on that grade. Thresholds, risk mode and decimals are shared state, so each test
 * starts from the defaults the fixture puts in place and may change them freely.
 */
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"

#include <gtest/gtest.h>

using namespace quorin;

class SignificanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetTestSettings();
        RiskMode() = false;
        // The expected texts, such as "1,20" and "95,00%", depend on two decimals; the earlier
        // setting is kept for TearDown to put back.
        keptDecimals = CurrentSettings().ratioDecimals;
        CurrentSettings().ratioDecimals = 2;
    }
    void TearDown() override
    {
        ResetTestSettings();
        RiskMode() = false;
        CurrentSettings().ratioDecimals = keptDecimals;
    }
    static std::string Fr(const char* utf8) { return FrenchText(utf8); }

    int keptDecimals = 2;
};

TEST_F(SignificanceTest, DefaultThresholdsOfEveryScale)
{
    struct Row
    {
        int scale;
        // The first three are the limits of grades 0, 1 and 2; the fourth is the retained level,
        // as the 50 and 0.7 that RetainedLevel gives for scales 1 and 6.
        std::array<double, 4> expected;
    };
    const Row rows[] = {
        {0, {2.0, 1.5, 1.2, 1.2}},     {1, {60.0, 50.0, 40.0, 50.0}},   {2, {0.99, 0.95, 0.85, 0.95}},
        {3, {0.0, 0.0, 0.0, 0.0}},     {4, {0.99, 0.95, 0.85, 0.95}},   {5, {0.0, 0.0, 0.0, 0.0}},
        {6, {0.85, 0.7, 0.5, 0.7}},    {7, {0.99, 0.95, 0.85, 0.95}},   {8, {0.99, 0.95, 0.85, 0.95}},
    };
    // Spoils one default first (0.95 becomes 0.5), so that the loop proves the reset and not just
    // the initial values.
    SignificanceThresholds()[2][3] = 0.5;
    ResetTestSettings();
    for (const Row& row : rows)
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(SignificanceThresholds()[static_cast<std::size_t>(row.scale)][static_cast<std::size_t>(k)],
                      row.expected[static_cast<std::size_t>(k)])
                << row.scale << " " << k;
}

// Deviates and their two-sided confidences from R: 2 * pnorm(abs(z)) - 1
// gives 0.9500042097 (1.96), 0.9901199685 (2.58), 0.9899991525 (2.5758),
// 0.8501326009 (1.44), 0.8499910900 (1.4395).
TEST_F(SignificanceTest, ClassOfAValueByScale)
{
    struct Case
    {
        double value;
        int scale;
        int expected;
    };
    // Limits are strict: 50 on scale 1 is not above 50 but is above 40, hence grade 2. Scale 2
    // takes a deviate and grades its confidence, sign ignored: 2.58 gives 0.9901, above 0.99, so
    // 0, while 2.5758 gives 0.989999, so 1. No grade is -1.
    const Case cases[] = {
        {0.5, 0, -1}, {2.5, 0, 0},  {1.6, 0, 1},  {1.3, 0, 2},   {1.2, 0, -1},  {0.4, 0, -1}, {-3.0, 0, 0},
        {61.0, 1, 0}, {50.0, 1, 2}, {40.0, 1, -1},
        {1.96, 2, 1}, {-1.96, 2, 1}, {2.58, 2, 0}, {2.5758, 2, 1}, {1.44, 2, 2}, {1.4395, 2, -1},
        {0.95, 4, 2}, {0.951, 4, 1}, {0.995, 8, 0}, {0.75, 6, 1}, {0.7, 6, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignificanceClass(c.value, c.scale), c.expected) << c.value << " scale " << c.scale;
    EXPECT_NEAR(TwoSidedNormalConfidence(1.96), 0.9500042097, 1e-6);
}

TEST_F(SignificanceTest, WordingOfEachGradeInEachStyle)
{
    // The last argument picks the form: -1 the letters, 0 the bare adjective, 1 and 2 a phrase
    // with its verb in the masculine or feminine.
    EXPECT_EQ(SignificanceWording(0.5, 0, 2), Fr("n'est pas significative"));
    EXPECT_EQ(SignificanceWording(2.5, 0, -1), "TS");
    EXPECT_EQ(SignificanceWording(0.95, 4, 0), Fr("peu significatif"));
    EXPECT_EQ(SignificanceWording(0.96, 8, 1), Fr("est significatif"));
    EXPECT_EQ(SignificanceWording(0.999, 7, 2), Fr("est très significative"));
    EXPECT_EQ(SignificanceWording(0.6, 6, -1), "PS");
}

TEST_F(SignificanceTest, MarksAfterAValue)
{
    // On scale 0 the sign tells the side of 1, and 1 itself has none; a ratio below 1 is printed
    // inverted, so 0.5 shows as 2.
    EXPECT_EQ(SignificanceMark(32767.0, true, 2), "    (*)");
    EXPECT_EQ(SignificanceMark(0.0, false, 0), "    (*)");
    EXPECT_EQ(SignificanceMark(0.5, false, 0), " -  (NS)");
    EXPECT_EQ(SignificanceMark(1.0, false, 0), "  (NS)");
    EXPECT_EQ(SignificanceMark(2.5, false, 0), "+  (TS)");
    EXPECT_EQ(SignificanceMark(-1.96, false, 2), " -  (S)");
    EXPECT_EQ(SignificanceMark(55.0, false, 1), "+  (55%)");
    EXPECT_EQ(SignificanceMark(0.5, true, 0), " -  (2)");
    // The two-sided confidence of 1.96 is 0.9500042 (R: 2 * pnorm(1.96) - 1).
    EXPECT_EQ(SignificanceMark(1.96, true, 2), "+  (1,96   95,00%)");
    // In risk mode the complement is printed: 1 - 0.9500042 gives 5,00%.
    RiskMode() = true;
    EXPECT_EQ(SignificanceMark(-1.96, true, 2), " -  (1,96   5,00%)");
}

TEST_F(SignificanceTest, RetainedLevelTestsAreStrict)
{
    struct Case
    {
        double value;
        int scale;
        int expected;
    };
    // Here scale 2 takes a confidence, not a deviate: 0.96 passes 0.95. On scale 0 a ratio below 1
    // counts by its inverse: 1/0.5 = 2 passes 1.2, 1/0.9 = 1.11 does not.
    const Case cases[] = {
        {49.0, 1, 1}, {50.0, 1, 0}, {-49.0, 1, 1}, {0.96, 2, 1}, {0.95, 2, 0}, {-0.96, 2, 1},
        {1.3, 0, 1},  {1.2, 0, 0},  {0.5, 0, 1},   {0.9, 0, 0},  {0.99, 7, 0}, {0.99, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSignificant(c.value, c.scale), c.expected) << c.value << " scale " << c.scale;
}

TEST_F(SignificanceTest, LevelsEnteredAsConfidencesOrRisks)
{
    SetSignificanceLevel(90);
    for (int scale : {2, 4, 7, 8})
        EXPECT_DOUBLE_EQ(RetainedLevel(scale), 0.9) << scale;
    // An entry of 5 is now a risk, kept as the confidence 1 - 0.05; scales 1 and 6 keep their own
    // defaults.
    RiskMode() = true;
    SetSignificanceLevel(5);
    for (int scale : {2, 4, 7, 8})
        EXPECT_DOUBLE_EQ(RetainedLevel(scale), 0.95) << scale;
    EXPECT_DOUBLE_EQ(RetainedLevel(6), 0.7);
    EXPECT_DOUBLE_EQ(RetainedLevel(1), 50.0);
}

TEST_F(SignificanceTest, ThresholdTextsAreWholeAfterRounding)
{
    // Decimals appear only when the rounded figure needs them: 95 stays whole, 95.5 becomes
    // "95,50%".
    EXPECT_EQ(FormatThreshold(0.95, 2), "95%");
    EXPECT_EQ(FormatThreshold(1.2, 0), "1,20");
    EXPECT_EQ(FormatThreshold(2.0, 0), "2");
    EXPECT_EQ(FormatThreshold(50.0, 1), "50%");
    EXPECT_EQ(FormatThreshold(0.955, 8), "95,50%");
    RiskMode() = true;
    // 1 - 0.95 is 0.05000000000000004.
    EXPECT_EQ(FormatThreshold(0.95, 2), "5%");
    EXPECT_EQ(FormatThreshold(0.99, 4), "1%");
    EXPECT_EQ(FormatThreshold(2.0, 0), "2");
}

TEST_F(SignificanceTest, LabelsOfTheThreeCellStatistics)
{
    EXPECT_EQ(StatisticLabel(0), Fr("Rapport des fréquences"));
    EXPECT_EQ(StatisticLabel(1), Fr("Contribution au chi²"));
    EXPECT_EQ(StatisticLabel(2), Fr("Comparaison des fréquences"));
    EXPECT_TRUE(StatisticLabel(4).empty());
}
