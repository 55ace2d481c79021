#pragma once

#include "platform/gdi/Color.h"
#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

#include "ui/grid/GridCellID.h"

#include <string>

// State bits of a cell, the grid's notification codes and records.

constexpr int GRIDSTATE_FOCUSED = 0x01;
constexpr int GRIDSTATE_SELECTED = 0x02;
constexpr int GRIDSTATE_DROPTARGET = 0x04;
constexpr int GRIDSTATE_READONLY = 0x08;
constexpr int GRIDSTATE_FIXED = 0x10;
constexpr int GRIDSTATE_FIXEDROW = 0x20;
constexpr int GRIDSTATE_FIXEDCOL = 0x40;
constexpr int GRIDSTATE_MODIFIED = 0x80;

// A colour that means "take the default cell's": the platform's own constant.
using platform::CLR_DEFAULT;

constexpr int GRIDN_SELCHANGING = -100;
constexpr int GRIDN_SELCHANGED = -101;
constexpr int GRIDN_BEGINEDIT = -105;
constexpr int GRIDN_ENDEDIT = -106;
constexpr int GRIDN_COLUMNCLICK = -108;
constexpr int GRIDN_CACHEHINT = -113;
constexpr int GRIDN_GETDISPINFO = -150;
constexpr int GRIDN_SCROLLED = -198;

// Control id of the in-place editor, a child of the grid.
constexpr int GRID_EDIT_ID = 8;

// Lines drawn between cells.
constexpr int GRIDLINES_NONE = 0;
constexpr int GRIDLINES_HORZ = 1;
constexpr int GRIDLINES_VERT = 2;
constexpr int GRIDLINES_BOTH = 3;

// Rows taken by automatic sizing.
constexpr int GRIDSIZE_HEADER = 1;
constexpr int GRIDSIZE_DATA = 2;
constexpr int GRIDSIZE_BOTH = 3;

// Mouse modes of the grid.
enum GridMouseMode
{
    GRIDMOUSE_NONE = 0,
    GRIDMOUSE_SELECTALL = 1,
    GRIDMOUSE_SELECTCOLS = 2,
    GRIDMOUSE_SELECTROWS = 3,
    GRIDMOUSE_SELECTCELLS = 4,
    GRIDMOUSE_OVERROWDIVIDER = 6,
    GRIDMOUSE_SIZINGROW = 7,
    GRIDMOUSE_OVERCOLDIVIDER = 8,
    GRIDMOUSE_SIZINGCOL = 9,
    GRIDMOUSE_PREPAREEDIT = 10,
};

struct GridNotifyItem
{
    platform::NMHDR hdr;
    int row = -1;
    int column = -1;
};

struct GridCacheHint
{
    platform::NMHDR hdr;
    GridCellRange range;
};

// Texts are UTF-8 bytes.
struct GridDispInfo
{
    platform::NMHDR hdr;
    int row = -1;
    int column = -1;
    int mask = -1;
    int state = 0;
    int format = 0;
    platform::ColorRef backColour = CLR_DEFAULT;
    int data = 0;
    std::string text;
};

// Called in virtual mode for every cell needed; answers false when it gave nothing.
using GridCallback = bool (*)(GridDispInfo* info, platform::LPARAM userWord);
