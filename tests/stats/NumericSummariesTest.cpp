/*
 * Checks the summaries of numeric answers against figures worked out by hand. The tests fill
 * questions of a small survey, ask the statistics list for their summaries and compare means,
 * weights and value tables. The record count is set first, then questions are added and filled. A
 * missing answer goes into the missing weight and stays out of the mean.
 */
#include "stats/numeric/StatisticN.h"

#include "core/MissingValue.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace statstest;

namespace
{
// Members are destroyed in reverse order, so the list goes before the survey whose questions its
// summaries were computed from.
class NumericSummariesTest : public ::testing::Test
{
protected:
    Survey survey;
    Statistics list;
    Samples none;
};

TEST_F(NumericSummariesTest, MeanDeviationModeAndPercentiles)
{
    survey.SetRecordCount(4);
    Question* q = AddQuestion(survey, TypeNumeric, "N");
    // 32767 reads back as MissingValue. The other three give a mean of 9 / 3 = 3 and a variance of
    // (1 + 1 + 4) / (3 - 1) = 3.
    SetNumbers(*q, {2, 2, 5, 32767});
    StatisticN* n = list.GetStatisticN(none, *q, StatisticRules());
    ASSERT_NE(n, nullptr);
    EXPECT_DOUBLE_EQ(n->Mean(), 3);
    EXPECT_DOUBLE_EQ(n->StandardDeviation(), std::sqrt(3.0));
    double weight = 0;
    EXPECT_EQ(n->Mode(weight), 2);
    EXPECT_EQ(weight, 2);
    EXPECT_EQ(n->Percentile(50), 2);
    EXPECT_EQ(n->Percentile(100), 5);
    EXPECT_EQ(n->GetDistinctCount(), 2);
    EXPECT_EQ(n->GetMissingWeight(), 1);
    // The total includes the missing record, hence 1 / 4 = 25 % missing.
    EXPECT_EQ(n->GetTotalWeight(), 4);
    EXPECT_DOUBLE_EQ(n->GetMissingPercentage(), 25);
    Vector values;
    n->GetRecordValues(values);
    ASSERT_EQ(values.GetCount(), 4);
    EXPECT_EQ(values[2], 5);
    EXPECT_EQ(values[3], MissingValue);
}

TEST_F(NumericSummariesTest, WeightedSummariesAreFrequencyWeighted)
{
    survey.SetRecordCount(3);
    Question* q = AddQuestion(survey, TypeNumeric, "N");
    Question* w = AddQuestion(survey, TypeNumeric, "W");
    SetNumbers(*q, {1, 4, 10});
    SetNumbers(*w, {2, 1, 0});
    StatisticRules rules;
    rules.weightQuestion = w;
    StatisticN* n = list.GetStatisticN(none, *q, rules);
    ASSERT_NE(n, nullptr);
    // The same as the values 1, 1, 4 unweighted.
    EXPECT_DOUBLE_EQ(n->Mean(), 2);
    // The divisor is the total weight less one: (2 x 1 + 1 x 4) / (3 - 1) = 3. The record of
    // weight 0 adds nothing.
    EXPECT_DOUBLE_EQ(n->StandardDeviation(), std::sqrt(3.0));
    EXPECT_EQ(n->GetTotalWeight(), 3);
}

TEST_F(NumericSummariesTest, ScalesReadAsNumbers)
{
    survey.SetRecordCount(3);
    Question* q = AddQuestion(survey, TypeScale, "S", "bas;moyen;haut");
    // Code 0 counts as no answer, so the mean is (1 + 3) / 2.
    SetCodes(*q, {1, 3, 0});
    StatisticN* n = list.GetStatisticN(none, *q, StatisticRules());
    ASSERT_NE(n, nullptr);
    EXPECT_DOUBLE_EQ(n->Mean(), 2);
    EXPECT_EQ(n->GetMissingWeight(), 1);
}

TEST_F(NumericSummariesTest, WordCountsOfTexts)
{
    survey.SetRecordCount(4);
    Question* q = AddQuestion(survey, TypeText, "T");
    q->SetValueText(0, "un deux trois", -1);
    // Separators alone are an answer of 0 words, while record 3, never set, is missing. The
    // distinct counts are 0, 1 and 3.
    q->SetValueText(1, "  ;; ", -1);
    q->SetValueText(2, "seul", -1);
    StatisticRules rules;
    rules.textMode = 2;
    auto* nt = dynamic_cast<StatisticNt*>(list.GetStatisticX(none, *q, rules));
    ASSERT_NE(nt, nullptr);
    EXPECT_EQ(nt->GetKind(), KindNt);
    EXPECT_EQ(nt->GetValueCount(), 3);
    ASSERT_FALSE(nt->GetValues().IsEmpty());
    EXPECT_EQ(nt->GetValues()[0], 0);
    EXPECT_EQ(nt->Maximum(), 3);
    EXPECT_EQ(nt->GetMissingWeight(), 1);
    struct Case
    {
        const char* text;
        int words;
    };
    // An apostrophe separates words too: l, eau, le, feu make 4.
    const Case cases[] = {{"", 0}, {"a", 1}, {"a b", 2}, {"l'eau, le feu", 4}, {" a ", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountWords(c.text), c.words);
    }
}

TEST_F(NumericSummariesTest, MergedDistributionsSumSharedValues)
{
    survey.SetRecordCount(2);
    Question* a = AddQuestion(survey, TypeNumeric, "A");
    Question* b = AddQuestion(survey, TypeNumeric, "B");
    SetNumbers(*a, {1, 2});
    SetNumbers(*b, {2, 3});
    ArrayList<StatisticN> both;
    both.Add(list.GetStatisticN(none, *a, StatisticRules()));
    both.Add(list.GetStatisticN(none, *b, StatisticRules()));
    // The value 2 occurs once in each question, so its merged weight is 1 + 1, at index 1 of the
    // values 1, 2, 3.
    StatisticN merged(both);
    EXPECT_EQ(merged.GetKind(), KindN);
    ASSERT_EQ(merged.GetValueCount(), 3);
    EXPECT_EQ(merged.GetWeights()[1], 2);
    EXPECT_EQ(merged.GetOwner(), nullptr);
    auto copy = merged.Clone();
    EXPECT_TRUE(copy->Equals(merged));
}
} // namespace
