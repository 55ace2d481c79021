/*
 * Checks the commands that create a group of questions at once and those that group existing
 * questions, by selection or automatically. Creation takes two steps: lines are made from a shape,
 * then questions from a model and those lines. Grouping either refuses with a reason or changes
 * doc.questionnaire.groups, which the tests read back directly and through the group accessors.
 * Answers to message boxes come from a queue, so one has to be queued before a call that asks.
 */
#include "analysis/design/model/GroupEdits.h"
#include "analysis/design/model/Groups.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "tests/analysis/design/DesignTestSupport.h"

using namespace quorin;

namespace
{

class GroupEditsTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
    }
    void Scale(const char* name, const char* categories, int count)
    {
        AddQuestion({.type = 5, .name = name, .categories = categories, .categoryCount = count});
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (int q = 0; q < doc.QuestionCount(); q++)
            codes.push_back(GetGroupCode(doc, q));
        return codes;
    }
};

TEST_F(GroupEditsTest, ATableOfThreeRowsAndFourColumnsMakesTwelveNamedQuestions)
{
    AddNumbered(0);
    const std::vector<std::string> lines = NewGroupLines(doc, NewGroupShape{false, 3, 4});
    ASSERT_EQ(lines.size(), 12u);
    QuestionRecord model = *InitQuestion();
    model.Type = 4;
    ASSERT_EQ(CreateGroupQuestions(doc, model, lines), 12);
    ASSERT_EQ(doc.QuestionCount(), 12);
    // Questions run row by row, so cell (i, j) is question i * 4 + j. With i = 1 and j = 2 that is
    // question 6, named Question7 and labelled Ligne 2 : Colonne 3.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++)
        {
            const QuestionRecord& q = doc.Question(i * 4 + j);
            SCOPED_TRACE(q.Variable.Get());
            EXPECT_EQ(std::string(q.Libelle.Get()),
                      "Ligne " + std::to_string(i + 1) + " : Colonne " + std::to_string(j + 1));
            EXPECT_EQ(std::string(q.Variable.Get()), "Question" + std::to_string(i * 4 + j + 1));
            EXPECT_EQ(q.Type, 4);
            EXPECT_EQ((q.Attributs & GroupBreakBit) != 0, i + j == 0) << "only the first breaks";
        }
    // A battery of two rows: the label is also the name, numbered after the questions there are.
    const std::vector<std::string> battery = NewGroupLines(doc, NewGroupShape{true, 2, 1});
    model.Type = 5;
    ASSERT_EQ(CreateGroupQuestions(doc, model, battery), 2);
    EXPECT_STREQ(doc.Question(12).Variable.Get(), "Question 13");
    EXPECT_STREQ(doc.Question(13).Libelle.Get(), "Question 14");
}

TEST_F(GroupEditsTest, ASelectionIsGroupedOnlyWhenItsQuestionsAgree)
{
    Scale("A", "1;2;3;4;5", 5);
    Scale("B", "1;2;3;4;5;6", 6);
    Scale("C", "1;2;3;4;5", 5);
    Scale("D", "1;2;3;4;5", 5);
    AddQuestion({.type = 6, .name = "T"});
    Open();
    RebuildRowOrder(doc);
    struct Case
    {
        std::vector<int> rows;
        int reason;
    };
    // Rows 0 and 1 have five and six categories, reason 5. Rows 1 and 3 differ in the same way but
    // also leave out row 2, and reason 2 wins. Rows 3 and 4 are a scale and a text, reason 4.
    const std::vector<Case> cases = {{{0, 1}, 5}, {{1, 3}, 2}, {{3, 4}, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.rows));
        // The rows of the case before are dropped first, or they would count as part of this
        // selection.
        Select(std::initializer_list<int>{});
        for (int r : c.rows)
            SelectRow(r, 3, 1);
        platform::ClearMessageBoxLog();
        EXPECT_EQ(GroupSelectionCommand(doc), c.reason);
        ASSERT_FALSE(platform::GetMessageBoxLog().empty());
        EXPECT_EQ(platform::GetMessageBoxLog().back().text, GroupRefusalText(c.reason));
    }
    EXPECT_EQ(GroupRefusalText(5), FrenchText("Impossible de grouper : les questions doivent avoir les mêmes modalités."));
    EXPECT_TRUE(doc.questionnaire.groups.empty()) << "a refusal changes nothing";
    // C and D are neighbours with the same type and categories, so the command returns 0 and makes
    // a group of two starting at question 2.
    Select({2, 3});
    EXPECT_EQ(GroupSelectionCommand(doc), 0);
    ASSERT_EQ(doc.questionnaire.groups.size(), 1u);
    EXPECT_EQ(CountGroupRun(doc, 2), 2);
    EXPECT_EQ(GetGroupIndex(doc, 0), GetGroupIndex(doc, 4)) << "both outside the group";
    GroupQuestionsAutomatically(doc, 0);
    EXPECT_TRUE(doc.questionnaire.groups.empty()) << "mode 0 undoes every group";
}

TEST_F(GroupEditsTest, AutomaticGroupingJoinsRunsOfLikeQuestionsAndIsStable)
{
    Scale("S1", "a;b;c;d;e", 5);
    Scale("S2", "a;b;c;d;e", 5);
    AddQuestion({.type = 4, .name = "N"});
    AddQuestion({.type = 6, .name = "T"});
    Scale("S3", "a;b;c;d;e", 5);
    Open();
    RebuildRowOrder(doc);
    // Mode 1 asks before it groups, so each of the three runs needs its own answer.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    GroupQuestionsAutomatically(doc, 1);
    EXPECT_TRUE(doc.questionnaire.groups.empty()) << "no: nothing grouped";
    platform::QueueMessageBoxAnswer(platform::IDYES);
    GroupQuestionsAutomatically(doc, 1);
    ASSERT_EQ(doc.questionnaire.groups.size(), 1u);
    EXPECT_EQ(CountGroupRun(doc, 0), 2);
    // A code below ClosedGroupKind stands for no group here. S3 is like S1 and S2, but N and T
    // stand between them, so it stays alone too.
    EXPECT_LT(GetGroupCode(doc, 2), ClosedGroupKind) << "the numeric question stays alone";
    EXPECT_LT(GetGroupCode(doc, 4), ClosedGroupKind);
    // Grouping again over its own result has to give the same codes and still one group.
    const std::vector<int> once = Codes();
    platform::QueueMessageBoxAnswer(platform::IDYES);
    GroupQuestionsAutomatically(doc, 1);
    EXPECT_EQ(Codes(), once);
    EXPECT_EQ(doc.questionnaire.groups.size(), 1u);
}

} // namespace

namespace
{

TEST_F(GroupEditsTest, AGroupedSelectionTakesItsTitleAndColumnsFromTheLabels)
{
    struct Case
    {
        std::vector<std::string> labels;
        std::string title;
        int columns;
        std::vector<std::string> columnNames;
    };
    // In the first case the shared part before the colon becomes the title, with one unnamed
    // column. In the second R1 and R2 differ, so no title is taken, and the part after the colon
    // repeats every two questions, which gives columns C1 and C2.
    const std::vector<Case> cases = {
        {{"Age : père", "Age : mère"}, "Age", 1, {""}},
        {{"R1 : C1", "R1 : C2", "R2 : C1", "R2 : C2"}, "", 2, {"C1", "C2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.labels.front());
        // Each case starts without questions, so k is also the question number.
        DeleteAll();
        for (std::size_t k = 0; k < c.labels.size(); k++)
        {
            names.push_back("N" + std::to_string(k));
            AddQuestion({.type = 4, .name = names.back().c_str()});
            doc.Question(static_cast<int>(k)).Libelle.Set(c.labels[k].c_str());
        }
        Open();
        RebuildRowOrder(doc);
        // The numbers are the first and last question, both included: 0 and 3 for four labels.
        GroupSelectedQuestions(doc, 0, static_cast<int>(c.labels.size()) - 1);
        ASSERT_EQ(doc.questionnaire.groups.size(), 1u);
        const grouperec& group = doc.questionnaire.groups[0];
        if (!c.title.empty())
            EXPECT_EQ(std::string(group.Libelle.Get()), c.title);
        else
            EXPECT_EQ(std::string(group.Libelle.Get()).find("R1"), std::string::npos) << "no title taken";
        EXPECT_EQ(group.NbColonnes, c.columns);
        for (std::size_t k = 0; k < c.columnNames.size(); k++)
            EXPECT_EQ(std::string(group.NomColonne[k].Get()), c.columnNames[k]);
    }
}

} // namespace
