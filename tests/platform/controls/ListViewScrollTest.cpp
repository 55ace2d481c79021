/*
 * Tests scrolling, hit testing and image drawing of the list view in its report, list and icon
 * styles. MakeItems builds a filled control, the small helpers query it by messages, and the tests
 * compare the answers with positions worked out from the page size, row height or column widths.
 * The steps inside a test build on each other, since scroll position and focus carry over from one
 * to the next. Input simulated through HeadlessDisplay needs a Pump before its effect is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ControlTestSupport.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/lists/ListView.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// Returns the list alone; a test that needs the parent gets it with GetParent. The default
// rectangle is 500 by 300, wider than the three columns (3 * 120 = 360), so a report view starts
// without a horizontal bar.
HWND MakeItems(DWORD style, int count, Rect rect = {10, 10, 510, 310})
{
    HWND parent = MakeParent();
    HWND list = MakeControl(ListViewClassName, "", WS_TABSTOP | style, 71, rect, parent);
    for (int c = 0; c < 3; ++c)
    {
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        std::string text = "Colonne " + std::to_string(c);
        column.pszText = text.data();
        column.cx = 120;
        SendMessage(list, LVM_INSERTCOLUMN, c, reinterpret_cast<LPARAM>(&column));
    }
    for (int i = 0; i < count; ++i)
    {
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        // Images alternate, so with a two-image list the even items show the first and the odd
        // items the second. The index is set even though no image list is attached yet.
        item.iImage = i % 2;
        std::string text = "Question " + std::to_string(i + 1);
        item.pszText = text.data();
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    Pump();
    return list;
}

int Top(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETTOPINDEX, 0, 0)); }
int PerPage(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0)); }
bool HasStyle(HWND list, DWORD bit) { return (GetWindowLongPtr(list, GWL_STYLE) & bit) != 0; }

// Meant for a bar that exists: a failed query is reported as a test failure, but the record is
// still returned.
SCROLLINFO Bar(HWND list, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(list, bar, &info));
    return info;
}

// The part code goes in through left, and the message then overwrites the whole rectangle. The
// result is in client coordinates, so it moves with scrolling and turns negative for items above
// or left of the view.
Rect ItemRectOf(HWND list, int i, int part = LVIR_BOUNDS)
{
    Rect r;
    r.left = part;
    EXPECT_TRUE(SendMessage(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)));
    return r;
}

// Starting from -1 makes the search include item 0; starting from 0 would look just at the items
// after it.
int Focused(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)); }

TEST(ListViewScrolling, TheReportViewScrollsByBarWheelKeysAndMessages)
{
    HWND list = MakeItems(LVS_REPORT, 100);
    int page = PerPage(list);
    ASSERT_GT(page, 5);
    ASSERT_LT(page, 100);
    EXPECT_TRUE(HasStyle(list, WS_VSCROLL));
    EXPECT_FALSE(HasStyle(list, WS_HSCROLL));  // 360 pixels of columns fit
    SCROLLINFO v = Bar(list, SB_VERT);
    // The range counts rows from 0, so 100 items give 99. With the page taken off, the furthest
    // top index is 99 - page + 1 = 100 - page, which the cases below rely on.
    EXPECT_EQ(v.nMax, 99);
    EXPECT_EQ(static_cast<int>(v.nPage), page);
    int row = ItemRectOf(list, 1).top - ItemRectOf(list, 0).top;
    Point inside{100, 100};
    ClientToScreen(list, &inside);
    SetFocus(list);  // the wheel goes to the focus
    // Item 0 gets the focus without being selected, which gives the keyboard cases a known place
    // to start from.
    LVITEM focus;
    focus.state = focus.stateMask = LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
    struct Case
    {
        const char* name;
        std::function<void()> act;
        int top;
    };
    // The cases run in order and each starts at the top index left by the one before, so inserting
    // or moving one changes the numbers after it. The wheel goes from 0 to 3, two rows more give
    // 5, and scrolling back by a single pixel moves a whole row to 4. Making item 80 visible puts
    // it last on the page: with a page of 12 the top is 81 - 12 = 69.
    const Case cases[] = {
        {"line down", [&] { SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0); }, 1},
        {"page down", [&] { SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0); }, 1 + page},
        {"thumb", [&] { SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0); }, 40},
        {"bottom stops at the last page", [&] { SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0); }, 100 - page},
        {"line up", [&] { SendMessage(list, WM_VSCROLL, SB_LINEUP, 0); }, 99 - page},
        {"top", [&] { SendMessage(list, WM_VSCROLL, SB_TOP, 0); }, 0},
        {"wheel down a notch", [&] { HeadlessDisplay::Wheel(inside, -1); Pump(); }, 3},
        {"LVM_SCROLL by two rows", [&] { SendMessage(list, LVM_SCROLL, 0, 2 * row); }, 5},
        {"LVM_SCROLL by part of a row", [&] { SendMessage(list, LVM_SCROLL, 0, -1); }, 4},
        {"ensure visible below", [&] { SendMessage(list, LVM_ENSUREVISIBLE, 80, 0); }, 81 - page},
        {"ensure visible above", [&] { SendMessage(list, LVM_ENSUREVISIBLE, 2, 0); }, 2},
        {"End key", [&] { HeadlessDisplay::PressKey(VK_END); Pump(); }, 100 - page},
        {"Home key", [&] { HeadlessDisplay::PressKey(VK_HOME); Pump(); }, 0},
        {"Page Down key", [&] { HeadlessDisplay::PressKey(VK_NEXT); HeadlessDisplay::PressKey(VK_NEXT); Pump(); }, page + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(Top(list), c.top);
        EXPECT_EQ(Bar(list, SB_VERT).nPos, c.top);
        // Holds although item 0 is usually scrolled out: its rectangle is still reported, with a
        // negative top.
        EXPECT_EQ(ItemRectOf(list, c.top).top, ItemRectOf(list, 0).top + c.top * row);
    }
    // The keys kept the focused item in view.
    EXPECT_EQ(Focused(list), 2 * page);
    // Deleting items pulls the top back so the last page stays full.
    for (int i = 0; i < 60; ++i)
        SendMessage(list, LVM_DELETEITEM, 0, 0);
    SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(Top(list), 40 - page);
    // One more deletion than the last top index leaves page - 1 items. With a page of 12, 29 of
    // the 40 go and 11 remain, which fit without a bar.
    for (int i = 0; i < 40 - page + 1; ++i)
        SendMessage(list, LVM_DELETEITEM, 0, 0);
    EXPECT_EQ(Top(list), 0);
    EXPECT_FALSE(HasStyle(list, WS_VSCROLL));
}

TEST(ListViewScrolling, TheHeaderScrollsWithTheColumns)
{
    HWND list = MakeItems(LVS_REPORT, 5);
    EXPECT_FALSE(HasStyle(list, WS_HSCROLL));
    // The columns now take 1200 + 120 + 120 = 1440 pixels. The horizontal bar counts pixels in
    // this style, hence the maximum of 1439 and a page equal to the client width.
    SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 1200);
    EXPECT_TRUE(HasStyle(list, WS_HSCROLL));
    Rect client;
    GetClientRect(list, &client);
    SCROLLINFO h = Bar(list, SB_HORZ);
    EXPECT_EQ(h.nMax, 1439);
    EXPECT_EQ(static_cast<int>(h.nPage), client.right);
    SendMessage(list, WM_HSCROLL, SB_LINERIGHT, 0);
    // One line step to the side is 16 pixels, and the left arrow key below uses the same step.
    EXPECT_EQ(ItemRectOf(list, 0).left, -16);
    SendMessage(list, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(ItemRectOf(list, 0).left, client.right - 1440);  // no further than the last column's end
    SendMessage(list, WM_HSCROLL, SB_LEFT, 0);
    SendMessage(list, LVM_SCROLL, 800, 0);
    EXPECT_EQ(ItemRectOf(list, 0).left, -800);
    // At the right end, what stands at x = 300 is the second column, in the rows and in the header.
    SendMessage(list, WM_HSCROLL, SB_RIGHT, 0);
    LVHITTESTINFO hit;
    Rect first = ItemRectOf(list, 0);
    ASSERT_EQ(first.left, client.right - 1440);
    // The first column is 1200 wide, so this is 40 pixels into the second. With a client width of
    // 500, first.left is -940 and x comes to 300.
    hit.pt = Point{first.left + 1200 + 40, first.top + 2};
    EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.iSubItem, 1);
    // The same x, but 3 pixels from the top, which lies in the header. The click is recognised by
    // the LVN_COLUMNCLICK among the codes that the parent was notified of.
    HeadlessDisplay::ClickWindow(list, Point{first.left + 1200 + 40, 3});
    Pump();
    EXPECT_NE(std::find(NotifyCodes().begin(), NotifyCodes().end(), LVN_COLUMNCLICK), NotifyCodes().end());
    // Left and right arrows move the columns.
    SetFocus(list);
    HeadlessDisplay::PressKey(VK_LEFT);
    Pump();
    EXPECT_EQ(ItemRectOf(list, 0).left, first.left + 16);
    // Narrower columns bring the offset back.
    SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 60);
    // The columns now need 60 + 120 + 120 = 300 pixels and fit, so the bar has to go and the
    // offset with it.
    EXPECT_FALSE(HasStyle(list, WS_HSCROLL));
    EXPECT_EQ(ItemRectOf(list, 0).left, 0);
}

TEST(ListViewScrolling, TheListViewScrollsAcrossByColumns)
{
    HWND list = MakeItems(LVS_LIST, 200);
    EXPECT_TRUE(HasStyle(list, WS_HSCROLL));
    EXPECT_FALSE(HasStyle(list, WS_VSCROLL));
    int rows = 0;  // items in a column
    // Items run down a column first, so the first item standing further right than item 0 has the
    // index that equals the number of rows.
    for (int i = 1; i < 200 && rows == 0; ++i)
        if (ItemRectOf(list, i).left > ItemRectOf(list, 0).left)
            rows = i;
    ASSERT_GT(rows, 0);
    SCROLLINFO h = Bar(list, SB_HORZ);
    // Here the bar counts columns instead of pixels. The division rounds up for a partly filled
    // last column: with 15 rows, 200 items need 14 columns and the maximum is 13.
    EXPECT_EQ(h.nMax, (200 + rows - 1) / rows - 1);
    EXPECT_EQ(static_cast<int>(h.nPage), 500 / 120);
    SendMessage(list, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(Top(list), rows);
    EXPECT_EQ(ItemRectOf(list, rows).left, 0);
    SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);  // no vertical scrolling here
    EXPECT_EQ(Top(list), rows);
    Point inside{50, 50};
    ClientToScreen(list, &inside);
    SetFocus(list);
    HeadlessDisplay::Wheel(inside, -2);
    Pump();
    // One notch moves one column: the line step had reached column 1, and two notches lead to
    // column 3.
    EXPECT_EQ(Top(list), 3 * rows);
    SendMessage(list, LVM_ENSUREVISIBLE, 0, 0);
    EXPECT_EQ(Top(list), 0);
    // The right arrow goes a column on and scrolls to it.
    SetFocus(list);
    // Home returns the focus to item 0, so that five steps to the right end in column 5.
    HeadlessDisplay::PressKey(VK_HOME);
    for (int i = 0; i < 5; ++i)
        HeadlessDisplay::PressKey(VK_RIGHT);
    Pump();
    EXPECT_EQ(Focused(list), 5 * rows);
    // Four whole columns fit in 500 pixels, so showing column 5 as the last one makes column 5 - 4
    // + 1 = 2 the first.
    EXPECT_EQ(Top(list), (5 - 500 / 120 + 1) * rows);
}

TEST(ListViewScrolling, NoScrollKeepsTheBarsAway)
{
    HWND list = MakeItems(LVS_REPORT | LVS_NOSCROLL, 100);
    EXPECT_FALSE(HasStyle(list, WS_VSCROLL));
    EXPECT_FALSE(HasStyle(list, WS_HSCROLL));
    SendMessage(list, LVM_ENSUREVISIBLE, 50, 0);
    EXPECT_GT(Top(list), 0);  // the program may still move it
}

// Converts to the order of a colour reference, so the result compares directly with MakeColorRef
// and GetSysColor. The image is dereferenced, so callers assert first that it exists.
ColorRef PixelOf(HWND parent, const std::shared_ptr<Bitmap>& image, HWND h, int x, int y)
{
    return ColorRefFromArgb(PixelAt(*image, parent, h, Point{x, y}));
}

TEST(ListViewImages, ReportRowsShowStateAndSmallImagesBeforeTheLabel)
{
    HWND list = MakeItems(LVS_REPORT, 3);
    HWND parent = GetParent(list);
    HIMAGELIST small = SquareImages(16, {0xFFFF0000, 0xFF0000FF});
    HIMAGELIST states = SquareImages(12, {0xFF00FF00});
    // The message returns the list that was set before, and 0 here means there was none.
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(states)), 0);
    EXPECT_EQ(SendMessage(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessage(list, LVM_GETIMAGELIST, 7, 0), 0);
    LVITEM state;
    // State image numbers start at 1, because 0 in these bits means no state image. So 1 selects
    // the first picture of the list, the green one.
    state.state = INDEXTOSTATEIMAGEMASK(1);
    state.stateMask = LVIS_STATEIMAGEMASK;
    SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    Rect row = ItemRectOf(list, 0);
    Rect icon = ItemRectOf(list, 0, LVIR_ICON);
    Rect label = ItemRectOf(list, 0, LVIR_LABEL);
    EXPECT_GE(row.Height(), 18);
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_EQ(icon.Height(), 16);
    // The state image takes 12 pixels after a margin of 2, and the small image follows directly.
    EXPECT_EQ(icon.left, row.left + 2 + 12);
    EXPECT_GE(label.left, icon.right);
    UpdateWindow(parent);
    Pump();
    auto image = SavePicture(parent, "list_view_report_images.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelOf(parent, image, list, icon.left + 8, icon.top + 8), MakeColorRef(255, 0, 0));
    Rect second = ItemRectOf(list, 1, LVIR_ICON);
    EXPECT_EQ(PixelOf(parent, image, list, second.left + 8, second.top + 8), MakeColorRef(0, 0, 255));
    EXPECT_EQ(PixelOf(parent, image, list, row.left + 6, icon.top + 8), MakeColorRef(0, 255, 0));  // the state image
    EXPECT_EQ(PixelOf(parent, image, list, second.left - 6, second.top + 8), GetSysColor(COLOR_WINDOW));  // none there
    struct Case
    {
        Point at;
        UINT flags;
    };
    // One point in each of the three parts of item 0. The hit test has to name the part as well as
    // return the item's index.
    const Case cases[] = {
        {{row.left + 6, icon.top + 8}, LVHT_ONITEMSTATEICON},
        {{icon.left + 4, icon.top + 4}, LVHT_ONITEMICON},
        {{label.left + 10, icon.top + 4}, LVHT_ONITEMLABEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        LVHITTESTINFO hit;
        hit.pt = c.at;
        EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
        EXPECT_EQ(hit.flags, c.flags);
    }
    // The window goes first so that no control still uses the lists. That both can be destroyed
    // afterwards shows that they stayed the test's own.
    DestroyWindow(parent);
    EXPECT_TRUE(ImageList_Destroy(small));
    EXPECT_TRUE(ImageList_Destroy(states));
}

TEST(ListViewImages, TheIconViewFillsRowsOfCellsAndScrollsDown)
{
    HWND list = MakeItems(LVS_ICON, 60);
    HWND parent = GetParent(list);
    HIMAGELIST large = SquareImages(32, {0xFFFF0000, 0xFF0000FF});
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
    Rect first = ItemRectOf(list, 0), second = ItemRectOf(list, 1);
    EXPECT_EQ(second.top, first.top);  // rows, left to right
    EXPECT_EQ(second.left, first.right);
    // The loop counts the items to the right of item 0 and the extra step adds item 0 itself. With
    // five in a row it stops at 4, because item 5 starts the next row, and the result is 5.
    int perRow = 0;
    while (ItemRectOf(list, perRow + 1).top == first.top)
        ++perRow;
    ++perRow;
    EXPECT_EQ(ItemRectOf(list, perRow).left, first.left);
    EXPECT_EQ(ItemRectOf(list, perRow).top, first.bottom);
    Rect icon = ItemRectOf(list, 0, LVIR_ICON);
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ((icon.left + icon.right) / 2, (first.left + first.right) / 2);
    EXPECT_GE(ItemRectOf(list, 0, LVIR_LABEL).top, icon.bottom);
    EXPECT_TRUE(HasStyle(list, WS_VSCROLL));
    EXPECT_FALSE(HasStyle(list, WS_HSCROLL));
    UpdateWindow(parent);
    Pump();
    auto image = SavePicture(parent, "list_view_icons.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(PixelOf(parent, image, list, icon.left + 16, icon.top + 16), MakeColorRef(255, 0, 0));
    // Down goes a row down; scrolling moves whole rows.
    SetFocus(list);
    HeadlessDisplay::PressKey(VK_HOME);
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(Focused(list), perRow);
    SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    // The top index moves by a full row of items, not by one, so the first visible item is again
    // the first of its row.
    EXPECT_EQ(Top(list), perRow);
    EXPECT_EQ(ItemRectOf(list, perRow).top, 0);
    Point origin;
    ASSERT_TRUE(SendMessage(list, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin)));
    // The origin tells how far the view has moved, which after one line step is the height of one
    // cell.
    EXPECT_EQ(origin.y, first.Height());
    DestroyWindow(parent);
    EXPECT_TRUE(ImageList_Destroy(large));
}

} // namespace
