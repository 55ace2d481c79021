/*
 * Sets up and tears down one GUI test run. PrepareRoad builds the folders and the session, Launch
 * then starts a program inside them, and EndRoad reports why a run failed before ending both. The
 * folder paths and the session are shared state, so PrepareRoad has to come before Launch,
 * InstallOpenerStub and ClickInDialog.
 */
#include "tests/roads/ProgramRoad.h"

#include "tests/roads/RoadGuard.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace roads
{

std::string RoadName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; }

std::string CurrentTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests have slashes in both parts, which would make nested folders:
    // "Quorin/QuorinAcpRoad" and "TheMap.../bare" give "Quorin_QuorinAcpRoad.TheMap..._bare".
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

void ProgramRoad::PrepareRoad(const std::string& sampleName)
{
    StartRoadClock();
    root = std::string(ROADS_OUTPUT_DIR) + "/" + CurrentTestName();
    sampleFolder = root + "/" + sampleName;
    ASSERT_TRUE(MakeEmptyFolder(sampleFolder));
    ASSERT_TRUE(MakeEmptyFolder(root + "/home/config/Quorin"));
    ASSERT_TRUE(CopyFolderFiles(std::string(SUITE_SOURCE_DIR) + "/data/samples", sampleFolder));
    // Read after the copy and before any program runs, so later differences are the program's
    // doing.
    before = ReadFolder(sampleFolder);
    ASSERT_FALSE(before.empty());
    session = std::make_unique<RoadSession>(root);
    // No display is no road: this fails rather than skips.
    ASSERT_TRUE(session->StartDisplay()) << session->GetError();
    if (WithWindowManager())
    {
        ASSERT_TRUE(session->StartWindowManager()) << session->GetError();
    }
}

void ProgramRoad::EndRoad(RoadProcess& process)
{
    // The session is null when an assertion in PrepareRoad returned before creating it.
    if (HasFailure() && session && !session->GetDisplayName().empty())
        (void)session->Screenshot(CurrentTestName() + ".failed");
    const std::string unmet = TakeUnmetWaits();
    if (HasFailure() && !unmet.empty())
        ADD_FAILURE() << "the road waited in vain for " << unmet;
    if (RoadTimeIsUp())
        ADD_FAILURE() << "the road used its time: its own limit of " << RoadLimitSeconds()
                      << " s, or what its part of the run had left of " << PartLimitSeconds() << " s";
    // The program stops first, while the display it draws on still exists.
    process.Stop();
    session.reset();
}

bool ProgramRoad::Launch(RoadProcess& process, const char* program, const std::vector<std::string>& arguments,
                         const std::string& logName, const std::vector<std::string>& extra)
{
    ProgramLaunch launch{program, arguments, sampleFolder,
                         {"HOME=" + root + "/home", "XDG_CONFIG_HOME=" + root + "/home/config",
                          "XDG_RUNTIME_DIR=" + root + "/home", "TMPDIR=" + root + "/home"},
                         root + "/" + logName};
    launch.variables.insert(launch.variables.end(), extra.begin(), extra.end());
    return session->Start(process, launch);
}

std::string ProgramRoad::InstallOpenerStub() const
{
    std::error_code error;
    // A missing file is no error here; permissions() below sets the code anew.
    std::filesystem::remove(root + "/opened.txt", error);
    if (!MakeEmptyFolder(root + "/bin"))
        return "";
    const std::string opener = root + "/bin/xdg-open";
    {
        // The block closes the stream, since a script still open for writing may refuse to run.
        std::ofstream out(opener);
        // Writes one line per argument and appends, so several calls add up.
        out << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << root << "/opened.txt'\n";
        if (!out.good())
            return "";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all, error);
    if (error)
        return "";
    // Without a PATH the stub still needs the system folders behind it.
    const char* path = std::getenv("PATH");
    return "PATH=" + root + "/bin:" + (path ? path : "/usr/bin:/bin");
}

bool ProgramRoad::ClickInDialog(const std::string& titlePattern, int x, int y) const
{
    const unsigned long dialog = session->FindWindow(titlePattern);
    // Zero means no window was found, and then nothing is clicked.
    return dialog != 0 && session->ClickInWindow(dialog, x, y);
}

} // namespace roads
