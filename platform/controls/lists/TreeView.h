#pragma once

#include <cstdint>

#include "platform/win/WinTypes.h"

// The tree view ("SysTreeView32"): items under parents, inserted first, last,
// sorted (without regard to case) or after a sibling; deleted with their
// children; expanded and collapsed (TVN_ITEMEXPANDING may refuse, then
// TVN_ITEMEXPANDED); one selected item (TVN_SELCHANGING may refuse, then
// TVN_SELCHANGED, for the program's changes too, with the cause in `action`).
// Clicks, the +/- buttons (TVS_HASBUTTONS), arrows and double clicks drive it;
// labels are edited in place as in the list view (TVS_EDITLABELS, F2 or
// TVM_EDITLABEL; a non-zero answer to TVN_ENDLABELEDIT keeps the text).
// TVIS_BOLD labels are drawn in bold. Rows show the TVSIL_STATE image (TVIS_STATEIMAGEMASK, 1-based), then the
// TVSIL_NORMAL image (the selected image on the selected item, when it has
// one); the image lists stay the caller's. The window scroll bars (unless
// TVS_NOSCROLL) move rows and, for deep or long rows, pixels across.
// Item handles are checked: an unknown one gets a failure, never a crash.

namespace platform {

constexpr const char* TreeViewClassName = "SysTreeView32";

struct TreeItemHandle;
using HTREEITEM = TreeItemHandle*;

inline HTREEITEM TreeItemOf(std::intptr_t value) { return reinterpret_cast<HTREEITEM>(value); }
inline const HTREEITEM TVI_ROOT = TreeItemOf(-0x10000);
inline const HTREEITEM TVI_FIRST = TreeItemOf(-0x0FFFF);
inline const HTREEITEM TVI_LAST = TreeItemOf(-0x0FFFE);
inline const HTREEITEM TVI_SORT = TreeItemOf(-0x0FFFD);

struct TVITEM
{
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    int iSelectedImage = -1;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct TVINSERTSTRUCT
{
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};

struct TVHITTESTINFO
{
    Point pt;
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};

// TVN_SELCHANGING/ED, TVN_ITEMEXPANDING/ED, TVN_DELETEITEM.
struct NMTREEVIEW
{
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    Point ptDrag;
};

// TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT (pszText null when the edit was cancelled).
struct NMTVDISPINFO
{
    NMHDR hdr;
    TVITEM item;
};

// TVN_KEYDOWN: the key pressed in the tree, before the tree acts on it.
struct NMTVKEYDOWN
{
    NMHDR hdr;
    unsigned short wVKey = 0;
    UINT flags = 0;
};

LRESULT TreeViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterTreeViewClass();

} // namespace platform
