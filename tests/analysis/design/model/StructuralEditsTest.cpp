/*
 * Checks that moving, deleting, inserting, duplicating and pasting questions keeps everything that
 * refers to them by index in step: skip rules, strata, cross tables, analyses, parts and display
 * rows. The fixture starts with questions Q0 to Q5 and one rule from index 1 to index 4. Since an
 * edit shifts indices, results are mostly looked up by question name. Most edits act on the
 * current selection, so it is set first, and the answer to a confirmation is queued before the
 * call that asks.
 */
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/model/Groups.h"
#include "analysis/document/selection/Selection.h"
#include "platform/win/MessageBox.h"
#include "tests/analysis/design/DesignTestSupport.h"

#include <algorithm>

using namespace quorin;

namespace
{

class StructuralEditsTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        // The questions come before the rule, which refers to them by index. With questions
        // before, between and after its two ends, edits can shift one end without the other.
        AddNumbered(6);
        AddRule(1, 4);
    }
    // The names are read again at each call because indices change with the edits. A name that is
    // gone gives -1, and a repeated one gives its first index.
    int IndexOf(const std::string& name) const
    {
        const std::vector<std::string> now = Names();
        const auto found = std::find(now.begin(), now.end(), name);
        return found == now.end() ? -1 : static_cast<int>(found - now.begin());
    }
    // "Partie A" from Q2, "Partie B" from Q4: rows Q0, Q1, [A], Q2, Q3, [B], Q4, Q5.
    void AddTwoParts()
    {
        doc.questionnaire.parts.resize(2);
        doc.questionnaire.parts[0].Premiere = 2;
        doc.questionnaire.parts[0].Libelle.Set("Partie A");
        doc.questionnaire.parts[1].Premiere = 4;
        doc.questionnaire.parts[1].Libelle.Set("Partie B");
        // Rows are built from the parts, so this has to follow both starts; until then the titles
        // have no rows.
        RebuildRowOrder(doc);
    }
    void ExpectRuleBetween(const char* source, const char* target)
    {
        // The assertion leaves this helper when the rule is missing, before jumps[0] is read.
        ASSERT_EQ(doc.questionnaire.jumps.size(), 1u);
        EXPECT_EQ(doc.questionnaire.jumps[0].Depart, IndexOf(source));
        EXPECT_EQ(doc.questionnaire.jumps[0].Arrivee, IndexOf(target));
    }
};

TEST_F(StructuralEditsTest, MovesPutTheSelectionBeforeTheTargetAndTheRuleFollowsItsQuestions)
{
    struct Case
    {
        std::vector<int> rows;
        int target;
        std::vector<std::string> order;
    };
    // The target is a row as numbered before the move. With rows 0 and 3 sent to 5, Q1, Q2, Q4 and
    // Q5 remain and the pair goes in before Q5. When the target is itself selected, as in {2, 4}
    // to 4, the selection goes before the next row that stays, so Q3 comes ahead of Q2 and Q4.
    const std::vector<Case> cases = {
        {{0, 3}, 5, {"Q1", "Q2", "Q4", "Q0", "Q3", "Q5"}},
        {{3, 4}, 3, {"Q0", "Q1", "Q2", "Q3", "Q4", "Q5"}}, // the first selected row: nothing
        {{3, 4}, MoveToTop, {"Q3", "Q4", "Q0", "Q1", "Q2", "Q5"}},
        {{3, 4}, MoveToEnd, {"Q0", "Q1", "Q2", "Q5", "Q3", "Q4"}},
        {{2, 4}, 4, {"Q0", "Q1", "Q3", "Q2", "Q4", "Q5"}},
        {{1}, MoveNowhere, {"Q0", "Q1", "Q2", "Q3", "Q4", "Q5"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.rows) + " to " + std::to_string(c.target));
        // Back to Q0..Q5 with the rule 1 -> 4.
        DeleteAll();
        AddNumbered(6);
        AddRule(1, 4);
        // Drops the selection left by the previous case. The rows are then added one by one, since
        // they come from a vector rather than a braced list.
        Select(std::initializer_list<int>{});
        for (int r : c.rows)
            SelectRow(r, 3, 1);
        MoveSelectedRows(doc, c.target, false);
        EXPECT_EQ(Names(), c.order);
        ExpectRuleBetween("Q1", "Q4");
        for (int r : c.rows)
        {
            const std::string moved = "Q" + std::to_string(r);
            // The two targets left out here are those that move nothing, so there is no new
            // selection to check.
            if (c.target != MoveNowhere && c.target != c.rows.front())
            {
                EXPECT_TRUE(IsRowSelected(IndexOf(moved))) << moved << " selected again";
            }
        }
    }
}

TEST_F(StructuralEditsTest, DeletingRemovesWhatPointedAtTheQuestions)
{
    // A stratum on Q2, another on Q5; a cross table of Q2 and Q3, one of Q0 and Q5; an analysis of Q3.
    for (int q : {2, 5})
    {
        doc.selection.strata.push_back(std::make_unique<FilterRecord>());
        doc.selection.strata.back()->conditions.resize(1);
        ResetCondition(doc.selection.strata.back()->conditions[0]);
        // Set after the reset, which could otherwise overwrite it.
        doc.selection.strata.back()->conditions[0].Variable = q;
    }
    doc.questionnaire.crossTables = {{2, 3, 0}, {0, 5, 0}};
    AnalysisRecord analysis;
    analysis.Type = 1;
    analysis.NbVariables1 = 1;
    analysis.Variables1[0] = 3;
    doc.questionnaire.analyses.push_back(analysis);
    platform::QueueMessageBoxAnswer(platform::IDYES);
    Select({2, 3, 4});
    DeleteSelectedRows(doc, true);
    ASSERT_FALSE(platform::GetMessageBoxLog().empty());
    EXPECT_NE(platform::GetMessageBoxLog().back().text.find("3"), std::string::npos) << "the count asked";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Q0", "Q1", "Q5"}));
    EXPECT_TRUE(doc.questionnaire.jumps.empty()) << "the rule's target went";
    ASSERT_EQ(doc.selection.strata.size(), 1u);
    // With Q2, Q3 and Q4 gone, Q5 drops from index 5 to 2, and the surviving stratum and cross
    // table must both follow it.
    EXPECT_EQ(doc.selection.strata[0]->conditions[0].Variable, IndexOf("Q5"));
    ASSERT_EQ(doc.questionnaire.crossTables.size(), 1u) << "the table of two deleted questions goes once";
    EXPECT_EQ(doc.questionnaire.crossTables[0].Variable2, IndexOf("Q5"));
    EXPECT_TRUE(doc.questionnaire.analyses.empty());
}

// The target is the last question: the others keep their places, and the
// rule still goes rather than point past the end.
TEST_F(StructuralEditsTest, DeletingTheLastQuestionRemovesTheRuleThatTargetsIt)
{
    // The usual rule from 1 to 4 would survive this deletion, so it is removed to leave the one
    // aimed at the last question.
    doc.questionnaire.jumps.clear();
    AddRule(1, 5);
    platform::QueueMessageBoxAnswer(platform::IDYES);
    Select({5});
    DeleteSelectedRows(doc, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Q0", "Q1", "Q2", "Q3", "Q4"}));
    EXPECT_TRUE(doc.questionnaire.jumps.empty()) << "the rule's target went";
}

TEST_F(StructuralEditsTest, ADeletionAnsweredNoChangesNothing)
{
    platform::QueueMessageBoxAnswer(platform::IDNO);
    Select({1});
    DeleteSelectedRows(doc, true);
    EXPECT_EQ(doc.QuestionCount(), 6);
    ExpectRuleBetween("Q1", "Q4");
}

TEST_F(StructuralEditsTest, InsertingBeforeAQuestionMovesTheRuleOn)
{
    InsertQuestionAtRow(doc, 2);
    ASSERT_EQ(doc.QuestionCount(), 7);
    // Questions from index 2 on shift by one, so the target goes from 4 to 5 while the source at 1
    // stays. Without parts, rows and question indices are the same.
    EXPECT_EQ(doc.questionnaire.jumps[0].Depart, 1);
    EXPECT_EQ(doc.questionnaire.jumps[0].Arrivee, 5);
    EXPECT_EQ(IndexOf("Q2"), 3);
    EXPECT_EQ(GetSelectedRowIndex(1), 2) << "the new question is selected";
}

// Rows: Q0, Q1, [Partie A], Q2, Q3, [Partie B], Q4, Q5. A question inserted
// on the title row of "Partie B" takes that row: the view shows it as the
// last question of "Partie A", and so do the tables.
TEST_F(StructuralEditsTest, InsertingOnAPartTitleRowMakesTheLastQuestionOfThePartBefore)
{
    AddTwoParts();
    ASSERT_TRUE(IsPartTitleRow(5));
    InsertQuestionAtRow(doc, 5);
    ASSERT_EQ(doc.QuestionCount(), 7);
    const int inserted = GetSelectedRowIndex(1);
    ASSERT_EQ(inserted, 4) << "the new question follows Q3";
    EXPECT_EQ(IndexOf("Q3"), 3);
    EXPECT_EQ(IndexOf("Q4"), 5);
    // Seven questions and two titles.
    ASSERT_EQ(RowCount(), 9);
    EXPECT_FALSE(IsPartTitleRow(5)) << "the new question's row";
    // Row 5 shows question 4: one title stands above it, so rows in this part run one ahead of
    // question indices.
    EXPECT_EQ(Designer().rows[5].index, inserted);
    EXPECT_EQ(Designer().rows[5].part, 0) << "in Partie A";
    EXPECT_TRUE(IsPartTitleRow(6));
    ASSERT_EQ(doc.questionnaire.parts.size(), 2u);
    EXPECT_EQ(doc.questionnaire.parts[0].Premiere, 2);
    EXPECT_EQ(doc.questionnaire.parts[1].Premiere, 5) << "Partie B still begins with Q4";
}

TEST_F(StructuralEditsTest, DuplicatesAreAppendedWithNewNamesAndSelected)
{
    Select({1, 4});
    DuplicateSelectedRows(doc);
    ASSERT_EQ(doc.QuestionCount(), 8);
    // The copies take the indices after the last question, so no earlier index moves and the rule
    // needs no change.
    for (int q : {6, 7})
    {
        SCOPED_TRACE(q);
        const std::string name = doc.Question(q).Variable.Get();
        const std::vector<std::string> all = Names();
        EXPECT_EQ(std::count(all.begin(), all.end(), name), 1) << name << " is unique";
        EXPECT_NE(doc.Question(q).Attributs & GroupBreakBit, 0);
        EXPECT_TRUE(IsRowSelected(q));
    }
    EXPECT_FALSE(IsRowSelected(1));
    ExpectRuleBetween("Q1", "Q4");
}

TEST_F(StructuralEditsTest, CopyAndPastePutsACopyAfterTheSelection)
{
    Select({2});
    CopySelectedQuestions(doc);
    ASSERT_EQ(Designer().clipboard.size(), 1u);
    // The paste goes by the selection at that moment: after Q2 means index 3, which pushes Q4, the
    // rule's target, from 4 to 5.
    Select({2});
    PasteQuestions(doc);
    ASSERT_EQ(doc.QuestionCount(), 7);
    const std::string pasted = doc.Question(3).Variable.Get();
    EXPECT_NE(pasted, "Q2");
    const std::vector<std::string> all = Names();
    EXPECT_EQ(std::count(all.begin(), all.end(), pasted), 1);
    EXPECT_TRUE(IsRowSelected(3)) << "the pasted row is selected after its move";
    ExpectRuleBetween("Q1", "Q4");
}

TEST_F(StructuralEditsTest, PartsAreRowsAndMoveWithTheirTitles)
{
    AddTwoParts();
    ASSERT_EQ(RowCount(), 8);
    EXPECT_FALSE(IsPartTitleRow(0)) << "questions before the first part come first";
    EXPECT_TRUE(IsPartTitleRow(2));
    EXPECT_TRUE(IsPartTitleRow(5));
    EXPECT_EQ(Designer().rows[3].part, 0);
    EXPECT_EQ(Designer().rows[0].part, -1);
    // The whole second part (title and Q4, Q5) before the first part's title.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    // Selecting the title alone is enough to take Q4 and Q5 along. Row 2 is the title of the first
    // part, so the whole block lands in front of it.
    Select({5});
    MoveSelectedRows(doc, 2, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Q0", "Q1", "Q4", "Q5", "Q2", "Q3"}));
    ASSERT_EQ(doc.questionnaire.parts.size(), 2u);
    EXPECT_STREQ(doc.questionnaire.parts[0].Libelle.Get(), "Partie B");
    // Parts stay ordered by their starts: "Partie B" now comes first at 2 and, with two questions,
    // puts "Partie A" at 4.
    EXPECT_EQ(doc.questionnaire.parts[0].Premiere, 2);
    EXPECT_EQ(doc.questionnaire.parts[1].Premiere, 4);
    ExpectRuleBetween("Q1", "Q4");
}

} // namespace

namespace
{

TEST_F(StructuralEditsTest, MarkedQuestionsAreDeletedAfterTheQuestionAndKeptOnNo)
{
    // State 4 marks a question for deletion; the call works from these marks and not from the
    // selection.
    doc.Runtime(2).variableChangeState = 4;
    doc.Runtime(3).variableChangeState = 4;
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_FALSE(DeleteMarkedQuestions(doc, true));
    ASSERT_FALSE(platform::GetMessageBoxLog().empty());
    EXPECT_NE(platform::GetMessageBoxLog().back().text.find("2"), std::string::npos) << "the count asked";
    EXPECT_EQ(doc.QuestionCount(), 6);
    EXPECT_EQ(doc.Runtime(2).variableChangeState, 0) << "the marks cleared";
    // One new mark is set after the refusal. Q2 and Q3 surviving the next call shows that both
    // earlier marks were cleared, not just the one read above.
    doc.Runtime(4).variableChangeState = 4;
    EXPECT_TRUE(DeleteMarkedQuestions(doc, false));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Q0", "Q1", "Q2", "Q3", "Q5"}));
    EXPECT_TRUE(doc.questionnaire.jumps.empty()) << "the rule's target went";
}

} // namespace
