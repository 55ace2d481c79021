/*
 * Runs statistical tests between the variable cards of a sheet and checks the thresholds, the
 * legend text and the relations that follow from the results. Each pairs.Set call fixes the result
 * a pair of cards will report; the study sheet then creates, keeps or removes relations by
 * weighing those results against the thresholds. Thresholds() and Legend() look at state that
 * study and studySheet keep between calls, so a test often sets a threshold, makes one call and
 * reads both. Answers to message boxes come from a queue and must be queued before the call that
 * asks.
 */
#include "tests/sheets/SheetEditingTestSupport.h"

#include "core/ServerMode.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"

#include <string>

namespace sheettest
{
namespace
{

class SheetRelationTestsTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        platform::SetMessageBoxEcho(false);
        // Emptied here so that the box counts in the tests start from zero.
        platform::ClearMessageBoxLog();
    }
    void TearDown() override
    {
        // Server mode outlives the fixture object, so it is switched off even for tests that never
        // set it; left on, it would silence the questions later tests count.
        SetServerMode(false);
        platform::ClearMessageBoxLog();
        EditingTest::TearDown();
    }
    // Slot 0 is the chi2 threshold, slot 1 the Anova one and slot 2 the correlation one. The
    // pointer leads to the live values, so writing through it changes the study.
    double* Thresholds() { return study.statistics.thresholds; }
    std::string Legend() const { return Text(studySheet.thresholds); }
};

TEST_F(SheetRelationTestsTest, ThreeCardsMakeThreePairsAndSixSteps)
{
    Card("A", {100, 100, 150, 130});
    Card("B", {200, 100, 250, 130});
    Card("C", {300, 100, 350, 130});
    EXPECT_TRUE(studySheet.ComputeRelationTests(nullptr, false));
    ASSERT_EQ(shell.waitTotals.size(), 1u);
    // Three cards give 3 * 2 / 2 = 3 pairs, announced as 6 steps, two for each pair.
    EXPECT_EQ(shell.waitTotals[0], 6);
    EXPECT_EQ(pairs.requests, 3);

    // The count goes back to zero so that the cancellation falls at step 2 of this second run. The
    // request total is not reset: 3 from the first run plus 1 before the stop makes 4.
    shell.stepsCounted = 0;
    shell.cancelAtStep = 2;
    EXPECT_FALSE(studySheet.ComputeRelationTests(nullptr, false));
    EXPECT_EQ(pairs.requests, 4);
}

TEST_F(SheetRelationTestsTest, ThresholdStepsStopAtTheEndsOfTheLists)
{
    struct Case
    {
        double current;
        int step;
        double chi;
        double correlation;
    };
    // The first two rows start at an end of the list and stay there. The others move to a
    // neighbour: 5 goes up to 10, and 4 goes down to 1. Chi2 and Anova move together, while the
    // correlation threshold runs the other way, 0.8 at the strict end and 0.4 at the loose one.
    const Case cases[] = {{1, -1, 1, 0.8}, {10, 1, 10, 0.4}, {5, 1, 10, 0.4}, {4, -1, 1, 0.8}};
    for (const Case& c : cases)
    {
        Thresholds()[0] = c.current;
        studySheet.StepThresholds(c.step, false, false, true);
        EXPECT_EQ(Thresholds()[0], c.chi) << c.current << " " << c.step;
        EXPECT_EQ(Thresholds()[1], c.chi);
        EXPECT_EQ(Thresholds()[2], c.correlation);
    }
    // With one of the threshold lists empty there is nothing to step to, so the starting value 5
    // must survive.
    shell.lists[2].clear();
    Thresholds()[0] = 5;
    studySheet.StepThresholds(1, false, false, true);
    EXPECT_EQ(Thresholds()[0], 5);
}

TEST_F(SheetRelationTestsTest, ThresholdsTextJoinsItsParts)
{
    // Equal chi2 and Anova thresholds share one heading and one value; the correlation part
    // follows after a semicolon.
    Thresholds()[0] = 5;
    Thresholds()[1] = 5;
    Thresholds()[2] = 0.6;
    studySheet.UpdateThresholdsText(true, true, true);
    EXPECT_EQ(Legend().rfind("Chi2, Anova : <B>", 0), 0u) << Legend();
    EXPECT_NE(Legend().find(" ; Corr. : <B>"), std::string::npos) << Legend();

    // Now 5 and 1 differ, so the shared heading has to split into two parts, each with its own
    // bold value.
    Thresholds()[1] = 1;
    studySheet.UpdateThresholdsText(true, true, false);
    EXPECT_EQ(Legend().rfind("Chi2 : <B>", 0), 0u) << Legend();
    EXPECT_NE(Legend().find("</B> ; Anova : <B>"), std::string::npos) << Legend();

    study.statistics.strict = 1;
    studySheet.UpdateThresholdsText(true, true, true);
    const std::string strict = " (calculs stricts)";
    // Without this check a shorter legend would make the subtraction below wrap around, and substr
    // would throw.
    ASSERT_GT(Legend().size(), strict.size());
    EXPECT_EQ(Legend().substr(Legend().size() - strict.size()), strict);
}

TEST_F(SheetRelationTestsTest, KeepingTheStrongestRemovesTheWeakest)
{
    PageObject* a = Card("A", {100, 100, 150, 130});
    PageObject* b = Card("B", {200, 100, 250, 130});
    PageObject* c = Card("C", {300, 100, 350, 130});
    PageObject* d = Card("D", {400, 100, 450, 130});
    const std::pair<PageObject*, PageObject*> ranked[] = {{a, b}, {a, c}, {a, d}, {b, c}};
    // For this kind a smaller value means a stronger link, so the array already runs from
    // strongest to weakest.
    const double values[] = {0.1, 0.5, 2, 4};
    for (int i = 0; i < 4; ++i)
    {
        Join(ranked[i].first, ranked[i].second);
        pairs.Set(ranked[i].first, ranked[i].second, KindFF, 3, values[i]);
    }
    // Two of the four are kept: 0.1 (a, b) and 0.5 (a, c). The relations with 2 and 4 go.
    studySheet.KeepStrongestRelations(KindFF, 2, nullptr, false, true);
    EXPECT_NE(studySheet.FindRelationBetween(a, b), nullptr);
    EXPECT_NE(studySheet.FindRelationBetween(a, c), nullptr);
    EXPECT_EQ(studySheet.FindRelationBetween(a, d), nullptr);
    EXPECT_EQ(studySheet.FindRelationBetween(b, c), nullptr);
    // The kept relation carries the 3 that was given to pairs.Set beside its value.
    EXPECT_EQ(studySheet.FindRelationBetween(a, b)->GetProperty(18).ToInt(), 3);
}

// Three cards joined in a triangle by relations already marked as tested, so that a threshold
// change has something to remove.
class TestedGraph : public SheetRelationTestsTest
{
protected:
    void SetUp() override
    {
        SheetRelationTestsTest::SetUp();
        PageObject* a = Card("A", {100, 100, 150, 130});
        PageObject* b = Card("B", {200, 100, 250, 130});
        PageObject* c = Card("C", {300, 100, 350, 130});
        // One non-significant tested relation for each test kind.
        pairs.Set(a, b, KindFF, 2, 50);
        pairs.Set(a, c, KindFN, 2, 60);
        pairs.Set(b, c, KindNN, 2, 0.1);
        for (auto [first, second] : {std::pair{a, b}, std::pair{a, c}, std::pair{b, c}})
            Join(first, second)->SetProperty(19, Variant(1));
        // Steps start from 1. The values 50 and 60 lie far above the chi2 and Anova thresholds,
        // and 0.1 lies below the correlation one, so the three stay non-significant after a step
        // up.
        Thresholds()[0] = 1;
    }
    int Relations() const { return studySheet.CountObjects(KindRelation, false, true); }
};

TEST_F(TestedGraph, DeletionAsksOnceAndNoKeepsEveryRelation)
{
    platform::QueueMessageBoxAnswer(platform::IDNO);
    studySheet.StepThresholds(1, false, false, false);
    // One question covers the three relations together. Answering no spares them, yet the
    // thresholds text is still written.
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(Relations(), 3);
    EXPECT_NE(Legend().find("Anova"), std::string::npos);
}

TEST_F(TestedGraph, YesRemovesTheNonSignificantRelations)
{
    platform::QueueMessageBoxAnswer(platform::IDYES);
    studySheet.StepThresholds(1, false, false, false);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(Relations(), 0);
}

TEST_F(TestedGraph, ServerModeAsksNothingAndKeepsRelations)
{
    SetServerMode(true);
    studySheet.StepThresholds(1, false, false, false);
    // No answer is queued: nobody could reply on a server, so the step must neither ask nor
    // delete.
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
    EXPECT_EQ(Relations(), 3);
}

TEST_F(SheetRelationTestsTest, SignificantPairsGetRelationsPointingAtTheObject)
{
    PageObject* a = Card("A", {100, 100, 150, 130});
    PageObject* b = Card("B", {200, 100, 250, 130});
    PageObject* c = Card("C", {300, 100, 350, 130});
    pairs.Set(a, b, KindNN, 3, 0.9);
    pairs.Set(a, c, KindNN, 3, 0.2);
    // Both pairs have the same 3, so it is the value against 0.6 that separates them: 0.9 passes
    // and gets a relation, 0.2 does not.
    studySheet.TestRelations(KindNN, 0.6, a, false, true, true, true, 1, true, nullptr);
    Object* made = studySheet.FindRelationBetween(a, b);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(studySheet.FindRelationBetween(a, c), nullptr);
    EXPECT_EQ(made->GetProperty(8).ToInt(), 2);
    EXPECT_EQ(made->GetProperty(19).ToInt(), 1);
    EXPECT_EQ(made->selected, 1);
    const Sheet::RelationSummary summary = studySheet.SummariseTests(KindNN, 0.6, nullptr, false);
    EXPECT_EQ(summary.tested, 2);
    EXPECT_EQ(summary.significant, 1);
    // The mean covers the tested pairs, not just the significant one: (0.9 + 0.2) / 2 = 0.55.
    EXPECT_DOUBLE_EQ(summary.mean, 0.55);
}

TEST_F(SheetRelationTestsTest, OrientationIsCheckedOnlyWhenEverySelectedRelationHasIt)
{
    PageObject* a = Card("A", {100, 100, 150, 130});
    PageObject* b = Card("B", {200, 100, 250, 130});
    PageObject* c = Card("C", {300, 100, 350, 130});
    RelationObject* first = Join(a, b);
    RelationObject* second = Join(b, c);
    first->selected = second->selected = 1;
    studySheet.SetRelationOrientation(1, false);
    EXPECT_FALSE(studySheet.SetRelationOrientation(1, true));
    // Writing property 8 directly changes this relation alone, so the two selected relations no
    // longer agree.
    second->SetProperty(8, Variant(2));
    EXPECT_TRUE(studySheet.SetRelationOrientation(1, true));
}

TEST_F(SheetRelationTestsTest, LegendBoxIsAddedOnce)
{
    Card("A", {100, 100, 150, 130});
    Card("B", {200, 100, 250, 130});
    studySheet.TestSelectedVariables(false);
    // The second run must find the legend box left by the first and reuse it.
    studySheet.TestSelectedVariables(false);
    EXPECT_EQ(studySheet.CountObjects(KindTextBox, false, true), 1);
    EXPECT_EQ(Text(studySheet.FindObject(KindTextBox, false, true)->GetProperty(12).ToString()), "[Seuils de test]");
}

TEST_F(SheetRelationTestsTest, RelationSelections)
{
    PageObject* a = Card("A", {100, 100, 150, 130});
    PageObject* b = Card("B", {200, 100, 250, 130});
    PageObject* lonely = Card("U", {300, 100, 350, 130});
    RelationObject* relation = Join(a, b);
    // With true the call just reports whether there is something to select; the selection is made
    // by the next call, with false.
    EXPECT_TRUE(studySheet.SelectUnrelatedVariables(true));
    studySheet.SelectUnrelatedVariables(false);
    EXPECT_EQ(lonely->selected, 1);
    EXPECT_EQ(a->selected, 0);
    EXPECT_TRUE(studySheet.SelectRelationsOf(a, false));
    EXPECT_EQ(relation->selected, 1);
    // Selecting the relations of a card replaces the earlier selection instead of adding to it.
    EXPECT_EQ(lonely->selected, 0);
    EXPECT_TRUE(studySheet.DeleteRelations(a, false, true));
    studySheet.DeleteRelations(a, false, false);
    EXPECT_EQ(studySheet.FindRelationBetween(a, b), nullptr);
}

} // namespace
} // namespace sheettest
