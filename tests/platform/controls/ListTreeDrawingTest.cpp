#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ControlTestSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/image/Bitmap.h"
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
    insert.hParent = survey;
    std::string part = "Partie A";
    insert.item.pszText = part.data();
    auto partA = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(partA));
    SetFocus(tree);
    Pump();

    auto image = SavePicture(parent, "list_tree_views.png");
    ASSERT_TRUE(image);
    auto at = [&](HWND h, int x, int y) { return PixelAt(*image, parent, h, Point{x, y}) & 0xFFFFFF; };
    Rect row;
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
    // The list has no focus: its selection keeps the face colour; other rows are the window colour.
    EXPECT_EQ(at(list, row.right - 3, row.top + 2), AsPixel(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(at(list, row.right - 3, row.bottom + 2), AsPixel(GetSysColor(COLOR_WINDOW)));
    Rect label;
    std::memcpy(static_cast<void*>(&label), &partA, sizeof partA);
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label)));
    EXPECT_EQ(at(tree, label.right - 2, label.top + 2), AsPixel(GetSysColor(COLOR_HIGHLIGHT)));
}

} // namespace
