#include "tests/roads/QuorinRoad.h"

#include <csignal>

namespace roads
{
namespace
{

constexpr int ScreenWidth = 1600, ScreenHeight = 1000;

} // namespace

// The sample survey named on the command line: its home panel, the automatic
// analysis from the analysis stage, a results window wholly on the screen,
// then closed, and "Quitter Le Quorin": exit 0, nothing written, no lock left.
TEST_P(QuorinRoad, TheAutomaticAnalysisOfTheSampleOpensOnTheScreenAndTheProgramEndsCleanly)
{
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    const unsigned long results = RunAutomaticAnalysis();
    ASSERT_NE(results, 0u) << "no results window; " << ReadWholeFile(root + "/quorin.log");
    Shoot("results");
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(results, box));
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, ScreenWidth);
    EXPECT_LE(box.y + box.height, ScreenHeight);
    ASSERT_TRUE(session->Activate(results));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^RESULTATS"));
    WindowBox again;
    EXPECT_NE(FindHomePanel(again), 0u) << "the home panel comes back";
    Shoot("home-panel-again");
    // "Quitter Le Quorin" by its shortcut.
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectCleanEnd();
}

// Two termination requests with the results window open: the first closes
// it, the second the program, which ends through its exit.
TEST_P(QuorinRoad, TwoTerminationRequestsWithTheResultsWindowOpenEndTheProgram)
{
    ASSERT_TRUE(StartQuorin({surveyFolder + "/enquete.que"}));
    ASSERT_NE(WaitForMainWindow(), 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_NE(RunAutomaticAnalysis(), 0u) << ReadWholeFile(root + "/quorin.log");
    ASSERT_GT(quorin.GetPid(), 0);
    ASSERT_EQ(kill(quorin.GetPid(), SIGTERM), 0);
    EXPECT_TRUE(session->WaitWindowGone("^RESULTATS"));
    EXPECT_EQ(quorin.WaitForExit(500), -1) << "the first request closes only the results window";
    ASSERT_EQ(kill(quorin.GetPid(), SIGTERM), 0);
    ExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinRoad, ::testing::Bool(), RoadName);

} // namespace roads
