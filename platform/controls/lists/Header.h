#pragma once

#include "platform/win/WinTypes.h"

// The header control ("SysHeader32"): one row of column titles with text,
// width, alignment and a sort arrow (HDF_SORTUP / HDF_SORTDOWN). The user
// drags a divider to change a width (HDN_BEGINTRACK, HDN_TRACK, HDN_ENDTRACK,
// HDN_ITEMCHANGING, HDN_ITEMCHANGED; a non-zero answer to BEGINTRACK or
// ITEMCHANGING refuses), double-clicks one (HDN_DIVIDERDBLCLICK), and with
// HDS_BUTTONS clicks a title like a button (HDN_ITEMCLICK). Notifications go
// to the parent by WM_NOTIFY with an NMHEADER. The parent draws the inside of
// an HDF_OWNERDRAW title (WM_DRAWITEM, ODT_HEADER, the item's lParam as data).

namespace platform {

constexpr const char* HeaderClassName = "SysHeader32";

struct HDITEM
{
    UINT mask = 0;
    int cxy = 0;
    char* pszText = nullptr;
    void* hbm = nullptr;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iOrder = 0;
};

// HDM_LAYOUT: the header takes its band at the top of *prc, tells where it
// goes in *pwpos and leaves the rest in *prc.
struct HDLAYOUT
{
    Rect* prc = nullptr;
    WINDOWPOS* pwpos = nullptr;
};

struct HDHITTESTINFO
{
    Point pt;
    UINT flags = 0;
    int iItem = -1;
};

struct NMHEADER
{
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    HDITEM* pitem = nullptr;
};

LRESULT HeaderWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterHeaderClass();

} // namespace platform
