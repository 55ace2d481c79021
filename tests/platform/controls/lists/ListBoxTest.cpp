/*
 * Tests the list box as a program and a user meet it: messages set it up and query it, injected
 * clicks and keys change its selection, and rendered images show what was painted. MakeList
 * creates the control in a new parent, fills it and then empties the notice log, so counts of
 * selection changes start from zero. ClickItem finds its target through the list's own item
 * rectangle, so it depends on layout and scrolling being right. Later steps in a test build on the
 * selection, caret and scroll position left by earlier ones.
 */
#include <gtest/gtest.h>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int Id = 30;

HWND MakeList(DWORD style, const std::vector<const char*>& items, int height = 150)
{
    HWND parent = MakeParent();
    // The rectangle holds edges, not sizes: the control is 190 wide and as high as the argument,
    // border included. LBS_NOTIFY is added for all lists because without it the parent hears
    // nothing of selection changes.
    HWND l = MakeControl(ListBoxClassName, "", style | LBS_NOTIFY | WS_BORDER, Id, {10, 10, 200, 10 + height}, parent);
    for (const char* item : items)
        SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Adding items is set-up, so anything it reported is dropped here.
    Notices().clear();
    return l;
}

std::vector<int> Selected(HWND l)
{
    int n = static_cast<int>(SendMessage(l, LB_GETSELCOUNT, 0, 0));
    // A single-selection list answers the count with LB_ERR, which is negative. Without the clamp
    // it would turn into an enormous size; with it the result is an empty vector.
    std::vector<int> out(static_cast<size_t>(std::max(n, 0)));
    if (n > 0)
        SendMessage(l, LB_GETSELITEMS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(out.data()));
    return out;
}

// Clicks near the left end of an item, at half its height. The modifier keys go down before the
// mouse button and come up after it, so the click happens while they are held. A failed ASSERT
// leaves only this helper, not the test that called it.
void ClickItem(HWND l, int index, unsigned modifiers = 0)
{
    Rect r;
    ASSERT_EQ(SendMessage(l, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)), 1);
    Point p{r.left + 5, r.top + r.Height() / 2};
    ClientToScreen(l, &p);
    if (modifiers & KeyShift)
        InjectKey(VK_SHIFT, true);
    if (modifiers & KeyControl)
        InjectKey(VK_CONTROL, true);
    InjectMouse(WM_LBUTTONDOWN, p);
    InjectMouse(WM_LBUTTONUP, p);
    if (modifiers & KeyShift)
        InjectKey(VK_SHIFT, false);
    if (modifiers & KeyControl)
        InjectKey(VK_CONTROL, false);
    Pump();
}

// Mixed capitals, so that a plain byte comparison would put "Pear" before "apple". Without
// LBS_SORT the order is as written: Banana is 2, Date 4 and fig 5.
const std::vector<const char*> Fruit = {"Pear", "apple", "Banana", "cherry", "Date", "fig"};

TEST(ListBox, SortsWithoutRegardToCaseAndFinds)
{
    // Sorted, the list is apple, Banana, cherry, Date, fig, Pear; the expected indexes below refer
    // to this order.
    HWND l = MakeList(LBS_SORT, Fruit);
    char text[32];
    SendMessage(l, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "apple");
    SendMessage(l, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Pear");
    struct Case
    {
        UINT message;
        int start;
        const char* key;
        int expected;
    };
    // The search begins after the start index, so -1 means from the top. Starting at 3, it looks
    // at 4 and 5 and then goes on at 0, where "apple" matches "a". "dat" would match as a prefix,
    // but the exact search wants the whole text.
    const Case cases[] = {
        {LB_FINDSTRING, -1, "b", 1},         {LB_FINDSTRING, -1, "CH", 2},
        {LB_FINDSTRINGEXACT, -1, "date", 3}, {LB_FINDSTRINGEXACT, -1, "dat", LB_ERR},
        {LB_FINDSTRING, 3, "a", 0},          // wraps round after the start
        {LB_FINDSTRING, -1, "zzz", LB_ERR},  {LB_FINDSTRING, -1, nullptr, LB_ERR},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key ? c.key : "(null)");
        EXPECT_EQ(SendMessage(l, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.key)), c.expected);
    }
}

TEST(ListBox, SingleSelectionByMouseAndKeys)
{
    HWND l = MakeList(0, Fruit);
    ClickItem(l, 2);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
    HeadlessDisplay::PressKey(VK_END);
    // End has moved the selection to 5; the typed letter then jumps to Banana at 2, the one item
    // that begins with it.
    HeadlessDisplay::TypeText("b");
    Pump();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    // Reads the log anew on each call, so it can be used before and after a step to show that the
    // step added nothing.
    auto changes = [] {
        auto codes = CodesOf(Id);
        return std::count(codes.begin(), codes.end(), LBN_SELCHANGE);
    };
    // The click, Down, End and the typed letter make one change each.
    EXPECT_EQ(changes(), 4);
    const auto codes2 = CodesOf(Id);
    ASSERT_FALSE(codes2.empty());
    // The click gives the list the focus before it selects, so the focus notice comes first.
    EXPECT_EQ(codes2.front(), LBN_SETFOCUS);
    // A program's change does not notify.
    SendMessage(l, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(changes(), 4);
    // An index of -1 clears the selection. The reply is LB_ERR although the call has done its
    // work, so it cannot be read as a failure.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST(ListBox, ExtendedSelectionWithShiftAndControl)
{
    HWND l = MakeList(LBS_EXTENDEDSEL, Fruit);
    ClickItem(l, 1);
    EXPECT_EQ(Selected(l), std::vector<int>{1});
    ClickItem(l, 3, KeyShift);
    EXPECT_EQ(Selected(l), (std::vector<int>{1, 2, 3}));
    // Ctrl toggles one item and leaves the rest, whereas a plain click replaces the whole
    // selection. The second Ctrl click therefore takes 2 out again, yet still makes it the anchor.
    ClickItem(l, 5, KeyControl);
    EXPECT_EQ(Selected(l), (std::vector<int>{1, 2, 3, 5}));
    ClickItem(l, 2, KeyControl);
    EXPECT_EQ(Selected(l), (std::vector<int>{1, 3, 5}));
    // Shift now extends from the last Ctrl click.
    ClickItem(l, 4, KeyShift);
    // The range runs from the anchor 2 to 4 and replaces what was there, so 1 and 5 are dropped.
    EXPECT_EQ(Selected(l), (std::vector<int>{2, 3, 4}));
    HeadlessDisplay::PressKey(VK_DOWN, KeyShift);
    Pump();
    // The caret was at 4 and moves to 5 while the anchor stays at 2, so the range grows by one.
    EXPECT_EQ(Selected(l), (std::vector<int>{2, 3, 4, 5}));
    HeadlessDisplay::PressKey(VK_HOME);
    Pump();
    EXPECT_EQ(Selected(l), std::vector<int>{0});
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 0);
}

TEST(ListBox, MultipleSelectionTogglesAndTheCaretMovesAlone)
{
    HWND l = MakeList(LBS_MULTIPLESEL, Fruit);
    ClickItem(l, 0);
    ClickItem(l, 2);
    // A second click on item 0 switches it off again but leaves the caret there, which is why Down
    // then leads to 1.
    ClickItem(l, 0);
    EXPECT_EQ(Selected(l), std::vector<int>{2});
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 1);
    EXPECT_EQ(Selected(l), std::vector<int>{2});
    HeadlessDisplay::PressKey(VK_SPACE);
    Pump();
    EXPECT_EQ(Selected(l), (std::vector<int>{1, 2}));
    // An index of -1 addresses all items at once, so all six end up selected.
    SendMessage(l, LB_SETSEL, 1, -1);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 6);
}

TEST(ListBox, ItemDataDeletionAndErrors)
{
    HWND l = MakeList(0, {"a", "b", "c"});
    EXPECT_EQ(SendMessage(l, LB_SETITEMDATA, 1, 77), LB_OKAY);
    SendMessage(l, LB_SETCURSEL, 2, 0);
    // Deletion answers with the number of items left, not with the index. The value 77 moves down
    // to index 0 together with "b".
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 0, 0), 77);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);  // the selection follows its item
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z")), 0);
    // Inserting ahead of the selected item pushes it from 1 back to 2, with the selection still on
    // "c".
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 9, 0), LB_ERR);
    // Item 0 exists, so it is the null buffer that makes this call fail.
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), LB_ERR);  // not a multiple-selection list
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST(ListBox, TopIndexScrollsAndItemRectanglesFollow)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("Item " + std::to_string(i));
    // The pointers are collected only once all names are stored. Growing the vector moves its
    // strings, and for short strings that would invalidate pointers taken earlier. The names must
    // also outlive the call that adds them.
    std::vector<const char*> items;
    for (const auto& n : names)
        items.push_back(n.c_str());
    HWND l = MakeList(WS_VSCROLL, items, 100);
    int h = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(h, 0);
    SendMessage(l, LB_SETCURSEL, 30, 0);
    int top = static_cast<int>(SendMessage(l, LB_GETTOPINDEX, 0, 0));
    Rect client;
    GetClientRect(l, &client);
    // The list scrolls just far enough for item 30 to be the last whole row. With a page of 6 rows
    // the top is 30 - 6 + 1 = 25, and rows 25 to 30 are shown.
    EXPECT_EQ(top, 30 - client.Height() / h + 1);
    Rect r;
    SendMessage(l, LB_GETITEMRECT, 30, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, (30 - top) * h);
    EXPECT_EQ(GetScrollPos(l, SB_VERT), top);
    SendMessage(l, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
    SendMessage(l, LB_SETTOPINDEX, 39, 0);  // as far as a full page allows
    // The request for 39 is cut back so that the last page stays full: with 6 rows, 40 - 6 = 34.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 40 - client.Height() / h);
    // One pixel below the first row lies in the second, so the answer is the top index plus 1. The
    // high word is 0 while the point is inside the client area.
    LRESULT hit = SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, static_cast<unsigned>(h + 1)));
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(hit)), SendMessage(l, LB_GETTOPINDEX, 0, 0) + 1);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(hit)), 0);
}

TEST(ListBox, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent)
{
    HWND l = MakeList(LBS_OWNERDRAWFIXED, {});
    // An owner-drawn list without strings keeps the parameter itself as the item's data, so plain
    // numbers can be passed where other lists expect text.
    SendMessage(l, LB_ADDSTRING, 0, 1001);
    SendMessage(l, LB_ADDSTRING, 0, 1002);
    SendMessage(l, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 0, 0), MeasuredHeight);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 1, 0), 1002);
    // Cleared after the set-up, so that the size counts one drawing for each item in a single
    // paint.
    DrawnItems().clear();
    UpdateWindow(l);
    ASSERT_EQ(DrawnItems().size(), 2u);
    EXPECT_EQ(DrawnItems()[0].type, ODT_LISTBOX);
    EXPECT_EQ(DrawnItems()[1].itemId, 1u);
    EXPECT_TRUE(DrawnItems()[1].state & ODS_SELECTED);
    EXPECT_FALSE(DrawnItems()[0].state & ODS_SELECTED);
}

// The parent's colour fills the list below its items; a parent that does
// not answer leaves the window colour.
TEST(ListBox, TheParentsColourFillsTheListBelowItsItems)
{
    struct Case
    {
        int id;
        std::uint32_t fill;
    };
    for (const Case c : {Case{ColouredListId, 0xFFFFFF00u}, Case{Id, 0xFFFFFFFFu}})
    {
        SCOPED_TRACE(c.id);
        HWND parent = MakeParent();
        // MakeList fixes the id, and the parent tells the two lists apart by it, so the control is
        // made directly here.
        HWND l = MakeControl(ListBoxClassName, "", WS_BORDER, c.id, {10, 10, 200, 160}, parent);
        SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Pear"));
        UpdateWindow(l);
        auto image = RenderWindowImage(parent);
        ASSERT_NE(image, nullptr);
        // The point lies inside the list and far below its single row, where no item drawing can
        // have set the colour.
        EXPECT_EQ(PixelAt(*image, parent, l, Point{100, 120}), c.fill);
    }
}

// A multi-column owner-drawn list (a grid of thumbnails): items run down each
// column of the given width, each drawn inside its own cell; a click and the
// arrows choose, and the list scrolls across by whole columns.
TEST(ListBox, MultiColumnItemsRunDownColumnsAndArrowsMoveAcross)
{
    constexpr int Width = 60;
    HWND l = MakeList(LBS_OWNERDRAWFIXED | LBS_MULTICOLUMN | WS_HSCROLL, {}, 150);
    for (LPARAM k = 0; k < 20; ++k)
        SendMessage(l, LB_ADDSTRING, 0, 1000 + k);
    EXPECT_EQ(SendMessage(l, LB_SETCOLUMNWIDTH, Width, 0), LB_OKAY);
    Rect client;
    GetClientRect(l, &client);
    // Whole rows and whole columns that fit; a part of a row holds no items. The assertions after
    // this make sure that there are neighbours to compare and something left to scroll to.
    const int rows = client.Height() / MeasuredHeight;
    const int shown = client.Width() / Width;
    ASSERT_GE(rows, 2);
    ASSERT_GE(shown, 2);
    ASSERT_LT(rows * shown, 20) << "the list needs more columns than it shows";
    // The first two items, the last of column 0, the first of column 1 and one further in: the
    // places where a mistake in division or remainder would show.
    for (int k : {0, 1, rows - 1, rows, 2 * rows + 1})
    {
        SCOPED_TRACE(k);
        Rect r;
        ASSERT_EQ(SendMessage(l, LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r)), 1);
        // With 5 rows, item 11 is in column 11 / 5 = 2 and row 11 % 5 = 1, so it spans 120 to 180
        // across and the second row down.
        EXPECT_EQ(r, (Rect{k / rows * Width, k % rows * MeasuredHeight, (k / rows + 1) * Width,
                           (k % rows + 1) * MeasuredHeight}));
        const LRESULT hit = SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(r.left + 3, r.top + 3));
        EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(hit)), k);
        EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(hit)), 0);
    }

    // Item rows + 1 is in column 1, row 1, so it has a neighbour on all four sides; the pixel
    // checks below need this.
    ClickItem(l, rows + 1);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), rows + 1);
    DrawnItems().clear();
    InvalidateRect(l, nullptr, true);
    UpdateWindow(l);
    // The columns shown, the last one in part.
    const int drawnColumns = (client.Width() + Width - 1) / Width;
    EXPECT_EQ(static_cast<int>(DrawnItems().size()), std::min(20, rows * drawnColumns)) << "only the cells shown";
    auto image = RenderWindowImage(GetParent(l));
    ASSERT_NE(image, nullptr);
    // Each cell is filled by its own drawing to its edges and no further:
    // the chosen one red, its neighbours green.
    const auto at = [&](int x, int y) { return PixelAt(*image, GetParent(l), l, Point{x, y}); };
    for (int k = 0; k < rows * shown; ++k)
    {
        SCOPED_TRACE(k);
        const int left = k / rows * Width, top = k % rows * MeasuredHeight;
        const std::uint32_t colour = k == rows + 1 ? 0xFFFF0000u : 0xFF00FF00u;
        // The first and last pixel of the cell are tested, so a drawing that falls short by one
        // pixel is noticed.
        EXPECT_EQ(at(left, top), colour);
        EXPECT_EQ(at(left + Width - 1, top + MeasuredHeight - 1), colour);
    }
    const int chosenLeft = Width, chosenTop = MeasuredHeight;
    EXPECT_EQ(at(chosenLeft - 1, chosenTop + 2), 0xFF00FF00u) << "left of the chosen cell";
    EXPECT_EQ(at(chosenLeft + Width, chosenTop + 2), 0xFF00FF00u) << "right of it";
    EXPECT_EQ(at(chosenLeft + 2, chosenTop - 1), 0xFF00FF00u) << "above it";
    EXPECT_EQ(at(chosenLeft + 2, chosenTop + MeasuredHeight), 0xFF00FF00u) << "below it";
    EXPECT_EQ(at(2, rows * MeasuredHeight + 1), 0xFFFFFFFFu) << "below the last whole row nothing is drawn";

    HeadlessDisplay::PressKey(VK_RIGHT);
    Pump();
    // Right and Left move by a whole column, that is by as many items as there are rows. With 5
    // rows the selection goes 6, 11, 12, then 7 and 2.
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2 * rows + 1);
    HeadlessDisplay::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2 * rows + 2);
    HeadlessDisplay::PressKey(VK_LEFT);
    HeadlessDisplay::PressKey(VK_LEFT);
    Pump();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    HeadlessDisplay::PressKey(VK_END);
    Pump();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 19);
    // The last column is brought in: the first shown heads a column.
    const int columns = (20 + rows - 1) / rows;
    const int top = static_cast<int>(SendMessage(l, LB_GETTOPINDEX, 0, 0));
    // The top index counts items, while the scroll bar counts columns. With 4 columns, 3 of them
    // shown, the first item is (4 - 3) * 5 = 5 and the scroll position is 1.
    EXPECT_EQ(top, (columns - shown) * rows);
    EXPECT_EQ(GetScrollPos(l, SB_HORZ), columns - shown);
    Rect last;
    SendMessage(l, LB_GETITEMRECT, 19, reinterpret_cast<LPARAM>(&last));
    // Rectangles are relative to the scrolled view, so the column at the top index is taken off:
    // (19 / 5 - 5 / 5) * 60 = 120.
    EXPECT_EQ(last.left, (19 / rows - top / rows) * Width);
    SendMessage(l, WM_HSCROLL, SB_LINELEFT, 0);
    // One line to the left is one column, so the top index drops by a full column of items.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), top - rows);
    SendMessage(l, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
    const auto codes = CodesOf(Id);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), 6) << "a click and five moves";
}

} // namespace
