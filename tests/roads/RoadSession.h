#pragma once

#include "tests/roads/RoadProcess.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace roads
{

struct WindowBox
{
    int x = 0, y = 0, width = 0, height = 0;
};

// One X server of a road's own (Xvfb on a free display), optionally a window
// manager on it, and the user's hands: clicks and keys through xdotool, and
// screenshots into the roads' output folder.
class RoadSession
{
public:
    explicit RoadSession(std::string outputFolder);
    ~RoadSession();

    // False (with the reason in GetError) when Xvfb cannot be started.
    [[nodiscard]] bool StartDisplay(int width = 1600, int height = 1000);
    // A small window manager, so that placement and close boxes are real.
    [[nodiscard]] bool StartWindowManager();
    const std::string& GetDisplayName() const { return displayName; }
    const std::string& GetError() const { return error; }

    // A program on this display ("DISPLAY" is set, the rest as the launch says).
    [[nodiscard]] bool Start(RoadProcess& process, ProgramLaunch launch) const;

    // The first visible window whose title matches the regular expression, or
    // 0 when none shows within `milliseconds`.
    unsigned long FindWindow(const std::string& titlePattern, int milliseconds = 15000) const;
    // True when no visible window matches within `milliseconds`.
    bool WaitWindowGone(const std::string& titlePattern, int milliseconds = 10000) const;
    [[nodiscard]] bool GetWindowBox(unsigned long window, WindowBox& box) const;
    std::string GetActiveWindowTitle() const;

    // Input goes to the window under the pointer or with the focus, as a user's.
    [[nodiscard]] bool Activate(unsigned long window) const;
    [[nodiscard]] bool ClickAt(int x, int y, int button = 1) const;
    [[nodiscard]] bool ClickInWindow(unsigned long window, int x, int y) const;
    [[nodiscard]] bool Keys(const std::string& keys) const; // xdotool key names: "alt+f", "Return"
    [[nodiscard]] bool Type(const std::string& text) const;

    // What the program shows answers what it was given: the screen is read
    // (a digest of its pixels) before an input, and the wait is for it to
    // change, then to hold still over two readings, the program done with
    // its painting. The waits stretch with the load, like every road wait.
    // A mark of the screen as it shows now.
    std::size_t MarkScreen() const;
    // True once the screen differs from the mark and then holds still; false
    // (noted for a failed road's report) when it never changed within the time.
    bool WaitScreenAnswer(std::size_t mark, int milliseconds = 2000) const;
    // True once the screen holds still: a window just shown has painted.
    bool WaitScreenStill(int milliseconds = 3000) const;
    // The input, then its answer on the screen as WaitScreenAnswer waits for
    // it; false only when the input could not be given.
    [[nodiscard]] bool ClickAndAnswer(int x, int y, int button = 1) const;
    [[nodiscard]] bool ClickInWindowAndAnswer(unsigned long window, int x, int y) const;
    [[nodiscard]] bool KeysAndAnswer(const std::string& keys) const;
    // A double click where the pointer is.
    [[nodiscard]] bool DoubleClickAndAnswer() const;
    [[nodiscard]] bool TypeAndAnswer(const std::string& text) const;

    // The whole screen as <output>/<name>.png.
    [[nodiscard]] bool Screenshot(const std::string& name) const;
    const std::string& GetOutputFolder() const { return outputFolder; }

    // xdotool with these arguments on this display; its output.
    [[nodiscard]] bool XdoTool(const std::vector<std::string>& arguments, std::string& output) const;

private:
    [[nodiscard]] bool MovePointer(int x, int y) const;
    [[nodiscard]] bool Click(int button) const;
    // The input given with the screen marked just before it, then its answer waited for.
    [[nodiscard]] bool Answered(const std::function<bool()>& input) const;
    // From a reading `last`: true once two readings in a row are the same,
    // after one that differs from `last` unless `changed` already.
    bool WaitScreen(std::size_t last, bool changed, int milliseconds) const;

    std::string outputFolder;
    std::string displayName;
    std::string error;
    RoadProcess server;
    RoadProcess windowManager;
};

} // namespace roads
