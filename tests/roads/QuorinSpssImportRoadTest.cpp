#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadGuard.h"

#include <filesystem>

namespace roads
{
namespace
{

// The "Fichier" menu and its item "Ouvrir un fichier de données..." (command 6).
constexpr int FileMenuX = 31, FileMenuY = 31, OpenDataItemX = 112, OpenDataItemY = 152;
// In "Ouvrir un fichier de données": the radio "Une étude statistique" (its
// combo offers SPSS first).
constexpr int StudyRadioX = 30, StudyRadioY = 76;
// The colour of the home panel's bars.
constexpr unsigned long PanelBarColour = 0x3465A4;
constexpr const char* PhysiologySav = "/usr/share/pspp/examples/physiology.sav";

class QuorinSpssImportRoad : public QuorinRoad
{
};

} // namespace

// With the sample open, "Fichier" > "Ouvrir un fichier de données...", "Une étude statistique" (SPSS), PSPP's
// physiology.sav and the import's options as offered: the imported survey
// opens with its home panel in front of the main window, and Ctrl+Q ends
// the program, leaving no lock.
TEST_P(QuorinSpssImportRoad, AfterAnImportTheHomePanelIsInFrontAndCtrlQQuits)
{
    ASSERT_TRUE(std::filesystem::exists(PhysiologySav)) << "PSPP's examples come with the pspp package";
    ASSERT_TRUE(MakeEmptyFolder(root + "/spss"));
    const std::string sav = root + "/spss/physiology.sav";
    std::filesystem::copy_file(PhysiologySav, sav);
    const unsigned long main = StartAtHomePanel();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseMenuItemAt(main, FileMenuX, FileMenuY, OpenDataItemX, OpenDataItemY, "file-menu"));
    const unsigned long kinds = ActivateWhenShown("^Ouvrir un fichier de donn");
    ASSERT_NE(kinds, 0u);
    ASSERT_TRUE(ClickInFrame(kinds, StudyRadioX, StudyRadioY));
    Shoot("kinds");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^S.*lectionner le fichier de donn"), 0u);
    ASSERT_TRUE(session->Type(sav));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Ouvrir un fichier SPSS"), 0u);
    Shoot("spss-options");
    ASSERT_TRUE(session->Keys("Return"));
    // The import's report: height keeps its decimals.
    ASSERT_NE(ActivateWhenShown("^Quorin$", 30000), 0u);
    Shoot("import-report");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForFile(root + "/spss/physiology.lck"));
    RoadPause(1500);
    Shoot("imported");
    // The home panel of the new survey in front of the main window (its
    // blue bars show), and still in front once the main window is clicked.
    WindowBox panel;
    const unsigned long home = FindHomePanel(panel);
    ASSERT_NE(home, 0u) << "no home panel after the import";
    EXPECT_GT(WindowPixels(home, PanelBarColour), 5000) << "the home panel is hidden";
    ASSERT_TRUE(session->ClickInWindow(main, 20, 400));
    RoadPause(800);
    Shoot("main-clicked");
    EXPECT_GT(WindowPixels(home, PanelBarColour), 5000) << "the home panel went behind the main window";
    // Ctrl+Q, typed as a user types it, quits at once.
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    EXPECT_FALSE(std::filesystem::exists(root + "/spss/physiology.lck"));
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinSpssImportRoad, ::testing::Bool(), RoadName);

} // namespace roads
