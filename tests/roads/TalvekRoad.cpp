#include "tests/roads/TalvekRoad.h"

#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

std::string CurrentTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

} // namespace

std::string RoadName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; }

void TalvekRoad::SetUp()
{
    root = std::string(ROADS_OUTPUT_DIR) + "/" + CurrentTestName();
    studyFolder = root + "/study";
    ASSERT_TRUE(MakeEmptyFolder(studyFolder));
    ASSERT_TRUE(MakeEmptyFolder(root + "/home/config"));
    ASSERT_TRUE(CopyFolderFiles(std::string(SUITE_SOURCE_DIR) + "/data/samples", studyFolder));
    before = ReadFolder(studyFolder);
    ASSERT_FALSE(before.empty());
    session = std::make_unique<RoadSession>(root);
    // No display is no road: this fails rather than skips.
    ASSERT_TRUE(session->StartDisplay()) << session->GetError();
    if (WithWindowManager())
    {
        ASSERT_TRUE(session->StartWindowManager()) << session->GetError();
    }
}

void TalvekRoad::TearDown()
{
    if (HasFailure() && session && !session->GetDisplayName().empty())
        (void)session->Screenshot(CurrentTestName() + ".failed");
    talvek.Stop();
    session.reset();
}

bool TalvekRoad::StartTalvek(const std::vector<std::string>& arguments)
{
    ProgramLaunch launch{TALVEK_PROGRAM, arguments, studyFolder,
                         {"HOME=" + root + "/home", "XDG_CONFIG_HOME=" + root + "/home/config",
                          "XDG_RUNTIME_DIR=" + root + "/home", "TMPDIR=" + root + "/home"},
                         root + "/talvek.log"};
    return session->Start(talvek, launch);
}

unsigned long TalvekRoad::WaitForStudyWindow() { return session->FindWindow("^Etude", 30000); }

void TalvekRoad::ExpectCleanExit(int milliseconds)
{
    EXPECT_EQ(talvek.WaitForExit(milliseconds), 0) << ReadWholeFile(root + "/talvek.log");
    EXPECT_FALSE(std::filesystem::exists(studyFolder + "/enquete.lck"));
}

void TalvekRoad::Shoot(const std::string& step)
{
    EXPECT_TRUE(session->Screenshot(CurrentTestName() + "." + step)) << step;
}

bool TalvekRoad::ClickIn(unsigned long window, int x, int y)
{
    const bool clicked = session->ClickInWindow(window, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return clicked;
}

} // namespace roads
