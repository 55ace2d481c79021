/*
 * Drags the splitter of a dock pane with mouse messages and checks the pane's width, the content
 * inside it, the widths told to the listener and the mouse capture. A press on the strip at the
 * right edge starts a drag, moves resize the pane, and a release or the loss of the capture ends
 * it. The messages are sent, not queued, so each has taken effect before the next line.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/bars/DockPane.h"
#include "platform/controls/Static.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// Masks x to 16 bits for the low word; y stays at 30, inside the pane's height.
LPARAM DockPaneAt(int x) { return MAKELPARAM(static_cast<unsigned>(x) & 0xFFFF, 30); }

int DockPaneWindowWidth(HWND hwnd)
{
    Rect r;
    GetWindowRect(hwnd, &r);
    return r.Width();
}

TEST(DockPane, TheSplitterDragResizesWithinTheLimitsAndTellsEachWidth)
{
    HWND parent = MakeParent();
    HWND pane = MakeControl(DockPaneClassName, "", 0, 93, {0, 0, 100, 300}, parent);
    HWND content = MakeControl(StaticClassName, "", 0, 94, {0, 0, 100, 300}, pane);
    SendMessage(pane, DPM_SETLIMITS, 40, 250);
    std::vector<int> told;
    SetDockPaneWidthListener(pane, [&](int width) { told.push_back(width); });

    // A press left of the strip is no drag.
    SendMessage(pane, WM_LBUTTONDOWN, MK_LBUTTON, DockPaneAt(100 - DockPaneSplitterWidth - 1));
    EXPECT_FALSE(SendMessage(pane, DPM_ISDRAGGING, 0, 0));
    SendMessage(pane, WM_MOUSEMOVE, MK_LBUTTON, DockPaneAt(150));
    EXPECT_EQ(DockPaneWindowWidth(pane), 100);

    // Grabbed two pixels left of the edge: the edge follows the mouse at that distance.
    SendMessage(pane, WM_LBUTTONDOWN, MK_LBUTTON, DockPaneAt(98));
    EXPECT_TRUE(SendMessage(pane, DPM_ISDRAGGING, 0, 0));
    EXPECT_EQ(GetCapture(), pane);
    // The grab at 98 keeps the edge 2 ahead of the mouse: 148 gives 150, while 10 and 900 would
    // give 12 and 902 and stop at the limits 40 and 250. The repeated 148 is there to change
    // nothing.
    const struct
    {
        int x;
        int width;
    } moves[] = {{148, 150}, {148, 150}, {10, 40}, {900, 250}, {118, 120}};
    for (const auto& m : moves)
    {
        SCOPED_TRACE(m.x);
        SendMessage(pane, WM_MOUSEMOVE, MK_LBUTTON, DockPaneAt(m.x));
        EXPECT_EQ(DockPaneWindowWidth(pane), m.width);
        EXPECT_EQ(SendMessage(pane, DPM_GETWIDTH, 0, 0), m.width);
        // The content is laid out again on each move and leaves the strip free.
        EXPECT_EQ(DockPaneWindowWidth(content), m.width - DockPaneSplitterWidth);
    }
    EXPECT_EQ(told, (std::vector<int>{150, 40, 250, 120})) << "an unchanged width is not told again";
    SendMessage(pane, WM_LBUTTONUP, 0, DockPaneAt(118));
    EXPECT_FALSE(SendMessage(pane, DPM_ISDRAGGING, 0, 0));
    EXPECT_NE(GetCapture(), pane);
    SendMessage(pane, WM_MOUSEMOVE, 0, DockPaneAt(200));
    EXPECT_EQ(DockPaneWindowWidth(pane), 120);
}

TEST(DockPane, LosingTheCaptureEndsTheDrag)
{
    HWND parent = MakeParent();
    HWND pane = MakeControl(DockPaneClassName, "", 0, 95, {0, 0, 100, 300}, parent);
    SendMessage(pane, WM_LBUTTONDOWN, MK_LBUTTON, DockPaneAt(99));
    ASSERT_TRUE(SendMessage(pane, DPM_ISDRAGGING, 0, 0));
    SendMessage(pane, WM_CAPTURECHANGED, 0, 0);
    EXPECT_FALSE(SendMessage(pane, DPM_ISDRAGGING, 0, 0));
    // The button still counts as down, yet the move is ignored; a live drag would have made the
    // pane 201 wide.
    SendMessage(pane, WM_MOUSEMOVE, MK_LBUTTON, DockPaneAt(200));
    EXPECT_EQ(DockPaneWindowWidth(pane), 100);
}

} // namespace
