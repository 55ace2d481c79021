/*
 * Checks two things a question can carry: a formula, with or without automatic calculation, and a
 * condition for its presentation. The fixture builds one closed and four numeric questions, and
 * each test adds formulas or conditions before reading back texts, states or filters. Question
 * numbers in calls count from 0 while the texts count from 1, so question 1 is listed as 2.
 */
#include "analysis/design/model/Formulas.h"
#include "analysis/design/model/PresentationConditions.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "tests/analysis/design/DesignTestSupport.h"

using namespace quorin;

namespace
{

class FormulasTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        platform::SetMessageBoxEcho(false);
        AddQuestion({.type = 1, .name = "SEXE", .categories = "h ; f ;", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "AGE"});
        AddQuestion({.type = 4, .name = "X"});
        AddQuestion({.type = 4, .name = "Y"});
        AddQuestion({.type = 4, .name = "TOTAL"});
        Open();
        RebuildRowOrder(doc);
    }
    // With automatic false the calculation setting is left as it was.
    void Formula(int q, const char* text, bool automatic)
    {
        doc.Question(q).Basic = String(text);
        if (automatic)
            SetAutomaticCalculation(doc, q, true);
    }
};

TEST_F(FormulasTest, TheTextHasOneHeaderOf60CharactersPerFormula)
{
    Formula(1, "A", true);
    Formula(4, "B", false);
    const FormulasText both = BuildFormulasText(doc);
    // A header is ten dashes, the number from 1, the name, (ON) and auto where it applies, then
    // dashes up to 60 characters.
    const std::string first = "----------2 - AGE (ON) auto---------------------------------";
    const std::string second = "----------5 - TOTAL (ON) -----------------------------------";
    ASSERT_EQ(first.size(), 60u);
    ASSERT_EQ(second.size(), 60u);
    EXPECT_EQ(both.text, FrenchText("2 variables calculées") + "\r\n\r\n" + first + "\r\nA\r\n\r\n" + second + "\r\nB\r\n\r\n");
    // A formula's position is where its header starts in the text; -1 marks a question without a
    // formula.
    EXPECT_EQ(both.text.substr(static_cast<std::size_t>(both.positions[4]), 10), "----------");
    EXPECT_EQ(both.positions[0], -1);
    DeleteFormula(doc, 4);
    EXPECT_EQ(BuildFormulasText(doc).text, first + "\r\nA\r\n\r\n") << "one formula: no count line";
    EXPECT_EQ(FormulaState(doc, 4), 0);
}

TEST_F(FormulasTest, DeletingAnAutomaticFormulaSwitchesTheCalculationOffButKeepsOtherKinds)
{
    Formula(1, "A", true);
    // State 0 is no formula, 1 a formula and 2 a formula calculated automatically, which the list
    // marks with **.
    EXPECT_EQ(FormulaState(doc, 1), 2);
    EXPECT_EQ(FormulaListLabel(doc, 1), "2-AGE **");
    DeleteFormula(doc, 1);
    EXPECT_EQ(doc.Question(1).Attributs & AutomaticVariableBit, 0);
    EXPECT_EQ(doc.Runtime(1).automaticKind, 0);
    Formula(2, "C", false);
    // The bit alone does not make state 2: with kind 2 the state is 1, and deleting the formula
    // leaves both bit and kind, since they belong to the counter.
    doc.Question(2).Attributs |= AutomaticVariableBit;
    doc.Runtime(2).automaticKind = 2; // a counter
    EXPECT_EQ(FormulaState(doc, 2), 1);
    DeleteFormula(doc, 2);
    EXPECT_EQ(doc.Runtime(2).automaticKind, 2);
    EXPECT_NE(doc.Question(2).Attributs & AutomaticVariableBit, 0);
}

TEST_F(FormulasTest, AutomaticCalculationOfASelectionChangesOnlyTheFormulas)
{
    Formula(1, "A", false);
    Formula(3, "C", true);
    EXPECT_EQ(CombinedFormulaState(doc, {1, 3}), 3) << "a mix: the check box is greyed";
    EXPECT_EQ(CombinedFormulaState(doc, {1, 2}), 0) << "one without formula";
    // Questions 0 and 2 have no formula and are passed over. Only question 1 changes, so the mix
    // of 1 and 3 goes from 3 to 2.
    ApplyAutomaticCalculation(doc, {0, 1, 2}, true);
    EXPECT_EQ(FormulaState(doc, 1), 2);
    EXPECT_EQ(doc.Question(0).Attributs & AutomaticVariableBit, 0);
    EXPECT_EQ(doc.Question(2).Attributs & AutomaticVariableBit, 0);
    EXPECT_EQ(CombinedFormulaState(doc, {1, 3}), 2);
    // Stepping skips question 2, which has no formula, and gives -1 past the last one.
    EXPECT_EQ(StepFormula(doc, 1, 1), 3);
    EXPECT_EQ(StepFormula(doc, 3, 1), -1);
    EXPECT_EQ(StepFormula(doc, 3, -1), 1);
}

// A condition "SEXE is category 2" on the question.
void SetCondition(QuestionRecord& q)
{
    // Modalites is indexed by the category number counted from 1, so entry 2 is f. The record and
    // the attribute bit are set together.
    FilterRecord record;
    record.conditions.resize(1);
    ResetCondition(record.conditions[0]);
    record.conditions[0].Operateur = -1;
    record.conditions[0].Variable = 0;
    record.conditions[0].Compris = 1;
    record.conditions[0].Modalites[2] = 1;
    q.Restriction = record;
    q.Attributs |= PresentationConditionBit;
}

TEST_F(FormulasTest, PresentationConditionsAreCopiedAndGoWithTheQuestionTheyRead)
{
    EXPECT_FALSE(AnyQuestionHasCondition(doc));
    SetCondition(doc.Question(4));
    EXPECT_TRUE(IsRestrictionActive(doc, doc.Question(4)));
    EXPECT_TRUE(AnyQuestionHasCondition(doc));
    CopyPresentationCondition(doc.Question(3), doc.Question(4));
    ASSERT_TRUE(doc.Question(3).Restriction.has_value());
    FilterRecord a = *doc.Question(3).Restriction, b = *doc.Question(4).Restriction;
    EXPECT_EQ(DescribeFilter(doc, a), DescribeFilter(doc, b));
    EXPECT_FALSE(DescribeFilter(doc, a).empty());
    CopyPresentationCondition(doc.Question(3), doc.Question(2));
    EXPECT_FALSE(doc.Question(3).Restriction.has_value()) << "a source without condition takes it away";
    // Deleting SEXE, which the condition reads, removes the condition.
    Select({0});
    // TOTAL moves from question 4 to 3. Its condition was the last one left, so afterwards no
    // question has any.
    DeleteSelectedRows(doc, false);
    ASSERT_EQ(doc.QuestionCount(), 4);
    EXPECT_STREQ(doc.Question(3).Variable.Get(), "TOTAL");
    EXPECT_FALSE(IsRestrictionActive(doc, doc.Question(3)));
    EXPECT_FALSE(AnyQuestionHasCondition(doc));
}

} // namespace
