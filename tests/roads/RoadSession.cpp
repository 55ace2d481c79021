/*
 * Runs a private X server for a test and plays its user: Xvfb picks a free display, openbox may
 * join it, xdotool finds windows and gives input, and digests of the screen show when a program
 * has reacted. StartDisplay has to succeed first, because it sets the display name that later
 * starts, xdotool calls and screenshots depend on. Waits are stretched by RoadWait and poll until
 * a deadline. The input methods ending in AndAnswer mark the screen, act, then wait for it to
 * change and settle.
 */
#include "tests/roads/RoadSession.h"

#include "tests/roads/RoadGuard.h"
#include "tests/roads/RoadScreenshot.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace roads
{
namespace
{

constexpr const char* XvfbProgram = "/usr/bin/Xvfb";
constexpr const char* XdoToolProgram = "/usr/bin/xdotool";
constexpr const char* OpenboxProgram = "/usr/bin/openbox";

// Xvfb writes the display number it took, then a newline, once it accepts clients.
bool ReadDisplayNumber(int fd, int milliseconds, std::string& number)
{
    // One deadline covers the whole number: each poll gets only the time left, so bytes trickling
    // in cannot prolong the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            return false;
        // One byte at a time, so nothing past the newline is consumed. A read of 0 bytes means the
        // writing end is closed: Xvfb ended before it reported. "99" and a newline give "99"; a
        // newline alone is a failure.
        char c = 0;
        if (read(fd, &c, 1) != 1)
            return false;
        if (c == '\n')
            return !number.empty();
        number += c;
    }
}

// Keeps the lines made of digits alone, in xdotool's order, so a message mixed into the output is
// not taken for a window. An empty list means that nothing matched.
std::vector<unsigned long> WindowIds(const std::string& output)
{
    std::vector<unsigned long> ids;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(std::stoul(line));
    return ids;
}

} // namespace

RoadSession::RoadSession(std::string outputFolder) : outputFolder(std::move(outputFolder))
{
    // The member needs "this->" below: the bare name is the parameter, already moved from. A
    // failure to create the folder is not reported here.
    std::error_code ignored;
    std::filesystem::create_directories(this->outputFolder, ignored);
}

RoadSession::~RoadSession()
{
    // The window manager is a client of the server, so it goes first, while its display still
    // exists.
    windowManager.Stop();
    server.Stop();
}

bool RoadSession::StartDisplay(int width, int height)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        error = "no pipe for Xvfb";
        return false;
    }
    // No key repeat within a road's time (the longest delay XKB takes): a key
    // held while a loaded program catches up presses once.
    ProgramLaunch launch{XvfbProgram,
                         {"-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                          std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset",
                          "-ardelay", "60000"},
                         "",
                         {},
                         outputFolder + "/xvfb.log"};
    // Xvfb writes to the pipe's second end, whose number is also in its arguments. This process
    // must close its own copy before reading: while it stayed open, the death of Xvfb would not
    // end the read side, and the wait would run its full time.
    const bool started = server.Start(launch, pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    const bool ready = started && ReadDisplayNumber(pipeFds[0], RoadWait(20000), number);
    close(pipeFds[0]);
    if (!ready)
    {
        error = started ? "Xvfb did not report a display (see xvfb.log)" : "Xvfb cannot be started";
        // Xvfb may be running but silent, so it is stopped here too.
        server.Stop();
        return false;
    }
    // Set only on success, so an empty name means "no display" to the other methods: "99" becomes
    // ":99".
    displayName = ":" + number;
    return true;
}

bool RoadSession::StartWindowManager()
{
    ProgramLaunch launch{OpenboxProgram, {"--sm-disable"}, "", {}, outputFolder + "/openbox.log"};
    if (!Start(windowManager, launch))
    {
        error = "openbox cannot be started";
        return false;
    }
    // The manager is in place once it has made its check window.
    std::string output;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(RoadWait(10000));
    // The search comes before the check that openbox still runs, and that check ends the wait
    // early when it has exited, rather than using up the time.
    do
    {
        if (XdoTool({"search", "--class", "openbox"}, output) && !WindowIds(output).empty())
            return true;
        if (!windowManager.IsRunning())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    error = "openbox did not start (see openbox.log)";
    return false;
}

// The launch is a copy, so adding DISPLAY leaves the caller's own unchanged. The process remains
// the caller's: the destructor stops only the server and the window manager.
bool RoadSession::Start(RoadProcess& process, ProgramLaunch launch) const
{
    if (displayName.empty())
        return false;
    launch.variables.push_back("DISPLAY=" + displayName);
    return process.Start(launch);
}

bool RoadSession::XdoTool(const std::vector<std::string>& arguments, std::string& output) const
{
    if (displayName.empty())
        return false;
    return RunAndRead(ProgramLaunch{XdoToolProgram, arguments, "", {"DISPLAY=" + displayName}, ""}, output);
}

unsigned long RoadSession::FindWindow(const std::string& titlePattern, int milliseconds) const
{
    milliseconds = RoadWait(milliseconds);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::string output;
    // At least one search is made, even with a time of 0. When several windows match, the first
    // one xdotool lists is returned.
    do
    {
        // xdotool search ends with 1 when nothing matched: read its output all the same.
        (void)XdoTool({"search", "--onlyvisible", "--name", titlePattern}, output);
        const std::vector<unsigned long> ids = WindowIds(output);
        if (!ids.empty())
            return ids.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    NoteUnmetWait("a window titled /" + titlePattern + "/", milliseconds);
    return 0;
}

// A window that has not appeared yet also counts as gone, so call this once the window has been
// seen or is known to be closing.
bool RoadSession::WaitWindowGone(const std::string& titlePattern, int milliseconds) const
{
    milliseconds = RoadWait(milliseconds);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::string output;
    do
    {
        (void)XdoTool({"search", "--onlyvisible", "--name", titlePattern}, output);
        if (WindowIds(output).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    NoteUnmetWait("the window titled /" + titlePattern + "/ to close", milliseconds);
    return false;
}

// Reads lines such as "WIDTH=640" and skips other names. The box is filled as lines are read, so
// after a false result it may be partly changed.
bool RoadSession::GetWindowBox(unsigned long window, WindowBox& box) const
{
    std::string output;
    if (!XdoTool({"getwindowgeometry", "--shell", std::to_string(window)}, output))
        return false;
    std::istringstream lines(output);
    std::string line;
    int found = 0;
    while (std::getline(lines, line))
    {
        const size_t equal = line.find('=');
        if (equal == std::string::npos)
            continue;
        const std::string name = line.substr(0, equal);
        const int value = std::atoi(line.c_str() + equal + 1);
        int* field = name == "X" ? &box.x : name == "Y" ? &box.y : name == "WIDTH" ? &box.width : name == "HEIGHT" ? &box.height : nullptr;
        if (field != nullptr)
        {
            *field = value;
            ++found;
        }
    }
    // Position and size must all have been read.
    return found == 4;
}

std::string RoadSession::GetActiveWindowTitle() const
{
    // The two commands are chained in one run: the window found by the first is the one the second
    // names. An empty result means a failed call or an empty title.
    std::string output;
    if (!XdoTool({"getactivewindow", "getwindowname"}, output))
        return {};
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

bool RoadSession::Activate(unsigned long window) const
{
    std::string output;
    // Without a window manager there is no active window to ask for: the focus is set directly.
    const bool focused = XdoTool({"windowfocus", "--sync", std::to_string(window)}, output);
    (void)XdoTool({"windowactivate", std::to_string(window)}, output);
    return focused;
}

bool RoadSession::MovePointer(int x, int y) const
{
    std::string output;
    // No "--sync": it waits for a move, and a pointer already there never moves.
    if (!XdoTool({"mousemove", std::to_string(x), std::to_string(y)}, output))
        return false;
    // The move is taken before the click that follows; nothing shows that it was.
    RoadPause(80);
    return true;
}

bool RoadSession::Click(int button) const
{
    std::string output;
    return XdoTool({"click", std::to_string(button)}, output);
}

// The move comes first, with its pause, and a failed move sends no click to wherever the pointer
// was.
bool RoadSession::ClickAt(int x, int y, int button) const
{
    return MovePointer(x, y) && Click(button);
}

// The offsets count from the window's top left corner, read anew at each call: a window at (100,
// 50) clicked at (70, 88) gets the click at (170, 138).
bool RoadSession::ClickInWindow(unsigned long window, int x, int y) const
{
    WindowBox box;
    return GetWindowBox(window, box) && ClickAt(box.x + x, box.y + y);
}

bool RoadSession::Keys(const std::string& keys) const
{
    std::string output;
    std::vector<std::string> arguments{"key", "--delay", "60"};
    // Blanks separate the keys pressed one after another: "alt+f Return" is two arguments, a chord
    // and then a key.
    std::istringstream names(keys);
    std::string name;
    while (names >> name)
        arguments.push_back(name);
    return XdoTool(arguments, output);
}

bool RoadSession::Type(const std::string& text) const
{
    std::string output;
    // The text is a single argument, so its spaces are typed too.
    return XdoTool({"type", "--delay", "40", text}, output);
}

std::size_t RoadSession::MarkScreen() const
{
    std::size_t digest = 0;
    // 0 stands for a display that could not be read.
    return DigestScreen(displayName, digest) ? digest : 0;
}

bool RoadSession::WaitScreenAnswer(std::size_t mark, int milliseconds) const
{
    return WaitScreen(mark, false, milliseconds);
}

bool RoadSession::WaitScreenStill(int milliseconds) const
{
    // Passing true skips the wait for a change: two equal readings in a row are enough, the first
    // being the mark taken here.
    return WaitScreen(MarkScreen(), true, milliseconds);
}

bool RoadSession::WaitScreen(std::size_t last, bool changed, int milliseconds) const
{
    milliseconds = RoadWait(milliseconds);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The mark stays fixed while `last` follows each reading. From mark A, the readings A, B, C, C
    // succeed at the second C: B shows the change, and C repeated shows the stillness.
    const std::size_t mark = last;
    do
    {
        // Quick readings until the screen changes, then spaced ones to see it hold still.
        std::this_thread::sleep_for(std::chrono::milliseconds(changed ? 120 : 40));
        std::size_t now = 0;
        // An unreadable display ends the wait at once, noted like a timeout.
        if (!DigestScreen(displayName, now))
            break;
        if (changed && now == last)
            return true;
        changed = changed || now != mark;
        last = now;
    } while (std::chrono::steady_clock::now() < end);
    NoteUnmetWait(changed ? "the screen to hold still" : "the screen to answer an input", milliseconds);
    return false;
}

bool RoadSession::Answered(const std::function<bool()>& input) const
{
    // Marked before the input, or a quick answer would already be in the mark and the wait would
    // see no change. The wait's result is dropped: an input that changes nothing on the screen
    // still counts as given.
    const std::size_t mark = MarkScreen();
    if (!input())
        return false;
    (void)WaitScreenAnswer(mark);
    return true;
}

bool RoadSession::ClickAndAnswer(int x, int y, int button) const
{
    // The pointer moves before the mark is taken, so a highlight already painted under it is not
    // mistaken for the click's answer.
    return MovePointer(x, y) && Answered([&] { return Click(button); });
}

bool RoadSession::ClickInWindowAndAnswer(unsigned long window, int x, int y) const
{
    WindowBox box;
    return GetWindowBox(window, box) && ClickAndAnswer(box.x + x, box.y + y);
}

bool RoadSession::DoubleClickAndAnswer() const
{
    return Answered(
        [&]
        {
            std::string output;
            // Both clicks come from one xdotool run, 80 ms apart; two runs would add a program
            // start between them.
            return XdoTool({"click", "--repeat", "2", "--delay", "80", "1"}, output);
        });
}

bool RoadSession::KeysAndAnswer(const std::string& keys) const
{
    return Answered([&] { return Keys(keys); });
}

bool RoadSession::TypeAndAnswer(const std::string& text) const
{
    return Answered([&] { return Type(text); });
}

bool RoadSession::Screenshot(const std::string& name) const
{
    return !displayName.empty() && WriteScreenshot(displayName, outputFolder + "/" + name + ".png");
}

} // namespace roads
