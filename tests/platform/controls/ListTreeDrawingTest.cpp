/*
 * Checks how a list view, a tree view and list boxes paint themselves by reading single pixels
 * back from a saved picture. Each test builds its controls under one parent, fills them by
 * messages and calls Pump before SavePicture, so that the picture shows the finished state. The
 * item rectangles come from the controls themselves and the points are given relative to a
 * control, so the colour checks need no fixed screen positions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ControlTestSupport.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// A colour reference (0x00BBGGRR) as the image holds it (0xRRGGBB).
unsigned AsPixel(ColorRef c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

TEST(ListTreeDrawing, SelectedRowsAndLabelsAreHighlighted)
{
    HWND parent = MakeParent();
    HWND list = MakeControl(ListViewClassName, "", LVS_REPORT | LVS_SHOWSELALWAYS, 90, {10, 10, 400, 200}, parent);
    const char* columns[] = {"Variable", "Libell\xE9"};
    for (int c = 0; c < 2; ++c)
    {
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        std::string text = columns[c];
        column.pszText = text.data();
        column.cx = 150;
        SendMessage(list, LVM_INSERTCOLUMN, c, reinterpret_cast<LPARAM>(&column));
    }
    for (int i = 0; i < 3; ++i)
    {
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_STATE;
        item.iItem = i;
        std::string text = "Q" + std::to_string(i + 1);
        item.pszText = text.data();
        item.state = i == 1 ? LVIS_SELECTED : 0u;
        item.stateMask = LVIS_SELECTED;
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    HWND tree = MakeControl(TreeViewClassName, "", TVS_HASBUTTONS | TVS_LINESATROOT, 91, {410, 10, 630, 200}, parent);
    TVINSERTSTRUCT insert;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    std::string top = "Questionnaire";
    insert.item.pszText = top.data();
    auto survey = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    // The same record serves for the child: hInsertAfter and the mask carry over, and just the
    // parent and the text change.
    insert.hParent = survey;
    std::string part = "Partie A";
    insert.item.pszText = part.data();
    auto partA = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(partA));
    // Focus has to be on the tree before the picture is taken: its label is then expected in the
    // highlight colour. The list, left without focus, still shows its selection because of
    // LVS_SHOWSELALWAYS.
    SetFocus(tree);
    Pump();

    auto image = SavePicture(parent, "list_tree_views.png");
    ASSERT_TRUE(image);
    // The mask drops the alpha byte, which AsPixel leaves at zero; without it equal colours would
    // compare as different.
    auto at = [&](HWND h, int x, int y) { return PixelAt(*image, parent, h, Point{x, y}) & 0xFFFFFF; };
    Rect row;
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
    // The list has no focus: its selection keeps the face colour; other rows are the window colour.
    EXPECT_EQ(at(list, row.right - 3, row.top + 2), AsPixel(GetSysColor(COLOR_BTNFACE)));
    // Two pixels below the selected row lies the row of "Q3", which was inserted without
    // LVIS_SELECTED.
    EXPECT_EQ(at(list, row.right - 3, row.bottom + 2), AsPixel(GetSysColor(COLOR_WINDOW)));
    Rect label;
    // The message takes the item handle from the first bytes of the rectangle that it later fills,
    // so the pointer is copied over them. The 1 passed as wParam asks for the label's text area
    // instead of the full line.
    std::memcpy(static_cast<void*>(&label), &partA, sizeof partA);
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label)));
    EXPECT_EQ(at(tree, label.right - 2, label.top + 2), AsPixel(GetSysColor(COLOR_HIGHLIGHT)));
}

} // namespace

namespace {

// The first column, from the left, where a pixel of the row is not the background.
int FirstInkAfter(const Bitmap& image, HWND parent, HWND list, const Rect& row, int fromX)
{
    const unsigned background = AsPixel(GetSysColor(COLOR_WINDOW));
    // Going through x in the outer loop makes the first hit the leftmost one. The row's top and
    // bottom pixel lines are left out, so a mark there does not count as text.
    for (int x = fromX; x < row.right; ++x)
        for (int y = row.top + 1; y < row.bottom - 1; ++y)
            if ((PixelAt(image, parent, list, Point{x, y}) & 0xFFFFFF) != background)
                return x;
    return -1;
}

TEST(ListTreeDrawing, TabStopsPlaceTheTextAfterEachTab)
{
    HWND parent = MakeParent();
    HWND list = MakeControl(ListBoxClassName, "", LBS_USETABSTOPS, 92, {10, 10, 310, 110}, parent);
    HWND plain = MakeControl(ListBoxClassName, "", 0, 93, {320, 10, 620, 110}, parent);
    for (HWND h : {list, plain})
        SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ab\t12"));
    const int stop = 100; // dialog units
    EXPECT_EQ(SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)), 1);
    EXPECT_EQ(SendMessage(plain, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)), 0) << "only with LBS_USETABSTOPS";
    Pump();
    auto image = SavePicture(parent, "list_tab_stops.png");
    ASSERT_TRUE(image);
    Rect row;
    ASSERT_NE(SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)), LB_ERR);
    // Four horizontal dialog units make one base width: with a base width of 8, the stop of 100
    // units stands at 100 * 8 / 4 = 200 pixels.
    const int pixels = stop * static_cast<int>(LOWORD(static_cast<std::uintptr_t>(GetDialogBaseUnits()))) / 4;
    ASSERT_LT(pixels + 10, row.right);
    const int first = FirstInkAfter(*image, parent, list, row, 0);
    ASSERT_GE(first, 0);
    EXPECT_LT(first, 10) << "the text before the tab starts at the left";
    // Nothing between the first part and the stop, the second part from the stop on.
    const int second = FirstInkAfter(*image, parent, list, row, first + 20);
    // The second search starts 20 pixels after the first ink to get past "ab". If "ab" reached
    // further, or nothing were found (-1), this lower bound would fail.
    EXPECT_GE(second, pixels + 2);
    EXPECT_LE(second, pixels + 6);
}

} // namespace
