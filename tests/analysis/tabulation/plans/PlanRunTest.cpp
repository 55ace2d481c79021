/*
 * Checks how an analysis plan is run from end to end: the passes it makes, the pieces it pastes,
 * how it stops and what state it leaves behind. The fixture opens a small survey with one plan
 * holding two flat tables, and the tests change that plan's fields before calling the run. Pieces
 * arrive in a recording report installed in place of the real output, so a test reads back their
 * codes, texts and order. The run state is global: its stop hook must be set before the run, and
 * its element count is read afterwards.
 */
#include "analysis/tabulation/plans/PlanRun.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/plans/AnalysisPlans.h"
#include "analysis/tabulation/plans/PlanProgress.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/plans/RecordedReport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorin;

namespace
{

// The recorders are declared before the guards that hold their addresses. Members are destroyed in
// reverse order, so a guard never outlives the object it points to.
class PlanRunTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        s = AddQuestion({.type = 1, .name = "S", .categories = "Homme;Femme", .categoryCount = 2});
        n = AddQuestion({.type = 1, .name = "N", .categories = "Un;Deux;Trois;Quatre;Cinq", .categoryCount = 5});
        Open();
        // Ten records give each category of S five answers and each of N two, and each pair of the
        // two exactly once. Record 7, for instance, answers 2 to S and 3 to N. The counts expected
        // further down follow from this.
        for (int i = 0; i < 10; ++i)
            Append({{static_cast<unsigned char>(i % 2 + 1)}, {static_cast<unsigned char>(i % 5 + 1)}});
        doc.selection.countsValid = false;
        // Emptied first so that the new plan lands at index 0, where Plan() looks for it.
        doc.questionnaire.plans.clear();
        ASSERT_EQ(0, NewAnalysisPlan(doc));
        SetPlanMembership(doc, Plan(), PlanFlatTables, s, true);
        SetPlanMembership(doc, Plan(), PlanFlatTables, n, true);
        CurrentSettings().reportAsText = 1;
        // The state is reset before the hook is set, since the assignment replaces the whole state
        // and would wipe the hook.
        PlanRun() = PlanRunState{};
        PlanRun().stopRequested = [] { return false; };
    }
    void TearDown() override
    {
        // This also drops the test's stop hook, which may hold references to locals of a test body
        // that has already ended.
        PlanRun() = PlanRunState{};
        FreeResultTable();
        TabulationFixture::TearDown();
    }
    // The reference points into the plans vector, so it must not be kept across a change in the
    // number of plans.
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
    // With -2 the run makes one pass per category of Variable, here the five of N, and goes
    // through the plan's two questions in each.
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
        // The expected heading comes from the same description function applied to a condition
        // built by hand. Modalites is indexed by answer code, which starts at 1, so pass 0 sets
        // entry 1 and pass 4 sets entry 5.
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

// The legend under a table is its commentary, the text the analysis window
// shows under it; without bit 16 there is none.
TEST_F(PlanRunTest, TheLegendOfATableIsTheCommentaryShownUnderIt)
{
    // The flat tables test their distribution, no longer even: the
    // commentary says so.
    for (int i = 0; i < 3; ++i)
        Append({{1}, {1}});
    // The added records bring S to 8 and 5 answers, and N to 5, 2, 2, 2 and 2.
    doc.selection.countsValid = false;
    // A reference into the shared display profiles: the bit set here would carry over to later
    // tests, so the old value is kept and put back at the end.
    std::int32_t& tests = DisplayProfileTables()[18][1];
    const std::int32_t before = tests;
    tests |= 0x10;
    std::vector<std::string> shown;
    for (const int q : {s, n})
    {
        // Preparing the table makes it the current result. Its notes are copied out before the
        // table is freed, in the order the plan runs the questions.
        ASSERT_TRUE(PrepareAnalysisTable(q, 1));
        ASSERT_NE(nullptr, CurrentResult());
        shown.push_back(CurrentResult()->Notes);
        FreeResultTable();
        ASSERT_NE(std::string::npos, shown.back().find("chi2 = ")) << "[" << shown.back() << "]";
    }
    // 16 asks for the legends alone; 1 | 2 asks for other texts without bit 16, so the list must
    // stay empty.
    for (const int verbose : {16, 1 | 2})
    {
        SCOPED_TRACE(verbose);
        report.pieces.clear();
        Plan().Verbose = verbose;
        ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
        std::vector<std::string> legends;
        // A legend is recognised by its place, a plain piece right after a table's text. Comparing
        // i + 1 with the size also holds for an empty list, where size() - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < report.pieces.size(); ++i)
            if (report.pieces[i].code == PieceTableText && report.pieces[i + 1].code == PiecePlain)
                legends.push_back(report.pieces[i + 1].text);
        EXPECT_EQ(verbose & 16 ? shown : std::vector<std::string>{}, legends);
    }
    tests = before;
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
    // The hook asks to stop from its first call, yet one element is still made: the run consults
    // it after an element, not before the first. A stopped run still returns 1.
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
    // One condition, the first category of S, serves as both stratum and filter. It keeps the
    // records with even i, 5 of the 10.
    auto stratum = std::make_unique<FilterRecord>();
    FilterCondition condition;
    ResetCondition(condition);
    condition.Operateur = -1;
    condition.Variable = s;
    condition.Compris = 1;
    condition.Modalites[1] = 1;
    stratum->conditions.push_back(condition);
    doc.selection.strata.push_back(std::move(stratum));
    // Strata are numbered from 1 here, so 1 is strata[0], and 0 stands for the whole sample.
    doc.selection.currentStratum = 1;
    // Copied from the stored stratum because the local pointer is empty once moved.
    doc.selection.activeFilter = std::make_unique<FilterRecord>(*doc.selection.strata[0]);
    doc.selection.filterActive = true;
    (void)ComputeFilterMembership(doc);
    // The selection must really be narrowed before the run; otherwise the 10 expected after it
    // would prove nothing.
    ASSERT_EQ(5, ComputeStratumMembership(doc));
    Plan().Observations = -1;
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_FALSE(doc.selection.filterActive);
    EXPECT_EQ(0, doc.selection.currentStratum);
    EXPECT_EQ(10, doc.selection.selectedCount);
}

TEST_F(PlanRunTest, NothingRunsWhenTheReportFileIsNotGiven)
{
    // The recorder now refuses to create the report. The run returns 0 and pastes nothing, but
    // still ends the report once.
    report.create = 0;
    EXPECT_EQ(0, RunAnalysisPlan(doc, Plan()));
    EXPECT_TRUE(report.pieces.empty());
    EXPECT_EQ(1, report.ended);
}

TEST_F(PlanRunTest, TheAutomaticPlanMarksEveryQuestionAndRunsTheFamiliesAsked)
{
    doc.questionnaire.crossTables.push_back({.Variable1 = s, .Variable2 = n, .Plan = 0});
    struct Case
    {
        int families;
        bool omitTitles;
        int tables, titles;
        bool crossMarked;
    };
    // Families are bits: 2 asks for the flat tables and 4 for the cross tables, so 6 gives 2 + 1 =
    // 3 tables.
    const Case cases[] = {
        {2, false, 2, 2, false}, // the flat tables with their titles
        {2, true, 2, 0, false},  // titles and legends omitted
        {4, false, 1, 1, true},  // the cross table only
        {6, false, 3, 3, true},
        {0, false, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        report.pieces.clear();
        // Clears the marks left by the previous case, so that the checks below see what this case
        // sets. The mask leaves the user's own plan bit in place.
        doc.Question(s).Plan &= ~static_cast<int>(AutomaticPlanBit);
        doc.questionnaire.crossTables[0].Plan = 0;
        // Building the record also marks the document: S gets the automatic bit whatever the
        // families, the cross table only when bit 4 is asked.
        const PlanRecord plan = AutomaticPlanRecord(doc, c.families, c.omitTitles);
        EXPECT_EQ(static_cast<int>(AutomaticPlanBit), plan.NumPlan);
        EXPECT_EQ(0, plan.Observations);
        // 31 is 1 + 2 + 4 + 8 + 16, the five low text bits together.
        EXPECT_EQ(c.omitTitles ? 0 : 31, plan.Verbose);
        EXPECT_NE(0, doc.Question(s).Plan & static_cast<int>(AutomaticPlanBit)) << c.families;
        EXPECT_EQ(c.crossMarked, (doc.questionnaire.crossTables[0].Plan & static_cast<int>(AutomaticPlanBit)) != 0)
            << c.families;
        for (const SubPlanRecord& item : plan.subPlans)
            EXPECT_EQ(0, item.Choix2);
        ASSERT_EQ(1, RunAutomaticPlan(doc, c.families, c.omitTitles));
        EXPECT_EQ(c.tables, report.Count(PieceTableText)) << c.families;
        EXPECT_EQ(c.titles, report.Count(PieceTitle)) << c.families;
        // The plan words of the automatic plan never touch the user's plan bit.
        EXPECT_NE(0, doc.Question(s).Plan & Plan().NumPlan);
    }
}

// The automatic analysis sent to the report goes through the installed plan
// run: the plan's heading first, then each flat table with its title.
TEST_F(PlanRunTest, TheAutomaticAnalysisToTheReportRunsAsATemporaryPlan)
{
    ASSERT_EQ(Service<AutomaticReporter>::Find(), nullptr);
    InstallAutomaticPlanReport();
    const int sent = ReportAutomaticFamilies(FamilyFlat, false, AutomaticAnalysis().reportElements);
    // No guard removes this reporter, so it is taken out by hand, before any assertion that could
    // leave the test early.
    Service<AutomaticReporter>::Install(nullptr);
    EXPECT_EQ(1, sent);
    ASSERT_FALSE(report.pieces.empty());
    EXPECT_EQ(PieceSecondText, report.pieces[0].code);
    EXPECT_NE(report.pieces[0].text.find(Fr("Plan '")), std::string::npos) << report.pieces[0].text;
    EXPECT_EQ(2, report.Count(PieceTableText));
    EXPECT_EQ(2, report.Count(PieceTitle));
    EXPECT_NE(0, doc.Question(n).Plan & static_cast<int>(AutomaticPlanBit));
}

// The progress window shows the item, the element and the counts after each
// element; a click of its cancel button stops the run after the element
// being made, the report ended with what it holds.
TEST_F(PlanRunTest, TheProgressWindowCountsTheElementsAndItsCancelButtonStopsTheRun)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    Plan().Observations = -2;
    Plan().Variable = n;
    struct Seen
    {
        std::string item, element, done, left;
    };
    std::vector<Seen> seen;
    // The buffer starts empty, so a line that cannot be read gives an empty string.
    const auto line = [](platform::HWND w, int id) {
        char text[256] = "";
        (void)platform::GetDlgItemText(w, id, text, sizeof text);
        return std::string(text);
    };
    // The hook serves as an observation point after each element. It returns false while the
    // window exists, so that the stop can come only from the cancel button; without a window it
    // ends the run.
    PlanRun().stopRequested = [&] {
        platform::HWND w = PlanProgressWindow();
        if (w == nullptr)
            return true;
        seen.push_back({line(w, PlanItemLine), line(w, PlanElementLine), line(w, PlanDoneCount), line(w, PlanLeftCount)});
        // The click is posted, not sent: it waits in the queue while the run goes on to the second
        // element, which is why the hook is called twice.
        if (seen.size() == 1)
            (void)platform::PostMessage(w, platform::WM_COMMAND, platform::IDCANCEL, 0);
        return false;
    };
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(nullptr, PlanProgressWindow()) << "closed at the end";
    ASSERT_EQ(2u, seen.size()) << "the click stops the run after the element it came during";
    EXPECT_FALSE(seen[0].item.empty());
    EXPECT_EQ(LoadScreenString(10402), seen[0].item);
    EXPECT_FALSE(seen[0].element.empty());
    // Two questions on five categories make 10 elements, so the counts go from 1 done and 9 left
    // to 2 and 8.
    EXPECT_EQ("1", seen[0].done);
    EXPECT_EQ("9", seen[0].left) << "2 questions on 5 categories";
    EXPECT_EQ("2", seen[1].done);
    EXPECT_EQ("8", seen[1].left);
    EXPECT_EQ(2, report.Count(PieceTableText));
    EXPECT_EQ(1, report.ended);
    EXPECT_EQ(PieceEnd, report.pieces.back().code);
}

// A questionnaire part starting at a question of the plan heads it: its
// title (bit 1, code 8) and subtitle (bit 2, code 0), before the question's
// table; without those bits, or without a part, nothing is pasted for it.
TEST_F(PlanRunTest, APartStartingAtAQuestionHeadsItWithItsTitleAndSubtitle)
{
    // Stands in for the lookup of parts: it answers index 0 of the questionnaire's parts for the
    // chosen question and -1, no part, for the others. The parts list must therefore hold one
    // entry.
    struct PartAtN : PlanParts
    {
        int at = -1;
        int PartStartingAt(const SurveyDocument&, int question) override { return question == at ? 0 : -1; }
    } parts;
    parts.at = n;
    ScopedService<PlanParts> installed{&parts};
    doc.questionnaire.parts.resize(1);
    doc.questionnaire.parts[0].Libelle.Set("Partie deux");
    doc.questionnaire.parts[0].Consigne.Set("Les nombres");
    struct Case
    {
        unsigned verbose;
        bool title, subtitle;
    };
    for (const Case c : {Case{1 | 2, true, true}, Case{1, true, false}, Case{2, false, true}, Case{16, false, false}})
    {
        SCOPED_TRACE(c.verbose);
        report.pieces.clear();
        Plan().Verbose = c.verbose;
        ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
        // Gives the position of the first piece matching both code and text, or -1. The code alone
        // would not do, since other texts can share it.
        const auto at = [this](int code, const std::string& text) {
            for (std::size_t i = 0; i < report.pieces.size(); ++i)
                if (report.pieces[i].code == code && report.pieces[i].text == text)
                    return static_cast<int>(i);
            return -1;
        };
        const int title = at(PieceHeading, "Partie deux"), subtitle = at(PiecePlain, "Les nombres");
        EXPECT_EQ(c.title, title >= 0);
        EXPECT_EQ(c.subtitle, subtitle >= 0);
        // Both come after the first question's table, before the second's.
        std::vector<int> tables;
        // N is the plan's second question, so its part's texts must fall between the two table
        // positions gathered here. A text that was not pasted has position -1 and is skipped.
        for (std::size_t i = 0; i < report.pieces.size(); ++i)
            if (report.pieces[i].code == PieceTableText)
                tables.push_back(static_cast<int>(i));
        ASSERT_EQ(2u, tables.size());
        for (const int piece : {title, subtitle})
            if (piece >= 0)
            {
                EXPECT_GT(piece, tables[0]);
                EXPECT_LT(piece, tables[1]);
            }
    }
    doc.questionnaire.parts.clear();
}
