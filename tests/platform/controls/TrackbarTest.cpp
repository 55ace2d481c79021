/*
 * Tests a trackbar's range, sizes and ticks by message, and its thumb by key, drag and click.
 * MakeTrack builds a fresh bar with an empty record of scrolls; the tests then compare the
 * position and the codes the parent received. Unlike the scroll bar control, the trackbar moves
 * itself, so its position changes before the parent does anything. User input is reported and
 * closed by TB_ENDTRACK, while changes made by message are not reported. Mouse points are taken
 * from the rectangles the bar gives for its thumb and channel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestSupport.h"
#include "platform/controls/Trackbar.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int TrackId = 97;

int TrackPos(HWND bar) { return static_cast<int>(SendMessage(bar, TBM_GETPOS, 0, 0)); }

HWND MakeTrack(DWORD style, Rect r = {10, 10, 230, 40})
{
    HWND parent = MakeParent();
    HWND bar = MakeControl(TrackbarClassName, "", style, TrackId, r, parent);
    // Scrolls recorded up to here are dropped, so the tests see just what they cause.
    Scrolls().clear();
    return bar;
}

std::vector<unsigned> TrackbarCodes()
{
    std::vector<unsigned> codes;
    for (const Scroll& s : Scrolls())
        codes.push_back(s.code);
    return codes;
}

Point ThumbCentre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Converts its own copy of the client point to the screen coordinates InjectMouse takes, then
// pumps, so the bar has handled the event before the caller reads its state.
void Mouse(HWND h, UINT message, Point client)
{
    ClientToScreen(h, &client);
    InjectMouse(message, client);
    Pump();
}

TEST(Trackbar, RangeSizesAndTicks)
{
    HWND bar = MakeTrack(TBS_AUTOTICKS);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_EQ(SendMessage(bar, TBM_GETPAGESIZE, 0, 0), 20);
    EXPECT_EQ(SendMessage(bar, TBM_GETLINESIZE, 0, 0), 1);
    struct Case
    {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int pos;
    };
    // Each row works on the range and position the row before it left. Narrowing the range to 10
    // to 50 pulls position 100 down to 50. A minimum of 55 lies above that maximum and pushes the
    // position up to 55. Raising the maximum to 80 leaves it there, and -5 then stops at the
    // minimum, 55.
    const Case cases[] = {
        {"set", TBM_SETPOS, 1, 60, 60},
        {"past the end", TBM_SETPOS, 1, 400, 100},
        {"narrower range", TBM_SETRANGE, 1, MAKELPARAM(10, 50), 50},
        {"higher minimum", TBM_SETRANGEMIN, 1, 55, 55},
        {"higher maximum", TBM_SETRANGEMAX, 1, 80, 55},
        {"below the start", TBM_SETPOS, 1, -5, 55},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SendMessage(bar, c.message, c.wParam, c.lParam);
        EXPECT_EQ(TrackPos(bar), c.pos);
    }
    EXPECT_TRUE(Scrolls().empty());  // a program's change does not notify
    // The range is now 55 to 80, and 25 / 5 = 5; at the start it was 100 / 5 = 20. Until a page
    // size is set, it follows the range.
    EXPECT_EQ(SendMessage(bar, TBM_GETPAGESIZE, 0, 0), 5);  // a fifth of the range
    EXPECT_EQ(SendMessage(bar, TBM_SETPAGESIZE, 0, 8), 5);
    SendMessage(bar, TBM_SETRANGE, 1, MAKELPARAM(0, 100));
    EXPECT_EQ(SendMessage(bar, TBM_GETPAGESIZE, 0, 0), 8);  // set by the program, it stays
    EXPECT_EQ(SendMessage(bar, TBM_SETLINESIZE, 0, 3), 1);
    SendMessage(bar, TBM_SETTICFREQ, 10, 0);
    // Ticks at 0, 10, 20 and so on up to 100 make 11.
    EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 11);
    // Without automatic ticks, just the two ends have one.
    EXPECT_EQ(SendMessage(MakeTrack(0), TBM_GETNUMTICS, 0, 0), 2);
    EXPECT_EQ(SendMessage(MakeTrack(TBS_NOTICKS), TBM_GETNUMTICS, 0, 0), 0);
}

TEST(Trackbar, TicksOfAWideRangeStayTwoPixelsApart)
{
    struct Case
    {
        const char* name;
        DWORD style;
        Rect rect;
    };
    const Case cases[] = {
        {"horizontal", TBS_AUTOTICKS, {10, 10, 230, 40}},
        {"vertical", TBS_AUTOTICKS | TBS_VERT, {10, 10, 40, 230}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND bar = MakeTrack(c.style, c.rect);
        // One tick for each value would put a million of them on about 220 pixels and give a solid
        // line, so the bar has to thin them out.
        SendMessage(bar, TBM_SETRANGEMAX, 1, 1000000);
        Pump();
        Rect thumb;
        SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        auto image = RenderWindowImage(GetParent(bar));
        ASSERT_TRUE(image);
        // The ticks' first row (column) just beyond the thumb, along the whole control.
        const bool vertical = (c.style & TBS_VERT) != 0;
        // Ticks are looked for across the bar's direction: below the thumb when it is horizontal,
        // to its right when it is vertical.
        const int across = (vertical ? thumb.right : thumb.bottom) + 2;
        const int along = vertical ? c.rect.Height() : c.rect.Width();
        const std::uint32_t ink = ArgbFromColorRef(GetSysColor(COLOR_BTNTEXT));
        std::vector<int> ticks;
        for (int i = 0; i < along; ++i)
            if (PixelAt(*image, GetParent(bar), bar, vertical ? Point{across, i} : Point{i, across}) == ink)
                ticks.push_back(i);
        // At three pixels apart or less, 220 pixels hold at least about 73 ticks. Without this
        // count, an empty list would pass the loop below unnoticed.
        ASSERT_GE(ticks.size(), static_cast<size_t>(along / 3));
        // The end ticks stand where they are; every other one is two or three pixels after the last.
        for (size_t i = 1; i + 1 < ticks.size(); ++i)
        {
            EXPECT_GE(ticks[i] - ticks[i - 1], 2) << ticks[i];
            EXPECT_LE(ticks[i] - ticks[i - 1], 3) << ticks[i];
        }
    }
}

TEST(Trackbar, KeysMoveByLinesPagesAndToTheEnds)
{
    HWND bar = MakeTrack(WS_TABSTOP);
    SendMessage(bar, TBM_SETPOS, 1, 50);
    SetFocus(bar);
    struct Case
    {
        const char* name;
        UINT key;
        int pos;
        unsigned code;
    };
    // The rows follow on from each other, starting at 50 with a line of 1 and a page of 20, so
    // page down takes 50 to 70. Pressing right at 100 moves nothing but is still reported.
    const Case cases[] = {
        {"right", VK_RIGHT, 51, TB_LINEDOWN}, {"down", VK_DOWN, 52, TB_LINEDOWN},
        {"left", VK_LEFT, 51, TB_LINEUP},     {"up", VK_UP, 50, TB_LINEUP},
        {"page down", VK_NEXT, 70, TB_PAGEDOWN}, {"page up", VK_PRIOR, 50, TB_PAGEUP},
        {"end", VK_END, 100, TB_BOTTOM},      {"past the end", VK_RIGHT, 100, TB_LINEDOWN},
        {"home", VK_HOME, 0, TB_TOP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scrolls().clear();
        HeadlessDisplay::PressKey(c.key);
        Pump();
        EXPECT_EQ(TrackPos(bar), c.pos);
        EXPECT_EQ(TrackbarCodes(), (std::vector<unsigned>{c.code, TB_ENDTRACK}));
    }
}

TEST(Trackbar, DraggingTheThumbTracksThenSetsThePosition)
{
    struct Case
    {
        const char* name;
        DWORD style;
        Rect rect;
        int start;
        Point to;  // relative to the thumb's centre
        int expected;
    };
    // The 400-pixel offsets go far outside the bar to reach its limits. In the half-way row, 100
    // pixels cover half of the thumb's travel, about 200 of the bar's 220 pixels, and the 40
    // pixels downwards must not matter. A vertical bar has its minimum at the top, so dragging up
    // from 80 gives 0.
    const Case cases[] = {
        {"horizontal, to the right end", 0, {10, 10, 230, 40}, 0, {400, 0}, 100},
        {"horizontal, half way", 0, {10, 10, 230, 40}, 0, {100, 40}, 50},
        {"vertical, to the top", TBS_VERT, {10, 10, 40, 230}, 80, {0, -400}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND bar = MakeTrack(c.style, c.rect);
        SendMessage(bar, TBM_SETPOS, 1, c.start);
        Rect thumb;
        SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        // Taking the thumb by its centre makes the offsets in the table the distance the thumb is
        // asked to move.
        Point grab = ThumbCentre(thumb);
        Point to{grab.x + c.to.x, grab.y + c.to.y};
        Mouse(bar, WM_LBUTTONDOWN, grab);
        Mouse(bar, WM_MOUSEMOVE, to);
        // The position follows the mouse during the drag, before the button is released.
        EXPECT_EQ(TrackPos(bar), c.expected);
        Mouse(bar, WM_LBUTTONUP, to);
        ASSERT_EQ(TrackbarCodes(), (std::vector<unsigned>{TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
        ASSERT_FALSE(Scrolls().empty());
        EXPECT_EQ(Scrolls()[0].pos, c.expected);
        EXPECT_EQ(Scrolls()[1].pos, c.expected);
        // The bar must give up the mouse at the end of the drag, or later mouse input would still
        // go to it.
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST(Trackbar, ClickBesideTheThumbPagesAndHeldItRepeatsUpToTheMouse)
{
    HWND bar = MakeTrack(0);
    SendMessage(bar, TBM_SETPOS, 1, 50);
    Rect channel;
    SendMessage(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    int y = (channel.top + channel.bottom) / 2;
    // Three pixels into the channel is well left of the thumb at 50, so the bar goes back one page
    // of 20.
    HeadlessDisplay::ClickWindow(bar, Point{channel.left + 3, y});
    Pump();
    EXPECT_EQ(TrackPos(bar), 30);
    EXPECT_EQ(TrackbarCodes(), (std::vector<unsigned>{TB_PAGEUP, TB_ENDTRACK}));

    Scrolls().clear();
    Point far{channel.right - 3, y};
    Mouse(bar, WM_LBUTTONDOWN, far);
    EXPECT_EQ(TrackPos(bar), 50);  // one page at once from 30
    // Static, so that the lambda below can read the handle without capturing it.
    static HWND held;
    held = bar;
    EXPECT_TRUE(PumpUntil([] { return TrackPos(held) == 100; }));
    // The condition cannot come true, so this keeps pumping until its limit and gives a surplus
    // repeat the chance to show up in the codes.
    PumpUntil([] { return false; }, 300);
    Mouse(bar, WM_LBUTTONUP, far);
    EXPECT_EQ(TrackPos(bar), 100);
    // 30 to 50 at once, then 70, 90 and 100 while held; none once the thumb is under the mouse.
    EXPECT_EQ(TrackbarCodes(), (std::vector<unsigned>{TB_PAGEDOWN, TB_PAGEDOWN, TB_PAGEDOWN, TB_PAGEDOWN, TB_ENDTRACK}));
}

} // namespace
