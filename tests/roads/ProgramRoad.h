#pragma once

#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadGuard.h"
#include "tests/roads/RoadSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roads
{

// The running test's name, fit for a file name.
std::string CurrentTestName();
// A road's name after its parameter: with a window manager or bare.
std::string RoadName(const ::testing::TestParamInfo<bool>& info);

// What every road of a program shares: a folder of its own under the roads
// output, a copy of the sample files read before the run so that what it
// changed can be told, its own settings folders, and its own X server (with
// or without a window manager, as the test's parameter says).
class ProgramRoad : public ::testing::TestWithParam<bool>
{
protected:
    // The folder, the copy of the sample in root/<sampleName>, the display.
    void PrepareRoad(const std::string& sampleName);
    // A screenshot of a failed road, then the program and the display end.
    void EndRoad(RoadProcess& process);
    bool WithWindowManager() const { return GetParam(); }
    // program with these arguments, run in the sample's folder with the road's
    // own home and settings folders, its output in root/<logName>.
    // extra: more "NAME=value" variables for the program (a PATH with stubs first).
    [[nodiscard]] bool Launch(RoadProcess& process, const char* program, const std::vector<std::string>& arguments,
                              const std::string& logName, const std::vector<std::string>& extra = {});

    // A stub of the desktop's opener in root/bin that records what it was
    // given in root/opened.txt (none there yet); the "PATH=..." variable
    // that puts it first for the program, "" when it cannot be written.
    std::string InstallOpenerStub() const;

    // A click in the dialog of that title, at a place counted from its
    // window's top left corner (dialogs open centred over their owner, so
    // their places on the screen differ with the owner's); false when no
    // such dialog shows.
    [[nodiscard]] bool ClickInDialog(const std::string& titlePattern, int x, int y) const;

    std::string root;
    std::string sampleFolder;
    FolderContents before;
    std::unique_ptr<RoadSession> session;
};

} // namespace roads
