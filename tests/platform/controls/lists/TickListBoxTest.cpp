/*
 * Checks a list box whose items each carry a tick: how ticks follow insertions and deletions, how
 * clicks and the space key change them, and how they are drawn. The fixture fills the list with
 * three items, Ticks reads their state as 0 or 1, and ClickAt presses and releases in an item's
 * row. The x passed to ClickAt decides what is hit: 5 is in the tick box, 100 is on the text.
 */
#include "platform/controls/lists/TickListBox.h"

#include "tests/platform/controls/ControlTestSupport.h"

#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace controltest;

namespace {

class TickListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = MakeParent();
        ASSERT_TRUE(RegisterTickListBoxClass());
        // The number 40 is the control id, by which CodesOf later picks this list's notices.
        list = MakeControl(TickListBoxClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_EXTENDEDSEL, 40,
                           Rect{0, 0, 200, 150}, parent);
        ASSERT_NE(list, nullptr);
        for (const char* text : {"Un", "Deux", "Trois"})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Destroying the parent destroys the list with it.
    void TearDown() override { DestroyWindow(parent); }
    std::vector<int> Ticks() const
    {
        std::vector<int> ticks;
        // An empty list gives an empty vector.
        for (int i = 0; i < static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i)
            ticks.push_back(GetTickListCheck(list, i) ? 1 : 0);
        return ticks;
    }
    void ClickAt(int x, int item)
    {
        Rect r;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
        SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, r.top + 2));
        SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(x, r.top + 2));
    }

    HWND parent = nullptr;
    HWND list = nullptr;
};

} // namespace

TEST_F(TickListBoxTest, TicksFollowTheItemsAndTheMessages)
{
    EXPECT_EQ(Ticks(), (std::vector<int>{0, 0, 0}));
    SetTickListCheck(list, 1, true);
    SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("Zéro"));
    // The insertion at 0 moves the ticked item from index 1 to 2, and deleting index 2 then
    // removes the tick along with its item.
    EXPECT_EQ(Ticks(), (std::vector<int>{0, 0, 1, 0}));
    SendMessage(list, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(Ticks(), (std::vector<int>{0, 0, 0}));
    // Index -1 ticks all items at once.
    SetTickListCheck(list, -1, true);
    EXPECT_EQ(Ticks(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(SendMessage(list, TLB_SETCHECK, 7, 1), LB_ERR);
    EXPECT_EQ(SendMessage(list, TLB_GETCHECK, 7, 0), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_TRUE(Ticks().empty());
}

TEST_F(TickListBoxTest, ClickOnTheBoxTicksAndElsewhereSelects)
{
    ClickAt(5, 1);
    EXPECT_EQ(Ticks(), (std::vector<int>{0, 1, 0}));
    const auto ticked = CodesOf(40);
    ASSERT_FALSE(ticked.empty());
    EXPECT_EQ(ticked.back(), TLBN_CHECKCHANGE);
    // A click on the text selects the item and leaves the ticks alone.
    ClickAt(100, 2);
    EXPECT_EQ(Ticks(), (std::vector<int>{0, 1, 0}));
    EXPECT_GT(SendMessage(list, LB_GETSEL, 2, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 0);
    // Space flips the ticks of the selected items.
    SendMessage(list, LB_SETSEL, 1, 1);
    SendMessage(list, WM_CHAR, ' ', 0);
    EXPECT_EQ(Ticks(), (std::vector<int>{0, 0, 1}));
    // The list box's own notices reach the parent as this control's.
    const std::vector<unsigned> codes = CodesOf(40);
    EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<unsigned>(LBN_SELCHANGE)), codes.end());
}

TEST_F(TickListBoxTest, DrawsATickInTheBoxOfTickedItems)
{
    SetTickListCheck(list, 0, true);
    auto picture = SavePicture(parent, "ticklistbox.png");
    ASSERT_TRUE(picture);
    Rect first, second;
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    auto darkInBox = [&](const Rect& r) {
        int dark = 0;
        // Counts pixels with a low colour byte under half, for x from 4 to 10, leaving out 3
        // pixels at the row's top and bottom. An unticked box must give none there.
        for (int x = 4; x < 11; ++x)
            for (int y = r.top + 3; y < r.bottom - 3; ++y)
                dark += (PixelAt(*picture, parent, list, Point{x, y}) & 0xFF) < 0x80;
        return dark;
    };
    EXPECT_GT(darkInBox(first), 3);
    EXPECT_EQ(darkInBox(second), 0);
}
