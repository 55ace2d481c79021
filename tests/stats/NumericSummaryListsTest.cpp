/*
 * Checks lists of numeric summaries, one per category: figures for the whole and for a category,
 * ranks, significance marks, sorting, regrouping and Cronbach's alpha. Most lists are built by
 * Fill, which owns its summaries and needs no survey. The alpha tests instead borrow summaries
 * from a statistics list, because alpha also needs the answers of each record. Many calls take a
 * value type first, where 0 is the mean and 8 the t value.
 */
#include "stats/numeric/StatisticNNN.h"

#include "core/MissingValue.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticN.h"
#include "stats/Statistics.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace statstest;

namespace
{
// A list owning one summary per group of values, labelled "g1", "g2" ...
void Fill(StatisticNNN& list, const std::vector<std::vector<double>>& groups)
{
    // The summaries below are created with new and handed over to the list, so it has to own them.
    // An empty group still adds a category, one that has no values and acts as missing.
    list.SetOwns(true);
    Samples none;
    for (size_t g = 0; g < groups.size(); g++)
    {
        auto* s = new StatisticN(nullptr, KindN, none, nullptr, StatisticRules());
        for (double v : groups[g])
            s->Add(v, 1);
        String label = "g";
        label += String(std::to_string(g + 1).c_str());
        list.AddCategory(s, label);
    }
}

// Reference by hand: mean 3.5, sample deviation sqrt(17.5 / 5), each group's
// deviation 1 so t = 1.5 / sqrt(1/3 + 3.5/6) = 1.5667.
TEST(NumericSummaryListsTest, AggregatesAndTValues)
{
    StatisticNNN list;
    Fill(list, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_DOUBLE_EQ(list.GetMean(), 3.5);
    EXPECT_NEAR(list.GetStandardDeviation(), std::sqrt(3.5), 1e-12);
    // The t value carries no sign: g1 lies below the whole and g2 above it, yet both give 1.5667.
    EXPECT_NEAR(list.GetCategoryT(0), 1.5666989, 1e-6);
    EXPECT_NEAR(list.GetCategoryValue(8, 1), 1.5666989, 1e-6);
    struct Case
    {
        int type;
        double whole;
        double first;
    };
    // Type 4 is the sum, 21 for the whole and 6 for g1. Type 5 is the percentage of that sum, 100
    // x 6 / 21 for g1. Types 6 and 9 have no value for the whole, and 9 has none for a category
    // either.
    const Case cases[] = {{0, 3.5, 2},          {2, 1, 1},         {3, 6, 3},          {4, 21, 6},
                          {5, 100, 600.0 / 21}, {6, MissingValue, 2}, {7, 6, 3}, {9, MissingValue, MissingValue}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_NEAR(list.GetValue(c.type), c.whole, 1e-9);
        EXPECT_NEAR(list.GetCategoryValue(c.type, 0), c.first, 1e-9);
    }
    EXPECT_NEAR(list.GetCategoryShare(0) + list.GetCategoryShare(1), 100.0, 1e-9);
    // The median of the six pooled values lies midway between 3 and 4.
    EXPECT_DOUBLE_EQ(list.GetPercentile(50), 3.5);
}

TEST(NumericSummaryListsTest, RanksAndCountsSkipMissingCategories)
{
    StatisticNNN list;
    Fill(list, {{}, {4}, {}});
    EXPECT_EQ(list.GetRank(0, 1), 1);
    // A category without values has rank 0, and its counts above and below are 32767 rather than
    // 0. It is not counted against the others either, so g2 has nothing above it.
    EXPECT_EQ(list.GetRank(0, 0), 0);
    EXPECT_EQ(list.CountAbove(0, 0), 32767);
    EXPECT_EQ(list.CountBelow(0, 2), 32767);
    EXPECT_EQ(list.CountAbove(0, 1), 0);

    StatisticNNN three;
    Fill(three, {{1}, {5}, {3}});
    // Rank 1 is the highest mean, so the mean of 1 comes third behind 5 and 3.
    EXPECT_EQ(three.GetRank(0, 0), 3);
    EXPECT_EQ(three.CountAbove(0, 2), 1);
    EXPECT_EQ(three.CountBelow(0, 2), 1);
}

TEST(NumericSummaryListsTest, MarksAgainstTheWholeAndAReference)
{
    StatisticNNN list;
    std::vector<double> low(30, 1.0);
    std::vector<double> high(30, 9.0);
    // Every second value is shifted by 1, giving each group a spread. The means become 1.5 and 8.5
    // around a whole of 5.
    for (int k = 0; k < 30; k += 2)
    {
        low[static_cast<size_t>(k)] = 2.0;
        high[static_cast<size_t>(k)] = 8.0;
    }
    Fill(list, {low, high, {}});
    Array<std::int8_t> marks;
    // Without a reference each category is compared with the whole: low is marked -2 and high 2.
    // The empty category still takes a place in the marks.
    list.CategoryMarks(0, nullptr, marks);
    ASSERT_EQ(marks.GetCount(), 3);
    EXPECT_EQ(marks[0], -2);
    EXPECT_EQ(marks[1], 2);
    StatisticNNN reference;
    // Against the reference the signs turn round, since 1.5 is above 0 and 8.5 is below 10.
    Fill(reference, {{0}, {10}, {}});
    list.CategoryMarks(0, &reference, marks);
    EXPECT_EQ(marks[0], 2);
    EXPECT_EQ(marks[1], -2);
}

TEST(NumericSummaryListsTest, SortAndCloneKeepLabelsWithTheirSummaries)
{
    StatisticNNN list;
    Fill(list, {{1}, {5}, {3}});
    StatisticRules byValue;
    // Mode 2 sorts by decreasing value: 5, 3, 1, that is g2, g3, g1.
    byValue.sortMode = 2;
    list.SortCategories(0, byValue);
    EXPECT_EQ(list.GetCategoryLabels().GetAt(0), String("g2"));
    EXPECT_EQ(list.GetCategoryLabels().GetAt(1), String("g3"));
    EXPECT_DOUBLE_EQ(list.GetCategoryValue(0, 2), 1.0);
    std::unique_ptr<StatisticNNN> copy = list.CloneList();
    EXPECT_TRUE(copy->OwnsCategories());
    // The clone holds summaries of its own, so either list can go without the other.
    EXPECT_NE(copy->GetCategory(0), list.GetCategory(0));
    EXPECT_DOUBLE_EQ(copy->GetCategoryValue(0, 0), 5.0);
}

// Items read from their questions; the list shares the summaries of the
// statistics list.
class CronbachAlphaTest : public ::testing::Test
{
protected:
    // Adds one question per item, puts its summary in the list and returns alpha over the records.
    // The -1 for a missing summary matches no value the tests expect. Items pile up across calls
    // until the list is cleared.
    double Alpha(const std::vector<std::vector<double>>& items, size_t records)
    {
        survey.SetRecordCount(static_cast<int>(records));
        for (size_t i = 0; i < items.size(); i++)
        {
            std::string name = "I" + std::to_string(i);
            Question* q = AddQuestion(survey, TypeNumeric, name.c_str());
            SetNumbers(*q, items[i]);
            StatisticN* n = stats.GetStatisticN(none, *q, StatisticRules());
            if (!n)
                return -1;
            list.AddCategory(n, String(name.c_str()));
        }
        return list.CronbachAlpha(none);
    }
    Survey survey;
    Statistics stats;
    Samples none;
    StatisticNNN list;
};

TEST_F(CronbachAlphaTest, IdenticalItemsGiveOne)
{
    // Doubling a score makes its variance four times an item's, so alpha is 2 x (1 - 2 / 4) = 1.
    EXPECT_NEAR(Alpha({{1, 2, 3, 5}, {1, 2, 3, 5}}, 4), 1.0, 1e-12);
}

// Reference by hand: item variances 1.25 and 1.25, scores 3, 3, 7, 7 of
// variance 4: 2 x (1 - 2.5 / 4) = 0.75.
TEST_F(CronbachAlphaTest, TwoItemsByHand)
{
    EXPECT_NEAR(Alpha({{1, 2, 3, 4}, {2, 1, 4, 3}}, 4), 0.75, 1e-12);
}

TEST_F(CronbachAlphaTest, UndefinedCases)
{
    EXPECT_EQ(Alpha({{1, 2, 3}}, 3), MissingValue);                // one item
    // The first call left its item in the list, and without this the second would work on three
    // items.
    list.Clear();
    EXPECT_EQ(Alpha({{2, 2}, {3, 3}}, 2), MissingValue);           // constant scores
}

TEST_F(CronbachAlphaTest, RecordsMissingAnItemAreLeftOut)
{
    // The last record lacks the second item; the first three have scores 2, 4, 6.
    double alpha = Alpha({{1, 2, 3, 9}, {1, 2, 3}}, 4);
    // Alpha is about -5.77 here. Negative results are valid, so an undefined alpha has to be told
    // by MissingValue and not by its sign.
    EXPECT_NE(alpha, MissingValue);
    // Item variances over their own records: 9.6875 and 2/3; scores variance 8/3.
    EXPECT_NEAR(alpha, 2.0 * (1.0 - (9.6875 + 2.0 / 3.0) / (8.0 / 3.0)), 1e-9);
}

// Three categories {1, 2, 3}, {10}, {4, 5} named g1 to g3. By mean, g2 wins
// both of its comparisons and g3 one, so a limit of one row keeps g2 and
// collects g1 and g3; by weight (3, 1, 2) a minimum count of 2 collects g2.
TEST(NumericSummaryListsTest, RegroupCategoriesUnderTheRules)
{
    struct Case
    {
        const char* name;
        int flags;
        int maxRows;
        int minCount;
        const char* other;
        std::vector<std::string> labels;
        std::vector<double> weights;
        std::vector<double> means;
    };
    // The collected category pools the values themselves: g1 and g3 give (6 + 9) / 5 = 3, not the
    // average of the means 2 and 4.5. With an empty collecting label the small category is
    // dropped.
    const Case cases[] = {
        {"row limit by wins", 8, 1, 0, "Autres", {"g2", "Autres"}, {1, 5}, {10, 3}},
        {"minimum count", 2, 255, 2, "Autres", {"g1", "g3", "Autres"}, {3, 2, 1}, {2, 4.5, 10}},
        {"minimum count, no collecting label", 2, 255, 2, "", {"g1", "g3"}, {3, 2}, {2, 4.5}},
        {"no simplification keeps the list", 0, 255, 0, "", {"g1", "g2", "g3"}, {3, 1, 2}, {2, 10, 4.5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StatisticNNN list;
        Fill(list, {{1, 2, 3}, {10}, {4, 5}});
        StatisticRules rules;
        rules.simplifyFlags = c.flags;
        rules.maxRows = c.maxRows;
        rules.minCount = c.minCount;
        rules.otherLabel = c.other;
        Strings names = list.GetCategoryLabels();
        list.RegroupCategories(0, rules, names);
        // Checked before the loop, which uses the category number as an index into the expected
        // vectors.
        ASSERT_EQ(list.GetCategoryCount(), static_cast<int>(c.labels.size()));
        ASSERT_EQ(list.GetCategoryLabels().GetCount(), static_cast<int>(c.labels.size()));
        EXPECT_TRUE(list.OwnsCategories());
        for (int k = 0; k < list.GetCategoryCount(); k++)
        {
            SCOPED_TRACE(k);
            EXPECT_EQ(list.GetCategoryLabels().GetAt(k), c.labels[static_cast<size_t>(k)].c_str());
            EXPECT_DOUBLE_EQ(list.GetCategoryWeight(k), c.weights[static_cast<size_t>(k)]);
            EXPECT_DOUBLE_EQ(list.GetCategoryValue(0, k), c.means[static_cast<size_t>(k)]);
        }
    }
}

TEST(NumericSummaryListsTest, RegroupWithoutSimplificationTakesTheGivenNames)
{
    StatisticNNN list;
    Fill(list, {{1}, {2}});
    Strings names;
    names.Add("un");
    names.Add("deux");
    StatisticRules rules;
    rules.simplifyFlags = 0;
    const StatisticN* first = list.GetCategory(0);
    list.RegroupCategories(0, rules, names);
    EXPECT_EQ(list.GetCategoryLabels().GetAt(1), "deux");
    // The same pointer shows that the summaries stay in place and that the names alone are
    // replaced.
    EXPECT_EQ(list.GetCategory(0), first);
}
} // namespace
