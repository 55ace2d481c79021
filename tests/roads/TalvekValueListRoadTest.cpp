#include "tests/roads/TalvekRoad.h"

#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadScreenshot.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
        // The desktop's opener is a stub that records what it was given.
        std::filesystem::create_directories(root + "/bin");
        std::filesystem::remove(root + "/opened.txt");
        const std::string opener = root + "/bin/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << root << "/opened.txt'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        variables.push_back("PATH=" + root + "/bin:" + (path ? path : "/usr/bin:/bin"));
    }
};

// The processes whose parent is `parent`.
std::vector<int> ChildrenOf(int parent)
{
    std::vector<int> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state;
        int ppid = 0;
        if (rest >> state >> ppid && ppid == parent)
            children.push_back(std::stoi(name));
    }
    return children;
}

} // namespace

TEST_P(TalvekValueListRoad, TheStructuredListShowsInTheViewerAndOpensInTheBrowserOnRequest)
{
    // Places on the screen of the forms stage (1600x1000, the sample study).
    constexpr int TableIconX = 20, TableIconY = 140;        // explorer, in the frame
    constexpr int ValueListTabX = 432, ValueListTabY = 149; // in the frame
    constexpr int ListTextX = 530, ListTextY = 265, ListOkX = 575, ListOkY = 410;
    constexpr int ViewerX = 225, ViewerY = 265, ViewerWidth = 520, ViewerHeight = 240;
    constexpr int OpenOutsideX = 662, OpenOutsideY = 242;
    constexpr unsigned long ShadedRow = 0xEDF3FE;

    const unsigned long frame = OpenFormsStage();
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(ClickIn(frame, TableIconX, TableIconY));
    Shoot("database-sheet");
    ASSERT_TRUE(ClickIn(frame, ValueListTabX, ValueListTabY));
    ASSERT_NE(session->FindWindow("^Texte de la liste"), 0u);
    ASSERT_TRUE(session->ClickAt(ListTextX, ListTextY));
    ASSERT_TRUE(session->Type("[sexe];[age];texte"));
    ASSERT_TRUE(session->ClickAt(ListOkX, ListOkY));
    ASSERT_TRUE(session->WaitWindowGone("^Texte de la liste"));
    Shoot("page");

    // The list shows inside the program, its every other row shaded, and no
    // browser was started for it.
    // A loaded machine may paint the page a little after the dialog closed.
    long shaded = 0;
    for (int wait = 0; wait < 50 && shaded <= 500; ++wait)
    {
        shaded = CountScreenPixels(session->GetDisplayName(), ViewerX, ViewerY, ViewerWidth, ViewerHeight, ShadedRow);
        if (shaded <= 500)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(shaded, 500);
    EXPECT_TRUE(ChildrenOf(talvek.GetPid()).empty());
    EXPECT_FALSE(std::filesystem::exists(root + "/opened.txt"));

    // "Ouvrir dans le navigateur" hands the page file to the desktop's opener.
    ASSERT_TRUE(session->ClickAt(OpenOutsideX, OpenOutsideY));
    for (int wait = 0; wait < 50 && ReadWholeFile(root + "/opened.txt").empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string opened = ReadWholeFile(root + "/opened.txt");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << opened;
    const std::string page = opened.substr(0, opened.find('\n'));
    EXPECT_EQ(std::filesystem::path(page).extension(), ".htm") << page;
    EXPECT_TRUE(std::filesystem::exists(page)) << page;
    EXPECT_NE(ReadWholeFile(page).find("Homme"), std::string::npos);

    QuitByFileMenu(frame);
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekValueListRoad, ::testing::Values(false), RoadName);

} // namespace roads
