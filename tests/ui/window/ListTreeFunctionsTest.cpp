/*
 * Checks the helpers for list views, tab controls and trees against the platform's own controls.
 * The fixture registers the control classes and makes a visible parent, and its small functions
 * fill a control or read a tree back with plain messages. The helpers under test are thus compared
 * with what the control itself holds. Bad indexes and null controls are tried beside the normal
 * calls, because the helpers must answer them with an empty text, -1 or false. The tree tests
 * check which siblings go and which stay.
 */
#include "ui/window/ControlFunctions.h"

#include "TestClasses.h"

#include "platform/controls/lists/ListView.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace platform;

// The list view, tab control and tree view of the platform, in a parent of their own.
class ListTreeFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uitest::RegisterTestClasses();
        ASSERT_TRUE(RegisterListViewClass());
        ASSERT_TRUE(RegisterTabControlClass());
        ASSERT_TRUE(RegisterTreeViewClass());
        parent = CreateWindowEx(0, "UiTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        uitest::UnregisterTestClasses();
    }
    HWND Make(const char* className, DWORD style = 0)
    {
        return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200, parent, nullptr,
                              nullptr, nullptr);
    }
    static void AddRow(HWND list, int index, const char* text, int image)
    {
        // The item structure wants a writable pointer, which a literal cannot give. The copy lives
        // until the message has been answered.
        std::string copy = text;
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = index;
        item.pszText = copy.data();
        item.iImage = image;
        // The control answers with the index of the new row. In a helper like this one, a failed
        // ASSERT leaves the helper only, and the test goes on.
        ASSERT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), index);
    }
    static HTREEITEM AddTreeItem(HWND tree, HTREEITEM under, const char* text)
    {
        std::string copy = text;
        TVINSERTSTRUCT insert;
        insert.hParent = under;
        // New items go to the end, so the siblings stand in the order of the calls, as the
        // expected lists assume.
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = copy.data();
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    // Collects the texts from the given item on, itself included, down to the last sibling.
    // Children are not entered, and a null item gives an empty list.
    static std::vector<std::string> Siblings(HWND tree, HTREEITEM first)
    {
        std::vector<std::string> texts;
        for (HTREEITEM item = first; item;
             item = reinterpret_cast<HTREEITEM>(
                 SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
        {
            char buffer[64] = {};
            TVITEM info;
            info.mask = TVIF_TEXT;
            info.hItem = item;
            info.pszText = buffer;
            info.cchTextMax = sizeof buffer;
            SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&info));
            texts.push_back(buffer);
        }
        return texts;
    }
    static HTREEITEM FirstChild(HWND tree, HTREEITEM of)
    {
        // TVI_ROOT is a marker and not an item with children of its own, so the top level is asked
        // for with another code. The answer is null when there is nothing below.
        const WPARAM code = of == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD;
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(of)));
    }
    HWND parent = nullptr;
};

TEST_F(ListTreeFunctionsTest, ListViewCellsImagesAndSelection)
{
    const HWND list = Make(ListViewClassName, LVS_REPORT);
    // The image numbers only have to differ from each other and from -1, as no image list is
    // attached.
    AddRow(list, 0, "Un", 3);
    AddRow(list, 1, "Deux", 4);
    EXPECT_EQ(GetListCtrlText(list, 1, 0), "Deux");
    EXPECT_TRUE(GetListCtrlText(list, 1, 2).IsEmpty()) << "a sub-item never set";

    // Text only: the image stays; with an image: both change.
    EXPECT_TRUE(SetListViewItem(list, 1, 0, "Zwei", -1));
    EXPECT_EQ(GetListCtrlText(list, 1, 0), "Zwei");
    // The image -1 means "leave it": the row still has the 4 it was added with.
    EXPECT_EQ(GetListViewItemImage(list, 1), 4);
    EXPECT_TRUE(SetListViewItem(list, 0, 0, "Eins", 7));
    EXPECT_EQ(GetListViewItemImage(list, 0), 7);
    EXPECT_TRUE(SetListViewItem(list, 0, 2, "cellule", -1));
    EXPECT_EQ(GetListCtrlText(list, 0, 2), "cellule");

    // A cell longer than the first buffer reads whole.
    const std::string longText(1000, 'z');
    ASSERT_TRUE(SetListViewItem(list, 0, 1, longText.c_str(), -1));
    EXPECT_EQ(std::string(GetListCtrlText(list, 0, 1).GetText()), longText);

    EXPECT_EQ(GetListViewSelection(list), -1);
    LVITEM state;
    // The mask names the bits that may change, the state gives their new values. Both need the
    // selected bit, or the message would select nothing.
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(GetListViewSelection(list), 1);

    // Bad items and a missing control read as empty and change nothing.
    struct Case
    {
        HWND control;
        // Two rows exist, so 5 lies past the end and -1 before the start; the last case has a
        // valid index but no control.
        int item;
    } bad[] = {{list, 5}, {list, -1}, {nullptr, 0}};
    for (const Case& c : bad)
    {
        SCOPED_TRACE(c.item);
        EXPECT_TRUE(GetListCtrlText(c.control, c.item, 0).IsEmpty());
        EXPECT_FALSE(SetListViewItem(c.control, c.item, 0, "x", 1));
        EXPECT_EQ(GetListViewItemImage(c.control, c.item), -1);
    }
    EXPECT_EQ(GetListViewSelection(nullptr), -1);
    // The refused calls above must not have added a row either.
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
}

TEST_F(ListTreeFunctionsTest, TabTextsUpTo255Characters)
{
    const HWND tabs = Make(TabControlClassName);
    for (int i = 0; i < 2; i++)
    {
        std::string text = "Onglet " + std::to_string(i);
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        ASSERT_EQ(SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), i);
    }
    EXPECT_EQ(GetTabText(tabs, 1), "Onglet 1");
    EXPECT_TRUE(SetTabText(tabs, 0, "Feuille"));
    EXPECT_EQ(GetTabText(tabs, 0), "Feuille");
    const std::string longText(300, 't');
    EXPECT_TRUE(SetTabText(tabs, 1, longText.c_str()));
    // Setting the long text succeeds, but reading gives back its first 255 characters: of the 300,
    // the last 45 are missing.
    EXPECT_EQ(std::string(GetTabText(tabs, 1).GetText()), longText.substr(0, 255));
    // Two tabs exist, so index 2 is the first one past the end.
    EXPECT_FALSE(SetTabText(tabs, 2, "x"));
    EXPECT_TRUE(GetTabText(tabs, 2).IsEmpty());
    EXPECT_TRUE(GetTabText(nullptr, 0).IsEmpty());
}

// Deletes from a given item on until a sibling has the wanted text, which itself stays. The result
// is true when the end came first, and the item passed in is moved to the one that stopped the
// run, or to null. For "C" from index 1, B goes, C stops the run, the result is false and A and C
// are left. For "D" from index 1, B and C both go and the result is true.
TEST_F(ListTreeFunctionsTest, DeleteSiblingsUntilAText)
{
    struct Case
    {
        const char* until;
        int from; // index of the first item to delete
        bool reachedEnd;
        std::vector<std::string> left;
        const char* item; // the item afterwards, "" for none
    } cases[] = {
        {"B", 0, false, {"B", "C"}, "B"},
        {"A", 0, false, {"A", "B", "C"}, "A"}, // the first one matches: nothing deleted
        {"C", 1, false, {"A", "C"}, "C"},
        {"D", 1, true, {"A"}, ""},
        {"b", 0, true, {}, ""}, // texts are compared exactly
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.until) + " from " + std::to_string(c.from));
        const HWND tree = Make(TreeViewClassName);
        const HTREEITEM group = AddTreeItem(tree, TVI_ROOT, "Groupe");
        AddTreeItem(tree, TVI_ROOT, "Autre");
        HTREEITEM items[3];
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; i++)
            items[i] = AddTreeItem(tree, group, names[i]);
        // Gives B a subtree, so that the rows that delete B also cover an item with children.
        AddTreeItem(tree, items[1], "B child");

        // The call changes its argument, so it gets a variable of its own.
        HTREEITEM item = items[c.from];
        EXPECT_EQ(DeleteTreeItemsUntil(tree, item, c.until), c.reachedEnd);
        EXPECT_EQ(Siblings(tree, FirstChild(tree, group)), c.left);
        // An empty name in the table stands for a null item, which has no text to ask for.
        if (*c.item)
        {
            // The list starts at the item itself, so its first text is the item's own.
            const auto siblings = Siblings(tree, item);
            ASSERT_FALSE(siblings.empty());
            EXPECT_EQ(siblings.front(), c.item);
        }
        else
            EXPECT_EQ(item, nullptr);
        EXPECT_EQ(Siblings(tree, FirstChild(tree, TVI_ROOT)), (std::vector<std::string>{"Groupe", "Autre"}))
            << "the parent and its siblings stay";
        DestroyWindow(tree);
    }
}

TEST_F(ListTreeFunctionsTest, DeleteItemsRemovesTheFollowingSiblingsOnly)
{
    const HWND tree = Make(TreeViewClassName);
    const char* names[] = {"A", "B", "C", "D"};
    HTREEITEM items[4];
    for (int i = 0; i < 4; i++)
        items[i] = AddTreeItem(tree, TVI_ROOT, names[i]);
    // The child belongs to C and must vanish with it; A and B come before C and stay.
    AddTreeItem(tree, items[2], "C child");
    DeleteTreeItems(tree, items[2]);
    EXPECT_EQ(Siblings(tree, FirstChild(tree, TVI_ROOT)), (std::vector<std::string>{"A", "B"}));
    // A null item deletes nothing (the tree would take it for its root).
    DeleteTreeItems(tree, nullptr);
    // The helper takes its item by reference and so needs a variable. Starting from nothing counts
    // as having reached the end.
    HTREEITEM none = nullptr;
    EXPECT_TRUE(DeleteTreeItemsUntil(tree, none, "A"));
    EXPECT_EQ(Siblings(tree, FirstChild(tree, TVI_ROOT)), (std::vector<std::string>{"A", "B"}));
    // Starting at the first item empties the whole level.
    DeleteTreeItems(tree, items[0]);
    EXPECT_EQ(FirstChild(tree, TVI_ROOT), nullptr);
}

} // namespace
