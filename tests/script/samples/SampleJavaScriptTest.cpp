/*
 * Checks the JavaScript text that simple script conditions turn into for a questionnaire page.
 * Each test first calls Page to choose the questions shown and their control kinds, then hands a
 * condition to Expression, which joins its parts one by one, or to Statement, which asks for the
 * whole ShowHide line. Both parse against the same small survey. The text depends on the control
 * kind, on the question's number in the survey and, for questions off the page, on the answers of
 * the given record.
 */
#include "script/samples/SampleConditions.h"

#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"

#include <gtest/gtest.h>

#include <string>

using namespace studytest;

namespace
{

// The explicit length makes the copy independent of a closing zero in the text.
std::string JsText(const String& text) { return std::string(text.GetText(), static_cast<size_t>(text.GetLength())); }

// Q1 to Q4 and Q5 closed "a;b;c", Q6 ordered "a;b;c" (3 answers), Age (the
// seventh) numeric, D date, T text, M multiple "a;b" (2 answers); two records,
// Q1 = 1 then 2.
class SampleJavaScriptTest : public ::testing::Test
{
protected:
    SampleJavaScriptTest()
    {
        survey.SetRecordCount(2);
        // The order of these additions gives each question the number the expected scripts use: Q5
        // is v5, Q6 is v6, Age is v7, T is v9 and M is v10. A question inserted in between would
        // shift the later ones.
        for (const char* name : {"Q1", "Q2", "Q3", "Q4", "Q5"})
            AddQuestion(survey, TypeClosed, name, "a;b;c");
        AddQuestion(survey, TypeOrdered, "Q6", "a;b;c", 3);
        AddQuestion(survey, TypeNumeric, "Age");
        AddQuestion(survey, TypeDate, "D");
        AddQuestion(survey, TypeText, "T");
        AddQuestion(survey, TypeMultiple, "M", "a;b", 2);
        SetCodes(*survey.FindQuestion("Q1"), {1, 2});
    }

    // The page holds the named questions with their control kinds.
    void Page(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        // Both lists are emptied because a test may call Page twice. They are then filled in step:
        // the kind at index i belongs to the question at index i.
        page.SetCount(0);
        kinds.RemoveAll();
        for (const auto& [name, kind] : entries)
        {
            page.Add(survey.FindQuestion(name));
            kinds.Add(kind);
        }
    }

    // A refused parse gives "not simple", which cannot be mistaken for the empty text that some
    // cases expect.
    std::string Expression(const char* condition, int record = 0)
    {
        SampleConditions conditions;
        if (!conditions.Parse(survey, Literal(condition)))
            return "not simple";
        // Each part receives the text built so far and returns it extended, so the last result
        // covers the whole condition.
        String expression;
        for (int i = 0; i < conditions.GetCount(); i++)
            expression = conditions.GetAt(i).ToJavaScript(page, kinds, expression, record);
        return JsText(expression);
    }

    std::string Statement(const char* condition, int record = 0)
    {
        SampleConditions conditions;
        if (!conditions.Parse(survey, Literal(condition)))
            return "not simple";
        return JsText(conditions.ToShowHideScript("q12", page, kinds, record));
    }

    // This body runs before any member is destroyed, so the list is already empty when the members
    // go.
    ~SampleJavaScriptTest() override { page.SetCount(0); }

    Survey survey;
    Questions page; // not owning: emptied before the survey goes
    Strings kinds;
};

TEST_F(SampleJavaScriptTest, ClosedQuestionsByControlKind)
{
    // The page order differs from the survey order on purpose for the checks: Q5 comes first here
    // and still has to appear as v5.
    Page({{"Q5", "list"}, {"Q6", "check"}, {"M", "combo"}, {"Q4", "check"}, {"Q3", "input"}, {"Q2", "radio"}});
    struct Case
    {
        const char* condition;
        // In a list or combo, Value2Index finds the option of a code, and the no-answer code is
        // options[0]. Ranks count from 1 in a condition and from 0 in the combo array, so M(2)
        // reads v10[1]. In Q6 = "3;1" code 3 gets rank 1 and code 1 rank 2, though the terms are
        // written in code order.
        const char* expression;
    } cases[] = {
        {"Q5 = \"2\"", "(quorin.v5.options[Value2Index(quorin.v5.options, 2)].selected)"},
        {"Non Q5 = \"2\"", "!(quorin.v5.options[Value2Index(quorin.v5.options, 2)].selected)"},
        {"Q5 Parmi \"1;NonRéponse\"",
         "((quorin.v5.options[Value2Index(quorin.v5.options, 1)].selected) || (quorin.v5.options[0].selected))"},
        {"M Parmi \"2\"", "(quorin.v10[0].options[Value2Index(quorin.v10[0].options, 2)].selected || "
                          "quorin.v10[1].options[Value2Index(quorin.v10[1].options, 2)].selected)"},
        {"M(2) = 1", "(quorin.v10[1].options[Value2Index(quorin.v10[1].options, 1)].selected)"},
        {"Q6 Parmi \"3\"", "(IsCheckedFO('v6', 3, 0))"},
        {"Q6(2) = 1", "(IsCheckedFO('v6', 1, 2))"},
        {"Q6 = \"3;1\"", "(IsCheckedFO('v6', 1, 2) && IsCheckedFO('v6', 2, 0) && IsCheckedFO('v6', 3, 1))"},
        {"Q4 Parmi \"1;3\"", "(IsCheckedF(quorin.v4, 1) || IsCheckedF(quorin.v4, 3))"},
        {"Q4 = \"\"", "(!IsCheckedF(quorin.v4, 1) && !IsCheckedF(quorin.v4, 2) && !IsCheckedF(quorin.v4, 3))"},
        {"Q3 = 2", "(IsCheckedFO('v3', 2, 0))"},
        {"Q2 = 2", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(Expression(c.condition), c.expression);
    }
}

TEST_F(SampleJavaScriptTest, SliderWithTheNoAnswerCode)
{
    Page({{"Q5", "slider"}});
    // A slider is compared by its value directly, without Value2Index, and no answer is the value
    // 0.
    EXPECT_EQ(Expression("Q5 Parmi \"3;NonRéponse\""), "((quorin.v5.value == 3) || (quorin.v5.value == 0))");
}

TEST_F(SampleJavaScriptTest, NumbersDatesAndTexts)
{
    Page({{"Age", "input"}, {"D", "input"}, {"T", "input"}, {"Q1", "list"}});
    struct Case
    {
        const char* condition;
        // Numeric tests begin with a length check because JavaScript converts an empty field to 0,
        // which would satisfy a test such as <= 65. "]1-*]" excludes 1 and has no upper bound,
        // leaving just > 1. The date part yields no text, so D joined with Q1 leaves the Q1 term
        // alone.
        const char* expression;
    } cases[] = {
        {"[Age] Parmi \"[18-65]\"", "(quorin.v7.value.length != 0 && ((quorin.v7.value >= 18 && quorin.v7.value <= 65)))"},
        {"[Age] Parmi \"5\"", "(quorin.v7.value.length != 0 && (quorin.v7.value == 5))"},
        {"[Age] Parmi \"]1-*]\"", "(quorin.v7.value.length != 0 && ((quorin.v7.value > 1)))"},
        {"[Age] > 40", "(quorin.v7.value.length != 0 && quorin.v7.value > 40)"},
        {"D >= \"01/01/2020\"", ""},
        {"D >= \"01/01/2020\" Et Q1 = 1", "(quorin.v1.options[Value2Index(quorin.v1.options, 1)].selected)"},
        {"T = \"oui\"", "(quorin.v9.value == \"oui\")"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(Expression(c.condition), c.expression);
    }
}

TEST_F(SampleJavaScriptTest, OffPageConditionsAreConstants)
{
    Page({{"Q5", "list"}});
    // Q1 is not on the page: 1 on the first record, 2 on the second.
    EXPECT_EQ(Statement("Q1 = 1 Ou Q5 = 2", 0), "");
    // Q1 = 1 holds on record 0, so the Ou is true whatever is chosen in Q5, and no script is
    // needed in either order.
    EXPECT_EQ(Statement("Q5 = 2 Ou Q1 = 1", 0), "");
    // On record 1 Q1 is 2, which makes the Et false whatever Q5 holds.
    EXPECT_EQ(Statement("Q1 = 1 Et Q5 = 2", 1), "");
    // Here the constant does not settle the result, so it stays in the text as "true &&" before
    // the live term.
    EXPECT_EQ(Statement("Q1 = 1 Et Q5 = 2", 0),
              "\tShowHide('q12', true && (quorin.v5.options[Value2Index(quorin.v5.options, 2)].selected));\n");
    EXPECT_EQ(Statement("Q5 = 2", 0),
              "\tShowHide('q12', (quorin.v5.options[Value2Index(quorin.v5.options, 2)].selected));\n");
    EXPECT_EQ(Statement("Q1 = 1", 0), "");
    Page({});
    // With an empty page both parts are constants, so nothing is left for the browser to react to.
    EXPECT_EQ(Statement("Q5 = 2 Et Q1 = 2", 1), "");
}

} // namespace
