// Geometry of the grid: where cells lie, what is visible, scroll bars and automatic sizing.
#include "ui/grid/GridCtrl.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

#include <cstdlib>

using namespace platform;

// Turns row heights, column widths and scroll positions into pixel geometry, and pixels back into
// cells. Nearly all of it rests on FirstVisibleCell, which converts the two scroll positions into
// the top-left scrolling cell and caches it; cell origins, hit testing and visibility tests then
// add up sizes from that cell, after the fixed rows and columns. Fixed cells are measured from the
// window's origin and ignore scrolling. A size of zero marks a hidden row or column, which the
// sizing code leaves hidden. Code that changes sizes must finish with UpdateScrollBars, which
// marks the cache stale and recomputes bar visibility and ranges.
Rect GridCtrl::GetClientArea() const
{
    Rect rect;
    if (GetHandle())
        GetClientRect(GetHandle(), &rect);
    return rect;
}

// Finds the first scrolling cell by adding sizes until they reach the scroll position. The result
// is kept in topLeftCache, where a row of -1 means nothing is cached; force recomputes it
// regardless. With no scrolling columns or rows the returned index equals cols or rows, so it is
// not always a valid cell.
GridCellID GridCtrl::FirstVisibleCell(bool force) const
{
    if (topLeftCache.row != -1 && !force)
        return topLeftCache;
    const int v = GetScrollPosition(SB_VERT);
    const int h = GetScrollPosition(SB_HORZ);
    GridCellID cell(fixedRows, fixedCols);
    int sum = 0;
    // A position inside a column rounds up to the next one. With scrolling widths of 30 each and h
    // = 50, the sum goes 30, 60 and the third scrolling column is returned. The cols - 1 limit
    // keeps the last column reachable however large h is.
    while (sum < h && cell.col < cols - 1)
        sum += GetColumnWidth(cell.col++);
    sum = 0;
    while (sum < v && cell.row < rows - 1)
        sum += GetRowHeight(cell.row++);
    topLeftCache = cell;
    return cell;
}

// Walks from the top-left cell until the client edge is reached, so a last row or column that is
// only partly in view is included. The optional rect starts at 0,0 and therefore covers the fixed
// cells too, while the returned range starts at the first scrolling cell.
GridCellRange GridCtrl::VisibleCellRange(Rect* rect, bool force) const
{
    const Rect client = GetClientArea();
    const GridCellID topLeft = FirstVisibleCell(force);
    int bottom = GetFixedRowHeight();
    int row = topLeft.row;
    for (; row < rows; ++row)
    {
        bottom += GetRowHeight(row);
        // With a fixed height of 20, rows of 30 and a client bottom of 100, bottom runs 50, 80,
        // 110; the third row ends the walk and bottom is cut back to 100.
        if (bottom >= client.bottom)
        {
            bottom = client.bottom;
            break;
        }
    }
    // When the rows end before the window does, the loop leaves row equal to rows, one past the
    // last index.
    const int maxRow = std::min(row, rows - 1);
    int right = GetFixedColumnWidth();
    int col = topLeft.col;
    for (; col < cols; ++col)
    {
        right += GetColumnWidth(col);
        if (right >= client.right)
        {
            right = client.right;
            break;
        }
    }
    const int maxCol = std::min(col, cols - 1);
    if (rect)
        *rect = Rect{0, 0, right, bottom};
    return GridCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

// Fails for an invalid cell and for one scrolled off above or to the left. A cell beyond the right
// or bottom edge still succeeds, with an origin outside the client area, and EnsureVisible relies
// on that to measure how far a cell sticks out.
bool GridCtrl::GetCellOrigin(int row, int col, Point* point) const
{
    if (!IsValid(row, col) || !point)
        return false;
    // The scroll position matters only if at least one index is in the scrolling part. When both
    // are fixed, the default cell is never compared or used.
    const GridCellID topLeft = (row >= fixedRows || col >= fixedCols) ? FirstVisibleCell() : GridCellID();
    if ((row >= fixedRows && row < topLeft.row) || (col >= fixedCols && col < topLeft.col))
        return false;
    point->x = 0;
    if (col < fixedCols)
        for (int i = 0; i < col; ++i)
            point->x += GetColumnWidth(i);
    else
    {
        point->x = GetFixedColumnWidth();
        for (int i = topLeft.col; i < col; ++i)
            point->x += GetColumnWidth(i);
    }
    point->y = 0;
    if (row < fixedRows)
        for (int i = 0; i < row; ++i)
            point->y += GetRowHeight(i);
    else
    {
        point->y = GetFixedRowHeight();
        for (int i = topLeft.row; i < row; ++i)
            point->y += GetRowHeight(i);
    }
    return true;
}

bool GridCtrl::GetCellRect(int row, int col, Rect* rect) const
{
    Point origin;
    if (!rect || !GetCellOrigin(row, col, &origin))
        return false;
    rect->left = origin.x;
    rect->top = origin.y;
    // Right and bottom are inclusive: a cell at x = 40 with a width of 60 ends at 99, and its
    // neighbour starts at 100. A hidden column gives a right edge one less than its left.
    rect->right = origin.x + GetColumnWidth(col) - 1;
    rect->bottom = origin.y + GetRowHeight(row) - 1;
    return true;
}

// Resolves column and row independently, each by summing sizes until the running edge passes the
// point. Fixed areas give a hit only when allowFixed is set.
GridCellID GridCtrl::CellFromPoint(Point point, bool allowFixed) const
{
    GridCellID cell;
    const GridCellID topLeft = FirstVisibleCell();
    if (!allowFixed && !IsValid(topLeft))
        return cell;
    const int fixedWidth = GetFixedColumnWidth();
    if (point.x < 0)
        cell.col = -1;
    else if (point.x < fixedWidth)
    {
        if (allowFixed)
        {
            int right = 0;
            for (int col = 0; col < fixedCols; ++col)
            {
                right += GetColumnWidth(col);
                if (right > point.x)
                {
                    cell.col = col;
                    break;
                }
            }
        }
    }
    else
    {
        int right = fixedWidth;
        for (int col = topLeft.col; col < cols; ++col)
        {
            right += GetColumnWidth(col);
            // The strict comparison gives a point on a boundary to the next column: with an edge
            // at 100, x = 99 hits this column and x = 100 does not. It also means a hidden column
            // can never be hit, since it does not move the edge.
            if (right > point.x)
            {
                cell.col = col;
                break;
            }
        }
    }
    const int fixedHeight = GetFixedRowHeight();
    if (point.y < 0)
        cell.row = -1;
    else if (point.y < fixedHeight)
    {
        if (allowFixed)
        {
            int bottom = 0;
            for (int row = 0; row < fixedRows; ++row)
            {
                bottom += GetRowHeight(row);
                if (bottom > point.y)
                {
                    cell.row = row;
                    break;
                }
            }
        }
    }
    else
    {
        int bottom = fixedHeight;
        for (int row = topLeft.row; row < rows; ++row)
        {
            bottom += GetRowHeight(row);
            if (bottom > point.y)
            {
                cell.row = row;
                break;
            }
        }
    }
    // One negative index discards both, so callers never receive a good row paired with a bad
    // column.
    if (cell.row < 0 || cell.col < 0)
        return GridCellID();
    return cell;
}

// A cell without an origin yields 0,0, which is also the answer for a point exactly on a cell's
// corner, so callers cannot tell the two apart.
Point GridCtrl::PointInCell(int row, int col, Point point) const
{
    Point origin;
    if (!GetCellOrigin(row, col, &origin))
        return Point{0, 0};
    return Point{point.x - origin.x, point.y - origin.y};
}

bool GridCtrl::IsCellVisible(int row, int col) const
{
    if (!GetHandle() || !IsWindow(GetHandle()))
        return false;
    const GridCellID topLeft = FirstVisibleCell();
    if ((row >= fixedRows && row < topLeft.row) || (col >= fixedCols && col < topLeft.col))
        return false;
    const Rect client = GetClientArea();
    int x = 0;
    if (col < fixedCols)
    {
        for (int i = 0; i <= col; ++i)
        {
            // Tested before this column's width is added, so only the left edge has to be inside
            // the window; a partly visible cell counts as visible.
            if (x >= client.right)
                return false;
            x += GetColumnWidth(i);
        }
    }
    else
    {
        x = GetFixedColumnWidth();
        for (int i = topLeft.col; i <= col; ++i)
        {
            if (x >= client.right)
                return false;
            x += GetColumnWidth(i);
        }
    }
    int y = 0;
    if (row < fixedRows)
    {
        for (int i = 0; i <= row; ++i)
        {
            if (y >= client.bottom)
                return false;
            y += GetRowHeight(i);
        }
    }
    else
    {
        y = GetFixedRowHeight();
        for (int i = topLeft.row; i <= row; ++i)
        {
            if (y >= client.bottom)
                return false;
            y += GetRowHeight(i);
        }
    }
    return true;
}

// Scrolls in two stages: first by line messages for each non-hidden row and column between the
// visible range and the target, then further while the cell's far edge is still cut off.
// SendMessage returns only after the message is handled, so the geometry read afterwards reflects
// the scroll.
void GridCtrl::EnsureVisible(int row, int col)
{
    if (!allowDraw || !GetHandle() || !IsValid(row, col))
        return;
    const HWND focus = GetFocus();
    const GridCellRange visible = VisibleCellRange();
    for (int c = visible.maxCol; c < col; ++c)
        if (GetColumnWidth(c) > 0)
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int c = visible.minCol; c > col; --c)
        if (GetColumnWidth(c - 1) > 0)
            SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    for (int r = visible.maxRow; r < row; ++r)
        if (GetRowHeight(r) > 0)
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int r = visible.minRow; r > row; --r)
        if (GetRowHeight(r - 1) > 0)
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    const Rect client = GetClientArea();
    Rect cell;
    // Bounded by the column and row counts so that a cell wider than the window cannot loop forever.
    for (int guard = 0; guard < cols && GetCellRect(row, col, &cell) && cell.right > client.right &&
                        GetFixedColumnWidth() < cell.left && (shownScrollBars & 1);
         ++guard)
    {
        const int before = GetScrollPosition(SB_HORZ);
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        // An unchanged position means the bar is at its end, and further messages would achieve
        // nothing.
        if (GetScrollPosition(SB_HORZ) == before)
            break;
    }
    for (int guard = 0; guard < rows && GetCellRect(row, col, &cell) && cell.bottom > client.bottom &&
                        GetFixedRowHeight() < cell.top && (shownScrollBars & 2);
         ++guard)
    {
        const int before = GetScrollPosition(SB_VERT);
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        if (GetScrollPosition(SB_VERT) == before)
            break;
    }
    if (focus && IsWindow(focus))
        SetFocus(focus);
}

// Decides which bars are needed and sets their ranges in pixels of scrolling content, fixed cells
// excluded. Does nothing while drawing is off or the client area is empty, apart from marking the
// cache stale.
void GridCtrl::UpdateScrollBars()
{
    MarkCacheStale();
    const HWND hwnd = GetHandle();
    if (!allowDraw || !hwnd || !IsWindow(hwnd))
        return;
    Rect rect = GetClientArea();
    if (rect.IsEmpty())
        return;
    // The client area excludes bars already on display. Their space is added back so that the
    // decision starts from the full area and does not depend on the current bars.
    if (shownScrollBars & 2)
        rect.right += GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXBORDER);
    if (shownScrollBars & 1)
        rect.bottom += GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CYBORDER);
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    if (rect.left == rect.right - fixedWidth || rect.top == rect.bottom - fixedHeight ||
        rect.right - fixedWidth <= rect.left || rect.bottom - fixedHeight <= rect.top)
    {
        ShowScrollBar(hwnd, SB_BOTH, false);
        return;
    }
    const int height = GetVirtualHeight() - fixedHeight;
    const int width = GetVirtualWidth() - fixedWidth;
    Rect usable = rect;
    // Each bar takes space from the other direction, so the vertical need is tested again below.
    // With 280 pixels for 270 of rows no vertical bar is needed, but a horizontal bar 17 high
    // leaves 263, and then one is.
    if (usable.Height() - fixedHeight < height)
        usable.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (usable.Width() - fixedWidth < width)
        usable.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    if (usable.Height() - fixedHeight < height)
    {
        ShowScrollBars(SB_VERT, true);
        // The range is inclusive from zero, and Windows limits the position to nMax - nPage + 1.
        // With a height of 500 and a page of 200, nMax is 499 and the last position is 300, which
        // shows exactly the final 200 pixels.
        vScrollMax = height - 1;
    }
    else
    {
        ShowScrollBars(SB_VERT, false);
        vScrollMax = 0;
    }
    if (usable.Width() - fixedWidth < width)
    {
        ShowScrollBars(SB_HORZ, true);
        hScrollMax = width - 1;
    }
    else
    {
        ShowScrollBars(SB_HORZ, false);
        hScrollMax = 0;
    }
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = hScrollMax;
    info.nPage = hScrollMax > 0 ? static_cast<UINT>(usable.Width() - fixedWidth) : 0;
    SetScrollInfo(hwnd, SB_HORZ, &info, true);
    // Kept on only while the bar is needed, so that a table that fits shows no disabled bar.
    if (vScrollMax > 0)
        info.fMask |= SIF_DISABLENOSCROLL;
    info.nMax = vScrollMax;
    info.nPage = vScrollMax > 0 ? static_cast<UINT>(usable.Height() - fixedHeight) : 0;
    SetScrollInfo(hwnd, SB_VERT, &info, true);
    // Setting a new range or page can make Windows pull the position back into bounds, so anything
    // cached during the update may no longer match.
    MarkCacheStale();
}

// Keeps shownScrollBars, where bit 1 is the horizontal bar and bit 2 the vertical, and calls
// Windows only when a bar's state changes.
void GridCtrl::ShowScrollBars(int bar, bool show)
{
    const HWND hwnd = GetHandle();
    const bool both = bar == SB_BOTH;
    auto apply = [&](int bit, int which) {
        const bool shown = (shownScrollBars & bit) != 0;
        if (shown == show)
            return;
        // Recorded before ShowScrollBar, which can resize the client area and send size messages
        // before it returns; code that runs in response already sees the new state.
        shownScrollBars = show ? (shownScrollBars | bit) : (shownScrollBars & ~bit);
        if (hwnd)
            ShowScrollBar(hwnd, which, show);
    };
    if (both || bar == SB_HORZ)
        apply(1, SB_HORZ);
    if (both || bar == SB_VERT)
        apply(2, SB_VERT);
}

// With thumb set, returns the live position during a drag, which nPos does not follow until it is
// set. Any failure gives 0, which reads as unscrolled.
int GridCtrl::GetScrollPosition(int bar, bool thumb) const
{
    if (!GetHandle())
        return 0;
    SCROLLINFO info;
    info.fMask = thumb ? SIF_TRACKPOS : SIF_POS;
    if (!GetScrollInfo(GetHandle(), bar, &info))
        return 0;
    return thumb ? info.nTrackPos : info.nPos;
}

bool GridCtrl::SetScrollPosition(int bar, int pos, bool redraw)
{
    MarkCacheStale();
    if (!GetHandle())
        return false;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(GetHandle(), bar, &info, redraw);
    return true;
}

int GridCtrl::GetWheelScrollLines()
{
    // The layer has no per-user wheel setting; three lines is the system's own default.
    return 3;
}

// Sets the width to the widest cell extent within the scope. A hidden column is refused, so sizing
// never reveals it. A caller that passes false for updateScrollBars, for example to size several
// columns, must call UpdateScrollBars itself afterwards.
bool GridCtrl::AutoSizeColumn(int col, int scope, bool updateScrollBars)
{
    if (col < 0 || col >= cols || GetColumnWidth(col) == 0 || !GetHandle())
        return false;
    HDC dc = GetDC(GetHandle());
    if (!dc)
        return false;
    if (scope == 0)
        scope = autoSizeScope;
    // With 10 rows of which 2 are fixed, header scope covers rows 0 to 1, data scope 2 to 9, and
    // both together 0 to 9.
    const int first = (scope & GRIDSIZE_HEADER) ? 0 : fixedRows;
    const int last = (scope & GRIDSIZE_DATA) ? rows - 1 : fixedRows - 1;
    // In virtual mode the parent is told the range before its cells are read, and an empty range
    // afterwards closes the hint.
    if (virtualMode)
        SendCacheHintToParent(GridCellRange(first, col, last, col));
    int width = 0;
    for (int row = first; row <= last; ++row)
        if (GridCellBase* cell = GetCell(row, col))
            width = std::max(width, cell->GetCellExtent(dc).cx);
    if (virtualMode)
        SendCacheHintToParent(GridCellRange());
    colWidths[col] = static_cast<unsigned>(width);
    ReleaseDC(GetHandle(), dc);
    if (updateScrollBars)
        UpdateScrollBars();
    return true;
}

bool GridCtrl::AutoSizeRow(int row, bool updateScrollBars)
{
    if (row < 0 || row >= rows || GetRowHeight(row) == 0 || !GetHandle())
        return false;
    HDC dc = GetDC(GetHandle());
    if (!dc)
        return false;
    if (virtualMode)
        SendCacheHintToParent(GridCellRange(row, 0, row, cols - 1));
    int height = 0;
    for (int col = 0; col < cols; ++col)
        if (GridCellBase* cell = GetCell(row, col))
            height = std::max(height, cell->GetCellExtent(dc).cy);
    if (virtualMode)
        SendCacheHintToParent(GridCellRange());
    rowHeights[row] = static_cast<unsigned>(height);
    ReleaseDC(GetHandle(), dc);
    if (updateScrollBars)
        UpdateScrollBars();
    return true;
}

// Sizes rows and columns in one pass, measuring each cell once for both directions. Rows outside
// the scope keep their heights and have no influence on the widths.
void GridCtrl::AutoSize(int scope)
{
    if (!GetHandle())
        return;
    HDC dc = GetDC(GetHandle());
    if (!dc)
        return;
    if (scope == 0)
        scope = autoSizeScope;
    const int first = (scope & GRIDSIZE_HEADER) ? 0 : fixedRows;
    const int last = (scope & GRIDSIZE_DATA) ? rows - 1 : fixedRows - 1;
    if (virtualMode)
        SendCacheHintToParent(GridCellRange(first, 0, last, cols - 1));
    for (int row = first; row <= last; ++row)
        if (rowHeights[row] > 0)
            rowHeights[row] = 1;
    for (int col = 0; col < cols; ++col)
    {
        if (colWidths[col] == 0)
            continue;
        colWidths[col] = 0;
        for (int row = first; row <= last; ++row)
        {
            if (rowHeights[row] == 0)
                continue;
            GridCellBase* cell = GetCell(row, col);
            if (!cell)
                continue;
            const Size size = cell->GetCellExtent(dc);
            // Negative extents are raised to zero before the cast, since -1 as unsigned would
            // become a huge width and win every later comparison.
            colWidths[col] = std::max(colWidths[col], static_cast<unsigned>(std::max(size.cx, 0)));
            rowHeights[row] = std::max(rowHeights[row], static_cast<unsigned>(std::max(size.cy, 0)));
        }
    }
    if (virtualMode)
        SendCacheHintToParent(GridCellRange());
    ReleaseDC(GetHandle(), dc);
    UpdateScrollBars();
    Invalidate();
}

// Spreads the difference between window width and total width over the non-hidden columns, growing
// or shrinking them. Without includeFixed the fixed columns keep their widths but still count
// towards the total.
void GridCtrl::FitColumnsToWidth(bool includeFixed)
{
    if (cols <= 0 || (!includeFixed && cols <= fixedCols))
        return;
    ShowScrollBars(SB_HORZ, false);
    const int first = includeFixed ? 0 : fixedCols;
    int n = 0;
    for (int col = first; col < cols; ++col)
        if (colWidths[col] > 0)
            ++n;
    if (n == 0)
        return;
    const int d = GetClientArea().Width() - GetVirtualWidth();
    // Division truncates toward zero: d = 100 over 3 columns gives 33 each with 1 left over, and d
    // = -7 gives -2 each, also with 1 left over.
    const int share = d / n;
    for (int col = first; col < cols; ++col)
        if (colWidths[col] > 0)
            colWidths[col] = static_cast<unsigned>(std::max(0, static_cast<int>(colWidths[col]) + share));
    int remainder = std::abs(d) % n;
    for (int col = first; col < cols && remainder > 0; ++col, --remainder)
    {
        if (colWidths[col] == 0)
            continue;
        if (d > 0)
            colWidths[col] += 1;
        else if (colWidths[col] > 0)
            colWidths[col] -= 1;
    }
    UpdateScrollBars();
    Invalidate();
}

// Gives spare window width to the last non-hidden column and never narrows it. Column 0 is not
// stretched, even when it is the only one showing.
void GridCtrl::StretchLastColumn()
{
    int col = cols - 1;
    while (col >= 0 && colWidths[col] == 0)
        --col;
    if (col < 1)
        return;
    ShowScrollBars(SB_HORZ, false);
    const int d = GetClientArea().Width() - GetVirtualWidth();
    if (d > 0)
        colWidths[col] += static_cast<unsigned>(d);
    UpdateScrollBars();
}
