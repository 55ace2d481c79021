// Painting of the grid and its window messages for painting, scrolling and sizing.
#include "ui/grid/GridCtrl.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace
{

// Callers may pass rectangles whose edges have crossed, for example when the clip box starts to
// the right of the fixed columns; those paint nothing.
void FillArea(DeviceContext& dc, Rect rect, ColorRef colour)
{
    if (rect.right > rect.left && rect.bottom > rect.top)
        dc.FillRect(rect, colour);
}

} // namespace

// Fills the corner, the fixed columns, the fixed rows and the body with the back colours of their
// default cells, then the space beyond the last visible cell with the grid's own colour. OnDraw
// calls it before drawing cells, so a missing cell still shows a background.
void GridCtrl::FillBackground(DeviceContext& dc, const Rect& clip, const Rect& visible, int fixedWidth,
                              int fixedHeight)
{
    FillArea(dc, Rect{clip.left, clip.top, fixedWidth, fixedHeight}, defaults[3]->GetBackColour());
    FillArea(dc, Rect{clip.left, fixedHeight, fixedWidth, visible.bottom}, defaults[1]->GetBackColour());
    FillArea(dc, Rect{std::max(fixedWidth - 1, 0), clip.top, visible.right, fixedHeight},
             defaults[2]->GetBackColour());
    FillArea(dc, IntersectRects(Rect{fixedWidth, fixedHeight, visible.right, visible.bottom}, clip),
             defaults[0]->GetBackColour());
    FillArea(dc, Rect{visible.right, clip.top, clip.right, clip.bottom}, backColour);
    // Stops at visible.right because the strip to the right has already been filled down to the
    // bottom of the clip box.
    FillArea(dc, Rect{clip.left, visible.bottom, visible.right, clip.bottom}, backColour);
}

void GridCtrl::DrawCellAt(DeviceContext& dc, int row, int col, const Rect& rect)
{
    if (GridCellBase* cell = GetCell(row, col))
    {
        // The cell is told its position before it draws. The last argument is false here, after
        // FillBackground has run; RedrawCell, which fills nothing beforehand, passes true.
        cell->SetCoords(row, col);
        cell->Draw(&dc, row, col, rect, false);
    }
}

// Paints in layers: backgrounds, corner cells, the two header bands, the body and finally the grid
// lines. In virtual mode the parent gets the visible range before the first GetCell call and a
// default-constructed range once the drawing is over.
void GridCtrl::OnDraw(DeviceContext& dc)
{
    Rect clip;
    if (!allowDraw || dc.GetClipBox(clip) == 0 /* NULLREGION-less error */)
        return;
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    const GridCellID topLeft = FirstVisibleCell();
    Rect visibleRect;
    const GridCellRange visible = VisibleCellRange(&visibleRect);
    FillBackground(dc, clip, visibleRect, fixedWidth, fixedHeight);
    if (virtualMode)
        SendCacheHintToParent(visible);

    // Corner cells.
    int y = 0;
    for (int row = 0; row < fixedRows; ++row)
    {
        const int height = GetRowHeight(row);
        int x = 0;
        for (int col = 0; col < fixedCols; ++col)
        {
            const int width = GetColumnWidth(col);
            // Cell rectangles include their right and bottom pixels: a column 80 wide at x = 0
            // covers 0 to 79. Hidden rows and columns, with size 0, are skipped.
            if (height > 0 && width > 0)
                DrawCellAt(dc, row, col, Rect{x, y, x + width - 1, y + height - 1});
            x += width;
        }
        y += height;
    }
    // One band of cells with clip tests: rows from firstRow, columns from firstCol, starting at (x0, y0).
    auto drawBand = [&](int firstRow, int lastRow, int y0, int firstCol, int lastCol, int x0) {
        int top = y0;
        for (int row = firstRow; row <= lastRow; ++row)
        {
            const int height = GetRowHeight(row);
            const int bottom = top + height - 1;
            // Rows run downwards, so the first one below the clip box ends the loop. Rows above it
            // are not drawn but still add their height, which keeps the later positions right.
            if (top > clip.bottom)
                break;
            if (bottom >= clip.top && height > 0)
            {
                int left = x0;
                for (int col = firstCol; col <= lastCol; ++col)
                {
                    const int width = GetColumnWidth(col);
                    if (left > clip.right)
                        break;
                    const int right = left + width - 1;
                    if (right >= clip.left && width > 0)
                        DrawCellAt(dc, row, col, Rect{left, top, right, bottom});
                    left += width;
                }
            }
            top += height;
        }
    };
    // Fixed columns need just a valid row range and fixed rows just a valid column range, so the
    // column headings appear even when no body row is visible.
    if (visible.minRow >= 0 && visible.maxRow >= visible.minRow)
        drawBand(visible.minRow, visible.maxRow, fixedHeight, 0, fixedCols - 1, 0);
    if (visible.minCol >= 0 && visible.maxCol >= visible.minCol)
        drawBand(0, fixedRows - 1, 0, visible.minCol, visible.maxCol, fixedWidth);
    if (IsValid(visible))
        drawBand(visible.minRow, visible.maxRow, fixedHeight, visible.minCol, visible.maxCol, fixedWidth);
    // The lines fall on the last pixel row and column of the cell rectangles, so they are drawn
    // after the cells.
    DrawGridLines(dc, visible, visibleRect, fixedWidth, fixedHeight, topLeft);
    if (virtualMode)
        SendCacheHintToParent(GridCellRange());
}

void GridCtrl::DrawGridLines(DeviceContext& dc, const GridCellRange& visible, const Rect& visRect, int fixedWidth,
                             int fixedHeight, const GridCellID& topLeft)
{
    if (gridLines == GRIDLINES_NONE || !IsValid(visible))
        return;
    const PenHandle pen = CreatePen(PS_SOLID, 0, gridLineColour);
    const PenHandle previous = dc.SelectPen(pen);
    if (gridLines & GRIDLINES_VERT)
    {
        int x = fixedWidth;
        for (int col = topLeft.col; col <= visible.maxCol; ++col)
        {
            const int width = GetColumnWidth(col);
            if (width <= 0)
                continue;
            // With 40 pixels of fixed columns and a first column of 80, x becomes 120 and the line
            // is drawn at 119, the last pixel of that cell.
            x += width;
            dc.MoveTo(x - 1, fixedHeight);
            dc.LineTo(x - 1, visRect.bottom);
        }
    }
    if (gridLines & GRIDLINES_HORZ)
    {
        int y = fixedHeight;
        for (int row = topLeft.row; row <= visible.maxRow; ++row)
        {
            const int height = GetRowHeight(row);
            if (height <= 0)
                continue;
            y += height;
            dc.MoveTo(fixedWidth, y - 1);
            dc.LineTo(visRect.right, y - 1);
        }
    }
    // The context is left with the stock null pen, not the one it came with, so later line drawing
    // has to select its own pen.
    dc.SelectPen(GetStockPen(NULL_PEN));
    (void)previous;
}

// Leaves the drawing to the next WM_PAINT; the overload with a device context draws at once.
bool GridCtrl::RedrawCell(int row, int col)
{
    if (!allowDraw || !GetHandle() || !IsValid(row, col) || !IsCellVisible(row, col))
        return false;
    Rect rect;
    if (!GetCellRect(row, col, &rect))
        return false;
    // The cell rectangle includes its last pixels while InvalidateRect leaves out the right and
    // bottom edges, so 0 to 79 must be passed as 0 to 80.
    rect.right += 1;
    rect.bottom += 1;
    InvalidateRect(GetHandle(), &rect, true);
    return true;
}

bool GridCtrl::RedrawCell(int row, int col, DeviceContext* dc)
{
    if (!allowDraw || !GetHandle() || !IsValid(row, col) || !IsCellVisible(row, col))
        return false;
    Rect rect;
    if (!GetCellRect(row, col, &rect))
        return false;
    // Remembers a context obtained here, so that one passed in by the caller is not released
    // below.
    HDC taken = nullptr;
    if (!dc)
    {
        dc = taken = GetDC(GetHandle());
        if (!dc)
        {
            // With no context to draw on, the cell is left to WM_PAINT, and that counts as
            // success.
            rect.right += 1;
            rect.bottom += 1;
            InvalidateRect(GetHandle(), &rect, true);
            return true;
        }
    }
    GridCellBase* cell = GetCell(row, col);
    bool drawn = false;
    if (cell)
    {
        cell->SetCoords(row, col);
        drawn = cell->Draw(dc, row, col, rect, true);
        // The grid lines run over the cell's own last pixels, so drawing the cell alone would wipe
        // them out. Fixed cells get none here.
        if (!IsCellFixed(row, col) && gridLines != GRIDLINES_NONE)
        {
            const PenHandle pen = CreatePen(PS_SOLID, 0, gridLineColour);
            const PenHandle previous = dc->SelectPen(pen);
            if (gridLines & GRIDLINES_HORZ)
            {
                dc->MoveTo(rect.left, rect.bottom);
                // LineTo leaves out its end point, hence the extra pixel.
                dc->LineTo(rect.right + 1, rect.bottom);
            }
            if (gridLines & GRIDLINES_VERT)
            {
                dc->MoveTo(rect.right, rect.top);
                dc->LineTo(rect.right, rect.bottom + 1);
            }
            dc->SelectPen(previous);
        }
    }
    if (taken)
        ReleaseDC(GetHandle(), taken);
    return drawn;
}

void GridCtrl::OnPaintMessage()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHandle(), &paint);
    // OnDraw may return without painting, but the BeginPaint and EndPaint pair still validates the
    // window; otherwise WM_PAINT would keep coming.
    if (dc)
        OnDraw(*dc);
    EndPaint(GetHandle(), &paint);
}

// Handles both scroll bars: the horizontal codes have the same values as the vertical ones, for
// instance SB_LINELEFT and SB_LINEUP. Positions are in pixels, while line steps are the sizes of
// whole columns or rows.
void GridCtrl::ScrollBy(int bar, unsigned request)
{
    titleTip.Hide();
    // Editing ends before position and first cell are read, because closing an editor could still
    // change the grid.
    EndFocusEdit();
    const bool horizontal = bar == SB_HORZ;
    const int position = GetScrollPosition(bar);
    const GridCellID topLeft = FirstVisibleCell();
    const int maximum = horizontal ? hScrollMax : vScrollMax;
    const int fixedCount = horizontal ? fixedCols : fixedRows;
    const int count = horizontal ? cols : rows;
    const int first = horizontal ? topLeft.col : topLeft.row;
    auto size = [&](int i) { return horizontal ? GetColumnWidth(i) : GetRowHeight(i); };
    const Rect client = GetClientArea();
    Rect scrolling = client;
    // Leaves out the fixed band that stays put. The other one remains inside: scrolling sideways
    // also moves the headings in the fixed rows.
    if (horizontal)
        scrolling.left = GetFixedColumnWidth();
    else
        scrolling.top = GetFixedRowHeight();
    auto repaint = [&](bool all) {
        if (GetHandle())
            InvalidateRect(GetHandle(), all ? nullptr : &scrolling, true);
    };
    switch (request)
    {
    case SB_LINEUP:
        if (position > 0 && first > fixedCount)
        {
            int i = first - 1;
            // Hidden cells have size 0 and would make the step move nothing, so they are passed
            // over.
            while (i > fixedCount && size(i) == 0)
                --i;
            SetScrollPosition(bar, std::max(0, position - size(i)));
            repaint(false);
        }
        break;
    case SB_LINEDOWN:
        if (position < maximum)
        {
            int i = first;
            while (i < count - 1 && size(i) == 0)
                ++i;
            SetScrollPosition(bar, position + (i < count ? size(i) : 0));
            // The position is read back, so a step that the scroll bar did not accept causes no
            // repaint.
            if (GetScrollPosition(bar) != position)
                repaint(false);
        }
        break;
    case SB_PAGEUP:
    case SB_PAGEDOWN: {
        const int page = horizontal ? client.Width() - GetFixedColumnWidth() : client.Height() - GetFixedRowHeight();
        const int target = request == SB_PAGEUP ? position - page : position + page;
        // The inner max keeps the upper bound from falling below 0, which std::clamp requires. At
        // position 50 with a page of 300, paging up gives -250 and ends at 0.
        SetScrollPosition(bar, std::clamp(target, 0, std::max(0, maximum)));
        repaint(false);
        break;
    }
    case SB_TOP:
        if (position != 0)
        {
            SetScrollPosition(bar, 0);
            repaint(true);
        }
        break;
    case SB_BOTTOM:
        if (position != maximum)
        {
            SetScrollPosition(bar, maximum);
            repaint(true);
        }
        break;
    default:
        if (request == SB_THUMBTRACK || request == SB_THUMBPOSITION)
        {
            SetScrollPosition(bar, GetScrollPosition(bar, true));
            // Painting starts with a whole cell right behind the fixed band, so a thumb movement
            // that keeps the same first cell changes nothing on screen.
            if (!(FirstVisibleCell() == topLeft))
                repaint(false);
        }
        break;
    }
    // Reached for all requests, including those that moved nothing, so the parent can get
    // GRIDN_SCROLLED with an unchanged first cell.
    MarkCacheStale();
    const GridCellID now = FirstVisibleCell();
    SendMessageToParent(now.row, now.col, GRIDN_SCROLLED);
}

void GridCtrl::OnMouseWheelMessage(int delta)
{
    const int lines = GetWheelScrollLines();
    // The value -1 is the Windows setting for scrolling a page at a time; 120 is one wheel notch.
    if (lines == -1)
    {
        const int pages = std::abs(delta / 120);
        for (int i = 0; i < pages; ++i)
            (void)PostMessage(WM_VSCROLL, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return;
    }
    // Multiplying first keeps partial notches: 3 lines and a delta of 40 give 120 / 120 = 1 step,
    // where dividing first would give 0. What remains below a full step is dropped.
    const int steps = std::abs(lines * delta / 120);
    for (int i = 0; i < steps; ++i)
        (void)PostMessage(WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}
