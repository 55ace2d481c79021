/*
 * Checks the rules of analysis plans on a document in memory, without a dialog. A plan is a record
 * in the questionnaire plus one bit, and a question or a cross table belongs to it by carrying
 * that bit. The tests follow the bit as it is handed out, set, cleared with its plan, counted, and
 * written to bytes and read back. The fixture leaves three questions and no plan, so a test makes
 * its plans before it indexes them.
 */
#include "analysis/tabulation/plans/AnalysisPlans.h"

#include "analysis/document/SurveyDocument.h"
#include "core/que/QueCodec.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

class AnalysisPlansTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        a = AddQuestion({.type = 1, .name = "A", .categories = "Oui;Non", .categoryCount = 2});
        // The five categories give the five passes of the count test.
        b = AddQuestion({.type = 1, .name = "B", .categories = "Un;Deux;Trois;Quatre;Cinq", .categoryCount = 5});
        t = AddQuestion({.type = 6, .name = "T"});
        Open();
        // With no plan left, the first one a test makes is at index 0.
        doc.questionnaire.plans.clear();
    }
    // Adds to the strata already there, so clear the list first to get an exact number.
    void Strata(int count)
    {
        for (int i = 0; i < count; ++i)
            doc.selection.strata.push_back(std::make_unique<FilterRecord>());
    }
    // The plan must exist. Take the reference again after adding or deleting plans, as the records
    // may move.
    PlanRecord& Plan(int i) { return doc.questionnaire.plans[static_cast<std::size_t>(i)]; }

    int a = -1, b = -1, t = -1;
};

} // namespace

TEST_F(AnalysisPlansTest, EachNewPlanTakesTheFirstFreeBitAndTheEleventhIsRefused)
{
    for (int i = 0; i < MaxPlans; ++i)
        ASSERT_EQ(i, NewAnalysisPlan(doc));
    // Plan i holds bit 1 << i. The loop reads one entry per plan, so MaxPlans may not exceed these
    // ten.
    const int bits[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};
    for (int i = 0; i < MaxPlans; ++i)
        EXPECT_EQ(bits[i], Plan(i).NumPlan) << i;
    EXPECT_STREQ(Fr("Plan n° 1").c_str(), Plan(0).NomPlan.Get());
    EXPECT_EQ(-1, NewAnalysisPlan(doc));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(Fr("Le nombre maximum de plans est atteint"), messages.shown.back());
    EXPECT_EQ(static_cast<std::size_t>(MaxPlans), doc.questionnaire.plans.size());
    // Deleting the plan of bit 2 gives that bit to the next new plan.
    SetPlanMembership(doc, Plan(1), PlanFlatTables, a, true);
    ASSERT_TRUE(DeleteAnalysisPlan(doc, 1));
    // Left set, the bit would put the question in the next plan that takes bit 2.
    EXPECT_EQ(0, doc.Question(a).Plan & 2);
    const int made = NewAnalysisPlan(doc);
    // Nine plans were left, so the new one comes last, at index 9, though its bit is the second:
    // position and bit are independent.
    ASSERT_EQ(MaxPlans - 1, made);
    EXPECT_EQ(2, Plan(made).NumPlan);
}

TEST_F(AnalysisPlansTest, TheLastPlanIsNeverDeleted)
{
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    EXPECT_FALSE(DeleteAnalysisPlan(doc, 0));
    EXPECT_EQ(1u, doc.questionnaire.plans.size());
}

TEST_F(AnalysisPlansTest, TheCountFollowsTheEnabledItemsAndIsMultipliedByThePasses)
{
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    PlanRecord& plan = Plan(0);
    for (int q : {a, b, t})
        SetPlanMembership(doc, plan, PlanFlatTables, q, true);
    // The third value holds the table's plan bits. The table is a member from here on but counts
    // only once its item is enabled.
    doc.questionnaire.crossTables.push_back({a, b, plan.NumPlan});
    // The text question is not counted: it has no flat table.
    EXPECT_EQ(2, CountPlanElements(doc, plan).total);
    ItemEnabled(plan.subPlans[PlanCrossTables]) = 1;
    EXPECT_EQ(3, CountPlanElements(doc, plan).total);
    struct Case
    {
        int observations, variable, strata, total;
    };
    // Each pass makes 3 elements. With -1, 3 strata give 3 + 1 passes, so 12; with -2, B's 5
    // categories give 15 and the text question gives no pass, so 0; with 0 there is one pass
    // whatever the strata.
    const Case cases[] = {{-1, -1, 3, 12}, {-2, b, 0, 15}, {-2, t, 0, 0}, {0, -1, 3, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.observations);
        doc.selection.strata.clear();
        Strata(c.strata);
        plan.Observations = c.observations;
        plan.Variable = c.variable;
        EXPECT_EQ(c.total, CountPlanElements(doc, plan).total);
    }
    // A disabled item keeps its bits but counts nothing.
    plan.Observations = 0;
    ItemEnabled(plan.subPlans[PlanFlatTables]) = 0;
    const PlanCounts counts = CountPlanElements(doc, plan);
    EXPECT_EQ(0, counts.items[PlanFlatTables]);
    EXPECT_EQ(1, counts.total);
    // Membership takes both the bit and the enabled item: the bit is still there, yet IsInPlan
    // says no.
    EXPECT_NE(0, doc.Question(a).Plan & plan.NumPlan);
    EXPECT_FALSE(IsInPlan(doc, plan, PlanFlatTables, a));
    EXPECT_EQ(Fr("Ce plan comporte 1 analyse(s).") + "\r\n", PlanSummaryText(counts.total));
}

TEST_F(AnalysisPlansTest, TooManyElementsAreRefusedWithTheMessage)
{
    // 2000 is the largest size accepted.
    EXPECT_TRUE(AcceptPlanSize(2000));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(AcceptPlanSize(2001));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(Fr("Le plan comporte trop d'analyses. Procéder par étapes."), messages.shown[0]);
}

TEST_F(AnalysisPlansTest, PlansSavedAndReadAgainKeepEveryKey)
{
    ASSERT_EQ(0, NewAnalysisPlan(doc, "Vague 1"));
    ASSERT_EQ(1, NewAnalysisPlan(doc));
    PlanRecord& plan = Plan(0);
    plan.Observations = -2;
    plan.Variable = b;
    plan.Verbose = 19;
    plan.Strate = 2;
    // The two items get different chart types, so a value stored under the wrong item is noticed
    // on reading.
    ItemChart(plan.subPlans[PlanCrossTables]) = 1;
    ItemChartType(plan.subPlans[PlanCrossTables]) = 0;
    ItemChart(plan.subPlans[PlanFlatTables]) = 1;
    ItemChartType(plan.subPlans[PlanFlatTables]) = 4;
    ItemMainChart(plan.subPlans[PlanCrossTables]) = 1;
    ItemOtherCharts(plan.subPlans[PlanCrossTables]) = 1;
    SetPlanMembership(doc, plan, PlanFlatTables, b, true);
    SetPlanMembership(doc, Plan(1), PlanFlatTables, b, true);
    // The survey's description with its questions, as its save writes it.
    QuestionnaireDescription written;
    written.plans = doc.questionnaire.plans;
    // The questions pushed below still belong to the document.
    written.ownsQuestionRecords = false;
    written.Version = 5000;
    for (int q = 0; q < doc.QuestionCount(); ++q)
        written.questions.push_back(&doc.Question(q));
    const std::string bytes = WriteQuestionnaireDescriptionBytes(written);
    QuestionnaireDescription read;
    ASSERT_EQ(0, ReadQuestionnaireDescriptionBytes(bytes.data(), bytes.size(), read, QueReadAll));
    ASSERT_EQ(2u, read.plans.size()) << bytes;
    const PlanRecord& back = read.plans[0];
    EXPECT_STREQ("Vague 1", back.NomPlan.Get());
    EXPECT_EQ(-2, back.Observations);
    EXPECT_EQ(b, back.Variable);
    EXPECT_EQ(19, back.Verbose);
    EXPECT_EQ(2, back.Strate);
    EXPECT_EQ(1, back.NumPlan);
    EXPECT_EQ(2, read.plans[1].NumPlan);
    for (int item = 0; item < PlanItemKinds; ++item)
    {
        SCOPED_TRACE(item);
        const SubPlanRecord& x = plan.subPlans[static_cast<std::size_t>(item)];
        const SubPlanRecord& y = back.subPlans[static_cast<std::size_t>(item)];
        EXPECT_EQ(x.Dedans, y.Dedans);
        EXPECT_EQ(x.Choix1, y.Choix1);
        EXPECT_EQ(x.Choix2, y.Choix2);
        EXPECT_EQ(x.fourth, y.fourth);
        EXPECT_EQ(x.Choix3, y.Choix3);
        EXPECT_EQ(x.Choix4, y.Choix4);
    }
    ASSERT_GT(read.questions.size(), static_cast<std::size_t>(b));
    // B is in both plans, so bits 1 and 2 come back together as 3.
    EXPECT_EQ(3, read.questions[static_cast<std::size_t>(b)]->Plan);
}
