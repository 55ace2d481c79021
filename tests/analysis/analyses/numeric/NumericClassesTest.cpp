/*
 * Exercises the grouping of a numeric variable into classes: ordering the values, laying out
 * limits, editing, counting, storing them in the question, and the statistics and texts shown
 * beside them. The tests work on a NumericClasses study in memory, without a survey or files. The
 * ordered values and their extremes come first, then the limits, and counts are taken from limits
 * already in place. Limits run from 0 to classCount, where the two ends enclose the data and the
 * inner ones separate classes numbered from 1. Display switches are global, so the fixture saves
 * and restores them.
 */
#include "analysis/analyses/numeric/NumericClasses.h"
#include "analysis/analyses/numeric/ClassRecoding.h"
#include "analysis/analyses/numeric/NumericSummary.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "core/que/QuestionnaireRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

using namespace quorin;

namespace
{

// A study over these values, all counted, in integer storage.
NumericClasses StudyOf(const std::vector<double>& values, bool decimals = false)
{
    // counted holds indexes into values, here 0 to n - 1. Both must be filled before
    // OrderNumericValues, which derives the sorted values, the minimum and the maximum from them.
    NumericClasses study;
    study.values = values;
    study.counted.resize(values.size());
    std::iota(study.counted.begin(), study.counted.end(), 0);
    study.selectedCount = static_cast<int>(values.size());
    study.decimalStorage = decimals;
    OrderNumericValues(study);
    return study;
}

// Both ends are included: Range(1, 4) gives four values but a spread of 3.
std::vector<double> Range(int from, int to)
{
    std::vector<double> values;
    for (int v = from; v <= to; v++)
        values.push_back(v);
    return values;
}

// Leaves out limit 0 and limit classCount, the ends of the range, so n classes give n - 1 numbers.
std::vector<double> InnerLimits(const NumericClasses& study)
{
    std::vector<double> limits;
    for (int k = 1; k < study.classCount; k++)
        limits.push_back(study.Value(k));
    return limits;
}

// No limits are stored in it, so SetInitialClasses falls back on rounded widths unless a test
// fills Classes.
QuestionRecord NumericQuestion()
{
    QuestionRecord q;
    q.Type = 4;
    q.TypeNombre = 2;
    return q;
}

class NumericClassesTest : public ::testing::Test
{
protected:
    // Expected texts are written with a decimal point and one decimal for percentages, whatever
    // earlier tests left behind. Some tests switch decimalComma halfway, so the old values are
    // kept for TearDown.
    void SetUp() override
    {
        savedDisplay = Display();
        savedPercentDecimals = CurrentSettings().percentDecimals;
        Display() = DisplaySwitches{};
        Display().decimalComma = false;
        CurrentSettings().percentDecimals = 1;
    }
    void TearDown() override
    {
        Display() = savedDisplay;
        CurrentSettings().percentDecimals = savedPercentDecimals;
    }
    DisplaySwitches savedDisplay;
    int savedPercentDecimals = 1;
};

} // namespace

TEST_F(NumericClassesTest, FirstLayoutByRoundedSteps)
{
    struct Case
    {
        std::vector<double> values;
        std::vector<double> inner;
        int classes;
    };
    const Case cases[] = {
        // 250 / 6 = 41.67 rounds to 40.
        {Range(0, 250), {40, 80, 120, 160, 200}, 6},
        // 44 / 6 = 7.33 rounds to 2 (2 <= w < 10): the last class holds 12 to 47.
        {Range(3, 47), {4, 6, 8, 10, 12}, 6},
        // A range below 6: as many classes as the range.
        {Range(1, 4), {2, 3}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.values.front());
        NumericClasses study = StudyOf(c.values);
        SetInitialClasses(study, NumericQuestion());
        EXPECT_EQ(study.classCount, c.classes);
        EXPECT_EQ(InnerLimits(study), c.inner);
        EXPECT_DOUBLE_EQ(study.Value(0), c.values.front());
        // A value on a limit belongs to the class above, so the closing limit stands 1e-6 beyond
        // the maximum; at the maximum exactly, the largest value would fall outside the last
        // class.
        EXPECT_DOUBLE_EQ(study.Value(study.classCount), c.values.back() + 1e-6);
        EXPECT_EQ(study.SelectedLimit(), 1);
    }
}

TEST_F(NumericClassesTest, StoredLimitsAreUsedWhenTheyCoverTheRange)
{
    QuestionRecord q = NumericQuestion();
    // Three classes take four limits, Classes[0] to Classes[3]. From 0 to 60 they enclose the
    // values 0 to 50, so the inner ones, 15 and 30, are taken as they are.
    q.NbModalites = 3;
    q.Classes[0] = 0;
    q.Classes[1] = 15;
    q.Classes[2] = 30;
    q.Classes[3] = 60;
    NumericClasses study = StudyOf(Range(0, 50));
    SetInitialClasses(study, q);
    EXPECT_EQ(InnerLimits(study), (std::vector<double>{15, 30}));
    // Stored limits short of the maximum: rounded widths instead.
    q.Classes[3] = 40;
    SetInitialClasses(study, q);
    EXPECT_EQ(study.classCount, 6);
}

TEST_F(NumericClassesTest, CountsPutAValueOnALimitInTheClassAbove)
{
    NumericClasses study = StudyOf({5, 10, 10, 12, 20, 29, 30, 31, 47});
    study.classCount = 4;
    LayOutClasses(study, EqualWidths);
    ASSERT_TRUE(ApplyTypedLimits(study, "10 ; 20 ; 30"));
    CountClasses(study);
    // 5 is alone below 10; 10, 10 and 12 fall in class 2; 20 and 29 in class 3; 30, 31 and 47 in
    // class 4.
    const int expected[] = {1, 3, 2, 3};
    for (int k = 1; k <= 4; k++)
        EXPECT_EQ(study.limits[k].count, expected[k - 1]) << k;
    EXPECT_EQ(ClassOfValue(study, 20), 3);
    EXPECT_EQ(ComputeClassAnswer(study, 20), 3);
    EXPECT_EQ(ComputeClassAnswer(study, 9.99), 1);
    // The last class is open upwards: 1000 is far beyond the maximum of 47 and still gets class 4.
    // A missing number gets 0, which is no class, unless non-responses count as zero; 0 is below
    // 10 and so gives class 1.
    EXPECT_EQ(ComputeClassAnswer(study, 1000), 4);
    EXPECT_EQ(ComputeClassAnswer(study, NumericMissing), 0);
    study.nonResponseAsZero = true;
    EXPECT_EQ(ComputeClassAnswer(study, NumericMissing), 1);
}

// The counts agree with each value's own class, whatever the limits (a
// dragged limit may come to stand below the one before it).
TEST_F(NumericClassesTest, CountsAgreeWithEachValuesClass)
{
    const std::vector<double> values = {-4, -4, 0, 1, 1, 1, 2.5, 3, 7, 7, 8, 9.5, 12, 12};
    const std::vector<std::vector<double>> limitSets = {
        {1, 3, 8}, {-10, 0, 100}, {1, 1, 1}, {3, 2, 8}, {8, 1, 2}, {12, 12.5, 13}};
    for (const std::vector<double>& inner : limitSets)
    {
        SCOPED_TRACE(::testing::PrintToString(inner));
        NumericClasses study = StudyOf(values);
        study.classCount = static_cast<int>(inner.size()) + 1;
        LayOutClasses(study, EqualWidths);
        // The limits are written directly because ApplyTypedLimits would refuse sets such as {3,
        // 2, 8} or {1, 1, 1}. ClassOfValue places the values one at a time and serves as the
        // reference for the counts made in one go.
        for (std::size_t k = 0; k < inner.size(); k++)
            study.limits[k + 1].value = inner[k];
        CountClasses(study);
        std::vector<int> expected(static_cast<std::size_t>(study.classCount) + 1, 0);
        for (double v : values)
            expected[static_cast<std::size_t>(ClassOfValue(study, v))]++;
        for (int k = 1; k <= study.classCount; k++)
            EXPECT_EQ(study.limits[k].count, expected[static_cast<std::size_t>(k)]) << k;
    }
}

// Ordered values: negatives, both zeros, ties, extremes, and only the
// counted observations.
TEST_F(NumericClassesTest, ValuesAreOrderedAsByComparison)
{
    std::vector<double> values = {3.5, -0.0, 0.0, -2.25, 1e300, -1e-300, 7, 7, 32767, 0.1, -1e300, 5e-324, 42};
    std::uint64_t seed = 12345;
    for (int i = 0; i < 5000; i++)
    {
        // A congruential generator with a fixed seed: unsigned overflow wraps, so the same values
        // come out on each run. The shift leaves a positive number, and the result lies between
        // -1000.00 and 999.99 in steps of 0.01.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        values.push_back(static_cast<double>(static_cast<std::int64_t>(seed >> 20) % 200000) / 100.0 - 1000.0);
    }
    std::vector<int> observations;
    // Leaves out indexes 3, 10, 17 and so on. Index 10 holds -1e300, so the minimum comes out
    // wrong if an uncounted value slips in, while 1e300 at index 4 stays and must be the maximum.
    for (int i = 0; i < static_cast<int>(values.size()); i++)
        if (i % 7 != 3)
            observations.push_back(i);
    NumericClasses study;
    study.values = values;
    study.counted = observations;
    OrderNumericValues(study);
    std::vector<double> expected;
    for (int i : observations)
        expected.push_back(values[static_cast<std::size_t>(i)]);
    std::sort(expected.begin(), expected.end());
    // Comparison is by ==, so -0.0 and 0.0 may stand in either order. The values are sorted apart
    // from counted, whose own order has to survive.
    ASSERT_EQ(study.ordered.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); k++)
        ASSERT_EQ(study.ordered[k], expected[k]) << k;
    EXPECT_EQ(study.counted, observations);
    EXPECT_EQ(study.minimum, expected.front());
    EXPECT_EQ(study.maximum, 1e300);
}

TEST_F(NumericClassesTest, LimitCommandsRefuseWithTheirMessages)
{
    NumericClasses study = StudyOf(Range(0, 1000));
    study.classCount = 252;
    LayOutClasses(study, EqualWidths);
    // The step from 252 to 253 classes is the last one AddLimit accepts. A refused command must
    // leave the class count as it was.
    EXPECT_EQ(AddLimit(study), LimitAccepted);
    EXPECT_EQ(study.classCount, 253);
    EXPECT_EQ(AddLimit(study), TooManyClasses);
    EXPECT_EQ(study.classCount, 253);

    study.classCount = 2;
    LayOutClasses(study, EqualWidths);
    EXPECT_EQ(RemoveLimit(study), TooFewClasses);

    study.classCount = 4;
    LayOutClasses(study, EqualWidths);
    SelectLimit(study, 2);
    // A limit equal to its neighbour is already out of order. Between 250 and 750, the value 400
    // is accepted, and the change marks the study as modified.
    EXPECT_EQ(SetSelectedLimit(study, study.Value(1)), LimitOutOfOrder);
    EXPECT_EQ(SetSelectedLimit(study, study.Value(3)), LimitOutOfOrder);
    EXPECT_EQ(SetSelectedLimit(study, 400), LimitAccepted);
    EXPECT_DOUBLE_EQ(study.Value(2), 400);
    EXPECT_TRUE(study.modified);
}

TEST_F(NumericClassesTest, AddAndRemoveMoveTheLimitsAround)
{
    NumericClasses study = StudyOf(Range(0, 40));
    study.classCount = 4;
    LayOutClasses(study, EqualWidths); // 10, 20, 30
    SelectLimit(study, 2);
    // The new limit goes halfway between the selected one and the next, (20 + 30) / 2 = 25, and
    // becomes the selected one. RemoveLimit therefore takes out 25 again, and the closing limit
    // must return to index 4 with its value intact.
    ASSERT_EQ(AddLimit(study), LimitAccepted);
    EXPECT_EQ(InnerLimits(study), (std::vector<double>{10, 20, 25, 30}));
    EXPECT_EQ(study.SelectedLimit(), 3);
    ASSERT_EQ(RemoveLimit(study), LimitAccepted);
    EXPECT_EQ(InnerLimits(study), (std::vector<double>{10, 20, 30}));
    EXPECT_DOUBLE_EQ(study.Value(4), 40 + 1e-6);
    // Removing the last inner limit moves the selection back.
    SelectLimit(study, 3);
    ASSERT_EQ(RemoveLimit(study), LimitAccepted);
    EXPECT_EQ(study.SelectedLimit(), 2);
}

TEST_F(NumericClassesTest, DraggingStopsOnePixelShortOfTheNeighbour)
{
    NumericClasses study = StudyOf(Range(0, 100));
    study.classCount = 4;
    LayOutClasses(study, EqualWidths);
    SelectLimit(study, 1);
    // DragLimit acts on the selected limit. 10000 lies far past either neighbour, so both calls
    // test the stop: a one-pixel gap keeps neighbouring handles apart, and the values stay in
    // order.
    DragLimit(study, 10000);
    EXPECT_EQ(study.limits[1].handle.left, study.limits[2].handle.left - 1);
    EXPECT_LT(study.Value(1), study.Value(2));
    DragLimit(study, -10000);
    EXPECT_EQ(study.limits[1].handle.left, study.limits[0].handle.left + 1);
    EXPECT_GE(study.Value(1), study.minimum);
}

TEST_F(NumericClassesTest, TypedLimitsMustIncreaseStrictly)
{
    NumericClasses study = StudyOf(Range(0, 40));
    study.classCount = 4;
    LayOutClasses(study, EqualWidths);
    const std::vector<double> before = InnerLimits(study);
    // In turn: a repeated limit, one below the minimum 0, one above the maximum 40, and a
    // descending pair. A refusal has to leave the earlier limits untouched.
    for (const char* refused : {"10 20 20", "-5 ; 10", "10 ; 50", "30 ; 20"})
    {
        EXPECT_FALSE(ApplyTypedLimits(study, refused)) << refused;
        EXPECT_EQ(InnerLimits(study), before) << refused;
    }
    // Spaces, colons and semicolons separate numbers, while the comma is read as a decimal mark
    // even though the display uses a point.
    EXPECT_TRUE(ApplyTypedLimits(study, "5: 12,5 ;17"));
    EXPECT_EQ(InnerLimits(study), (std::vector<double>{5, 12.5, 17}));
    EXPECT_EQ(InnerLimitsText(study, 1), "5.0 ; 12.5 ; 17.0 ;");
}

TEST_F(NumericClassesTest, StoredLimitsDialog)
{
    QuestionRecord q = NumericQuestion();
    EXPECT_EQ(ApplyStoredLimits(q, "10 ; 20 ; 30", 0, 40), StoredLimitsSet);
    EXPECT_EQ(q.NbModalites, 4);
    EXPECT_EQ(StoredLimitsText(q, 0), "10 ; 20 ; 30");
    // Unlike ApplyTypedLimits, a refusal here does not keep the earlier limits: the question is
    // left with no stored classes. An entry holding just separators clears them too, but with its
    // own result code.
    EXPECT_EQ(ApplyStoredLimits(q, "10 ; 5", 0, 40), StoredLimitsRefused);
    EXPECT_FALSE(HasStoredClasses(q));
    EXPECT_EQ(ApplyStoredLimits(q, "10 ; 20", 0, 40), StoredLimitsSet);
    EXPECT_EQ(ApplyStoredLimits(q, "  ; ", 0, 40), StoredLimitsCleared);
    EXPECT_FALSE(HasStoredClasses(q));
    EXPECT_EQ(StoredLimitsText(q, 0), "");
}

TEST_F(NumericClassesTest, SavingWritesTheLimitsOnlyAfterAChange)
{
    NumericClasses study = StudyOf(Range(0, 40));
    study.classCount = 4;
    LayOutClasses(study, EqualWidths);
    QuestionRecord q = NumericQuestion();
    // Laying out classes does not count as a change, so nothing is saved until modified is set.
    // Saving clears the flag again. Four classes fill Classes[0] to Classes[4], and the slot after
    // them stays 0.
    EXPECT_FALSE(SaveClassesToQuestion(study, q));
    study.modified = true;
    ASSERT_TRUE(SaveClassesToQuestion(study, q));
    EXPECT_EQ(q.NbModalites, 4);
    EXPECT_DOUBLE_EQ(q.Classes[2], 20);
    EXPECT_DOUBLE_EQ(q.Classes[4], 40 + 1e-6);
    EXPECT_DOUBLE_EQ(q.Classes[5], 0);
    EXPECT_FALSE(study.modified);
}

// R 4.2.2: x <- 1:11; sum(x) 66, mean(x) 6, median(x) 6, sd(x) 3.31662479,
// quantile(x, type = 2) 3 6 9 at 25, 50, 75%;
// quantile(x, probs = seq(.1, .9, .1), type = 1) 2 3 4 5 6 7 8 9 10.
// y <- c(3,7,7,12,15,20,22,22,22,30,41): sum 201, mean 18.2727272727273,
// sd 11.1183713653656, var 123.6181818181818, median 20, quantile(y, type = 2)
// 7 20 22, quantile(y, probs = seq(.1, .9, .1), type = 1) 7 7 12 15 20 22 22 22 30.
TEST_F(NumericClassesTest, StatisticsAgainstR)
{
    struct Case
    {
        std::vector<double> values;
        double sum, mean, sd, variance, median;
        std::vector<double> quartiles, deciles;
        int distinct, mostFrequentCount;
    };
    // The variance divides by n - 1: for 1 to 11 that is 110 / 10 = 11. The first quartile sits at
    // 11 * 0.25 = 2.75, hence the third value, and the first decile at 1.1, hence the second. The
    // second set is given unsorted to show that the ranks come from the ordered values; 22 occurs
    // three times among 8 distinct values.
    const Case cases[] = {
        {Range(1, 11), 66, 6, 3.31662479, 11, 6, {3, 6, 9}, {2, 3, 4, 5, 6, 7, 8, 9, 10}, 11, 1},
        {{22, 3, 41, 7, 22, 12, 30, 15, 20, 7, 22},
         201,
         18.2727272727273,
         11.1183713653656,
         123.6181818181818,
         20,
         {7, 20, 22},
         {7, 7, 12, 15, 20, 22, 22, 22, 30},
         8,
         3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sum);
        const NumericClasses study = StudyOf(c.values);
        const NumericStatistics s = ComputeNumericStatistics(study);
        EXPECT_DOUBLE_EQ(s.sum, c.sum);
        EXPECT_NEAR(s.mean, c.mean, 1e-12);
        EXPECT_NEAR(s.deviation, c.sd, 1e-8);
        EXPECT_NEAR(s.variance, c.variance, 1e-8);
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_EQ(s.quartiles, c.quartiles);
        EXPECT_EQ(s.deciles, c.deciles);
        EXPECT_EQ(s.distinctValues, c.distinct);
        EXPECT_EQ(s.mostFrequentCount, c.mostFrequentCount);
    }
}

TEST_F(NumericClassesTest, SummaryShowsQuartilesFromFiveValues)
{
    struct Case
    {
        int n;
        bool quartiles, deciles;
    };
    const Case cases[] = {{4, false, false}, {5, true, false}, {10, true, false}, {11, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        NumericClasses study = StudyOf(Range(1, c.n));
        const NumericStatistics s = ComputeNumericStatistics(study);
        // Computing and showing have different thresholds: with 4 values the quartiles exist in
        // the statistics, but the summary leaves them out until there are 5. Deciles appear from
        // 11 values on.
        EXPECT_EQ(s.quartiles.empty(), c.n <= 3);
        const std::string summary = BuildNumericSummary(study, s);
        EXPECT_EQ(summary.find("Quartiles") != std::string::npos, c.quartiles);
        EXPECT_EQ(summary.find(FrenchText("Déciles")) != std::string::npos, c.deciles);
    }
    NumericClasses study = StudyOf(Range(1, 11));
    // Non-responses are the selected observations without a valid value: 13 - 11 = 2.
    study.selectedCount = 13;
    const std::string summary = BuildNumericSummary(study, ComputeNumericStatistics(study));
    EXPECT_NE(summary.find(FrenchText("11 observations valides (2 non-réponses ignorées) \r\nSomme : 66.00 - "
                                      "Moyenne : 6.00\r\nEcart-type : 3.32")),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Quartiles : 3.00 ; 6.00 ; 9.00\r\n"), std::string::npos);
}

TEST_F(NumericClassesTest, ValueListLines)
{
    NumericClasses study = StudyOf({1, 2, 2, 3, 6});
    const NumericStatistics s = ComputeNumericStatistics(study); // mean 2.8
    const std::vector<std::string> lines = NumericValueLines(study, s, false);
    ASSERT_EQ(lines.size(), 4u);
    // The bracket holds the count, its share and the running share in the order listed.
    // Descending, the mean of 2.8 is noted at 2, the first value below it; ascending, it moves to
    // 3, the first value above it.
    EXPECT_EQ(lines[0], "6\t( 1 - 20.0% -  20.0%)");
    EXPECT_EQ(lines[1], "3\t( 1 - 20.0% -  40.0%)");
    EXPECT_EQ(lines[2], "2\t( 2 - 40.0% -  80.0%)   Moyenne = 2.80   Effectif maximum");
    EXPECT_EQ(lines[3], "1\t( 1 - 20.0% - 100.0%)");
    const std::vector<std::string> ascending = NumericValueLines(study, s, true);
    ASSERT_EQ(ascending.size(), 4u);
    EXPECT_EQ(ascending[2], "3\t( 1 - 20.0% -  80.0%)   Moyenne = 2.80");
    // In decimal storage: the value on 5 places, the shares on 2 and 3.
    NumericClasses decimal = StudyOf({1.5, 2.25, 2.25, 12.125, -3, 150}, true);
    std::vector<std::string> byValue = NumericValueLines(decimal, ComputeNumericStatistics(decimal), true);
    ASSERT_EQ(byValue.size(), 5u);
    // Shorter values are padded on the left to five places, and 150.00 simply runs wider. The mean
    // is 165.125 / 6 = 27.52, so its note lands on 150.
    EXPECT_EQ(byValue[0], "-3.00\t( 1 - 16.7% - 16.7%)");
    EXPECT_EQ(byValue[1], " 1.50\t( 1 - 16.7% - 33.3%)");
    EXPECT_EQ(byValue[2], " 2.25\t( 2 - 33.3% - 66.7%)   Effectif maximum");
    EXPECT_EQ(byValue[3], "12.12\t( 1 - 16.7% - 83.3%)");
    EXPECT_EQ(byValue[4], "150.00\t( 1 - 16.7% - 100.0%)   Moyenne = 27.52");
    // The switch is read when the lines are built, so they have to be built again; the comma then
    // appears in the values and in the shares.
    Display().decimalComma = true;
    byValue = NumericValueLines(decimal, ComputeNumericStatistics(decimal), true);
    EXPECT_EQ(byValue[1], " 1,50\t( 1 - 16,7% - 33,3%)");
}

TEST_F(NumericClassesTest, LimitTextsAndLabels)
{
    // Without decimals the limit is cut, not rounded: 12.7 gives 12.
    EXPECT_EQ(FormatLimit(0, 12.7), "12");
    EXPECT_EQ(FormatLimit(2, 12.7), "12.70");
    Display().decimalComma = true;
    EXPECT_EQ(FormatLimit(1, 12.34), "12,3");
    Display().decimalComma = false;
    NumericClasses study = StudyOf(Range(0, 40));
    study.classCount = 4;
    LayOutClasses(study, EqualWidths);
    ASSERT_TRUE(ApplyTypedLimits(study, "10 20 30"));
    std::vector<std::string> labels;
    // Labels are asked for from 0, whereas classes are numbered from 1 in limits and in
    // ClassOfValue. The first and last labels name one limit, being open at that end.
    for (int k = 0; k < study.classCount; k++)
        labels.push_back(ClassLabel(study, k));
    EXPECT_EQ(labels, (std::vector<std::string>{"moins de 10", FrenchText("de 10 à 20"), FrenchText("de 20 à 30"),
                                                "30 et plus"}));
    // An empty category name is replaced by "mod_" and its position counted from 1. A long
    // variable name is cut to 38 characters so that the suffix "_C" brings it to 40.
    EXPECT_EQ(RecodedCategories({"a", "", "c"}), "a ; mod_2 ; c ;");
    EXPECT_EQ(RecodedVariableName(std::string(45, 'Q')), std::string(38, 'Q') + "_C");
}

TEST_F(NumericClassesTest, RefusalsOfAStudy)
{
    EXPECT_EQ(NumericStudyRefusal(StudyOf({})), FrenchText("La variable n'a aucune réponse effective"));
    // Identical values leave a spread of 0, with nothing to divide into classes; two different
    // values are enough for a study.
    EXPECT_EQ(NumericStudyRefusal(StudyOf({4, 4, 4})), "Toutes les valeurs sont identiques : 4.");
    EXPECT_EQ(NumericStudyRefusal(StudyOf({4, 5})), "");
}

TEST_F(NumericClassesTest, EdgesOfTheClassCount)
{
    // A range below 1 still gets one class (truncating it would give none).
    NumericClasses narrow = StudyOf({0.1, 0.3, 0.5}, true);
    SetInitialClasses(narrow, NumericQuestion());
    EXPECT_EQ(narrow.classCount, 1);
    CountClasses(narrow);
    EXPECT_EQ(narrow.limits[1].count, 3);
    // Typed limits stop where the question's 256 stored limits are full.
    NumericClasses wide = StudyOf(Range(0, 1000));
    wide.classCount = 2;
    LayOutClasses(wide, EqualWidths);
    std::string typed;
    // 300 limits are more than can be kept. The surplus is dropped and the entry still accepted,
    // unlike a badly ordered one.
    for (int v = 1; v <= 300; v++)
        typed += std::to_string(v) + " ";
    ASSERT_TRUE(ApplyTypedLimits(wide, typed));
    EXPECT_EQ(wide.classCount, MaxNumericClasses);
    QuestionRecord q = NumericQuestion();
    wide.modified = true;
    ASSERT_TRUE(SaveClassesToQuestion(wide, q));
    EXPECT_EQ(q.NbModalites, MaxNumericClasses);
    // The closing limit still follows the maximum of 1000, not the last number typed, so the last
    // class takes in the values above the final limit kept.
    EXPECT_DOUBLE_EQ(q.Classes[MaxNumericClasses], 1000 + 1e-6);
}
