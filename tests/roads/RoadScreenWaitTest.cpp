#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadGuard.h"
#include "tests/roads/RoadSession.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace roads
{
namespace
{

std::string Folder()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = std::string(ROADS_OUTPUT_DIR) + "/" + test->test_suite_name() + "." + test->name();
    EXPECT_TRUE(MakeEmptyFolder(folder));
    return folder;
}

// A window of another client shown on the display, as a program shows one.
class ShownWindow
{
public:
    explicit ShownWindow(const std::string& displayName) : display(XOpenDisplay(displayName.c_str()))
    {
        if (display == nullptr)
            return;
        const int screen = DefaultScreen(display);
        const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 300, 200, 0, 0,
                                                  WhitePixel(display, screen));
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~ShownWindow()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;
    bool Shown() const { return display != nullptr; }

private:
    Display* display;
};

} // namespace

// A condition is asked until it holds; one that never does ends the wait and
// is named among what the road waited for in vain.
TEST(RoadScreenWaitTest, AConditionIsWaitedForAndOneThatNeverHoldsIsNamed)
{
    StartRoadClock();
    int asked = 0;
    EXPECT_TRUE(WaitUntil([&] { return ++asked == 3; }, "a third asking", 5000));
    EXPECT_EQ(asked, 3);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WaitUntil([] { return false; }, "a condition that never holds", 300));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_NE(TakeUnmetWaits().find("a condition that never holds"), std::string::npos);
}

// The screen's answer to an input: a window shown after the mark is seen, a
// screen that holds still is still at once, and one that never changes after
// the mark ends the wait with its name noted.
TEST(RoadScreenWaitTest, TheScreensAnswerIsAChangeAfterTheMarkThenStillness)
{
    StartRoadClock();
    RoadSession session(Folder());
    ASSERT_TRUE(session.StartDisplay(640, 480)) << session.GetError();
    EXPECT_TRUE(session.WaitScreenStill());

    const std::size_t unchanged = session.MarkScreen();
    EXPECT_FALSE(session.WaitScreenAnswer(unchanged, 400));
    EXPECT_NE(TakeUnmetWaits().find("the screen to answer an input"), std::string::npos);

    const std::size_t beforeWindow = session.MarkScreen();
    ShownWindow window(session.GetDisplayName());
    ASSERT_TRUE(window.Shown());
    EXPECT_TRUE(session.WaitScreenAnswer(beforeWindow));
    EXPECT_NE(session.MarkScreen(), beforeWindow);
    EXPECT_EQ(TakeUnmetWaits(), "");
}

} // namespace roads
