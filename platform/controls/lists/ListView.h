#pragma once

#include "platform/win/WinTypes.h"

// The list view ("SysListView32"): report view (LVS_REPORT: columns under a
// drawn header, one row per item with its sub-item texts) and list view (the
// other view styles: labels in columns read downwards). Items hold texts, data
// and the states LVIS_SELECTED / LVIS_FOCUSED; every state change reaches the
// parent as LVN_ITEMCHANGED. Clicks, Shift/Ctrl clicks and arrows select;
// NM_CLICK, NM_DBLCLK and LVN_COLUMNCLICK go to the parent by WM_NOTIFY.
// Labels are edited in place (LVS_EDITLABELS, F2 or LVM_EDITLABEL): a non-zero
// answer to LVN_BEGINLABELEDIT refuses; a non-zero answer to LVN_ENDLABELEDIT
// keeps the new text. LVM_SORTITEMS orders items by a comparison of their data.
// LVS_OWNERDRAWFIXED rows are measured once and drawn by the parent (ODT_LISTVIEW).
// LVS_ICON lays items out in rows of cells (the LVSIL_NORMAL image over a
// wrapped label), LVS_SMALLICON in rows and LVS_LIST in columns with the
// LVSIL_SMALL image before the label, as report rows have it; the LVSIL_STATE
// image (LVIS_STATEIMAGEMASK, 1-based) comes first. The image lists stay the
// caller's. The window scroll bars (unless LVS_NOSCROLL) move rows, cells'
// rows or columns by line, page, thumb and wheel; the report view's columns
// and their header scroll across by pixels (LVM_SCROLL too); keys keep the
// focused item in view. LVM_SETCOLUMNWIDTH with LVSCW_AUTOSIZE fits a column to
// its item texts (LVSCW_AUTOSIZE_USEHEADER to its title too); a double click on
// a header divider fits the column on its left.

namespace platform {

constexpr const char* ListViewClassName = "SysListView32";

struct LVITEM
{
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct LVCOLUMN
{
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
};

struct LVHITTESTINFO
{
    Point pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};

// LVN_ITEMCHANGED, LVN_DELETEITEM, LVN_COLUMNCLICK.
struct NMLISTVIEW
{
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    Point ptAction;
    LPARAM lParam = 0;
};

// NM_CLICK, NM_DBLCLK.
struct NMITEMACTIVATE
{
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    Point ptAction;
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};

// LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT (pszText null when the edit was cancelled).
struct NMLVDISPINFO
{
    NMHDR hdr;
    LVITEM item;
};

// Negative when the first item's data goes first.
using PFNLVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM sortData);

LRESULT ListViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterListViewClass();

} // namespace platform
