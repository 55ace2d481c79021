/*
 * Tests a tab control's items, its selection by mouse, key and message, and its geometry. MakeTabs
 * fills the control and empties the list of notices, so a test sees just those it causes itself.
 * Changes made by the user ask the parent first and can be refused, while changes made by message
 * send no notice.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "platform/controls/TabControl.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

HWND MakeTabs(const std::vector<std::string>& names)
{
    HWND parent = MakeParent();
    HWND tabs = MakeControl(TabControlClassName, "", WS_TABSTOP, 60, {10, 10, 410, 210}, parent);
    for (size_t i = 0; i < names.size(); ++i)
    {
        TCITEM item;
        item.mask = TCIF_TEXT | TCIF_PARAM;
        // pszText is not const, so the name is copied to a string that can be written to and that
        // lives until the message returns.
        std::string text = names[i];
        item.pszText = text.data();
        // Gives the tabs the data 100, 101 and so on, so a test can tell which item it got back.
        item.lParam = static_cast<LPARAM>(100 + i);
        EXPECT_EQ(SendMessage(tabs, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item)), static_cast<LRESULT>(i));
    }
    NotifyCodes().clear();
    return tabs;
}

int Current(HWND tabs) { return static_cast<int>(SendMessage(tabs, TCM_GETCURSEL, 0, 0)); }

TEST(TabControl, ItemsKeepTextAndData)
{
    HWND tabs = MakeTabs({"G\xE9n\xE9ral", "Filtres", "Affichage"});
    EXPECT_EQ(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Current(tabs), 0);
    char buffer[5];
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = buffer;
    // The size includes the ending zero, so five bytes hold four letters.
    item.cchTextMax = sizeof buffer;
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(buffer, "Filt");  // cut to the buffer
    EXPECT_EQ(item.lParam, 101);
    std::string renamed = "Tri";
    item.pszText = renamed.data();
    item.mask = TCIF_TEXT;
    SendMessage(tabs, TCM_SETITEM, 1, reinterpret_cast<LPARAM>(&item));
    // Points back at the buffer; otherwise the next read would write into renamed and the buffer
    // would still hold the old text.
    item.pszText = buffer;
    SendMessage(tabs, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(buffer, "Tri");
    EXPECT_FALSE(SendMessage(tabs, TCM_GETITEM, 7, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessage(tabs, TCM_GETITEM, 0, 0));
    // The result is the previous selection, tab 0.
    EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 2, 0), 0);
    EXPECT_TRUE(NotifyCodes().empty());  // a program's change does not notify
    // The selected tab 2 stays selected, but with tab 0 gone its index is 1.
    SendMessage(tabs, TCM_DELETEITEM, 0, 0);
    EXPECT_EQ(Current(tabs), 1);
}

TEST(TabControl, ClicksAndArrowsChangeTheTabUnlessTheParentRefuses)
{
    HWND tabs = MakeTabs({"Un", "Deux", "Trois"});
    Rect r;
    SendMessage(tabs, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    HeadlessDisplay::ClickWindow(tabs, Point{r.left + 3, r.top + 3});
    Pump();
    EXPECT_EQ(Current(tabs), 2);
    EXPECT_EQ(NotifyCodes(), (std::vector<int>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
    // There is no SetFocus call here: the key reaches the tabs because the click gave them the
    // focus.
    HeadlessDisplay::PressKey(VK_LEFT);
    Pump();
    EXPECT_EQ(Current(tabs), 1);
    // Left would now go from tab 1 to tab 0. The refusal stops it there, so TCN_SELCHANGING is the
    // last code and no TCN_SELCHANGE comes after it.
    RefuseNotifyCode() = TCN_SELCHANGING;
    HeadlessDisplay::PressKey(VK_LEFT);
    Pump();
    EXPECT_EQ(Current(tabs), 1);
    ASSERT_FALSE(NotifyCodes().empty());
    EXPECT_EQ(NotifyCodes().back(), TCN_SELCHANGING);
}

TEST(TabControl, AdjustRectGoesBothWays)
{
    HWND tabs = MakeTabs({"Un"});
    Rect window{0, 0, 400, 200};
    Rect display = window;
    SendMessage(tabs, TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&display));
    EXPECT_GT(display.top, window.top);
    EXPECT_LT(display.right, window.right);
    // A wParam of 0 turned the window rectangle into its display area; 1 goes the other way and
    // must undo it exactly.
    SendMessage(tabs, TCM_ADJUSTRECT, 1, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display, window);
    TCHITTESTINFO info;
    // Inside the 400 by 200 control but well below the row of tabs.
    info.pt = Point{390, 150};
    EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), -1);
    EXPECT_EQ(info.flags, TCHT_NOWHERE);
}

} // namespace
