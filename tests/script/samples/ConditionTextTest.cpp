/*
 * Turns filter records into script text and compares the result character for character. Condition
 * fills the fields that the filters share, and Numeric and Closed build on it for bounds and for
 * answer codes. The tests hand such records to ConditionToExpression, parse one result back into a
 * record, and write conditions on a single code.
 */
#include "core/que/QuestionnaireRecords.h"
#include "core/text/StdString.h"
#include "script/samples/ConditionText.h"
#include "script/samples/SampleConditions.h"
#include "script/language/ScriptTexts.h"
#include "tests/script/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

// A rank of 32767 means no rank. Connector 1 joins with Ou and 2 with Et Non, and included set to
// 2 negates the condition.
FilterCondition Condition(int connector, int question, int included = 1)
{
    FilterCondition c;
    c.Operateur = connector;
    c.Variable = question;
    c.Compris = included;
    c.Rang = 32767;
    return c;
}

// Mode 0 uses the two bounds, mode 1 the list, and mode 2 asks for NonRéponse. 32767 leaves a
// numeric bound open, while the date case leaves its upper bound open with 0.
FilterCondition Numeric(int connector, int question, int mode, double lower, double upper, const char* list = "")
{
    FilterCondition c = Condition(connector, question);
    c.Numerique = mode;
    c.BorneInf = lower;
    c.BorneSup = upper;
    c.Parmi.Set(list);
    return c;
}

FilterCondition Closed(int connector, int question, std::initializer_list<int> codes, int included = 1)
{
    FilterCondition c = Condition(connector, question, included);
    // Modalites is indexed by the code itself, so {1, 3} sets entries 1 and 3 and a code must lie
    // inside the array.
    for (int code : codes)
        c.Modalites[static_cast<size_t>(code)] = 1;
    return c;
}

} // namespace

// Joined conditions each get parentheses, and a lone one gets them when negated. A condition on
// question -1 is dropped, and the one after it loses its connector but keeps its parentheses. On
// the text question the rank picks the operator: with the same list, 1 writes AvecMots and 0
// writes Avec.
TEST(ConditionText, FiltersWrittenAsScript)
{
    StudySurvey s;
    // Questions: 0 Q1, 1 Q2, 2 Q3, 3 Q5, 4 Age, 5 D, 6 T.
    FilterCondition words = Condition(0, 6);
    words.Parmi.Set("oui;non");
    words.Rang = 1;
    FilterCondition list = Condition(0, 6);
    list.Parmi.Set("oui;non");
    list.Rang = 0;
    FilterCondition like = Condition(0, 6, 2);
    like.Parmi.Set("o.*");
    like.Rang = 0;
    FilterCondition ranked = Closed(-1, 3, {2});
    ranked.Rang = 2;
    struct Case
    {
        const char* name;
        std::vector<FilterCondition> conditions;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"both bounds", {Numeric(-1, 4, 0, 18, 65)}, "[Age] Parmi \"18 - 65\""},
        {"lower bound", {Numeric(-1, 4, 0, 18, 32767)}, "[Age] >= 18"},
        {"upper bound", {Numeric(-1, 4, 0, 32767, 2.5)}, "[Age] < 2.5"},
        {"no bound", {Numeric(-1, 4, 0, 32767, 32767)}, "[Age]"},
        {"interval list", {Numeric(-1, 4, 1, 0, 0, "[1-3];7")}, "[Age] Parmi \"[1-3];7\""},
        {"no answer", {Numeric(-1, 4, 2, 0, 0)}, "[Age] = NonRéponse"},
        {"numbers never negated", {Numeric(-1, 4, 0, 18, 32767)}, "[Age] >= 18"},
        {"date lower", {Numeric(-1, 5, 0, 44000, 0)}, "D >= \"20/06/20\""},
        {"date range", {Numeric(-1, 5, 0, 44000, 44001)}, "D Parmi \"20/06/20 - 21/06/20\""},
        {"two or", {Closed(-1, 0, {1}), Closed(1, 1, {1, 3})}, "(Q1 = \"1\") Ou (Q2 Parmi \"1 ; 3\")"},
        {"and not", {Closed(-1, 0, {1}), Closed(2, 1, {2})}, "(Q1 = \"1\") Et Non (Q2 = \"2\")"},
        {"unknown connector", {Closed(-1, 0, {1}), Closed(7, 1, {2})}, "(Q1 = \"1\")  (Q2 = \"2\")"},
        {"negated alone", {Closed(-1, 0, {2}, 2)}, "Non (Q1 = \"2\")"},
        {"multiple with rank", {ranked}, "Q5(2) Parmi \"2\""},
        {"skipped question", {Closed(-1, -1, {1}), Closed(0, 1, {3})}, "(Q2 = \"3\")"},
        {"whole words", {words}, "T AvecMots \"oui;non\""},
        {"word list", {list}, "T Avec \"oui;non\""},
        {"pattern negated", {like}, "Non (T Comme \"o.*\")"},
        {"empty text", {Condition(-1, 6)}, "T = \"\""},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FilterRecord record;
        record.conditions = c.conditions;
        EXPECT_EQ(ToStdString(ConditionToExpression(s.survey, record)), ToStdString(Literal(c.expected)));
    }
    FilterRecord withText;
    withText.conditions = {Closed(-1, 0, {1})};
    // The conditions say = and the text says <>, so the result shows that a filter's own text wins
    // over its conditions.
    withText.Basic = String("Q1 <> \"1\"");
    EXPECT_EQ(ToStdString(ConditionToExpression(s.survey, withText)), "Q1 <> \"1\"");
}

TEST(ConditionText, WrittenFilterParsesBackAsSimpleConditions)
{
    StudySurvey s;
    FilterRecord record;
    record.conditions = {Closed(-1, 0, {1}), Closed(1, 1, {1, 3})};
    String text = ConditionToExpression(s.survey, record);
    SampleConditions conditions;
    ASSERT_TRUE(conditions.Parse(s.survey, text));
    FilterRecord again;
    ASSERT_TRUE(conditions.ToSampleRecord(s.survey, again));
    ASSERT_EQ(again.conditions.size(), 2u);
    // The Ou must come back as connector 1 on the second condition, since the first has nothing to
    // join to.
    EXPECT_EQ(again.conditions[1].Operateur, 1);
    EXPECT_EQ(again.conditions[1].Modalites[3], 1);
}

// Q5 holds several answers, so even one code is written with Parmi: = on such a question asks for
// the exact list of answers.
TEST(ConditionText, SingleCode)
{
    StudySurvey s;
    EXPECT_EQ(ToStdString(WriteSingleCodeCondition(*s.q1, 2, false)), "Q1 = \"2\"");
    EXPECT_EQ(ToStdString(WriteSingleCodeCondition(*s.q5, 2, false)), "Q5 Parmi \"2\"");
}
