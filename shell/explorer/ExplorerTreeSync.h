#pragma once

#include "core/text/String.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <vector>

// One wanted item of an explorer tree, with its wanted children.
struct ExplorerTreeNode
{
    String text;
    platform::LPARAM data = 0;
    int image = -1;
    bool bold = false;
    // Expanded after the refresh; expanded when inserted now; expanded when
    // it had no children before the refresh.
    bool expand = false;
    bool expandWhenNew = false;
    bool expandWhenChildless = false;
    bool select = false;
    std::vector<ExplorerTreeNode> children;
};

// Brings the parent's children in line with the wanted ones without
// clearing the tree, so that its expansion and selection stay: for each
// wanted item, the existing items from the current position on are deleted
// up to one of exactly the same text, which stays (its data, image and bold
// state updated, its children brought in line the same way); with none left
// the item is added at the end; the items after the last wanted one go.
void SyncExplorerTree(platform::HWND tree, platform::HTREEITEM parent, const std::vector<ExplorerTreeNode>& wanted);

class Study;

// A tree of the explorer: buttons, lines, editable labels, the selection
// always shown, a border; null when it cannot be made.
platform::HWND CreateExplorerTree(platform::HWND parent, int id, const platform::Rect& rect);
// The open study an item belongs to: the only one, or with several the one
// whose top-level item holds it (null past the list).
Study* GetExplorerTreeStudy(platform::HWND tree, platform::HTREEITEM item);

// The tree's selected item and its data (0 without selection).
platform::HTREEITEM GetExplorerTreeSelection(platform::HWND tree);
platform::LPARAM GetExplorerTreeData(platform::HWND tree, platform::HTREEITEM item);
// Gives the item a new text (a label edit starts from it).
void SetExplorerTreeText(platform::HWND tree, platform::HTREEITEM item, const String& text);
// The item's top-level ancestor (the item itself at the top).
platform::HTREEITEM GetExplorerTreeTop(platform::HWND tree, platform::HTREEITEM item);
