#include "analysis/tabulation/plans/PlanAnalyses.h"
#include "analysis/tabulation/plans/PlanRun.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/plans/AnalysisPlans.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/plans/RecordedReport.h"

#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"

#include <gtest/gtest.h>

using namespace quorin;

namespace
{

grouperec PlanGroup(int type, const char* name, const std::vector<int>& questions, int plan)
{
    grouperec g;
    g.Type = type;
    g.Nom.Set(name);
    g.Plan = plan;
    g.Criteres.fill(-1);
    for (std::size_t k = 0; k < questions.size(); k++)
        g.Criteres[k] = questions[k];
    g.NbCriteres = static_cast<int>(questions.size());
    return g;
}

AnalysisRecord StoredAnalysis(int type, const std::vector<int>& first, const std::vector<int>& second, int plan)
{
    AnalysisRecord a;
    a.Type = type;
    a.NbVariables1 = static_cast<int>(first.size());
    std::copy(first.begin(), first.end(), a.Variables1.begin());
    a.NbVariables2 = static_cast<int>(second.size());
    std::copy(second.begin(), second.end(), a.Variables2.begin());
    a.Plan = plan;
    return a;
}

// Every result has a chart, drawn as an empty picture; the form the result
// had when its chart was drawn is kept.
class PlanPictures : public ResultPictures
{
public:
    bool HasChart() override { return true; }
    PictureRecord* MakeTablePicture() override { return &record; }
    PictureRecord* MakeChartPicture() override
    {
        chartForm = CurrentResult() != nullptr ? CurrentResult()->DisplayForm : -1;
        return &record;
    }
    PictureRecord record;
    int chartForm = -1;
};

class PlanTypeLists : public SummaryTypeLists
{
public:
    std::vector<grouperec> TypeLists(const SurveyDocument&) override { return lists; }
    std::vector<grouperec> lists;
};

} // namespace

// The plan's group tables, recap tables and stored analyses: each element
// built as a result and its pieces pasted, in the run's order.
class PlanElementsTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        s = AddQuestion({.type = 1, .name = "S", .categories = "Homme;Femme", .categoryCount = 2});
        n = AddQuestion({.type = 1, .name = "N", .categories = "Un;Deux;Trois", .categoryCount = 3});
        // T answers as N: their cross table calls for a factor map.
        t = AddQuestion({.type = 1, .name = "T", .categories = "Un;Deux;Trois", .categoryCount = 3});
        Open();
        for (int i = 0; i < 12; ++i)
            Append({{static_cast<unsigned char>(i % 2 + 1)}, {static_cast<unsigned char>(i % 3 + 1)},
                    {static_cast<unsigned char>(i % 3 + 1)}});
        doc.selection.countsValid = false;
        doc.questionnaire.plans.clear();
        ASSERT_EQ(0, NewAnalysisPlan(doc));
        bit = Plan().NumPlan;
        for (SubPlanRecord& item : Plan().subPlans)
            ItemEnabled(item) = 0;
        Plan().Verbose = 1;
        lists.lists = {PlanGroup(4000, "Liste des fermées", {s, n}, 0)};
        doc.questionnaire.groups = {PlanGroup(2000, "Groupe SN", {s, n}, bit),
                                    PlanGroup(2000, "Groupe hors plan", {n, s}, 0)};
        doc.questionnaire.analyses = {StoredAnalysis(MultipleJoined, {n, s}, {}, bit),
                                      StoredAnalysis(7, {s}, {n}, bit),
                                      StoredAnalysis(MultipleJoined, {n}, {}, 0)};
        MultipleTables() = MultipleTablesState{};
        CurrentSettings().reportAsText = 1;
        PlanRun() = PlanRunState{};
        PlanRun().stopRequested = [] { return false; };
    }
    void TearDown() override
    {
        PlanRun() = PlanRunState{};
        CloseResultTable();
        MultipleTables() = MultipleTablesState{};
        Characteristics() = CharacteristicsSetup{};
        TabulationFixture::TearDown();
    }
    PlanRecord& Plan() { return doc.questionnaire.plans[0]; }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const Piece& p : report.pieces)
            if (p.code == PieceTitle)
                titles.push_back(p.text);
        return titles;
    }

    int s = -1, n = -1, t = -1, bit = 0;
    PlanTypeLists lists;
    ScopedService<SummaryTypeLists> listsInstalled{&lists};
    PlanPictures pictures;
    ScopedService<ResultPictures> picturesInstalled{&pictures};
    RecordedReport report;
    ScopedService<ReportOutput> reportInstalled{&report};
    ReportClipboardTap tap{nullptr};
    ScopedService<ClipboardSession> tapInstalled{&tap};
};

TEST_F(PlanElementsTest, EachItemRunsItsElementsInThePlanAndCountsThem)
{
    struct Case
    {
        int item;
        int counted; // elements of the item the plan counts (and runs)
        int kind;    // the result kind each one is
    };
    const Case cases[] = {
        {PlanGroupTables, 1, MultipleJoined},   // the group in the plan only
        {PlanRecapTables, 1, SummaryClosedKind}, // every recap table, no plan word
        {PlanMultipleTables, 1, MultipleJoined}, // the stored joined table in the plan
        {PlanCharacteristics, 1, 7},
        {PlanCrossedMeans, 0, 0},               // no stored analysis of its kinds
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        report.pieces.clear();
        for (SubPlanRecord& item : Plan().subPlans)
            ItemEnabled(item) = 0;
        ItemEnabled(Plan().subPlans[static_cast<std::size_t>(c.item)]) = 1;
        EXPECT_EQ(c.counted, CountPlanElements(doc, Plan()).total);
        ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
        EXPECT_EQ(c.counted, PlanRun().elements);
        EXPECT_EQ(c.counted, report.Count(PieceTableText));
        EXPECT_EQ(c.counted, static_cast<int>(Titles().size()));
        EXPECT_EQ(nullptr, CurrentResult()) << "each element is released";
    }
}

TEST_F(PlanElementsTest, TheItemsRunInTheRunsOrderWithTheirTitles)
{
    for (const int item : {PlanGroupTables, PlanRecapTables, PlanMultipleTables, PlanCharacteristics})
        ItemEnabled(Plan().subPlans[static_cast<std::size_t>(item)]) = 1;
    ASSERT_EQ(4, CountPlanElements(doc, Plan()).total);
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    std::vector<std::string> tables;
    for (const Piece& p : report.pieces)
        if (p.code == PieceTableText)
            tables.push_back(p.text);
    ASSERT_EQ(4u, tables.size());
    // Groups (S then N), recaps (the categories), the characteristics
    // (item 6: the whole sample's row) before the multiple tables (item 4: N then S).
    const auto before = [](const std::string& text, const char* a, const char* b) {
        return text.find(a) != std::string::npos && text.find(a) < text.find(b);
    };
    EXPECT_TRUE(before(tables[0], "\nS\t", "\nN\t")) << tables[0];
    EXPECT_NE(std::string::npos, tables[1].find("Homme 6")) << tables[1];
    EXPECT_NE(std::string::npos, tables[2].find("ENSEMBLE")) << tables[2];
    EXPECT_TRUE(before(tables[3], "\nN\t", "\nS\t")) << tables[3];
    const std::vector<std::string> titles = Titles();
    ASSERT_EQ(4u, titles.size());
    EXPECT_NE(std::string::npos, titles[1].find("Liste des ferm")) << titles[1];
    EXPECT_NE(std::string::npos, titles[2].find("caract")) << titles[2];
    EXPECT_EQ(titles[3], titles[0]) << "both joined tables have the same title";
    EXPECT_EQ(PieceEnd, report.pieces.back().code);
}

// A disabled item keeps its elements' plan bits, counts nothing and runs
// nothing; a stored analysis whose questions are gone makes no element.
TEST_F(PlanElementsTest, ADisabledItemOrAnAnalysisWithoutQuestionsProducesNothing)
{
    ItemEnabled(Plan().subPlans[PlanGroupTables]) = 0;
    ItemEnabled(Plan().subPlans[PlanMultipleTables]) = 1;
    EXPECT_EQ(1, CountPlanElements(doc, Plan()).total);
    doc.questionnaire.analyses[0] = StoredAnalysis(MultipleJoined, {57}, {}, bit);
    EXPECT_FALSE(PrepareStoredAnalysis(doc.questionnaire.analyses[0]));
    EXPECT_EQ(nullptr, CurrentResult());
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(0, report.Count(PieceTableText));
    EXPECT_NE(0, doc.questionnaire.groups[0].Plan & bit) << "the disabled item's element keeps its bit";
}

// The pieces of a stored analysis by its kind: a multiple table with its
// chart when the item wants it, a characteristics table with its table
// whatever the item wants, nothing for a kind without an output.
TEST_F(PlanElementsTest, AStoredAnalysisPastesThePiecesOfItsKind)
{
    struct Case
    {
        int kind;
        int table, chart; // what the item wants
        int tables, pictures, ends; // a table as text comes after a blank line
    };
    const Case cases[] = {
        {MultipleJoined, 1, 0, 1, 0, 2},
        {MultipleJoined, 0, 1, 0, 1, 1},
        {MultipleJoined, 1, 1, 1, 1, 2},
        {7, 0, 0, 1, 0, 2},
        {20, 1, 1, 0, 0, 0},
    };
    ASSERT_TRUE(PrepareStoredAnalysis(doc.questionnaire.analyses[0]));
    const int form = CurrentResult()->DisplayForm;
    ASSERT_NE(1, form);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        report.pieces.clear();
        SubPlanRecord& item = Plan().subPlans[PlanMultipleTables];
        ItemTable(item) = c.table;
        ItemChart(item) = c.chart;
        ReportPlanElement(Plan(), PlanMultipleTables, c.kind);
        EXPECT_EQ(c.tables, report.Count(PieceTableText));
        EXPECT_EQ(c.pictures, report.Count(PiecePicture));
        EXPECT_EQ(c.ends, report.Count(PieceEnd));
        if (c.pictures > 0)
        {
            EXPECT_EQ(1, pictures.chartForm) << "drawn as a chart";
            EXPECT_EQ(form, CurrentResult()->DisplayForm) << "the table keeps its own form";
        }
    }
    CloseResultTable();
}

// A cross table's main chart is its factor map, after its caption, when the
// table calls for one; a table too small for a map (2 rows) gives none.
TEST_F(PlanElementsTest, ACrossTableWantingItsMainChartGivesItsFactorMap)
{
    struct Case
    {
        int row, column;
        int mainChart;
        int captions;
    };
    const Case cases[] = {
        {n, t, 1, 1},
        {n, t, 0, 0},
        {s, n, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.row << " x " << c.column << " main " << c.mainChart);
        report.pieces.clear();
        doc.questionnaire.crossTables = {{.Variable1 = c.row, .Variable2 = c.column, .Plan = bit}};
        for (SubPlanRecord& item : Plan().subPlans)
            ItemEnabled(item) = 0;
        SubPlanRecord& cross = Plan().subPlans[PlanCrossTables];
        ItemEnabled(cross) = 1;
        ItemMainChart(cross) = c.mainChart;
        ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
        EXPECT_EQ(1, report.Count(PieceTableText));
        EXPECT_EQ(c.captions, report.Count(PieceCaption));
        EXPECT_EQ(c.captions, report.Count(PiecePicture));
        if (c.captions > 0)
        {
            EXPECT_EQ(3, pictures.chartForm) << "drawn as the map";
            std::size_t caption = 0;
            while (report.pieces[caption].code != PieceCaption)
                ++caption;
            EXPECT_EQ(PiecePicture, report.pieces[caption + 1].code);
        }
    }
}

// A stored table of questions of unequal sizes (kind 14) is made again as
// its summary table, one row per question.
TEST_F(PlanElementsTest, AStoredTableOfUnequalQuestionsIsMadeAgainAsItsSummary)
{
    doc.questionnaire.analyses[0] = StoredAnalysis(MultipleUnequal, {s, n}, {}, bit);
    ASSERT_TRUE(PrepareStoredAnalysis(doc.questionnaire.analyses[0]));
    ASSERT_NE(nullptr, CurrentResult());
    EXPECT_EQ(MultipleUnequal, CurrentResult()->Kind);
    EXPECT_EQ(2, CurrentResult()->RowCount);
    doc.questionnaire.analyses[0] = StoredAnalysis(MultipleNumeric, {57}, {}, bit);
    EXPECT_FALSE(PrepareStoredAnalysis(doc.questionnaire.analyses[0])) << "its questions are gone";
    EXPECT_EQ(nullptr, CurrentResult());
}

namespace
{

// The analyses above the tables as the plan run calls them: what each
// call got, a piece of its own per report, and a refusal on demand.
class RecordedAnalyses : public PlanAnalysesAboveTables
{
public:
    bool Prepare(const AnalysisRecord& analysis) override
    {
        calls.push_back("prepare " + std::to_string(analysis.Type) + " " + std::to_string(analysis.Variables1[0]));
        return analysis.Type != refused;
    }
    void Report(const PlanRecord&, int item, int kind) override
    {
        calls.push_back("report " + std::to_string(item) + " " + std::to_string(kind));
        PlanPaste("analyse " + std::to_string(kind), PiecePlain);
    }
    void Finish() override { calls.push_back("finish"); }
    std::vector<std::string> calls;
    int refused = -1;
};

} // namespace

// Items 7 and 8 hand their stored analyses (a principal components analysis
// and a structured list here) to the analyses installed above the tables:
// each one made, reported with its item and kind and its end piece, then
// released; one they cannot make is counted and gives nothing; without them
// the items give nothing at all.
TEST_F(PlanElementsTest, TheAnalysesAboveTheTablesRunThroughTheirSlot)
{
    doc.questionnaire.analyses = {StoredAnalysis(8, {n, t}, {}, bit), StoredAnalysis(18, {s}, {n}, bit),
                                  StoredAnalysis(9, {s, t}, {}, bit)};
    for (SubPlanRecord& item : Plan().subPlans)
        ItemEnabled(item) = 0;
    ItemEnabled(Plan().subPlans[PlanMultivariate]) = 1;
    ItemEnabled(Plan().subPlans[PlanStructuredLists]) = 1;
    ASSERT_EQ(3, CountPlanElements(doc, Plan()).total);

    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(3, PlanRun().elements);
    EXPECT_EQ(1, report.Count(PieceEnd)) << "the report's heading alone";

    RecordedAnalyses analyses;
    analyses.refused = 9;
    ScopedService<PlanAnalysesAboveTables> installed{&analyses};
    report.pieces.clear();
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(3, PlanRun().elements);
    const std::vector<std::string> expected = {"prepare 8 " + std::to_string(n),
                                               "report " + std::to_string(PlanMultivariate) + " 8",
                                               "finish",
                                               "prepare 9 " + std::to_string(s),
                                               "prepare 18 " + std::to_string(s),
                                               "report " + std::to_string(PlanStructuredLists) + " 18",
                                               "finish"};
    EXPECT_EQ(expected, analyses.calls);
    std::vector<std::string> own;
    for (std::size_t k = 0; k < report.pieces.size(); ++k)
        if (report.pieces[k].text.rfind("analyse ", 0) == 0)
        {
            own.push_back(report.pieces[k].text);
            ASSERT_LT(k + 1, report.pieces.size());
            EXPECT_EQ(PieceEnd, report.pieces[k + 1].code) << "each ends its element";
        }
    EXPECT_EQ((std::vector<std::string>{"analyse 8", "analyse 18"}), own);
}

// The multivariate analyses' item lists and counts kinds 8 to 11 only, but
// runs every stored analysis in the plan that no other item runs as its own
// (a generalised table here through the installed analyses; a summary table
// of kind 12, which gives nothing); the tables of means by criteria, the
// characteristics and the crossed means are not run there. The crossed
// means' item lists, counts and runs the tables of means by criteria alone:
// its crossed means (20) and tables of numbers (21) are not listed.
TEST_F(PlanElementsTest, EachItemRunsTheStoredKindsItsRunTakes)
{
    doc.questionnaire.analyses = {StoredAnalysis(22, {s, n}, {}, bit), StoredAnalysis(8, {n, t}, {}, bit),
                                  StoredAnalysis(3, {s}, {n}, bit),     StoredAnalysis(20, {s, n, t}, {}, bit),
                                  StoredAnalysis(21, {s, n}, {2, 0}, bit), StoredAnalysis(12, {n, s}, {}, bit),
                                  StoredAnalysis(7, {s}, {n}, bit)};
    RecordedAnalyses analyses;
    ScopedService<PlanAnalysesAboveTables> installed{&analyses};
    struct Case
    {
        int item;
        int counted;
        int run;
        std::vector<std::string> calls;
    };
    const std::string multivariate = std::to_string(PlanMultivariate), means = std::to_string(PlanCrossedMeans);
    const Case cases[] = {
        {PlanMultivariate, 1, 3,
         {"prepare 22 " + std::to_string(s), "report " + multivariate + " 22", "finish",
          "prepare 8 " + std::to_string(n), "report " + multivariate + " 8", "finish"}},
        {PlanCrossedMeans, 1, 1, {"prepare 3 " + std::to_string(s), "report " + means + " 3", "finish"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        analyses.calls.clear();
        for (SubPlanRecord& item : Plan().subPlans)
            ItemEnabled(item) = 0;
        ItemEnabled(Plan().subPlans[static_cast<std::size_t>(c.item)]) = 1;
        EXPECT_EQ(c.counted, CountPlanElements(doc, Plan()).total);
        ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
        EXPECT_EQ(c.run, PlanRun().elements);
        EXPECT_EQ(c.calls, analyses.calls);
    }
    for (const int kind : {20, 21})
        EXPECT_FALSE(IsItemListedKind(PlanCrossedMeans, kind)) << kind;
    for (const int kind : {8, 9, 10, 11})
        EXPECT_TRUE(IsItemListedKind(PlanMultivariate, kind)) << kind;
    EXPECT_FALSE(IsItemListedKind(PlanMultivariate, 22));
}
