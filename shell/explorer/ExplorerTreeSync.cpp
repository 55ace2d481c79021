/*
 * Keeps a Win32 tree view in step with a wanted tree of nodes and answers questions about its
 * items. SyncExplorerTree walks the wanted nodes and the existing items side by side, level by
 * level, using the text as an item's identity. ExplorerTreeInsert adds what is missing and
 * ExplorerTreeUpdate writes the remaining fields. The Get functions lead back from an item to its
 * data, its root item and its study, which is found by position, so the root items must stand in
 * the order of the open studies.
 */
#include "shell/explorer/ExplorerTreeSync.h"

#include "core/text/StdString.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "study/Study.h"
#include "ui/window/ControlFunctions.h"

#include <cstdint>
#include <string>

namespace
{

platform::HTREEITEM ExplorerTreeNext(platform::HWND tree, platform::HTREEITEM item, unsigned code)
{
    return reinterpret_cast<platform::HTREEITEM>(
        platform::SendMessage(tree, platform::TVM_GETNEXTITEM, code, reinterpret_cast<platform::LPARAM>(item)));
}

// TVGN_CHILD needs an item to start from, so a null parent stands for the root level and is asked
// for with TVGN_ROOT.
platform::HTREEITEM ExplorerTreeFirstChild(platform::HWND tree, platform::HTREEITEM parent)
{
    return parent ? ExplorerTreeNext(tree, parent, platform::TVGN_CHILD) : ExplorerTreeNext(tree, nullptr, platform::TVGN_ROOT);
}

// The item's fields that do not make its identity: data, images, bold; set
// only when they differ, so that an unchanged refresh repaints nothing.
void ExplorerTreeUpdate(platform::HWND tree, platform::HTREEITEM item, const ExplorerTreeNode& node)
{
    platform::TVITEM now;
    now.mask = platform::TVIF_HANDLE | platform::TVIF_PARAM | platform::TVIF_IMAGE | platform::TVIF_STATE;
    now.hItem = item;
    // Limited to the bold bit here and in the write below, so the item's expanded and selected
    // states are left alone.
    now.stateMask = platform::TVIS_BOLD;
    if (platform::SendMessage(tree, platform::TVM_GETITEM, 0, reinterpret_cast<platform::LPARAM>(&now)) &&
        now.lParam == node.data && now.iImage == node.image &&
        ((now.state & platform::TVIS_BOLD) != 0) == node.bold)
        return;
    platform::TVITEM info;
    info.mask = platform::TVIF_HANDLE | platform::TVIF_PARAM | platform::TVIF_IMAGE | platform::TVIF_SELECTEDIMAGE |
                platform::TVIF_STATE;
    info.hItem = item;
    info.lParam = node.data;
    info.iImage = node.image;
    // Without its own selected image the item would change its picture when selected.
    info.iSelectedImage = node.image;
    info.stateMask = platform::TVIS_BOLD;
    info.state = node.bold ? platform::TVIS_BOLD : 0;
    (void)platform::SendMessage(tree, platform::TVM_SETITEM, 0, reinterpret_cast<platform::LPARAM>(&info));
}

platform::HTREEITEM ExplorerTreeInsert(platform::HWND tree, platform::HTREEITEM parent, const ExplorerTreeNode& node)
{
    std::string text = ToStdString(node.text);
    platform::TVINSERTSTRUCT insert;
    insert.hParent = parent ? parent : platform::TVI_ROOT;
    // Adding at the end is right because SyncExplorerTree inserts only when no old item is left
    // from the current position on.
    insert.hInsertAfter = platform::TVI_LAST;
    insert.item.mask = platform::TVIF_TEXT;
    insert.item.pszText = text.data();
    const auto item = reinterpret_cast<platform::HTREEITEM>(
        platform::SendMessage(tree, platform::TVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&insert)));
    // The insertion sets just the text; data, images and bold follow through the same path as for
    // a kept item.
    if (item)
        ExplorerTreeUpdate(tree, item, node);
    return item;
}

} // namespace

void SyncExplorerTree(platform::HWND tree, platform::HTREEITEM parent, const std::vector<ExplorerTreeNode>& wanted)
{
    if (!tree)
        return;
    platform::HTREEITEM current = ExplorerTreeFirstChild(tree, parent);
    for (const ExplorerTreeNode& node : wanted)
    {
        platform::HTREEITEM item = current;
        bool inserted = false;
        // True means no item with this text was left. Existing A, B, C with A, C wanted: A stays,
        // B is deleted, C stays. With A, D wanted, B and C go and D is added.
        if (DeleteTreeItemsUntil(tree, item, node.text))
        {
            item = ExplorerTreeInsert(tree, parent, node);
            inserted = true;
            if (!item)
                return;
        }
        else
            ExplorerTreeUpdate(tree, item, node);
        // Null after an insertion at the end, so the nodes that follow are inserted too.
        current = ExplorerTreeNext(tree, item, platform::TVGN_NEXT);
        // Must be read before the recursion, which may add the first children.
        const bool childless = ExplorerTreeFirstChild(tree, item) == nullptr;
        SyncExplorerTree(tree, item, node.children);
        // Comes after the recursion, because a tree view does not expand an item that has no
        // children yet. With expandWhenNew alone, an item the user has collapsed stays collapsed
        // at later refreshes.
        if (node.expand || (inserted && node.expandWhenNew) || (childless && node.expandWhenChildless))
            (void)platform::SendMessage(tree, platform::TVM_EXPAND, platform::TVE_EXPAND,
                                        reinterpret_cast<platform::LPARAM>(item));
        // Selecting also opens collapsed parents, so the item becomes visible. If several nodes
        // ask for it, the last one handled wins, children before their parent.
        if (node.select)
            (void)platform::SendMessage(tree, platform::TVM_SELECTITEM, platform::TVGN_CARET,
                                        reinterpret_cast<platform::LPARAM>(item));
    }
    // Removes what remains behind the last wanted node; an empty wanted list clears the whole
    // level.
    DeleteTreeItems(tree, current);
}

platform::HWND CreateExplorerTree(platform::HWND parent, int id, const platform::Rect& rect)
{
    if (!platform::RegisterTreeViewClass())
        return nullptr;
    // TVS_EDITLABELS is what lets the user start the label edits that ExplorerSheetsTree handles.
    const unsigned style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::WS_TABSTOP |
                           platform::TVS_HASBUTTONS | platform::TVS_HASLINES | platform::TVS_LINESATROOT |
                           platform::TVS_EDITLABELS | platform::TVS_SHOWSELALWAYS;
    return platform::CreateWindowEx(0, platform::TreeViewClassName, "", style, rect.left, rect.top, rect.Width(),
                                    rect.Height(), parent,
                                    reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
}

Study* GetExplorerTreeStudy(platform::HWND tree, platform::HTREEITEM item)
{
    Studies& studies = GetStudies();
    if (studies.GetCount() == 1)
        return studies.GetAt(0);
    const platform::HTREEITEM top = GetExplorerTreeTop(tree, item);
    int index = 0;
    // Counts the root items before the item's own: below the second root the index is 1. A null
    // item matches no root and runs to the end, so three roots give 3, which is null with three
    // studies.
    for (platform::HTREEITEM root = ExplorerTreeFirstChild(tree, nullptr); root && root != top; ++index)
        root = ExplorerTreeNext(tree, root, platform::TVGN_NEXT);
    return index < studies.GetCount() ? studies.GetAt(index) : nullptr;
}

platform::HTREEITEM GetExplorerTreeSelection(platform::HWND tree)
{
    return tree ? ExplorerTreeNext(tree, nullptr, platform::TVGN_CARET) : nullptr;
}

// 0 stands for a failed read as well as for an item without data, so callers treat both alike.
platform::LPARAM GetExplorerTreeData(platform::HWND tree, platform::HTREEITEM item)
{
    if (!tree || !item)
        return 0;
    platform::TVITEM info;
    info.mask = platform::TVIF_HANDLE | platform::TVIF_PARAM;
    info.hItem = item;
    if (!platform::SendMessage(tree, platform::TVM_GETITEM, 0, reinterpret_cast<platform::LPARAM>(&info)))
        return 0;
    return info.lParam;
}

// Changes only the text, but that is the item's identity: unless the next refresh wants exactly
// this text, the item is replaced.
void SetExplorerTreeText(platform::HWND tree, platform::HTREEITEM item, const String& text)
{
    if (!tree || !item)
        return;
    std::string bytes = ToStdString(text);
    platform::TVITEM info;
    info.mask = platform::TVIF_HANDLE | platform::TVIF_TEXT;
    info.hItem = item;
    info.pszText = bytes.data();
    (void)platform::SendMessage(tree, platform::TVM_SETITEM, 0, reinterpret_cast<platform::LPARAM>(&info));
}

platform::HTREEITEM GetExplorerTreeTop(platform::HWND tree, platform::HTREEITEM item)
{
    while (item)
    {
        platform::HTREEITEM parent = ExplorerTreeNext(tree, item, platform::TVGN_PARENT);
        if (!parent)
            break;
        item = parent;
    }
    return item;
}
