/*
 * Checks which records a sample lets through and which questions a respondent reaches. A sample
 * can be marked by hand or computed from a predicate, and a list of samples accepts a record when
 * its members all do. Skip routing is tested apart from samples, by putting one jump at a time
 * into the survey header and asking about the questions around it.
 */
#include "stats/hooks/Sample.h"

#include "stats/QuestionFilter.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

using namespace statstest;

namespace
{
TEST(SampleTest, MarkedRecordsOnly)
{
    Survey survey;
    survey.SetRecordCount(4);
    Sample sample(&survey, "#1:0", -1);
    sample.SetAccepted(1, true);
    sample.SetAccepted(2, false);
    const bool expected[] = {false, true, false, false};
    for (int r = 0; r < 4; r++)
    {
        SCOPED_TRACE(r);
        EXPECT_EQ(sample.Accepts(r), expected[r]);
    }
    // Indexes just outside the four records are refused.
    EXPECT_FALSE(sample.Accepts(-1));
    EXPECT_FALSE(sample.Accepts(4));
}

TEST(SampleTest, ListsAcceptWhatEverySampleAccepts)
{
    Survey survey;
    survey.SetRecordCount(6);
    Samples empty;
    // An empty list restricts nothing, so it counts all six records.
    EXPECT_EQ(empty.CountRecords(survey), 6);
    EXPECT_TRUE(empty.Accepts(0));
    PredicateSample even(&survey, "even", [](int r) { return r % 2 == 0; });
    PredicateSample low(&survey, "low", [](int r) { return r < 3; });
    Samples both;
    both.Add(&even);
    both.Add(&low);
    // Even gives 0, 2 and 4, low gives 0, 1 and 2: records 0 and 2 are in both.
    EXPECT_EQ(both.CountRecords(survey), 2);
    // Find needs the exact expression, case included, and the same mode. PredicateSample hands
    // mode 0 to its base, so mode 1 finds nothing.
    EXPECT_EQ(both.Find("low", 0), &low);
    EXPECT_EQ(both.Find("LOW", 0), nullptr);
    EXPECT_EQ(both.Find("low", 1), nullptr);
}

TEST(SampleTest, SkipRouting)
{
    Survey survey;
    survey.SetRecordCount(2);
    Question* a = AddQuestion(survey, TypeClosed, "A", "x;y");
    Question* b = AddQuestion(survey, TypeClosed, "B", "x;y");
    Question* c = AddQuestion(survey, TypeClosed, "C", "x;y");
    EXPECT_TRUE(IsQuestionReached(*b, 0));
    struct Case
    {
        int from, to, type;
        bool reachedB, reachedC;
    };
    // From and to are question indexes in order of insertion: A is 0, B is 1, C is 2. A jump from
    // 0 to 2 skips B only.
    const Case cases[] = {
        {0, 2, JumpWithoutCondition, false, true},
        {0, -1, JumpWithoutCondition | JumpWithoutTarget, false, false},
        {1, 0, JumpWithoutCondition, true, false}, // a loop back stops the walk
        {0, 7, JumpWithoutCondition, true, true},  // no such question: no jump
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.from * 100 + k.to);
        // The survey is shared by the cases, so the jump of the previous one has to go first.
        survey.GetHeader().jumps.clear();
        JumpRecord jump;
        jump.Depart = k.from;
        jump.Arrivee = k.to;
        jump.Type = k.type;
        survey.GetHeader().jumps.push_back(jump);
        EXPECT_TRUE(IsQuestionReached(*a, 0));
        EXPECT_EQ(IsQuestionReached(*b, 0), k.reachedB);
        EXPECT_EQ(IsQuestionReached(*c, 0), k.reachedC);
    }
}
} // namespace
