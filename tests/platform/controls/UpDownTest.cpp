/*
 * Drives the up-down control with messages, injected clicks and key presses, and checks its
 * position, what its parent was told and the text of its buddy edit. Most tests build a parent and
 * a control with a known range and position, act, pump the queue so that the input arrives, then
 * read the result back. The logs of notifications and scroll messages are shared, so they are
 * emptied before the action being measured. Two tests destroy one half of the pair first, to check
 * that the other half lives on alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestSupport.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/UpDown.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int SpinId = 95;
constexpr int BuddyId = 96;

// Asks with the 32-bit message: UDM_GETPOS would cut the position to 16 bits and put an error flag
// in the high word.
int SpinPos(HWND spin) { return static_cast<int>(SendMessage(spin, UDM_GETPOS32, 0, 0)); }

// The range goes in before the position, because a position outside the current range is clamped.
// A low above high is allowed and gives a reversed control.
HWND MakeSpin(DWORD style, int low, int high, int pos)
{
    HWND parent = MakeParent();
    HWND spin = MakeControl(UpDownClassName, "", style, SpinId, {200, 10, 216, 40}, parent);
    SendMessage(spin, UDM_SETRANGE32, static_cast<WPARAM>(low), high);
    SendMessage(spin, UDM_SETPOS32, 0, pos);
    // Emptied last, so that nothing the set-up caused is counted as the result of a click.
    NotifyCodes().clear();
    Scrolls().clear();
    return spin;
}

std::vector<unsigned> ScrollCodes()
{
    std::vector<unsigned> codes;
    for (const Scroll& s : Scrolls())
        codes.push_back(s.code);
    return codes;
}

// The halves of the 16 x 30 control: up on top, down below.
constexpr Point UpArrow{8, 5};
// The middle is at y 15, so 5 and 25 fall in different halves. A horizontal control splits at x 8
// instead, which is why its cases bring their own points.
constexpr Point DownArrow{8, 25};

TEST(UpDown, RangeAndPositionMessages)
{
    HWND parent = MakeParent();
    HWND spin = MakeControl(UpDownClassName, "", 0, SpinId, {10, 10, 26, 40}, parent);
    // The classic default range runs from 100 down to 0.
    LRESULT range = SendMessage(spin, UDM_GETRANGE, 0, 0);
    // The packed range holds the upper end in the low word and the lower end in the high word, so
    // the default gives 0 and then 100.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(range)), 0);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(range)), 100);
    // Same packing: 50 is the upper end and -20 the lower. -20 travels as the 16-bit 0xFFEC and
    // has to be sign-extended to come back as -20 below.
    SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(static_cast<unsigned>(50), static_cast<unsigned>(-20)));
    int low = 0, high = 0;
    SendMessage(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, -20);
    EXPECT_EQ(high, 50);
    struct Case
    {
        const char* name;
        UINT message;
        LPARAM value;
        int expected;
    };
    // The cases run in order on one control. -7 is packed as 0xFFF9; read unsigned it would be
    // 65529 and end up clamped to 50. The last case leaves -20, which the check after the loop
    // relies on.
    const Case cases[] = {
        {"16-bit negative", UDM_SETPOS, MAKELPARAM(static_cast<unsigned>(-7), 0), -7},
        {"32-bit", UDM_SETPOS32, 42, 42},
        {"past the top", UDM_SETPOS32, 1000, 50},
        {"below the bottom", UDM_SETPOS32, -1000, -20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SendMessage(spin, c.message, 0, c.value);
        EXPECT_EQ(SpinPos(spin), c.expected);
    }
    EXPECT_EQ(SendMessage(spin, UDM_SETPOS32, 0, 3), -20);  // the old position
    // The position is now 3, below the new low end, so it is pulled up to 10.
    SendMessage(spin, UDM_SETRANGE32, 10, 20);
    EXPECT_EQ(SpinPos(spin), 10);  // kept inside a new range
    // Starts at -1 so that the 0 expected below can only have been written by the control.
    int error = -1;
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 10);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(SendMessage(spin, UDM_GETPOS, 0, 0))), 0);
    // An empty accelerator list and a base of 7 are both refused with 0, and the base stays 10.
    EXPECT_EQ(SendMessage(spin, UDM_SETACCEL, 0, 0), 0);
    EXPECT_EQ(SendMessage(spin, UDM_SETBASE, 7, 0), 0);
    EXPECT_EQ(SendMessage(spin, UDM_GETBASE, 0, 0), 10);
}

TEST(UpDown, ArrowsStepTellTheParentAndMayBeCancelled)
{
    struct Case
    {
        const char* name;
        DWORD style;
        int low, high, pos;
        Point arrow;
        // The notification code the parent refuses. UDN_DELTAPOS cancels the step; 0 lets it
        // through.
        int refuse;
        int expected;
        // A step that moves sends two codes, the new position and the end; one that does not move
        // sends just the end.
        std::vector<unsigned> codes;
    };
    // Up means towards the high end, not towards larger numbers: with low 10 and high 0, up takes
    // 5 to 4. With wrapping, a step past 10 lands on 0, and one below 0 lands on 10.
    const Case cases[] = {
        {"up", 0, 0, 10, 5, UpArrow, 0, 6, {SB_THUMBPOSITION, SB_ENDSCROLL}},
        {"down", 0, 0, 10, 5, DownArrow, 0, 4, {SB_THUMBPOSITION, SB_ENDSCROLL}},
        {"reversed range: up goes down", 0, 10, 0, 5, UpArrow, 0, 4, {SB_THUMBPOSITION, SB_ENDSCROLL}},
        {"at the top, nothing moves", 0, 0, 10, 10, UpArrow, 0, 10, {SB_ENDSCROLL}},
        {"wraps to the bottom", UDS_WRAP, 0, 10, 10, UpArrow, 0, 0, {SB_THUMBPOSITION, SB_ENDSCROLL}},
        {"wraps to the top", UDS_WRAP, 0, 10, 0, DownArrow, 0, 10, {SB_THUMBPOSITION, SB_ENDSCROLL}},
        {"the parent cancels", 0, 0, 10, 5, UpArrow, UDN_DELTAPOS, 5, {SB_ENDSCROLL}},
        {"horizontal: the right half goes up", UDS_HORZ, 0, 10, 5, {12, 5}, 0, 6, {SB_THUMBPOSITION, SB_ENDSCROLL}},
        {"horizontal: the left half goes down", UDS_HORZ, 0, 10, 5, {3, 25}, 0, 4, {SB_THUMBPOSITION, SB_ENDSCROLL}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND spin = MakeSpin(c.style, c.low, c.high, c.pos);
        // Set for every case, including with 0, so that the cancelling case does not also cancel
        // those after it.
        RefuseNotifyCode() = c.refuse;
        HeadlessDisplay::ClickWindow(spin, c.arrow);
        Pump();
        EXPECT_EQ(SpinPos(spin), c.expected);
        // The parent is asked once per click, even when the position is already at the end and
        // cannot move.
        EXPECT_EQ(NotifyCodes(), std::vector<int>{UDN_DELTAPOS});
        EXPECT_EQ(ScrollCodes(), c.codes);
        if (c.codes.size() == 2)
        {
            // Stops here if the log is empty, since the next line indexes it. The position sent
            // must already be the new one.
            ASSERT_FALSE(Scrolls().empty());
            EXPECT_EQ(Scrolls()[0].pos, c.expected);
        }
    }
}

TEST(UpDown, HeldArrowRepeatsAndAcceleratorsSetTheStep)
{
    HWND spin = MakeSpin(0, 0, 1000, 0);
    // Steps of 2 from the start and of 50 after 60 seconds, far longer than the button is held
    // here, so each repeat adds 2.
    UDACCEL accel[] = {{0, 2}, {60, 50}};
    EXPECT_EQ(SendMessage(spin, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)), 1);
    UDACCEL back[3];
    EXPECT_EQ(SendMessage(spin, UDM_GETACCEL, 3, reinterpret_cast<LPARAM>(back)), 2);
    EXPECT_EQ(back[1].nInc, 50u);
    Point p = UpArrow;
    ClientToScreen(spin, &p);
    // Injected input takes screen points, hence the conversion above. The button stays down until
    // the release further on.
    InjectMouse(WM_LBUTTONDOWN, p);
    Pump();
    EXPECT_EQ(SpinPos(spin), 2);
    // The condition below captures nothing, so it reaches the window through a static.
    static HWND held;
    held = spin;
    // The press itself gave 2; reaching 6 takes two more steps, which can only come from the
    // repeat.
    EXPECT_TRUE(PumpUntil([] { return SpinPos(held) >= 6; }));
    InjectMouse(WM_LBUTTONUP, p);
    Pump();
    int stopped = SpinPos(spin);
    // How many repeats ran depends on timing, so the test checks that the position is a multiple
    // of the step, not an exact value.
    EXPECT_EQ(stopped % 2, 0);
    ASSERT_FALSE(ScrollCodes().empty());
    EXPECT_EQ(ScrollCodes().back(), SB_ENDSCROLL);
    EXPECT_EQ(GetCapture(), nullptr);
    // Let go, it repeats no more.
    Scrolls().clear();
    // The condition never holds, so this just pumps until the limit and gives a leftover repeat
    // the chance to show itself.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(SpinPos(spin), stopped);
    EXPECT_TRUE(Scrolls().empty());
}

TEST(UpDown, BuddyShowsThePositionAndItsArrowKeysStep)
{
    HWND parent = MakeParent();
    // Made before the up-down, because UDS_AUTOBUDDY takes the window that precedes it in z-order.
    HWND buddy = MakeControl(EditClassName, "", WS_BORDER, BuddyId, {10, 10, 110, 32}, parent);
    auto original = GetWindowLongPtr(buddy, GWL_WNDPROC);
    HWND spin = MakeControl(UpDownClassName, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                            SpinId, {0, 0, 16, 10}, parent);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY, 0, 0)), buddy);
    Rect b, s;
    GetWindowRect(buddy, &b);
    GetWindowRect(spin, &s);
    // The buddy was 100 wide and gives up the 16 of the up-down. The up-down takes the buddy's
    // height of 22 in place of the 10 it was created with.
    EXPECT_EQ(b.Width(), 84);  // the buddy gave the up-down its right end
    EXPECT_EQ(s.left, b.right);
    EXPECT_EQ(s.top, b.top);
    EXPECT_EQ(s.Height(), 22);

    SendMessage(spin, UDM_SETRANGE32, 0, 100000);
    SendMessage(spin, UDM_SETPOS32, 0, 12345);
    EXPECT_EQ(TextOf(buddy), "12 345");

    // The user's own number counts from the next step on.
    SetWindowText(buddy, "41");
    // Keys go to the focused window, so the up-down sees the arrows only through the buddy's
    // replaced procedure.
    SetFocus(buddy);
    Scrolls().clear();
    HeadlessDisplay::PressKey(VK_UP);
    Pump();
    // Counted from the typed 41; from the stored 12345 the step would have given 12346.
    EXPECT_EQ(SpinPos(spin), 42);
    EXPECT_EQ(TextOf(buddy), "42");
    EXPECT_EQ(ScrollCodes(), (std::vector<unsigned>{SB_THUMBPOSITION, SB_ENDSCROLL}));
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SpinPos(spin), 41);

    SetWindowText(buddy, "quarante");
    int error = 0;
    // The text is no number, so the last good position comes back together with the error flag.
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 41);
    EXPECT_EQ(error, 1);
    EXPECT_NE(HIWORD(static_cast<std::uintptr_t>(SendMessage(spin, UDM_GETPOS, 0, 0))), 0);

    // Without the up-down the buddy has its own procedure back.
    DestroyWindow(spin);
    EXPECT_EQ(GetWindowLongPtr(buddy, GWL_WNDPROC), original);
    HeadlessDisplay::PressKey(VK_UP);
    Pump();
    EXPECT_EQ(TextOf(buddy), "quarante");
}

TEST(UpDown, BuddyGoneFirstOrWithoutGroupingLeavesNoDanglingLink)
{
    HWND parent = MakeParent();
    HWND buddy = MakeControl(EditClassName, "", 0, BuddyId, {10, 10, 110, 32}, parent);
    HWND spin = MakeControl(UpDownClassName, "", UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS, SpinId,
                            {120, 10, 136, 32}, parent);
    // No automatic buddy here: the link is made by message, which returns the previous buddy,
    // none.
    EXPECT_EQ(SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0), 0);
    SendMessage(spin, UDM_SETRANGE32, 0, 5000);
    SendMessage(spin, UDM_SETPOS32, 0, 1500);
    EXPECT_EQ(TextOf(buddy), "1500");
    SendMessage(spin, UDM_SETBASE, 16, 0);
    // 1500 is 5 x 256 + 13 x 16 + 12, so 5DC, padded to four digits. Changing the base rewrites
    // the text at once.
    EXPECT_EQ(TextOf(buddy), "0x05DC");
    DestroyWindow(buddy);
    EXPECT_EQ(SendMessage(spin, UDM_GETBUDDY, 0, 0), 0);
    HeadlessDisplay::ClickWindow(spin, UpArrow);
    Pump();
    // With no buddy text left to read, the step counts from the stored 1500.
    EXPECT_EQ(SpinPos(spin), 1501);
}

} // namespace
