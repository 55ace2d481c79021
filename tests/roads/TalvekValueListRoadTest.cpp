#include "tests/roads/TalvekRoad.h"

#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadScreenshot.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace roads
{
namespace
{

class TalvekValueListRoad : public TalvekRoad
{
protected:
    void SetUp() override
    {
        TalvekRoad::SetUp();
        // The clicks are placed on the standard style's title buttons.
        UseStandardStyles();
        // The desktop's opener is a stub that records what it was given.
        const std::string openerPath = InstallOpenerStub();
        ASSERT_FALSE(openerPath.empty());
        variables.push_back(openerPath);
    }

    // The viewer's shaded pixels once there are more than 500 (a loaded
    // machine may paint the page a little after the dialog closed).
    long ShadedPixels(int x, int y, int width, int height, unsigned long shade) const
    {
        long shaded = 0;
        (void)WaitUntil(
            [&] { return (shaded = CountScreenPixels(session->GetDisplayName(), x, y, width, height, shade)) > 500; },
            "the list's shaded rows", 5000);
        return shaded;
    }

    // True once the opener stub has recorded something.
    bool WaitForOpener()
    {
        return WaitUntil([&] { return !ReadWholeFile(root + "/opened.txt").empty(); }, "the opener's call", 5000);
    }
};

} // namespace

TEST_P(TalvekValueListRoad, TheStructuredListShowsInTheViewerAndOpensInTheBrowserOnRequest)
{
    // Places on the screen of the forms stage (1600x1000, the sample study).
    constexpr int TableIconX = 20, TableIconY = 140;        // explorer, in the frame
    constexpr int ValueListTabX = 432, ValueListTabY = 149; // in the frame
    // The list's definition dialog, from its top left corner: its text and OK.
    constexpr int ListTextX = 323, ListTextY = 175, ListOkX = 368, ListOkY = 320;
    constexpr int ViewerX = 225, ViewerY = 265, ViewerWidth = 520, ViewerHeight = 240;
    constexpr int OpenOutsideX = 662, OpenOutsideY = 242;
    constexpr unsigned long ShadedRow = 0xEDF3FE;

    const unsigned long frame = OpenFormsStage();
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(ClickIn(frame, TableIconX, TableIconY));
    Shoot("database-sheet");
    ASSERT_TRUE(ClickIn(frame, ValueListTabX, ValueListTabY));
    ASSERT_NE(session->FindWindow("^Texte de la liste"), 0u);
    ASSERT_TRUE(ClickInDialog("^Texte de la liste", ListTextX, ListTextY));
    ASSERT_TRUE(session->Type("[sexe];[age];texte"));
    ASSERT_TRUE(ClickInDialog("^Texte de la liste", ListOkX, ListOkY));
    ASSERT_TRUE(session->WaitWindowGone("^Texte de la liste"));
    Shoot("page");

    // The list shows inside the program, its every other row shaded, and no
    // browser was started for it.
    const long shaded = ShadedPixels(ViewerX, ViewerY, ViewerWidth, ViewerHeight, ShadedRow);
    EXPECT_GT(shaded, 500);
    EXPECT_TRUE(ChildrenOf(talvek.GetPid()).empty());
    EXPECT_FALSE(std::filesystem::exists(root + "/opened.txt"));

    // "Ouvrir dans le navigateur" hands the page file to the desktop's opener.
    ASSERT_TRUE(session->ClickAt(OpenOutsideX, OpenOutsideY));
    ASSERT_TRUE(WaitForOpener());
    const std::string opened = ReadWholeFile(root + "/opened.txt");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << opened;
    const std::string page = opened.substr(0, opened.find('\n'));
    EXPECT_EQ(std::filesystem::path(page).extension(), ".htm") << page;
    EXPECT_TRUE(std::filesystem::exists(page)) << page;
    EXPECT_NE(ReadWholeFile(page).find("Homme"), std::string::npos);

    QuitByFileMenu(frame);
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

// The sample study's view: "sexe" and "region" grouped; the group card's
// "Liste de valeurs..." shows the structured list of its two questions in the
// program's own viewer (no process started), and the page menu's "Ouvrir
// dans le navigateur" hands that page file, and only it, to the desktop's opener.
TEST_P(TalvekValueListRoad, TheListOfAGroupCardShowsInTheViewerAndOpensInTheBrowserOnRequest)
{
    // In the views (1600x1000): an empty place of the view, the buttons of
    // "sexe" and "region", "Insertion > Groupe", the group card made of them
    // and its context menu's "Liste de valeurs...".
    constexpr int EmptyX = 691, EmptyY = 461, SexeX = 283, RegionX = 335, ButtonsY = 161;
    constexpr int InsertMenuX = 202, InsertMenuY = 31, GroupItemX = 233, GroupItemY = 71;
    constexpr int GroupCardX = 311, GroupCardY = 184, ValueListItemX = 377, ValueListItemY = 302;
    // From the dialogs' top left corners: the list's definition dialog (OK);
    // the list's dialog, its viewer, its page menu's button and "Ouvrir dans
    // le navigateur", OK.
    constexpr int DefinitionOkX = 368, DefinitionOkY = 320;
    constexpr int ViewerX = 18, ViewerY = 129, ViewerWidth = 466, ViewerHeight = 250;
    constexpr int PageMenuX = 381, PageMenuY = 101, OpenOutsideX = 433, OpenOutsideY = 184;
    constexpr int ListOkX = 449, ListOkY = 407;
    constexpr const char* ListDialog = "^Liste structur";
    constexpr unsigned long ShadedRow = 0xEDF3FE;
    const unsigned long frame = OpenViewsStage();
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(ClickAndWait(EmptyX, EmptyY));
    ASSERT_TRUE(ClickAndWait(SexeX, ButtonsY));
    std::string output;
    ASSERT_TRUE(session->XdoTool({"keydown", "shift"}, output));
    ASSERT_TRUE(ClickAndWait(RegionX, ButtonsY));
    ASSERT_TRUE(session->XdoTool({"keyup", "shift"}, output));
    ASSERT_TRUE(ClickAndWait(InsertMenuX, InsertMenuY));
    ASSERT_TRUE(ClickAndWait(GroupItemX, GroupItemY));
    Shoot("group");
    ASSERT_TRUE(session->ClickAndAnswer(GroupCardX, GroupCardY, 3));
    Shoot("context-menu");
    ASSERT_TRUE(ClickAndWait(ValueListItemX, ValueListItemY));
    ASSERT_NE(session->FindWindow("^Texte de la liste"), 0u);
    ASSERT_TRUE(ClickInDialogAndWait("^Texte de la liste", DefinitionOkX, DefinitionOkY));
    ASSERT_TRUE(session->WaitWindowGone("^Texte de la liste"));
    const unsigned long list = session->FindWindow(ListDialog);
    ASSERT_NE(list, 0u);
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(list, box));

    long shaded = 0;
    for (int wait = 0; wait < 50 && shaded <= 500; ++wait)
    {
        shaded = CountScreenPixels(session->GetDisplayName(), box.x + ViewerX, box.y + ViewerY, ViewerWidth,
                                   ViewerHeight, ShadedRow);
        if (shaded <= 500)
            (void)session->WaitScreenStill();
    }
    Shoot("list");
    EXPECT_GT(shaded, 500);
    EXPECT_TRUE(ChildrenOf(talvek.GetPid()).empty());
    EXPECT_FALSE(std::filesystem::exists(root + "/opened.txt"));

    ASSERT_TRUE(ClickInDialogAndWait(ListDialog, PageMenuX, PageMenuY));
    Shoot("page-menu");
    ASSERT_TRUE(ClickInDialogAndWait(ListDialog, OpenOutsideX, OpenOutsideY));
    ASSERT_TRUE(WaitForOpener());
    const std::string opened = ReadWholeFile(root + "/opened.txt");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << opened;
    const std::string page = opened.substr(0, opened.find('\n'));
    EXPECT_EQ(std::filesystem::path(page).extension(), ".htm") << page;
    const std::string text = ReadWholeFile(page);
    EXPECT_NE(text.find("Homme"), std::string::npos) << page;
    EXPECT_NE(text.find("Nord"), std::string::npos) << page;

    ASSERT_TRUE(ClickInDialogAndWait(ListDialog, ListOkX, ListOkY));
    ASSERT_TRUE(session->WaitWindowGone(ListDialog));
    // The view has a new card: the study asks to be saved, and "Non" leaves it as it was.
    ASSERT_NO_FATAL_FAILURE(QuitViewsAnswering(false));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekValueListRoad, ::testing::Values(false), RoadName);

} // namespace roads
