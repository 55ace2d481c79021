/*
 * Tests how a tree view scrolls in both directions and which image it draws for an item. Items are
 * added by message, then the view is moved by scroll message, wheel, key or selection. The result
 * is read from three sides that must agree: the first visible item, the scroll bar's values and
 * the item rectangles. Vertical scrolling counts rows, horizontal scrolling counts pixels. The
 * image test instead renders the parent and looks at the pixel in the middle of the icon.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/lists/TreeView.h"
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

// TVM_GETITEMRECT finds the item handle in the memory of the rectangle it is about to fill, so the
// handle is written over the start of r before the call. It is copied as bytes because a Rect may
// not be accessed as if it were a handle. With textOnly the result covers just the label,
// otherwise the whole row.
Rect RowOf(HWND tree, HTREEITEM item, bool textOnly = false)
{
    Rect r;
    std::memcpy(static_cast<void*>(&r), &item, sizeof item);
    EXPECT_TRUE(SendMessage(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)));
    return r;
}

HTREEITEM FirstVisible(HWND tree)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
}

bool HasStyle(HWND hwnd, DWORD bit) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & bit) != 0; }

SCROLLINFO Bar(HWND hwnd, int bar)
{
    SCROLLINFO info;
    // Has to be set before the call, since it says which fields to fill in.
    info.fMask = SIF_ALL;
    EXPECT_TRUE(GetScrollInfo(hwnd, bar, &info));
    return info;
}

TEST(TreeViewScrolling, ManyRowsScrollByBarWheelAndSelection)
{
    HWND parent = MakeParent();
    HWND tree = MakeControl(TreeViewClassName, "", TVS_HASBUTTONS | TVS_LINESATROOT, 92, {10, 10, 250, 210}, parent);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 50; ++i)
        items.push_back(AddTreeItem(tree, TVI_ROOT, "Variable " + std::to_string(i + 1)));
    int visible = static_cast<int>(SendMessage(tree, TVM_GETVISIBLECOUNT, 0, 0));
    ASSERT_GT(visible, 3);
    ASSERT_LT(visible, 50);
    EXPECT_TRUE(HasStyle(tree, WS_VSCROLL));
    EXPECT_FALSE(HasStyle(tree, WS_HSCROLL));
    // The bar counts rows from 0, so 50 rows end at 49, and its page is the number of visible
    // rows.
    EXPECT_EQ(Bar(tree, SB_VERT).nMax, 49);
    EXPECT_EQ(static_cast<int>(Bar(tree, SB_VERT).nPage), visible);
    Point inside{50, 50};
    ClientToScreen(tree, &inside);
    SetFocus(tree);
    struct Case
    {
        const char* name;
        std::function<void()> act;
        int first;
    };
    // The rows run in order on one tree. A wheel notch is three rows, so 10 becomes 7. Selecting
    // item 40 scrolls just far enough to make it the last visible row: with 12 visible rows the
    // view would be 29 to 40, and 41 - 12 = 29. The thumb message carries its code in the low word
    // and the position, 10, in the high word.
    const Case cases[] = {
        {"line down", [&] { SendMessage(tree, WM_VSCROLL, SB_LINEDOWN, 0); }, 1},
        {"page down", [&] { SendMessage(tree, WM_VSCROLL, SB_PAGEDOWN, 0); }, 1 + visible},
        {"bottom", [&] { SendMessage(tree, WM_VSCROLL, SB_BOTTOM, 0); }, 50 - visible},
        {"thumb", [&] { SendMessage(tree, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0); }, 10},
        {"wheel up a notch", [&] { HeadlessDisplay::Wheel(inside, 1); Pump(); }, 7},
        {"selection below", [&] { SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[40])); }, 41 - visible},
        {"Home key", [&] { HeadlessDisplay::PressKey(VK_HOME); Pump(); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.act();
        // These items are at the root, so an item's index is also its row number and the bar's
        // position.
        EXPECT_EQ(FirstVisible(tree), items[static_cast<size_t>(c.first)]);
        EXPECT_EQ(Bar(tree, SB_VERT).nPos, c.first);
        EXPECT_EQ(RowOf(tree, items[static_cast<size_t>(c.first)]).top, 0);
    }
    // Deleting rows pulls the top back; when all fit the bar goes.
    SendMessage(tree, WM_VSCROLL, SB_BOTTOM, 0);
    // Leaves items 45 to 49, so the view, which was at the bottom, must move back until item 45 is
    // at the top.
    for (int i = 0; i < 45; ++i)
        SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(items[static_cast<size_t>(i)]));
    EXPECT_EQ(FirstVisible(tree), items[45]);
    EXPECT_FALSE(HasStyle(tree, WS_VSCROLL));
}

TEST(TreeViewScrolling, DeepRowsScrollAcross)
{
    HWND parent = MakeParent();
    HWND tree = MakeControl(TreeViewClassName, "", TVS_HASBUTTONS | TVS_LINESATROOT, 93, {10, 10, 160, 210}, parent);
    HTREEITEM item = TVI_ROOT;
    for (int depth = 0; depth < 8; ++depth)
        item = AddTreeItem(tree, item, "Niveau " + std::to_string(depth + 1));
    // Opens the seven parents above the deepest item, so that its row is shown and counts towards
    // the width.
    SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_TRUE(HasStyle(tree, WS_HSCROLL));
    Rect client;
    GetClientRect(tree, &client);
    Rect label = RowOf(tree, item, true);
    // The content is two pixels wider than the label and the range starts at 0: a label ending at
    // 200 would give 202 pixels and a maximum of 201.
    EXPECT_EQ(Bar(tree, SB_HORZ).nMax, label.right + 2 - 1);
    SendMessage(tree, WM_HSCROLL, SB_LINERIGHT, 0);
    // One line across is 16 pixels, and scrolling right moves the label left.
    EXPECT_EQ(RowOf(tree, item, true).left, label.left - 16);
    SendMessage(tree, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(RowOf(tree, item, true).right + 2, client.right);
    SendMessage(tree, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(RowOf(tree, item, true).left, label.left);
}

TEST(TreeViewImages, ItemsShowTheirImageAndTheSelectedOneItsSelectedImage)
{
    HWND parent = MakeParent();
    HWND tree = MakeControl(TreeViewClassName, "", TVS_HASBUTTONS | TVS_LINESATROOT, 94, {10, 10, 300, 200}, parent);
    HIMAGELIST images = SquareImages(16, {0xFFFF0000, 0xFF0000FF, 0xFF00FF00});
    EXPECT_EQ(SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), reinterpret_cast<LRESULT>(images));
    // An accepted list would return the one already held, so 0 shows that type 5 was turned away.
    EXPECT_EQ(SendMessage(tree, TVM_SETIMAGELIST, 5, reinterpret_cast<LPARAM>(images)), 0);
    // Image 0 is red and the selected image 1 is blue, so the pixel colour tells which of the two
    // was drawn. The other item has image 2, green.
    HTREEITEM folder = AddTreeItem(tree, TVI_ROOT, "Questionnaire", 0, 1);
    HTREEITEM plain = AddTreeItem(tree, TVI_ROOT, "Annexe", 2);
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
    Rect row = RowOf(tree, folder);
    Rect label = RowOf(tree, folder, true);
    EXPECT_GE(row.Height(), 18);
    UpdateWindow(parent);
    Pump();
    auto image = SavePicture(parent, "tree_view_images.png");
    ASSERT_TRUE(image);
    // Holds image by reference, so after the second rendering it reads the new picture. The pixel
    // is converted because a COLORREF keeps red and blue the other way round from ARGB.
    auto at = [&](int x, int y) { return ColorRefFromArgb(PixelAt(*image, parent, tree, Point{x, y})); };
    // The images are 16 pixels wide, so going back 8 more gives the middle. Both items are at the
    // root, so the same x serves for both.
    int iconX = label.left - 3 - 8;  // the image ends 3 pixels before the label
    EXPECT_EQ(at(iconX, (row.top + row.bottom) / 2), MakeColorRef(0, 0, 255));  // selected: its selected image
    Rect other = RowOf(tree, plain);
    EXPECT_EQ(at(iconX, (other.top + other.bottom) / 2), MakeColorRef(0, 255, 0));
    TVHITTESTINFO hit;
    hit.pt = Point{iconX, (other.top + other.bottom) / 2};
    EXPECT_EQ(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), reinterpret_cast<LRESULT>(plain));
    EXPECT_EQ(hit.flags, TVHT_ONITEMICON);
    // Once another is selected, the first shows its plain image.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(plain));
    UpdateWindow(parent);
    image = RenderWindowImage(parent);
    EXPECT_EQ(at(iconX, (row.top + row.bottom) / 2), MakeColorRef(255, 0, 0));
    // The tree goes first because it still refers to the list. The list belongs to the caller:
    // destroying it succeeds afterwards, so the tree did not destroy it itself.
    DestroyWindow(parent);
    EXPECT_TRUE(ImageList_Destroy(images));
}

} // namespace
