/*
 * Checks how a window's vertical scroll bar limits its values, shows or hides itself, and turns
 * mouse input into WM_VSCROLL messages. The fixture makes one recording window per test; the tests
 * set its range through SetRange, then read the bar back, or inject mouse input, pump the loop and
 * read the scroll codes from the shared log. Creation and set-up write to that log too, so tests
 * that look at messages clear it first.
 */
#include <gtest/gtest.h>

#include "TestWindows.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace {

class ScrollBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset has to come first: it registers the Recorder class and empties the name table that
        // Name fills below.
        testwin::Reset();
        hwnd = CreateWindowEx(0, "Recorder", "s", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100, 100, 200, 200, nullptr,
                              nullptr, nullptr, nullptr);
        testwin::Name(hwnd, "s");
    }
    void TearDown() override { testwin::Reset(); }
    // The unchecked cast holds because Reset installs a HeadlessDisplay before each test.
    HeadlessDisplay& Display() { return static_cast<HeadlessDisplay&>(GetDisplay()); }

    void SetRange(int min, int max, UINT page, int pos, UINT extra = 0)
    {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | extra;
        info.nMin = min;
        info.nMax = max;
        info.nPage = page;
        info.nPos = pos;
        SetScrollInfo(hwnd, SB_VERT, &info, true);
    }
    std::vector<unsigned> Codes()
    {
        std::vector<unsigned> codes;
        for (const auto& s : testwin::Log())
            if (s.message == WM_VSCROLL)
                codes.push_back(LOWORD(s.wParam));
        return codes;
    }
    HWND hwnd = nullptr;
};

TEST_F(ScrollBarTest, PositionAndPageStayInRange)
{
    struct Case
    {
        int min, max;
        UINT page;
        int pos;
        UINT expectedPage;
        int expectedPos;
    };
    // The highest position is max - page + 1: 99 - 10 + 1 = 90, so 95 becomes 90. A page of 50
    // over 0..9 is cut to the 10 units there are, which leaves only position 0. With page 0 the
    // position may reach max itself, 20.
    const Case cases[] = {
        {0, 99, 10, 50, 10, 50}, {0, 99, 10, 95, 10, 90}, {0, 99, 10, -5, 10, 0},
        {0, 9, 50, 3, 10, 0},    {10, 20, 0, 30, 0, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pos);
        SetRange(c.min, c.max, c.page, c.pos, SIF_DISABLENOSCROLL);
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &info));
        EXPECT_EQ(info.nPage, c.expectedPage);
        EXPECT_EQ(info.nPos, c.expectedPos);
        EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), c.expectedPos);
    }
}

TEST_F(ScrollBarTest, ABarWithNothingToScrollIsHiddenUnlessAskedToStay)
{
    Rect client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    // Drops the WM_SIZE sent at creation, so the one looked for below comes from the client area
    // growing as the bar goes.
    testwin::Log().clear();
    SetRange(0, 9, 10, 0); // everything fits
    EXPECT_FALSE(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_FALSE(testwin::Trace({WM_SIZE}).empty());
    SetRange(0, 9, 10, 0, SIF_DISABLENOSCROLL);
    EXPECT_TRUE(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VSCROLL);
    SetRange(0, 99, 10, 0);
    EXPECT_TRUE(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VSCROLL);
    ShowScrollBar(hwnd, SB_VERT, false);
    EXPECT_FALSE(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ScrollBarTest, PressesOnTheBarSendScrollCodes)
{
    SetRange(0, 99, 10, 0);
    testwin::PumpPending();
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    int x = 100 + 200 - arrow / 2;
    struct Case
    {
        int y;
        unsigned code;
    };
    // The window spans y 100 to 300: 103 falls on the upper arrow, 297 on the lower one, and 250
    // in the shaft below the thumb, which is near the top at position 0.
    const Case cases[] = {
        {100 + 3, SB_LINEUP}, {100 + 200 - 3, SB_LINEDOWN}, {100 + 150, SB_PAGEDOWN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        testwin::Log().clear();
        InjectMouse(WM_LBUTTONDOWN, Point{x, c.y});
        // The release is a queued step that runs during the pumping, so the bar is already
        // tracking the press when it arrives.
        Display().QueueStep([x, c] { InjectMouse(WM_LBUTTONUP, Point{x, c.y}); });
        testwin::PumpPending();
        EXPECT_EQ(Codes(), (std::vector<unsigned>{c.code, SB_ENDSCROLL}));
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition)
{
    SetRange(0, 99, 10, 0);
    testwin::PumpPending();
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    int x = 100 + 200 - arrow / 2;
    int thumbY = 100 + arrow + 2;
    testwin::Log().clear();
    InjectMouse(WM_LBUTTONDOWN, Point{x, thumbY});
    // The target is the last pixel of the shaft above the lower arrow, which pushes the thumb to
    // its end. Both steps capture locals by reference, so they must run before the test returns.
    Display().QueueStep([&] { InjectMouse(WM_MOUSEMOVE, Point{x, 100 + 200 - arrow - 1}); });
    Display().QueueStep([&] { InjectMouse(WM_LBUTTONUP, Point{x, 100 + 200 - arrow - 1}); });
    testwin::PumpPending();
    std::vector<unsigned> codes = Codes();
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0], SB_THUMBTRACK);
    EXPECT_EQ(codes[1], SB_THUMBPOSITION);
    EXPECT_EQ(codes[2], SB_ENDSCROLL);
    for (const auto& s : testwin::Log())
    {
        if (s.message == WM_VSCROLL && LOWORD(s.wParam) == SB_THUMBPOSITION)
        {
            EXPECT_EQ(HIWORD(s.wParam), 90); // the end of the range less the page
        }
    }
}

} // namespace
