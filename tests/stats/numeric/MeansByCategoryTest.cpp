/*
 * Checks the statistics that cross a numeric question with others: the regression line of two
 * numeric questions, means by the categories of a closed question, and means by the cells of two
 * closed questions. The fixtures fill a Survey with a few records, and the statistic is then
 * requested from the Statistics list. The list keeps what it builds, so tests do not delete the
 * pointers they get; clones arrive in a unique_ptr instead. Expected numbers are small enough to
 * be redone by hand.
 */
#include "stats/numeric/MeansByCategory.h"

#include "core/MissingValue.h"
#include "stats/Probability.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticN.h"
#include "stats/numeric/StatisticNN.h"
#include "stats/Statistics.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace statstest;

namespace
{
class NumericPairsTest : public ::testing::Test
{
protected:
    StatisticXX* Pair(const std::vector<double>& x, const std::vector<double>& y)
    {
        survey.SetRecordCount(static_cast<int>(x.size()));
        Question* a = AddQuestion(survey, TypeNumeric, "X");
        Question* b = AddQuestion(survey, TypeNumeric, "Y");
        SetNumbers(*a, x);
        SetNumbers(*b, y);
        return list.GetStatisticXX(none, *a, *b, rules, rules);
    }

    // Declared before the list and so destroyed after it, since the list's statistics are built on
    // this survey's questions.
    Survey survey;
    Statistics list;
    Samples none;
    StatisticRules rules;
};

TEST_F(NumericPairsTest, PerfectLineGivesSlopeInterceptAndR)
{
    auto* nn = dynamic_cast<StatisticNN*>(Pair({1, 2, 3}, {2, 4, 6}));
    ASSERT_NE(nn, nullptr);
    EXPECT_EQ(nn->GetKind(), KindNN);
    // The means are 2 and 4, Sxx is 2 and Sxy 4, hence slope 4 / 2 = 2 and intercept 4 - 2 x 2 =
    // 0.
    EXPECT_NEAR(nn->GetSlope(), 2.0, 1e-12);
    EXPECT_NEAR(nn->GetIntercept(), 0.0, 1e-12);
    EXPECT_NEAR(nn->GetCorrelation(), 1.0, 1e-12);
    EXPECT_NEAR(nn->TestValue(), 1.0, 1e-12);
    EXPECT_EQ(nn->SignificanceClass(), 4);
    String sign;
    nn->SignText(sign);
    EXPECT_EQ(sign, String("+"));
}

// Reference by hand: x 1, 2, 3, 4 and y 3, 1, 2, 0: Sxx 5, Syy 5, Sxy -4,
// slope -0.8, intercept 1.5 + 0.8 x 2.5 = 3.5, r -0.8.
TEST_F(NumericPairsTest, NegativeSlope)
{
    auto* nn = dynamic_cast<StatisticNN*>(Pair({1, 2, 3, 4}, {3, 1, 2, 0}));
    ASSERT_NE(nn, nullptr);
    EXPECT_NEAR(nn->GetSlope(), -0.8, 1e-12);
    EXPECT_NEAR(nn->GetIntercept(), 3.5, 1e-12);
    EXPECT_NEAR(nn->GetCorrelation(), -0.8, 1e-12);
    // A negative r reaches the same class 4 as the r of 1 above; the direction shows only in
    // SignText.
    EXPECT_EQ(nn->SignificanceClass(), 4);
    String sign;
    nn->SignText(sign);
    EXPECT_EQ(sign, String("-"));
    Array<int> untouched;
    EXPECT_FALSE(nn->MainElements(untouched)); // 4 records, minimum count 10
    EXPECT_TRUE(untouched.IsEmpty());
}

TEST_F(NumericPairsTest, ConstantXHasNoLine)
{
    auto* nn = dynamic_cast<StatisticNN*>(Pair({5, 5, 5}, {1, 2, 3}));
    ASSERT_NE(nn, nullptr);
    // With every x at 5, Sxx is 0 and there is nothing to divide by. Slope and intercept become
    // MissingValue, but the correlation is a plain 0, which gives class 1 and a plus sign.
    EXPECT_EQ(nn->GetSlope(), MissingValue);
    EXPECT_EQ(nn->GetIntercept(), MissingValue);
    EXPECT_EQ(nn->GetCorrelation(), 0.0);
    EXPECT_EQ(nn->SignificanceClass(), 1);
    String sign;
    nn->SignText(sign);
    EXPECT_EQ(sign, String("+"));
}

TEST_F(NumericPairsTest, RecordsWithoutBothValuesAreLeftOut)
{
    survey.SetRecordCount(4);
    Question* a = AddQuestion(survey, TypeNumeric, "X");
    Question* b = AddQuestion(survey, TypeNumeric, "Y");
    SetNumbers(*a, {1, 2, 3, 9});
    // The fourth record gets no Y, so its X of 9 must stay out of the sums; it is counted as no
    // answer instead.
    SetNumbers(*b, {2, 4, 6});
    auto* nn = dynamic_cast<StatisticNN*>(list.GetStatisticXX(none, *a, *b, rules, rules));
    ASSERT_NE(nn, nullptr);
    EXPECT_EQ(nn->GetWeightTotal(), 3);
    EXPECT_EQ(nn->GetNoAnswerWeight(), 1);
    EXPECT_NEAR(nn->GetSlope(), 2.0, 1e-12);
}

class MeansByCategoryTest : public ::testing::Test
{
protected:
    // Codes count from 1 in the order of the labels, while category indexes of the statistic count
    // from 0: code 1 with "a;b" is category 0. The cast yields null if the list returns another
    // kind of statistic.
    StatisticFN* Means(const std::vector<int>& codes, const std::vector<double>& values,
                       const char* labels = "a;b;c")
    {
        survey.SetRecordCount(static_cast<int>(codes.size()));
        closed = AddQuestion(survey, TypeClosed, "C", labels);
        Question* number = AddQuestion(survey, TypeNumeric, "N");
        SetCodes(*closed, codes);
        SetNumbers(*number, values);
        return dynamic_cast<StatisticFN*>(list.GetStatisticXX(none, *closed, *number, rules, rules));
    }

    Survey survey;
    Statistics list;
    Samples none;
    StatisticRules rules;
    Question* closed = nullptr;
};

// Reference by hand: M 3.5, SSW 2 + 2 = 4, SSB 3 x 1.5^2 x 2 = 13.5, one and
// four degrees of freedom, F 13.5. The test is the cube-root normal
// approximation of the F tail, 2.237 % (its formula worked by hand), which
// is not the exact tail of R's pf(13.5, 1, 4, lower.tail = FALSE), 2.131 %:
// the printed digits tell the two apart.
TEST_F(MeansByCategoryTest, AnalysisOfVarianceOfTwoGroups)
{
    StatisticFN* fn = Means({1, 1, 1, 2, 2, 2}, {1, 2, 3, 4, 5, 6}, "a;b");
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn->GetKind(), KindFN);
    ASSERT_EQ(fn->GetCategoryCount(), 2);
    EXPECT_DOUBLE_EQ(fn->GetCategoryValue(0, 0), 2.0);
    EXPECT_DOUBLE_EQ(fn->GetCategoryValue(0, 1), 5.0);
    double test = 0;
    double f = 0;
    fn->GetAnalysisOfVariance(test, f);
    EXPECT_NEAR(f, 13.5, 1e-9);
    // The test value is a percentage, the share of the F distribution above 13.5, so a small value
    // means a significant difference.
    EXPECT_NEAR(test, (1.0 - FDistribution(13.5, 1, 4)) * 100.0, 1e-9);
    EXPECT_NEAR(test, 2.237, 0.0005);
    // The two tails differ by 2.237 - 2.131 = 0.106, just over the margin of 0.1.
    EXPECT_GT(std::fabs(test - 2.131), 0.1);
    EXPECT_DOUBLE_EQ(fn->TestValue(), test);
    EXPECT_EQ(fn->SignificanceClass(), 3);
    String sign;
    fn->SignText(sign);
    EXPECT_TRUE(sign.IsEmpty());
}

TEST_F(MeansByCategoryTest, SingleNonEmptyCategoryHasNoTest)
{
    StatisticFN* fn = Means({1, 1, 1}, {1, 2, 3}, "a;b");
    double test = 0;
    // Both variables start away from the expected results, which proves that they are written.
    // Category b has no record, so there is a single group and nothing to compare.
    double f = 1;
    fn->GetAnalysisOfVariance(test, f);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(test, 100.0);
    EXPECT_EQ(fn->SignificanceClass(), 1);
}

TEST_F(MeansByCategoryTest, MainElementsAreTheLargestThenTheSmallestMean)
{
    std::vector<int> codes;
    std::vector<double> values;
    const double means[] = {10, 5, 7};
    for (int c = 0; c < 3; c++)
    {
        // Half the records lie one below the mean and half one above, so the means are exactly 10,
        // 5 and 7 while each category keeps some spread.
        for (int k = 0; k < 12; k++)
        {
            codes.push_back(c + 1);
            values.push_back(means[c] + (k % 2 ? 1 : -1));
        }
    }
    StatisticFN* fn = Means(codes, values);
    Array<int> main;
    ASSERT_TRUE(fn->MainElements(main));
    ASSERT_EQ(main.GetCount(), 2);
    EXPECT_EQ(main[0], 0);
    EXPECT_EQ(main[1], 1);
}

TEST_F(MeansByCategoryTest, MarksOfANonSignificantTableStayAtOne)
{
    // Both categories average 3, so the sum of squares between them is 0 and F with it.
    StatisticFN* fn = Means({1, 1, 1, 2, 2, 2}, {1, 5, 3, 2, 4, 3}, "a;b");
    EXPECT_EQ(fn->SignificanceClass(), 1);
    Array<std::int8_t> marks;
    fn->CategoryMarks(0, nullptr, marks);
    ASSERT_EQ(marks.GetCount(), 2);
    for (std::int8_t m : marks)
        EXPECT_TRUE(m == 1 || m == -1) << int(m);
}

TEST_F(MeansByCategoryTest, StandardisedDifferencesAndClone)
{
    StatisticFN* fn = Means({1, 1, 1, 2, 2, 2}, {1, 2, 3, 4, 5, 6}, "a;b");
    Vector differences;
    fn->GetStandardisedDifferences(differences);
    ASSERT_EQ(differences.GetCount(), 2);
    // Each difference from the overall mean is divided by the overall standard deviation. Mean and
    // variance both happen to be 3.5, the variance as (4 + 13.5) / 5, so category 0 gives (2 -
    // 3.5) / sqrt(3.5).
    EXPECT_NEAR(differences[0], -1.5 / std::sqrt(3.5), 1e-12);
    EXPECT_NEAR(differences[1], 1.5 / std::sqrt(3.5), 1e-12);
    std::unique_ptr<Statistic> copy = fn->Clone();
    auto* clone = dynamic_cast<StatisticFN*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // Different pointers show that the clone has categories and frequencies of its own instead of
    // pointing into the original.
    EXPECT_NE(clone->GetCategory(0), fn->GetCategory(0));
    EXPECT_NE(clone->GetFrequencies(), fn->GetFrequencies());
    EXPECT_DOUBLE_EQ(clone->GetCategoryValue(0, 1), 5.0);
    std::unique_ptr<StatisticNNN> listCopy = fn->CloneList();
    ASSERT_NE(listCopy, nullptr);
    EXPECT_DOUBLE_EQ(listCopy->GetMean(), 3.5);
}
} // namespace

namespace
{
class MeansByCellsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        survey.SetRecordCount(6);
        a = AddQuestion(survey, TypeClosed, "A", "a1;a2");
        b = AddQuestion(survey, TypeClosed, "B", "b1;b2");
        n = AddQuestion(survey, TypeNumeric, "N");
        // The last record has no answer to A but an N of 100, so counting it by mistake would
        // visibly shift a mean.
        SetCodes(*a, {1, 1, 1, 2, 2, 0});
        SetCodes(*b, {1, 2, 2, 1, 1, 1});
        SetNumbers(*n, {10, 20, 40, 5, 7, 100});
    }
    Survey survey;
    Statistics list;
    Samples none;
    StatisticRules rules;
    Question* a = nullptr;
    Question* b = nullptr;
    Question* n = nullptr;
};

TEST_F(MeansByCellsTest, CellsRowsAndColumnsHoldTheirMeans)
{
    StatisticFFN* ffn = list.GetStatisticFFN(none, *a, *b, *n, rules, rules, rules);
    ASSERT_NE(ffn, nullptr);
    EXPECT_EQ(ffn->GetKind(), KindFFN);
    EXPECT_EQ(list.GetStatisticFFN(none, *a, *b, *n, rules, rules, rules), ffn);
    ASSERT_EQ(ffn->GetRowCount(), 2);
    ASSERT_EQ(ffn->GetColumnCount(), 2);
    struct Case
    {
        int i;
        int j;
        double mean;
        double weight;
    };
    // Cell (0, 1) averages 20 and 40, cell (1, 0) averages 5 and 7. No record combines a2 with b2,
    // so that cell has weight 0 and MissingValue rather than a mean of 0.
    const Case cases[] = {{0, 0, 10, 1}, {0, 1, 30, 2}, {1, 0, 6, 2}, {1, 1, MissingValue, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.i * 2 + c.j);
        EXPECT_DOUBLE_EQ(ffn->GetCellValue(0, c.i, c.j), c.mean);
        EXPECT_DOUBLE_EQ(ffn->GetCellWeight(c.i, c.j), c.weight);
    }
    // Margins average the records, not the cell means: row a1 is (10 + 20 + 40) / 3, not (10 + 30)
    // / 2. Column b1 is (10 + 5 + 7) / 3, without the last record.
    EXPECT_DOUBLE_EQ(ffn->GetRowValue(0, 0), 70.0 / 3);
    EXPECT_DOUBLE_EQ(ffn->GetColumnValue(0, 0), 22.0 / 3);
    // Rank 1 is the largest mean, 30, with the means 10 and 6 below it. The empty cell is not
    // counted as below and has rank 0 itself.
    EXPECT_EQ(ffn->GetRank(0, 0, 1), 1);
    EXPECT_EQ(ffn->CountBelow(0, 0, 1), 2);
    EXPECT_EQ(ffn->GetRank(0, 1, 1), 0);
    EXPECT_EQ(ffn->GetNoAnswerWeight(), 1);
    EXPECT_EQ(ffn->SignificanceClass(), 0);
    Table<std::int8_t> marks;
    ffn->CellMarks(0, nullptr, marks);
    ASSERT_EQ(marks.GetRowCount(), 2);
    EXPECT_EQ(marks(0, 1), 1);
    EXPECT_EQ(marks(1, 0), -1);
}

TEST_F(MeansByCellsTest, SortRowsKeepsTheSharedFrequencies)
{
    StatisticFFN* ffn = list.GetStatisticFFN(none, *a, *b, *n, rules, rules, rules);
    // Taken before the sort and read after it: sorting must give ffn a reordered row statistic of
    // its own, while this one keeps a1 first.
    const StatisticF* shared = ffn->GetRowStatistic();
    StatisticRules ascending;
    ascending.sortMode = 3;
    ffn->SortRows(0, ascending);
    // Mode 3 puts the smallest row mean first: a2 with 6 moves ahead of a1 with 23.3, and the
    // cells move with their row.
    EXPECT_DOUBLE_EQ(ffn->GetCellValue(0, 0, 0), 6.0);
    EXPECT_DOUBLE_EQ(ffn->GetRowValue(0, 0), 6.0);
    EXPECT_EQ(ffn->GetRowStatistic()->GetLabels().GetAt(0), String("a2"));
    EXPECT_EQ(shared->GetLabels().GetAt(0), String("a1"));
    std::unique_ptr<Statistic> copy = ffn->Clone();
    auto* clone = dynamic_cast<StatisticFFN*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // The clone keeps the sorted order, so the a1 and b2 cell is found at (1, 1).
    EXPECT_DOUBLE_EQ(clone->GetCellValue(0, 1, 1), 30.0);
    EXPECT_NE(clone->GetRowStatistic(), ffn->GetRowStatistic());
    EXPECT_DOUBLE_EQ(clone->GetRowValue(0, 1), 70.0 / 3);
}
} // namespace
