/*
 * Checks how the values of a generalised table become a new survey question, and which code,
 * number or text each observation then holds in it. The tests that make their own survey follow
 * one path: declare questions, open the survey, write its questionnaire, append observations,
 * build and sort the table, call CreateVariableFromTable, then read the last question back. The
 * order matters because the categories are numbered from the sorted table. The chosen questions,
 * the sort, the wanted variable type and the link option are shared state in Generalised(), and
 * the table itself is in GeneralisedTableData().
 */
#include "tests/analysis/tabulation/generalised/GeneralisedFixture.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/tabulation/generalised/GeneralisedAnswers.h"
#include "analysis/tabulation/generalised/TableVariable.h"
#include "core/que/QuestionnaireRecords.h"

#include <map>

using namespace quorin;

class TableVariableTest : public GeneralisedFixture
{
protected:
    // Sorting comes last because CreateVariableFromTable numbers the categories in the table's
    // display order. Sort settings in Generalised() must therefore be set before this call, while
    // newVariableType can follow it, as in the numeric test.
    void BuildOnSurvey(std::vector<int> chosen)
    {
        Generalised().chosen = std::move(chosen);
        ClassifyChosenVariables(answers);
        BuildGeneralisedTable(answers);
        SortGeneralisedValues();
    }
    // Reads the last question, so the result concerns the new variable only once its creation has
    // succeeded. Slots count from 0 and an unfilled one reads 0. EXPECT_NE does not stop the test,
    // hence the second null check, whose -1 matches no expected code.
    int NewCode(int observation, int slot)
    {
        const unsigned char* record = GetAnswerField(doc, -1, observation);
        EXPECT_NE(record, nullptr);
        return record != nullptr ? GetAnswerCode(doc, doc.QuestionCount() - 1, slot, record, false) : -1;
    }
    // Bound to doc: a table on another document needs its own reader, as the survey opened again
    // gets one in the last test.
    SurveyGeneralisedAnswers answers{doc};
    QuietOpening quiet;
};

TEST_F(TableVariableTest, ClosedVariableNumbersTheValuesInDisplayOrder)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    for (unsigned char code : {2, 1, 3, 2, 2, 3})
        Append({{code}});
    BuildOnSurvey({x});
    ASSERT_EQ(GeneralisedTableData().valueCount, 3);
    ASSERT_EQ(CreateVariableFromTable(doc, "XNEW"), 1);
    ASSERT_EQ(doc.QuestionCount(), 2);
    const QuestionRecord& made = doc.Question(1);
    EXPECT_EQ(made.Type, 1);
    EXPECT_EQ(made.NbModalites, 3);
    // Citations y 3, z 2, x 1: the categories follow that order.
    EXPECT_EQ(GetCategoryLabel(doc, 1, 1), "y");
    EXPECT_EQ(GetCategoryLabel(doc, 1, 2), "z");
    EXPECT_EQ(GetCategoryLabel(doc, 1, 3), "x");
    // The answers 2, 1, 3, 2, 2, 3 are y, x, z, y, y, z. With y now 1, z 2 and x 3, they become 1,
    // 3, 2, 1, 1, 2.
    const int expected[] = {1, 3, 2, 1, 1, 2};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(NewCode(i, 0), expected[i]) << i;
    // The new question's table equals the generalised one.
    Generalised().chosen = {1};
    BuildOnSurvey({1});
    for (const char* label : {"x", "y", "z"})
        EXPECT_EQ(At(Find(label)).citations, std::string(label) == "y" ? 3 : std::string(label) == "z" ? 2 : 1);
}

TEST_F(TableVariableTest, SortedDifferentlyNumbersDifferently)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    for (unsigned char code : {2, 1, 3, 2})
        Append({{code}});
    // By citations y, given twice, would come first and take code 1. Sorted by ascending label, x
    // is 1 and y is 2.
    Generalised().sortMode = 2;
    Generalised().descending = false;
    BuildOnSurvey({x});
    ASSERT_EQ(CreateVariableFromTable(doc, "ALPHA"), 1);
    EXPECT_EQ(GetCategoryLabel(doc, 1, 1), "x");
    EXPECT_EQ(NewCode(0, 0), 2);
    EXPECT_EQ(NewCode(1, 0), 1);
}

TEST_F(TableVariableTest, TwoValuesOfOneObservationMakeAMultipleVariable)
{
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "x;y", .categoryCount = 2});
    const int b = AddQuestion({.type = 1, .name = "B", .categories = "x;y", .categoryCount = 2});
    Open();
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    // This observation gives x and y, two different values, and is enough to make the new variable
    // multiple with two slots. The next one gives x twice, which fills a single slot: codes 1 then
    // 0.
    Append({{1}, {2}});
    Append({{1}, {1}});
    BuildOnSurvey({a, b});
    ASSERT_EQ(CreateVariableFromTable(doc, "AB"), 1);
    const QuestionRecord& made = doc.Question(doc.QuestionCount() - 1);
    EXPECT_EQ(made.Type, 2);
    EXPECT_EQ(made.MaxReponses, 2);
    EXPECT_EQ(made.NbModalites, 2);
    EXPECT_EQ(NewCode(0, 0), 1);
    EXPECT_EQ(NewCode(0, 1), 2);
    EXPECT_EQ(NewCode(1, 0), 1);
    EXPECT_EQ(NewCode(1, 1), 0);
}

TEST_F(TableVariableTest, NumericVariableKeepsTheLastValue)
{
    const int n1 = AddQuestion({.type = 4, .name = "N1", .categoryCount = 1, .numberKind = 4});
    const int n2 = AddQuestion({.type = 4, .name = "N2", .categoryCount = 1, .numberKind = 4});
    Open();
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    Append({Number(12), Number(15)});
    // The missing second answer is the value "-", which is no number.
    Append({Number(7), Number(32767)});
    BuildOnSurvey({n1, n2});
    // A number question holds one value per observation, so of 12 and 15 the later question's 15
    // stays. In the second observation the "-" is passed over and does not erase the 7 found
    // before it.
    Generalised().newVariableType = 3;
    ASSERT_EQ(CreateVariableFromTable(doc, "NUM"), 1);
    const int made = doc.QuestionCount() - 1;
    EXPECT_EQ(doc.Question(made).Type, 4);
    const unsigned char* first = GetAnswerField(doc, -1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetAnswerValue(doc, made, first), 15.0);
    const unsigned char* second = GetAnswerField(doc, -1, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetAnswerValue(doc, made, second), 7.0);
}

TEST_F(TableVariableTest, RefusedNamesLeaveTheSurveyAsItWas)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y", .categoryCount = 2});
    Open();
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    Append({{1}});
    BuildOnSurvey({x});
    // X already names a question. A refusal returns 0 where a creation returns 1, and must come
    // before anything is added, so the question count stays at 1.
    EXPECT_EQ(CreateVariableFromTable(doc, "X"), 0);
    EXPECT_EQ(CreateVariableFromTable(doc, ""), 0);
    EXPECT_EQ(doc.QuestionCount(), 1);
}

TEST_F(GeneralisedFixture, AnswersOfTheTakenValuesOnly)
{
    const int q = fake.Add({.type = 6, .texts = {"le chat;b", "c;b;le chat"}});
    fake.observations = 2;
    Build({q});
    SortGeneralisedValues();
    Generalised().linkWords = true;
    // With no value selected, the three are taken; selecting all three by hand below gives the
    // same count.
    EXPECT_EQ(NumberTakenValues(), 3);
    // The text follows the order of the observation's own answer (c, b, le chat), not the table's
    // sort, and a blank ends each value, the last included.
    EXPECT_EQ(ComputeTableTextAnswer(1), "c b le_chat ");
    GeneralisedTableData().values[static_cast<std::size_t>(Find("c"))].selected = true;
    GeneralisedTableData().values[static_cast<std::size_t>(Find("b"))].selected = true;
    GeneralisedTableData().values[static_cast<std::size_t>(Find("le chat"))].selected = true;
    EXPECT_EQ(NumberTakenValues(), 3);
    // A new category of 0 takes the value out. Observation 1 keeps c and b, so two slots and the
    // text of the later one, b; observation 0 keeps b alone.
    GeneralisedTableData().values[static_cast<std::size_t>(Find("le chat"))].newCategory = 0;
    const TableAnswer answer = ComputeTableAnswer(1);
    ASSERT_EQ(answer.slots.size(), 2u);
    EXPECT_EQ(answer.text, "b");
    EXPECT_EQ(ComputeTableAnswer(0).slots.size(), 1u);
}

// The sample's open text question into open text variables: each observation
// gets its values' texts (blanks inside them made '_' when the words are
// linked, without the blank after the last), kept in the open answers file beside the question's own texts
// after the survey is opened again; the unlinked variable's table is the
// question's.
TEST_F(TableVariableTest, OpenTextVariablesKeepEveryTextOfTheSurvey)
{
    OpenSampleSurveyCopy(doc, folder);
    int text = -1;
    // The loop condition stops at the first question of type 6; until then text is put back to -1,
    // which also remains when there is none.
    for (int q = 0; q < doc.QuestionCount() && text < 0; q++)
        text = doc.Question(q).Type == 6 ? q : -1;
    ASSERT_GE(text, 0) << "the sample has no open text question";
    const int count = doc.observationCount;
    ASSERT_GT(count, 2);
    std::vector<std::string> own;
    for (int i = 0; i < count; i++)
    {
        (void)GetOpenAnswerText(doc, text, i);
        // The text is read from openAnswers.current, which the next read replaces, so it is copied
        // at once.
        own.push_back(doc.openAnswers.current);
    }
    BuildOnSurvey({text});
    // Reads the shared table at the time of the call, so the same lambda serves for the table of
    // the original question and for the one rebuilt at the end.
    const auto citations = [this] {
        std::map<std::string, int> counted;
        for (int v = 0; v < GeneralisedTableData().valueCount; v++)
            counted[At(v).text] = At(v).citations;
        return counted;
    };
    const std::map<std::string, int> table = citations();
    Generalised().newVariableType = 2;
    std::vector<std::string> linked, unlinked;
    // The linked variable is made first, which places it at index first and the unlinked one at
    // first + 1 below.
    for (const bool link : {true, false})
    {
        Generalised().linkWords = link;
        (void)NumberTakenValues();
        for (int i = 0; i < count; i++)
            (link ? linked : unlinked).push_back(ComputeTableTextAnswer(i));
        ASSERT_EQ(CreateVariableFromTable(doc, link ? "LIES" : "TEXTES"), 1);
        EXPECT_EQ(doc.Question(doc.QuestionCount() - 1).Type, 6);
    }
    EXPECT_EQ(linked[0], Fr("Très_bien "));
    EXPECT_EQ(unlinked[0], Fr("Très bien "));
    // Kept without the blank after the last value: it would stand beside the file's separator.
    for (auto* texts : {&linked, &unlinked})
        for (std::string& t : *texts)
            t = t.substr(0, t.find_last_not_of(' ') + 1);
    const int first = doc.QuestionCount() - 2;
    SurveyDocument again;
    // The name is copied before doc is closed. Reading through a second document proves that the
    // texts come from the files and not from what doc held in memory.
    again.surveyFileName = doc.surveyFileName;
    CloseSurvey(doc);
    OpenSurvey(again, OpenNamed);
    ASSERT_EQ(again.QuestionCount(), first + 2);
    for (int i = 0; i < count; i++)
    {
        const std::string* expected[] = {&own[static_cast<std::size_t>(i)], &linked[static_cast<std::size_t>(i)],
                                         &unlinked[static_cast<std::size_t>(i)]};
        const int questions[] = {text, first, first + 1};
        for (int k = 0; k < 3; k++)
        {
            (void)GetOpenAnswerText(again, questions[k], i);
            EXPECT_EQ(again.openAnswers.current, *expected[k]) << "question " << questions[k] << ", observation " << i;
        }
    }
    EXPECT_TRUE(messages.shown.empty()) << "no repair of the open answers";
    SurveyGeneralisedAnswers reread{again};
    // The unlinked variable is the one to compare: the linked one holds "Très_bien" where the
    // original table has "Très bien".
    Generalised().chosen = {first + 1};
    ClassifyChosenVariables(reread);
    BuildGeneralisedTable(reread);
    EXPECT_EQ(citations(), table);
    CloseSurvey(again);
}
