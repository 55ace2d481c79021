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
// The active caption's colour, and that of the home panel's bars.
constexpr unsigned long ActiveCaptionColour = 0x000080;
constexpr unsigned long PanelBarColour = 0x3465A4;
constexpr const char* PhysiologySav = "/usr/share/pspp/examples/physiology.sav";

class QuorinSpssImportRoad : public QuorinRoad
{
protected:
    // The dialog of that title, once shown, shows its caption (the active
    // caption's colour) on the screen: nothing covers it. Then brought to
    // the front for the keys; 0 when it never shows.
    unsigned long ExpectShownInFront(const std::string& title, const std::string& step, int milliseconds = 15000)
    {
        const unsigned long dialog = session->FindWindow(title, milliseconds);
        if (dialog == 0)
        {
            ADD_FAILURE() << "no window " << title << "; " << ReadWholeFile(root + "/quorin.log");
            return 0;
        }
        int shown = 0;
        (void)WaitUntil([&] { return (shown = WindowPixels(dialog, ActiveCaptionColour)) >= 2000; },
                        "the caption of " + title, 3000);
        Shoot(step);
        EXPECT_GE(shown, 2000) << title << " is hidden";
        return session->Activate(dialog) ? dialog : 0;
    }
};

} // namespace

// From the start screen, "Ouvrir une enquête": its file chooser in front
// of the home panel (before, the panel, a window the window manager left
// alone, covered every dialog while the keys went to them); the sample
// opened, "Fichier" > "Ouvrir un fichier de données...", "Une étude
// statistique" (SPSS), PSPP's physiology.sav and the import's options as
// offered: each dialog shows in front, the imported survey opens with its
// home panel in front of the main window, and Ctrl+Q ends the program,
// leaving no lock.
TEST_P(QuorinSpssImportRoad, AfterAnImportTheHomePanelIsInFrontAndCtrlQQuits)
{
    ASSERT_TRUE(std::filesystem::exists(PhysiologySav)) << "PSPP's examples come with the pspp package";
    ASSERT_TRUE(MakeEmptyFolder(root + "/spss"));
    const std::string sav = root + "/spss/physiology.sav";
    std::filesystem::copy_file(PhysiologySav, sav);
    ASSERT_TRUE(StartQuorin({}));
    const unsigned long main = WaitForMainWindow();
    ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
    const unsigned long start = FindStartScreen();
    ASSERT_NE(start, 0u) << "no start screen";
    ASSERT_TRUE(session->Activate(start));
    // "Ouvrir une enquête", after "Nouvelle enquête" which has the focus.
    ASSERT_TRUE(session->Keys("Tab Return"));
    ExpectShownInFront("^Ouvrir une enqu", "survey-chooser");
    ASSERT_TRUE(session->Type(surveyFolder + "/enquete.que"));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForFile(surveyFolder + "/enquete.lck"));
    WindowBox sample;
    ASSERT_NE(FindHomePanel(sample), 0u) << "no home panel of the sample";
    ASSERT_TRUE(ChooseMenuItemAt(main, FileMenuX, FileMenuY, OpenDataItemX, OpenDataItemY, "file-menu"));
    const unsigned long kinds = ExpectShownInFront("^Ouvrir un fichier de donn", "data-kinds");
    ASSERT_NE(kinds, 0u);
    ASSERT_TRUE(ClickInFrame(kinds, StudyRadioX, StudyRadioY));
    Shoot("kinds");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^S.*lectionner le fichier de donn"), 0u);
    ASSERT_TRUE(session->Type(sav));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ExpectShownInFront("^Ouvrir un fichier SPSS", "spss-options"), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    // The import's report: height keeps its decimals.
    ASSERT_NE(ExpectShownInFront("^Quorin$", "import-report", 30000), 0u);
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(WaitForFile(root + "/spss/physiology.lck"));
    session->WaitScreenStill();
    Shoot("imported");
    // The home panel of the new survey in front of the main window (its
    // blue bars show), and still in front once the main window is clicked.
    WindowBox panel;
    const unsigned long home = FindHomePanel(panel);
    ASSERT_NE(home, 0u) << "no home panel after the import";
    EXPECT_GT(WindowPixels(home, PanelBarColour), 5000) << "the home panel is hidden";
    ASSERT_TRUE(session->ClickInWindowAndAnswer(main, 20, 400));
    Shoot("main-clicked");
    EXPECT_GT(WindowPixels(home, PanelBarColour), 5000) << "the home panel went behind the main window";
    // Ctrl+Q, typed as a user types it, quits at once.
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    EXPECT_FALSE(std::filesystem::exists(root + "/spss/physiology.lck"));
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinSpssImportRoad, ::testing::Bool(), RoadName);

} // namespace roads
