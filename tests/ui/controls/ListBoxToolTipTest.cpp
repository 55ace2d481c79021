/*
 * Tests the tool tip that shows the full text of list box entries. The path under test starts with
 * a hit test that turns a point into an entry index and a tool; the tip then asks the list for
 * text by that index through a notification, and the answer is cut to a fixed buffer. Early tests
 * call these steps directly, later ones move the mouse and wait for the real tip window. The
 * fixture's list holds seven entries, of which index 2 is the long one.
 */
#include "ui/controls/ListBoxToolTip.h"

#include "PickerTestSupport.h"

#include "platform/controls/lists/ListBox.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstring>
#include <string>

namespace
{

using namespace platform;
using pickertest::PickerTest;

// 24 + 120 = 144 characters, well over the 79 that fit into the notification's buffer.
const std::string LongText = "Une reponse tres longue " + std::string(120, 'x');

class ListBoxToolTipTest : public PickerTest
{
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        list = MakeChild(ListBoxClassName, WS_VSCROLL | LBS_NOTIFY, 300, Rect{10, 10, 110, 70});
        ASSERT_NE(list, nullptr);
        for (const std::string& text : {std::string("un"), std::string("deux"), LongText, std::string("quatre"),
                                        std::string("cinq"), std::string("six"), std::string("sept")})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ASSERT_TRUE(tips.Attach(list));
        Pump();
    }
    // The rectangle is in the list's own coordinates; tests that move the mouse add the list's
    // position, (10, 10).
    Rect ItemRect(int i) const
    {
        Rect r;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // The text the list box answers for a tool id.
    std::string AskText(UINT_PTR id, int code = TTN_NEEDTEXT)
    {
        // Plays the part of the tip window by sending the request it would send.
        NMTTDISPINFO info;
        info.hdr.hwndFrom = tips.GetToolTip();
        info.hdr.idFrom = id;
        info.hdr.code = static_cast<UINT>(code);
        // A marker that tells two outcomes apart: "unchanged" means the request was not answered,
        // an empty text means it was answered with nothing.
        std::strcpy(info.szText, "unchanged");
        answer = SendMessage(list, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
        return info.szText;
    }
    HWND list = nullptr;
    ListBoxToolTip tips;
    LRESULT answer = -1;
};

TEST_F(ListBoxToolTipTest, HitTestFindsTheEntryUnderThePoint)
{
    const int h = ItemRect(0).Height();
    ASSERT_GT(h, 0);
    TOOLINFO info;
    struct Case
    {
        const char* name;
        // Built from the measured row height, so the cases hold for any font: 2 * h - 1 is still
        // the second entry, and one pixel lower would be the third.
        Point point;
        int expected;
    } cases[] = {
        {"first entry", {5, 1}, 0},
        {"third entry", {5, 2 * h + h / 2}, 2},
        {"last pixel of the second", {5, 2 * h - 1}, 1},
        {"left of everything", {-3, 1}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        info = TOOLINFO{};
        EXPECT_EQ(tips.OnToolHitTest(c.point, &info), c.expected);
        // Without a hit there is no tool, so its fields are not examined.
        if (c.expected < 0)
            continue;
        EXPECT_EQ(info.hwnd, list);
        EXPECT_EQ(info.uId, static_cast<UINT_PTR>(c.expected));
        EXPECT_EQ(info.rect, ItemRect(c.expected));
        // The tool carries no text of its own. This value makes the tip ask with TTN_NEEDTEXT when
        // it needs the text.
        EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACK);
    }
    // Scrolled: the top entry is the fourth.
    SendMessage(list, LB_SETTOPINDEX, 3, 0);
    // The result is the index in the whole list and not the row on screen.
    EXPECT_EQ(tips.OnToolHitTest(Point{5, 1}, &info), 3);
}

TEST_F(ListBoxToolTipTest, BelowTheLastEntryThereIsNoTool)
{
    HWND shortList = MakeChild(ListBoxClassName, 0, 301, Rect{150, 10, 250, 110});
    SendMessage(shortList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("seul"));
    ListBoxToolTip other;
    ASSERT_TRUE(other.Attach(shortList));
    // The point is inside the list, which is 100 high, but below its single entry. Passing null
    // also shows that the index can be asked for without filling in a tool.
    EXPECT_EQ(other.OnToolHitTest(Point{5, 80}, nullptr), -1);
    EXPECT_EQ(other.OnToolHitTest(Point{5, 2}, nullptr), 0);
}

TEST_F(ListBoxToolTipTest, TextRequestsGiveTheEntryCutToTheBuffer)
{
    struct Case
    {
        UINT_PTR id;
        std::string expected;
    } cases[] = {
        {1, "deux"},
        {2, LongText.substr(0, 79)},
        {99, ""}, // no such entry
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AskText(c.id), c.expected);
        EXPECT_EQ(answer, 0);
    }
    // Ids past 65535 and other notifications are not answered.
    EXPECT_EQ(AskText(70000), "unchanged");
    EXPECT_EQ(AskText(1, TTN_SHOW), "unchanged");
}

TEST_F(ListBoxToolTipTest, RestingOnAnEntryShowsItsWholeText)
{
    HWND tip = tips.GetToolTip();
    ASSERT_NE(tip, nullptr);
    // Shortens the initial delay to 10 milliseconds so the test need not wait for the usual one.
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    const Rect r = ItemRect(2);
    HeadlessDisplay::MoveMouse(Point{10 + 20, 10 + r.top + 2});
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(tip); }));
    char text[200] = {};
    GetWindowText(tip, text, sizeof text);
    EXPECT_EQ(std::string(text), LongText.substr(0, 79));
    // Another entry gets its own text.
    HeadlessDisplay::MoveMouse(Point{10 + 20, 10 + ItemRect(0).top + 2});
    // Being visible is not enough here, since the tip may still be up with the former entry's
    // text; the wait ends when both are right.
    ASSERT_TRUE(PumpUntil([&] {
        char now[200] = {};
        GetWindowText(tip, now, sizeof now);
        return IsWindowVisible(tip) && std::string(now) == "un";
    }));
    // Leaving the list hides it.
    HeadlessDisplay::MoveMouse(Point{300, 250});
    // The point is outside the list, so the tip has to go away by itself.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(tip); }));
}

TEST_F(ListBoxToolTipTest, ListStillPaintsItsEntries)
{
    auto image = Capture();
    SavePicture(parent, "listbox_tooltip.png");
    int dark = 0;
    const Rect r = ItemRect(0);
    for (int y = 10 + r.top; y < 10 + r.bottom; ++y)
        for (int x = 12; x < 60; ++x)
        {
            const int c = ColourAt(*image, x, y);
            // Counts a pixel as dark when all three colour parts are below half. Text may be
            // smoothed, so no exact black is expected.
            dark += (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80 ? 1 : 0;
        }
    EXPECT_GT(dark, 0);
    // The background must still be white, so the dark pixels found above are text and not a
    // blackened list.
    EXPECT_EQ(ColourAt(*image, 60, 60), 0xFFFFFF);
}

} // namespace
