/*
 * Checks skip rules through their whole life: the French text that describes them, whether their
 * condition holds for a recorded answer, how they follow edits to the questions, and how the
 * editor completes or discards them. Rules store zero-based question indices while names and texts
 * count from one, so a rule from 2 to 6 reads as Q3 to Q7.
 */
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/rules/SkipRules.h"
#include "analysis/design/rules/SkipRulesDialog.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "tests/analysis/design/DesignTestSupport.h"

using namespace quorin;

namespace
{

class SkipRulesTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        RegisterQuorinBundle();
    }
    // Q1..Qn named by their numbers.
    void AddQuestions(int n, int type = 4)
    {
        for (int i = 1; i <= n; i++)
        {
            names.push_back("Q" + std::to_string(i));
            AddQuestion({.type = type, .name = names.back().c_str(), .categories = "a;b;c", .categoryCount = 3});
        }
        Open();
        RebuildRowOrder(doc);
    }
    // The reference points into the vector of rules, so it is valid just until another rule is
    // added. The condition is left for the test to fill in.
    JumpRecord& AddConditionalRule(int source, int target)
    {
        JumpRecord rule;
        InitSkipRule(rule);
        rule.Depart = source;
        rule.Arrivee = target;
        doc.questionnaire.jumps.push_back(rule);
        return doc.questionnaire.jumps.back();
    }
};

TEST_F(SkipRulesTest, DescriptionsNameBothQuestionsByNumberAndName)
{
    AddQuestions(8);
    AddRule(2, 6);
    JumpRecord end;
    InitSkipRule(end);
    end.Depart = 0;
    // With both flags the rule ends the questionnaire whatever the answer, so no target is set.
    end.Type = JumpWithoutCondition | JumpWithoutTarget;
    doc.questionnaire.jumps.push_back(end);
    struct Case
    {
        int rule;
        bool withSource;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {0, true, "Après '3-Q3' : Aller à '7-Q7'  quelque soit la réponse."},
             {0, false, "Aller à '7-Q7'  quelque soit la réponse."},
             {1, true, "Après '1-Q1' : Terminer le questionnaire  quelque soit la réponse."},
         })
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DescribeSkipRule(doc, c.rule, c.withSource), FrenchText(c.expected));
    }
}

TEST_F(SkipRulesTest, ALongConditionIsCutAt200Characters)
{
    AddQuestions(3, 6);
    JumpRecord& rule = AddConditionalRule(0, 2);
    rule.condition.conditions[0].Variable = 0;
    rule.condition.conditions[0].Compris = 1;
    rule.condition.conditions[0].Parmi.Set(std::string(250, 'x').c_str());
    // The length is measured on a copy, so the rule described below stays as it was set.
    FilterRecord copy = rule.condition;
    ASSERT_GE(DescribeFilter(doc, copy).size(), 250u) << "the condition's text is long enough";
    const std::string text = DescribeSkipRule(doc, 0, false);
    const std::string start = FrenchText("Aller à '3-Q3'  si ");
    ASSERT_EQ(text.compare(0, start.size(), start), 0) << text;
    // The limit applies to the text of the condition, not the whole sentence: the opening words
    // come on top of the 200 characters and the three dots.
    EXPECT_EQ(text.size(), start.size() + 200 + 3);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
}

TEST_F(SkipRulesTest, AConditionOnACategoryHoldsOnlyForThatAnswer)
{
    AddQuestions(3, 1);
    doc.questionnaire.RenvoisActifs = 1;
    JumpRecord& rule = AddConditionalRule(0, 2);
    FilterCondition& c = rule.condition.conditions[0];
    c.Variable = 0;
    c.Compris = 1;
    // Category positions match the answer codes: code 2 satisfies the condition, code 1 does not,
    // and neither does 0, which stands for no answer.
    c.Modalites[2] = 1;
    ASSERT_TRUE(IsSkipRuleComplete(doc, 0));
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize), 0);
    struct Case
    {
        unsigned char answer;
        int holds;
    };
    for (const Case& k : std::vector<Case>{{2, 1}, {1, 0}, {0, 0}})
    {
        SCOPED_TRACE(static_cast<int>(k.answer));
        // The answer is a single byte at the question's offset within the record.
        record[static_cast<std::size_t>(doc.Question(0).fieldOffset)] = k.answer;
        EXPECT_EQ(EvaluateSkipRule(doc, 0, record.data(), 0), k.holds);
    }
    doc.questionnaire.RenvoisActifs = 0;
    // The record still holds the 0 that failed while rules were on.
    EXPECT_EQ(EvaluateSkipRule(doc, 0, record.data(), 0), 1) << "rules switched off always hold";
}

TEST_F(SkipRulesTest, RulesFollowMovedQuestionsAndGoWithDeletedOnes)
{
    AddQuestions(8);
    AddRule(2, 6); // Q3 -> Q7
    Select({6});
    // The order becomes Q1, Q2, Q7, Q3 and so on, so the rule now runs backwards, from index 3 to
    // index 2, and is kept all the same.
    MoveSelectedRows(doc, 2, false); // Q7 before Q3
    ASSERT_EQ(doc.questionnaire.jumps.size(), 1u);
    EXPECT_STREQ(doc.Question(doc.questionnaire.jumps[0].Depart).Variable.Get(), "Q3");
    EXPECT_STREQ(doc.Question(doc.questionnaire.jumps[0].Arrivee).Variable.Get(), "Q7");
    Select({2}); // Q7 now
    DeleteSelectedRows(doc, false);
    EXPECT_TRUE(doc.questionnaire.jumps.empty());
}

TEST_F(SkipRulesTest, TheEditorEndsWithARuleReadyAndLeavesNoIncompleteRule)
{
    AddQuestions(4);
    {
        SkipRulesEditor editor(doc);
        ASSERT_EQ(editor.Lines().size(), 1u) << "a new survey: one empty rule";
        EXPECT_EQ(editor.Selected(), 0);
        EXPECT_EQ(editor.Add(), FrenchText("Compléter la définition du renvoi."));
        // Completing the first rule is what lets Add go on; before that it returned a message and
        // added nothing.
        editor.SetRule(0, 3, true, false);
        EXPECT_EQ(editor.Add(), "");
        EXPECT_EQ(editor.Lines().size(), 2u);
        // The second rule is still empty at this point, and closing drops it while the completed
        // one stays.
        editor.Close(true, true);
    }
    ASSERT_EQ(doc.questionnaire.jumps.size(), 1u) << "the empty rule went";
    EXPECT_EQ(doc.questionnaire.RenvoisActifs, 1);
    {
        SkipRulesEditor editor(doc);
        editor.Close(false, false);
    }
    EXPECT_EQ(doc.questionnaire.RenvoisActifs, 1) << "Escape leaves the setting";
}

TEST_F(SkipRulesTest, At255RulesAddingSaysTheLimit)
{
    AddQuestions(4);
    for (int k = 0; k < MaxSkipRules; k++)
        AddRule(0, 3);
    // Opening the editor on an empty list creates a rule to fill in, but here the list is full, so
    // the count must not pass the limit.
    SkipRulesEditor editor(doc);
    EXPECT_EQ(editor.Lines().size(), static_cast<std::size_t>(MaxSkipRules)) << "no rule added at the limit";
    EXPECT_EQ(editor.Add(), FrenchText("Le nombre maximum de renvois (255) est atteint."));
    EXPECT_EQ(doc.questionnaire.jumps.size(), static_cast<std::size_t>(MaxSkipRules));
}

TEST_F(SkipRulesTest, DeletingTheLastRuleClosesTheEditor)
{
    AddQuestions(2);
    SkipRulesEditor editor(doc);
    // The editor opened with one empty rule of its own making. Deleting it leaves nothing to edit,
    // and true tells the caller to close.
    EXPECT_TRUE(editor.DeleteSelected());
    EXPECT_TRUE(doc.questionnaire.jumps.empty());
}

} // namespace
