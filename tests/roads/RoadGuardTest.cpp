#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadGuard.h"
#include "tests/roads/RoadProcess.h"

#include "core/io/File.h"
#include "survey/files/DBase.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace roads
{
namespace
{

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

// The pid a program wrote into a file, once it has (0 when it never does).
pid_t WaitForPid(const std::string& path)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(RoadWait(10000));
    while (std::chrono::steady_clock::now() < end)
    {
        std::ifstream in(path);
        pid_t pid = 0;
        if (in >> pid && pid > 0)
            return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return 0;
}

// The test's own folder: the binary's parts run side by side.
std::string Folder()
{
    const std::string folder = std::string(ROADS_OUTPUT_DIR) + "/" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_TRUE(MakeEmptyFolder(folder));
    return folder;
}

} // namespace

// A survey the road reads while the program still writes it (here: half a
// file) is a failure of the road that names the reader's error; the test
// binary goes on.
TEST(RoadGuardTest, ASurveyReaderErrorIsAFailureOfTheRoadNotAStop)
{
    const std::string path = Folder() + "/half.que";
    std::ofstream(path) << "[Enquete]\r\nVersion=";
    EXPECT_NONFATAL_FAILURE(
        {
            DBase survey(File(path.c_str()), "half");
            (void)survey.Open(0, false, nullptr);
        },
        "the program showed the error");
}

// What a program started and left behind in its group (a child that outlives
// it) is ended by the stop of the program's process.
TEST(RoadGuardTest, AStopEndsWhatTheProgramLeftInItsGroup)
{
    const std::string pidFile = Folder() + "/child.pid";
    RoadProcess shell;
    ASSERT_TRUE(shell.Start(ProgramLaunch{"/bin/sh", {"-c", "sleep 60 & echo $! > '" + pidFile + "'"}, "", {}, ""}));
    EXPECT_EQ(shell.WaitForExit(10000), 0);
    const pid_t child = WaitForPid(pidFile);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(Alive(child));
    shell.Stop();
    for (int i = 0; i < 100 && Alive(child); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Alive(child)) << "the child outlived the stop";
}

// Every noted group is ended at once, as the binary's abort handler does.
TEST(RoadGuardTest, EndingTheNotedGroupsEndsEveryRunningProgram)
{
    RoadProcess first, second;
    ASSERT_TRUE(first.Start(ProgramLaunch{"/bin/sleep", {"60"}, "", {}, ""}));
    ASSERT_TRUE(second.Start(ProgramLaunch{"/bin/sleep", {"60"}, "", {}, ""}));
    EndRoadGroups();
    EXPECT_EQ(first.WaitForExit(5000), 128 + SIGKILL);
    EXPECT_EQ(second.WaitForExit(5000), 128 + SIGKILL);
}

// A wait never runs past the road's overall limit: once it is used, waits end at once.
TEST(RoadGuardTest, WaitsStretchWithTheLoadButNeverPassTheRoadsLimit)
{
    StartRoadClock();
    EXPECT_GE(RoadWait(1000), 1000);
    EXPECT_LE(RoadWait(1000), 4000);
    EXPECT_LE(RoadWait(10'000'000), RoadLimitSeconds() * 1000);
    EXPECT_FALSE(RoadTimeIsUp());
    const std::string folder = Folder();
    EXPECT_FALSE(WaitForFile(folder + "/never", 50));
    EXPECT_NE(TakeUnmetWaits().find("the file " + folder + "/never"), std::string::npos);
    EXPECT_EQ(TakeUnmetWaits(), "");
}

} // namespace roads
