// Categories without a score leave the frequencies of every closed question
// when the rules skip the respondents that the question does not concern.
#include "stats/frequencies/StatisticF.h"

#include "stats/Statistics.h"
#include "tests/stats/StatsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace statstest;

namespace
{

std::string Labels(const StatisticF& f)
{
    std::string out;
    for (const String* label : f.GetLabels())
        out += std::string(label->GetText()) + "|";
    return out;
}

TEST(UnscoredCategories, DroppedForEveryClosedKind)
{
    struct Case
    {
        unsigned type;
        int ignoreNotConcerned;
        bool scored;
        const char* labels;
    } cases[] = {
        {TypeClosed, 1, true, "a|c|"},   {TypeMultiple, 1, true, "a|c|"}, {TypeOrdered, 1, true, "a|c|"},
        {TypeScale, 1, true, "a|c|"},    {TypeClosed, 0, true, "a|b|c|"}, {TypeMultiple, 0, true, "a|b|c|"},
        {TypeClosed, 1, false, "a|b|c|"}, // no scores at all: nothing is unscored
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + (c.ignoreNotConcerned ? " ignoring" : " keeping") +
                     (c.scored ? "" : " without scores"));
        Survey survey;
        survey.SetRecordCount(4);
        Question* q = AddQuestion(survey, c.type, "Q", "a;b;c", c.type == TypeClosed || c.type == TypeScale ? 1 : 2);
        SetCodes(*q, {1, 2, 3, 3});
        QuestionRecord& record = q->GetRecord();
        record.Ponderations.fill(32767);
        if (c.scored)
        {
            record.Ponderations[1] = 1;
            record.Ponderations[3] = 2; // category b keeps 32767: no score
            record.weightsPresent = 1;
        }
        Statistics list;
        Samples none;
        StatisticRules rules;
        rules.ignoreNotConcerned = c.ignoreNotConcerned;
        StatisticF* f = list.GetStatisticF(none, *q, rules);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Labels(*f), c.labels);
    }
}

} // namespace
