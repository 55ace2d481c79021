/*
 * Checks a vertical scroll bar control through the scroll codes its parent records and the values
 * its scroll info gives back. MakeBar builds the bar in a new parent, input goes in as mouse or
 * key events, and Pump lets it be handled before the records are read. The bar reports what the
 * user asks for but leaves its position alone, so 0 is still expected after clicks and during a
 * drag.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

std::vector<unsigned> Codes()
{
    std::vector<unsigned> out;
    for (const Scroll& s : Scrolls())
        out.push_back(s.code);
    return out;
}

HWND MakeBar(int min, int max, UINT page, int pos)
{
    HWND parent = MakeParent();
    HWND bar = MakeControl(ScrollBarClassName, "", SBS_VERT, 50, {10, 10, 27, 210}, parent);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = min;
    info.nMax = max;
    info.nPage = page;
    info.nPos = pos;
    SetScrollInfo(bar, SB_CTL, &info, true);
    return bar;
}

TEST(ScrollBar, KeepsThePositionWithinRangeAndPage)
{
    struct Case
    {
        int min, max;
        UINT page;
        int pos;
        int expectedPos;
        UINT expectedPage;
    };
    // With a page, the last position is max - page + 1, so 200 becomes 100 - 10 + 1 = 91; with no
    // page it is max itself. A page of 500 is cut to the 101 values of the range, which leaves 0
    // as the one possible position.
    const Case cases[] = {
        {0, 100, 10, 50, 50, 10}, {0, 100, 10, 200, 91, 10}, {0, 100, 0, 200, 100, 0},
        {0, 100, 500, 30, 0, 101}, {10, 20, 0, -5, 10, 0},   {5, 5, 1, 9, 5, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " page " + std::to_string(c.page) +
                     " pos " + std::to_string(c.pos));
        HWND bar = MakeBar(c.min, c.max, c.page, c.pos);
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
        EXPECT_EQ(info.nPos, c.expectedPos);
        EXPECT_EQ(info.nPage, c.expectedPage);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expectedPos);
    }
}

TEST(ScrollBar, ArrowsAndTrackSendLineAndPageCodes)
{
    HWND bar = MakeBar(0, 100, 10, 0);
    HeadlessDisplay::ClickWindow(bar, Point{8, 195});  // the lower arrow
    Pump();
    // The thumb is still at the top, because nothing moved it after the arrow click, so 150 falls
    // in the track.
    HeadlessDisplay::ClickWindow(bar, Point{8, 150});  // the track below the thumb
    Pump();
    HeadlessDisplay::ClickWindow(bar, Point{8, 5});  // the upper arrow
    Pump();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL}));
    // The bar does not move itself: the parent does.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
}

TEST(ScrollBar, DraggingTheThumbTracksThenSetsThePosition)
{
    HWND bar = MakeBar(0, 100, 10, 0);
    // Client points on a bar 200 pixels high: 20 is on the thumb at position 0, and 400 is far
    // past the lower end, so the drag must stop at 100 - 10 + 1 = 91.
    Point grab{8, 20}, end{8, 400};
    ClientToScreen(bar, &grab);
    ClientToScreen(bar, &end);
    InjectMouse(WM_LBUTTONDOWN, grab);
    Pump();
    InjectMouse(WM_MOUSEMOVE, end);
    Pump();
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS | SIF_POS;
    GetScrollInfo(bar, SB_CTL, &info);
    EXPECT_EQ(info.nTrackPos, 91);
    EXPECT_EQ(info.nPos, 0);
    InjectMouse(WM_LBUTTONUP, end);
    Pump();
    // The codes are looked up from the end, which leaves the number of track messages open. The
    // size is asserted first because size() - 3 would wrap round on a shorter list.
    ASSERT_GE(Scrolls().size(), 3u);
    EXPECT_EQ(Scrolls()[Scrolls().size() - 3].code, SB_THUMBTRACK);
    EXPECT_EQ(Scrolls()[Scrolls().size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(Scrolls()[Scrolls().size() - 2].pos, 91);
    EXPECT_EQ(Scrolls().back().code, SB_ENDSCROLL);
}

TEST(ScrollBar, DisabledArrowsIgnoreClicksAndKeysScroll)
{
    HWND bar = MakeBar(0, 100, 10, 0);
    EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH);
    HeadlessDisplay::ClickWindow(bar, Point{8, 195});
    Pump();
    EXPECT_TRUE(Scrolls().empty());
    EnableScrollBar(bar, SB_CTL, ESB_ENABLE_BOTH);
    SetFocus(bar);
    HeadlessDisplay::PressKey(VK_NEXT);
    HeadlessDisplay::PressKey(VK_LEFT);  // not for a vertical bar
    Pump();
    EXPECT_EQ(Codes(), (std::vector<unsigned>{SB_PAGEDOWN, SB_ENDSCROLL}));
}

} // namespace
