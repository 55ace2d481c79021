#include "analysis/tabulation/plans/PlanRun.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/plans/AnalysisPlans.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorin;

namespace
{

struct Piece
{
    int code;
    std::string text;
};

// The report as the plan run hands it its pieces.
class RecordedReport : public ReportOutput
{
public:
    int Begin() override
    {
        ++begun;
        return 1;
    }
    int CreateDocument() override { return create; }
    int Paste(int code) override
    {
        pieces.push_back({code, LastClipboardElement().text});
        return 0;
    }
    int Failed() override { return 0; }
    void End() override { ++ended; }

    int Count(int code) const
    {
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [code](const Piece& p) { return p.code == code; }));
    }
    std::vector<Piece> pieces;
    int begun = 0, ended = 0, create = 1;
};

class PlanRunTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        s = AddQuestion({.type = 1, .name = "S", .categories = "Homme;Femme", .categoryCount = 2});
        n = AddQuestion({.type = 1, .name = "N", .categories = "Un;Deux;Trois;Quatre;Cinq", .categoryCount = 5});
        Open();
        for (int i = 0; i < 10; ++i)
            Append({{static_cast<unsigned char>(i % 2 + 1)}, {static_cast<unsigned char>(i % 5 + 1)}});
        doc.selection.countsValid = false;
        doc.questionnaire.plans.clear();
        ASSERT_EQ(0, NewAnalysisPlan(doc));
        SetPlanMembership(doc, Plan(), PlanFlatTables, s, true);
        SetPlanMembership(doc, Plan(), PlanFlatTables, n, true);
        CurrentSettings().reportAsText = 1;
        PlanRun() = PlanRunState{};
        PlanRun().stopRequested = [] { return false; };
    }
    void TearDown() override
    {
        PlanRun() = PlanRunState{};
        FreeResultTable();
        TabulationFixture::TearDown();
    }
    PlanRecord& Plan() { return doc.questionnaire.plans[0]; }

    int s = -1, n = -1;
    RecordedReport report;
    ScopedService<ReportOutput> reportInstalled{&report};
    ReportClipboardTap tap{nullptr};
    ScopedService<ClipboardSession> tapInstalled{&tap};
};

} // namespace

TEST_F(PlanRunTest, EachCategoryOfTheQuestionIsAPassHeadedByItsCondition)
{
    Plan().Observations = -2;
    Plan().Variable = n;
    Plan().Verbose = 1 | 16;
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(1, report.begun);
    EXPECT_EQ(1, report.ended);
    std::vector<std::string> headings;
    for (const Piece& p : report.pieces)
        if (p.code == PieceHeading)
            headings.push_back(p.text);
    ASSERT_EQ(5u, headings.size());
    for (int c = 0; c < 5; ++c)
    {
        FilterCondition condition;
        ResetCondition(condition);
        condition.Operateur = -1;
        condition.Variable = n;
        condition.Compris = 1;
        condition.Modalites[static_cast<std::size_t>(c + 1)] = 1;
        std::string expected;
        (void)DescribeCondition(doc, condition, &expected);
        EXPECT_EQ(expected, headings[static_cast<std::size_t>(c)]) << c;
    }
    // Two tables a pass, each as text.
    EXPECT_EQ(10, report.Count(PieceTableText));
    EXPECT_EQ(10, report.Count(PieceTitle));
}

TEST_F(PlanRunTest, WithoutTextsOnlyTheTablesGo)
{
    Plan().Verbose = 0;
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(2, report.Count(PieceTableText));
    EXPECT_EQ(0, report.Count(PieceTitle));
    EXPECT_EQ(0, report.Count(PieceSecondText));
    EXPECT_EQ(0, report.Count(PieceHeading));
    // A blank line before each table, and the end of each element.
    EXPECT_EQ(4, report.Count(PieceEnd));
    EXPECT_EQ(PieceEnd, report.pieces.back().code);
}

TEST_F(PlanRunTest, StoppingAfterTheFirstElementLeavesItAloneAndEndsTheReport)
{
    Plan().Verbose = 1;
    PlanRun().stopRequested = [] { return true; };
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(1, PlanRun().elements);
    EXPECT_EQ(1, report.Count(PieceTableText));
    EXPECT_EQ(1, report.ended);
    ASSERT_FALSE(report.pieces.empty());
    EXPECT_EQ(PieceEnd, report.pieces.back().code);
}

TEST_F(PlanRunTest, AfterTheRunTheWholeSampleIsCurrentAndNoFilterActive)
{
    auto stratum = std::make_unique<FilterRecord>();
    FilterCondition condition;
    ResetCondition(condition);
    condition.Operateur = -1;
    condition.Variable = s;
    condition.Compris = 1;
    condition.Modalites[1] = 1;
    stratum->conditions.push_back(condition);
    doc.selection.strata.push_back(std::move(stratum));
    doc.selection.currentStratum = 1;
    doc.selection.activeFilter = std::make_unique<FilterRecord>(*doc.selection.strata[0]);
    doc.selection.filterActive = true;
    (void)ComputeFilterMembership(doc);
    ASSERT_EQ(5, ComputeStratumMembership(doc));
    Plan().Observations = -1;
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_FALSE(doc.selection.filterActive);
    EXPECT_EQ(0, doc.selection.currentStratum);
    EXPECT_EQ(10, doc.selection.selectedCount);
}

TEST_F(PlanRunTest, NothingRunsWhenTheReportFileIsNotGiven)
{
    report.create = 0;
    EXPECT_EQ(0, RunAnalysisPlan(doc, Plan()));
    EXPECT_TRUE(report.pieces.empty());
    EXPECT_EQ(1, report.ended);
}
