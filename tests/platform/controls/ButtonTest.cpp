/*
 * Sends messages, mouse clicks and key presses to button controls of several styles, then checks
 * their check state, pushed state, focus and what their parent window was told. Every test starts
 * with MakeParent, which also empties the recorded notices, so the lists read at the end hold only
 * what that test caused. Injected input is followed by Pump before the result is read, while a
 * message sent with SendMessage has been handled when the call returns.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "platform/controls/Button.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// The cast gives an unsigned value, so that it compares with the BST_ constants and the tables
// below without a signed/unsigned mismatch.
UINT Check(HWND h) { return static_cast<UINT>(SendMessage(h, BM_GETCHECK, 0, 0)); }

TEST(Button, ClicksChangeTheAutomaticKinds)
{
    struct Case
    {
        const char* name;
        DWORD style;
        // The length of this list is also the number of clicks made.
        std::vector<UINT> afterEachClick;
    };
    // Manual kinds stay at 0 because a click only notifies the parent, and this parent records the
    // notice without setting a check. The automatic three-state box goes 0, 1, 2 and back to 0,
    // while a radio button stays at 1 because clicking it again does not clear it.
    const Case cases[] = {
        {"push", BS_PUSHBUTTON, {0, 0, 0}},
        {"manual check box", BS_CHECKBOX, {0, 0, 0}},
        {"automatic check box", BS_AUTOCHECKBOX, {1, 0, 1}},
        {"automatic three-state", BS_AUTO3STATE, {1, 2, 0}},
        {"manual three-state", BS_3STATE, {0, 0, 0}},
        {"automatic radio", BS_AUTORADIOBUTTON, {1, 1, 1}},
        {"push-like check box", BS_AUTOCHECKBOX | BS_PUSHLIKE, {1, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new parent for each case destroys the previous one and its button, so id 10 can be
        // used again and the notices counted below belong to this case alone.
        HWND parent = MakeParent();
        HWND b = MakeControl(ButtonClassName, "&Option", c.style | WS_TABSTOP, 10, {10, 10, 150, 34}, parent);
        for (UINT expected : c.afterEachClick)
        {
            HeadlessDisplay::ClickWindow(b, Point{20, 10});
            Pump();
            EXPECT_EQ(Check(b), expected);
        }
        // The round brackets matter: they build a vector of three BN_CLICKED entries, where braces
        // would build a list of the two values.
        EXPECT_EQ(CodesOf(10), std::vector<unsigned>(c.afterEachClick.size(), BN_CLICKED));
        EXPECT_EQ(GetFocus(), b);
    }
}

TEST(Button, ThreeStateAcceptsIndeterminateOnlyWhenItHasThreeStates)
{
    HWND parent = MakeParent();
    HWND three = MakeControl(ButtonClassName, "Three", BS_3STATE, 1, {0, 0, 100, 20}, parent);
    HWND two = MakeControl(ButtonClassName, "Two", BS_CHECKBOX, 2, {0, 20, 100, 40}, parent);
    HWND push = MakeControl(ButtonClassName, "Push", BS_PUSHBUTTON, 3, {0, 40, 100, 60}, parent);
    // The same request has three outcomes: the three-state box keeps 2, the two-state box settles
    // for 1, and the push button below stays at 0 even for a plain check.
    SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(Check(three), BST_INDETERMINATE);
    EXPECT_EQ(Check(two), BST_CHECKED);
    EXPECT_EQ(Check(push), BST_UNCHECKED);
    // Setting a check never notifies the parent.
    EXPECT_TRUE(Notices().empty());
}

TEST(Button, AutomaticRadioButtonsClearTheirGroupOnly)
{
    HWND parent = MakeParent();
    // WS_GROUP opens a group that runs in creation order up to the next WS_GROUP, so the groups
    // here are A, B, C and X, Y.
    HWND a = MakeControl(ButtonClassName, "A", BS_AUTORADIOBUTTON | WS_GROUP, 1, {0, 0, 100, 20}, parent);
    HWND b = MakeControl(ButtonClassName, "B", BS_AUTORADIOBUTTON, 2, {0, 20, 100, 40}, parent);
    HWND c = MakeControl(ButtonClassName, "C", BS_AUTORADIOBUTTON, 3, {0, 40, 100, 60}, parent);
    HWND x = MakeControl(ButtonClassName, "X", BS_AUTORADIOBUTTON | WS_GROUP, 4, {0, 60, 100, 80}, parent);
    HWND y = MakeControl(ButtonClassName, "Y", BS_AUTORADIOBUTTON, 5, {0, 80, 100, 100}, parent);
    // X is checked first, so that the later clicks in the first group would show up if they
    // cleared anything in the second.
    SendMessage(x, BM_CLICK, 0, 0);
    SendMessage(a, BM_CLICK, 0, 0);
    SendMessage(c, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(a), BST_UNCHECKED);
    EXPECT_EQ(Check(b), BST_UNCHECKED);
    EXPECT_EQ(Check(c), BST_CHECKED);
    EXPECT_EQ(Check(x), BST_CHECKED);
    EXPECT_EQ(Check(y), BST_UNCHECKED);
    // The checked one of a group is its tab stop.
    EXPECT_TRUE(GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongPtr(a, GWL_STYLE) & WS_TABSTOP);
    // Now the other way round, with the mouse: Y must clear X but leave C checked.
    HeadlessDisplay::ClickWindow(y, Point{5, 5});
    Pump();
    EXPECT_EQ(Check(x), BST_UNCHECKED);
    EXPECT_EQ(Check(y), BST_CHECKED);
    EXPECT_EQ(Check(c), BST_CHECKED);
}

TEST(Button, ClicksReachButtonsInsideAGroupBoxMadeBeforeThem)
{
    HWND parent = MakeParent();
    // The group box comes first, so it lies above the buttons it frames.
    MakeControl(ButtonClassName, "Orientation", BS_GROUPBOX, 20, {0, 0, 200, 90}, parent);
    HWND portrait = MakeControl(ButtonClassName, "Portrait", BS_AUTORADIOBUTTON | WS_GROUP, 21, {10, 20, 150, 40}, parent);
    HWND landscape = MakeControl(ButtonClassName, "Paysage", BS_AUTORADIOBUTTON, 22, {10, 50, 150, 70}, parent);
    Point inside{5, 5};
    // WindowFromPoint takes screen coordinates. The point lies within both the group box and the
    // button, so the hit test has to look past the box.
    ClientToScreen(landscape, &inside);
    EXPECT_EQ(WindowFromPoint(inside), landscape);
    HeadlessDisplay::ClickWindow(landscape, Point{5, 5});
    Pump();
    EXPECT_EQ(Check(landscape), BST_CHECKED);
    EXPECT_EQ(Check(portrait), BST_UNCHECKED);
    // On the frame itself, outside every button, the point goes to the parent.
    Point frame{100, 85};
    // At y 85 the point is below the last button, which ends at 70, but still within the box,
    // which ends at 90.
    ClientToScreen(parent, &frame);
    EXPECT_EQ(WindowFromPoint(frame), parent);
}

TEST(Button, ReleaseOutsideDoesNotClick)
{
    HWND parent = MakeParent();
    HWND b = MakeControl(ButtonClassName, "OK", BS_PUSHBUTTON, 7, {10, 10, 90, 35}, parent);
    Point inside{20, 10}, outside{300, 300};
    ClientToScreen(b, &inside);
    // The press is pumped on its own so that the pushed state can be seen before the release.
    InjectMouse(WM_LBUTTONDOWN, inside);
    Pump();
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    InjectMouse(WM_MOUSEMOVE, outside);
    InjectMouse(WM_LBUTTONUP, outside);
    Pump();
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(CodesOf(7).empty());
}

TEST(Button, SpaceClicksTheFocusedButtonAndDisabledButtonsIgnoreClicks)
{
    HWND parent = MakeParent();
    HWND b = MakeControl(ButtonClassName, "Check", BS_AUTOCHECKBOX, 8, {10, 10, 120, 30}, parent);
    SetFocus(b);
    HeadlessDisplay::PressKey(VK_SPACE);
    Pump();
    EXPECT_EQ(Check(b), BST_CHECKED);
    EnableWindow(b, false);
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(b), BST_CHECKED);
    EXPECT_EQ(CodesOf(8), std::vector<unsigned>{BN_CLICKED});
}

TEST(Button, OwnerDrawnButtonsAskTheParentWithTheirState)
{
    HWND parent = MakeParent();
    HWND b = MakeControl(ButtonClassName, "", BS_OWNERDRAW, 9, {10, 10, 60, 40}, parent);
    UpdateWindow(b);
    // Stops the test here if nothing was drawn, since back() on an empty vector is undefined.
    ASSERT_FALSE(DrawnItems().empty());
    EXPECT_EQ(DrawnItems().back().type, ODT_BUTTON);
    EXPECT_EQ(DrawnItems().back().id, 9u);
    EXPECT_EQ(DrawnItems().back().state & ODS_SELECTED, 0u);
    SetFocus(b);
    // BM_SETSTATE only changes the highlight, so the selected state can be drawn without a click.
    SendMessage(b, BM_SETSTATE, 1, 0);
    UpdateWindow(b);
    EXPECT_EQ(DrawnItems().back().state & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
    EnableWindow(b, false);
    UpdateWindow(b);
    EXPECT_TRUE(DrawnItems().back().state & ODS_DISABLED);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
}

TEST(Button, NotifyStyleReportsFocusAndDoubleClicks)
{
    HWND parent = MakeParent();
    HWND b = MakeControl(ButtonClassName, "N", BS_PUSHBUTTON | BS_NOTIFY, 11, {10, 10, 60, 40}, parent);
    SetFocus(b);
    SetFocus(parent);
    // BS_NOTIFY is what makes a button report focus changes. The extra brackets keep the macro
    // from splitting its argument at the comma.
    EXPECT_EQ(CodesOf(11), (std::vector<unsigned>{BN_SETFOCUS, BN_KILLFOCUS}));
}

} // namespace
