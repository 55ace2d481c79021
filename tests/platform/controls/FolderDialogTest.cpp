/*
 * Drives the folder chooser through queued input and inspects its tree with tree view messages.
 * Small helpers walk the items by handle, read their labels and click on them; they work on the
 * open dialog, so they are called from queued steps while SHBrowseForFolder runs. The tests check
 * the returned path, the filling of the tree on expansion, cancelling and typed paths.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "DialogTestSupport.h"
#include "core/io/FileSystem.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/controls/dialogs/FolderDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;
namespace fs = std::filesystem;

namespace {

// The relation goes in the first message parameter and the start item in the second. TVGN_ROOT and
// TVGN_CARET need no start item, so callers pass null for them.
HTREEITEM Next(HTREEITEM item, UINT how)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessage(Item(FolderDialogTreeId), TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

std::string LabelOf(HTREEITEM item)
{
    char text[256] = {};
    TVITEM get;
    get.mask = TVIF_HANDLE | TVIF_TEXT;
    get.hItem = item;
    // The control copies the label into this buffer, cutting it at cchTextMax, here 256 bytes with
    // the terminating zero.
    get.pszText = text;
    get.cchTextMax = sizeof text;
    SendMessage(Item(FolderDialogTreeId), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get));
    return text;
}

// Sees just the items already inserted. The dialog adds subfolders when their parent is expanded,
// so a folder that is still closed gives an empty result.
std::vector<std::string> ChildLabels(HTREEITEM parent)
{
    std::vector<std::string> labels;
    for (HTREEITEM child = Next(parent, TVGN_CHILD); child; child = Next(child, TVGN_NEXT))
        labels.push_back(LabelOf(child));
    return labels;
}

HTREEITEM ChildNamed(HTREEITEM parent, const std::string& label)
{
    for (HTREEITEM child = Next(parent, TVGN_CHILD); child; child = Next(child, TVGN_NEXT))
        if (LabelOf(child) == label)
            return child;
    return nullptr;
}

// With 1 as first parameter, TVM_GETITEMRECT reads the handle from the start of the rectangle and
// overwrites it with the bounds of the label. It fails for an item that is not visible, and the
// assertion then leaves this helper without clicking.
void ClickTreeItem(HTREEITEM item)
{
    Rect r;
    std::memcpy(static_cast<void*>(&r), &item, sizeof item); // the item goes in the rectangle
    ASSERT_TRUE(SendMessage(Item(FolderDialogTreeId), TVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    HeadlessDisplay::ClickWindow(Item(FolderDialogTreeId), Point{r.left + 3, (r.top + r.bottom) / 2});
}

// Counts the items inserted so far, including those under closed parents.
int TreeCount() { return static_cast<int>(SendMessage(Item(FolderDialogTreeId), TVM_GETCOUNT, 0, 0)); }

class FolderDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MakeParent();
        root = FreshTestFolder("folders-");
        // "a/y" is made before "a/x" so that the expected order x, y comes from sorting. The dot
        // folder and the plain file must both stay out of the tree.
        for (const char* folder : {"a/y", "a/x", "b", ".cache/z"})
            fs::create_directories(fs::path(root) / folder);
        std::ofstream(fs::path(root) / "fichier.txt") << "x";
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
    }
    void TearDown() override { SetMessageBoxEcho(true); }
    std::string root;
};

TEST_F(FolderDialogTest, ReturnsTheChosenFolderAndRendersIt)
{
    std::string initial = root + "/a";
    // The earlier text shows whether the call wrote here: after a choice it becomes the last part
    // of the path, after a cancel it stays.
    char name[FolderDisplayNameSize] = "avant";
    BROWSEINFO info;
    info.pszRoot = root.c_str();
    // The record keeps bare pointers, so the strings behind them have to outlive the call.
    info.pszInitialFolder = initial.c_str();
    info.pszDisplayName = name;
    info.lpszTitle = "Choisissez le dossier des r\xE9sultats :";
    std::string shownPath, caption, title;
    std::vector<std::string> underA;
    Screen().QueueStep([&] {
        shownPath = TextOf(Item(FolderDialogPathId));
        caption = TextOf(Dialog());
        title = TextOf(Item(FolderDialogTitleId));
        HeadlessDisplay::PressKey(VK_RIGHT); // opens "a", the selected folder
    });
    // A separate step, so that the expansion started by the key is done before the children are
    // read.
    Screen().QueueStep([&] {
        HTREEITEM a = Next(nullptr, TVGN_CARET);
        underA = ChildLabels(a);
        EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(Dialog(), OutputPicturePath("folder_dialog.png")));
        // If "y" is missing no click is made, and the comparisons after the call report the
        // failure.
        if (HTREEITEM y = ChildNamed(a, "y"))
            ClickTreeItem(y);
    });
    Screen().QueueKey(VK_RETURN);
    EXPECT_EQ(SHBrowseForFolder(&info), root + "/a/y");
    EXPECT_EQ(std::string(name), "y");
    EXPECT_EQ(shownPath, initial);
    EXPECT_EQ(caption, "Rechercher un dossier");
    EXPECT_EQ(title, info.lpszTitle);
    EXPECT_EQ(underA, (std::vector<std::string>{"x", "y"}));
}

TEST_F(FolderDialogTest, OpensFoldersOnlyWhenExpanded)
{
    BROWSEINFO info;
    info.pszRoot = root.c_str();
    info.pszInitialFolder = root.c_str();
    int before = 0, afterRoot = 0, afterLeaf = 0;
    std::vector<std::string> top;
    bool leafExpanded = true;
    Screen().QueueStep([&] {
        before = TreeCount();
        HeadlessDisplay::PressKey(VK_RIGHT);
    });
    Screen().QueueStep([&] {
        afterRoot = TreeCount();
        top = ChildLabels(Next(nullptr, TVGN_ROOT));
        HTREEITEM b = ChildNamed(Next(nullptr, TVGN_ROOT), "b");
        SendMessage(Item(FolderDialogTreeId), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(b));
        TVITEM get;
        get.mask = TVIF_HANDLE | TVIF_STATE;
        get.hItem = b;
        SendMessage(Item(FolderDialogTreeId), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get));
        leafExpanded = (get.state & TVIS_EXPANDED) != 0;
        afterLeaf = TreeCount();
    });
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_EQ(SHBrowseForFolder(&info), "");
    EXPECT_EQ(before, 1);
    // The root plus "a" and "b" make 3. Had "a" been read in advance, its x and y would bring the
    // count to 5.
    EXPECT_EQ(afterRoot, 3);
    EXPECT_EQ(top, (std::vector<std::string>{"a", "b"}));
    // "b" has no subfolders, so expanding it neither sets the expanded state nor adds an item.
    EXPECT_FALSE(leafExpanded);
    EXPECT_EQ(afterLeaf, 3);
}

TEST_F(FolderDialogTest, CancelChangesNothing)
{
    char name[FolderDisplayNameSize] = "avant";
    BROWSEINFO info;
    info.pszRoot = root.c_str();
    std::string initial = root + "/b";
    info.pszInitialFolder = initial.c_str();
    info.pszDisplayName = name;
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_EQ(SHBrowseForFolder(&info), "");
    EXPECT_EQ(std::string(name), "avant");
    EXPECT_EQ(SHBrowseForFolder(nullptr), "");
}

TEST_F(FolderDialogTest, TypedPathMustBeAnExistingFolder)
{
    BROWSEINFO info;
    info.pszRoot = root.c_str();
    info.pszInitialFolder = root.c_str();
    info.ulFlags = BIF_EDITBOX;
    bool stillOpen = false;
    // Relative names resolve against the folder shown, here the root: "absent" is reported as
    // root/absent, and "b" gives root/b.
    auto type = [](const std::string& text) { QueueTypeAndEnter(FolderDialogPathId, text); };
    type("absent");
    // Finding the tree again after the refusal proves that the message did not end the dialog.
    Screen().QueueStep([&] { stillOpen = Item(FolderDialogTreeId) != nullptr; });
    type("b");
    EXPECT_EQ(SHBrowseForFolder(&info), root + "/b");
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(GetMessageBoxLog().size(), 1u);
    EXPECT_NE(GetMessageBoxLog()[0].text.find(root + "/absent"), std::string::npos);
}

} // namespace
