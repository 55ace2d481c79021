// Focus cell, selection and the notifications sent to the grid's owner.
#include "ui/grid/GridCtrl.h"

#include "core/BusyCursor.h"

#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace
{

// The window that hears the grid: its owner, or its parent without one.
HWND NotifyTarget(HWND grid)
{
    if (!grid)
        return nullptr;
    // Only top-level windows have an owner, so a child grid gets null here and falls back to its
    // parent. The final IsWindow test drops a handle whose window is already gone.
    HWND owner = GetWindow(grid, GW_OWNER);
    if (!owner)
        owner = GetParent(grid);
    return owner && IsWindow(owner) ? owner : nullptr;
}

} // namespace

// The send is synchronous, which is why item can live on the stack; a receiver must copy whatever
// it wants to keep. Returns the receiver's answer, or 0 without a target, so a caller cannot tell
// those two zeros apart.
LRESULT GridCtrl::SendMessageToParent(int row, int col, int code) const
{
    const HWND target = NotifyTarget(GetHandle());
    if (!target)
        return 0;
    GridNotifyItem item;
    item.hdr.hwndFrom = GetHandle();
    item.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(GetHandle()));
    item.hdr.code = static_cast<UINT>(code);
    item.row = row;
    item.column = col;
    return platform::SendMessage(target, WM_NOTIFY, item.hdr.idFrom, reinterpret_cast<LPARAM>(&item));
}

// Takes the same route as SendMessageToParent but carries a whole range of cells instead of one.
LRESULT GridCtrl::SendCacheHintToParent(const GridCellRange& range) const
{
    const HWND target = NotifyTarget(GetHandle());
    if (!target)
        return 0;
    GridCacheHint hint;
    hint.hdr.hwndFrom = GetHandle();
    hint.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(GetHandle()));
    hint.hdr.code = static_cast<UINT>(GRIDN_CACHEHINT);
    hint.range = range;
    return platform::SendMessage(target, WM_NOTIFY, hint.hdr.idFrom, reinterpret_cast<LPARAM>(&hint));
}

// The structure belongs to the caller here, so whatever the receiver writes into it is there when
// the call returns. Only the header is overwritten; the other fields go out as the caller set
// them. A null info sends nothing.
LRESULT GridCtrl::SendDisplayRequestToParent(GridDispInfo* info) const
{
    const HWND target = NotifyTarget(GetHandle());
    if (!target || !info)
        return 0;
    info->hdr.hwndFrom = GetHandle();
    info->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(GetHandle()));
    info->hdr.code = static_cast<UINT>(GRIDN_GETDISPINFO);
    return platform::SendMessage(target, WM_NOTIFY, info->hdr.idFrom, reinterpret_cast<LPARAM>(info));
}

// Moves the focus mark and returns the cell that held it before; (-1, -1) takes the focus away. It
// sends no notification itself.
GridCellID GridCtrl::SetFocusCell(int row, int col)
{
    const GridCellID previous = focusCell;
    if (GridCellID(row, col) == focusCell)
        return previous;
    // Header cells cannot hold the focus: with one fixed row, a request for row 0 lands on row 1.
    // The value -1 passes through because it stands for no cell.
    if (row != -1 && row < fixedRows)
        row = fixedRows;
    if (col != -1 && col < fixedCols)
        col = fixedCols;
    // Sunken headers follow the focus, so those of the old and the new cell are repainted, but
    // only along the axis that moved. Going from (3, 2) to (3, 5) with one fixed row repaints (0,
    // 2) and (0, 5) and no row header.
    auto redrawHeaders = [this](const GridCellID& cell, bool rowChanged, bool colChanged) {
        if (!sunkenFocusHeaders)
            return;
        if (colChanged)
            for (int r = 0; r < fixedRows; ++r)
                RedrawCell(r, cell.col, nullptr);
        if (rowChanged)
            for (int c = 0; c < fixedCols; ++c)
                RedrawCell(cell.row, c, nullptr);
    };
    if (IsValid(previous))
    {
        // Just the focus bit is cleared, so a selected cell keeps its selected bit when the focus
        // leaves it.
        SetCellState(previous.row, previous.col, GetCellState(previous.row, previous.col) & ~GRIDSTATE_FOCUSED);
        RedrawCell(previous.row, previous.col, nullptr);
        redrawHeaders(previous, previous.row != row, previous.col != col);
    }
    focusCell = GridCellID(row, col);
    if (IsValid(focusCell))
    {
        SetCellState(row, col, GetCellState(row, col) | GRIDSTATE_FOCUSED);
        RedrawCell(row, col, nullptr);
        redrawHeaders(focusCell, previous.row != row, previous.col != col);
    }
    return previous;
}

// With select true the range replaces the current selection, and cells held in previousSelection
// are added back. With select false the range's cells are taken out and the rest stays. A negative
// minRow with select true clears without filling, which is what ClearSelection relies on.
void GridCtrl::SelectRange(int minRow, int minCol, int maxRow, int maxCol, bool redrawNow, bool select)
{
    if (!selectionEnabled)
        return;
    // A selection over a large table takes a moment: the user sees it working.
    ScopedBusyCursor busy;
    HDC dc = (redrawNow && GetHandle()) ? GetDC(GetHandle()) : nullptr;
    const GridCellRange visible = VisibleCellRange();
    // Bounds that fall in the headers move to the first cell past them. Negative bounds are left
    // alone, since they mark the clearing call.
    if (minRow >= 0 && minRow < fixedRows)
        minRow = fixedRows;
    if (maxRow >= 0 && maxRow < fixedRows)
        maxRow = fixedRows;
    if (minCol >= 0 && minCol < fixedCols)
        minCol = fixedCols;
    if (maxCol >= 0 && maxCol < fixedCols)
        maxCol = fixedCols;
    const GridCellRange range(minRow, minCol, maxRow, maxCol);
    auto redraw = [&](int row, int col) {
        if (!visible.InRange(row, col))
            return;
        if (dc)
            RedrawCell(row, col, dc);
        else
            RedrawCell(row, col);
    };
    bool done = false;
    if (select)
    {
        // The loop walks a copy because entries are erased from selectedCells while it runs.
        const auto selected = selectedCells;
        for (const auto& [key, cell] : selected)
        {
            if (!IsValid(cell))
            {
                selectedCells.erase(key);
                continue;
            }
            SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) & ~GRIDSTATE_SELECTED);
            // Cells inside the new range are not repainted yet: the last loop marks them again and
            // paints them then, which avoids drawing them twice.
            if (!range.InRange(cell))
                redraw(cell.row, cell.col);
        }
        // In single-row mode the kept cells are not restored, as they could leave a second row
        // selected.
        if (!(rowMode && singleRowSelection))
        {
            if (minRow < 0)
                done = true;
            else if (minCol >= 0 && maxRow >= 0 && maxCol >= 0)
                for (const auto& [key, cell] : previousSelection)
                {
                    if (!IsValid(cell))
                        continue;
                    SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) | GRIDSTATE_SELECTED);
                    redraw(cell.row, cell.col);
                }
        }
    }
    if (!done && IsValid(range))
        for (int row = minRow; row <= maxRow; ++row)
            for (int col = minCol; col <= maxCol; ++col)
            {
                const int state = GetCellState(row, col);
                const bool isSelected = (state & GRIDSTATE_SELECTED) != 0;
                // Cells already in the wanted state are skipped, among them those just restored
                // from previousSelection, so they are neither written nor painted again.
                if (isSelected == select)
                    continue;
                SetCellState(row, col, select ? (state | GRIDSTATE_SELECTED) : (state & ~GRIDSTATE_SELECTED));
                redraw(row, col);
            }
    // An early return added after GetDC would have to release dc as well.
    if (dc)
        ReleaseDC(GetHandle(), dc);
}

void GridCtrl::SelectAllCells()
{
    SelectRange(fixedRows, fixedCols, rows - 1, cols - 1, false, true);
}

// Selects whole columns between the anchor in selectionStart and the cell, in either direction:
// anchor 5 and cell column 2 give columns 2 to 5. The cell may lie in a header row, since only its
// column is held against the fixed area.
void GridCtrl::SelectColumns(GridCellID cell, bool redrawNow, bool select)
{
    if (!selectionEnabled || !IsValid(cell) || cell.col < fixedCols)
        return;
    if (singleColSelection || selectionStart.col < 0)
        SelectRange(fixedRows, cell.col, rows - 1, cell.col, redrawNow, select);
    else
        SelectRange(fixedRows, std::min(selectionStart.col, cell.col), rows - 1,
                    std::max(selectionStart.col, cell.col), redrawNow, select);
}

// The same for rows, except that single selection needs both rowMode and singleRowSelection, the
// pair SelectRange tests too.
void GridCtrl::SelectRows(GridCellID cell, bool redrawNow, bool select)
{
    if (!selectionEnabled || !IsValid(cell) || cell.row < fixedRows)
        return;
    if ((rowMode && singleRowSelection) || selectionStart.row < 0)
        SelectRange(cell.row, fixedCols, cell.row, cols - 1, redrawNow, select);
    else
        SelectRange(std::min(selectionStart.row, cell.row), fixedCols, std::max(selectionStart.row, cell.row),
                    cols - 1, redrawNow, select);
}

void GridCtrl::SelectCells(GridCellID cell, bool redrawNow, bool select)
{
    if (!selectionEnabled || !IsValid(cell) || IsCellFixed(cell.row, cell.col))
        return;
    // Without a valid anchor the cell serves as both corners and is selected alone. The corners
    // are then sorted, because SelectRange loops upward from the minimum.
    const GridCellID start = IsValid(selectionStart) ? selectionStart : cell;
    SelectRange(std::min(start.row, cell.row), std::min(start.col, cell.col), std::max(start.row, cell.row),
                std::max(start.col, cell.col), redrawNow, select);
}

// Acts on mouseMode, so that has to be set before the call. Modes not listed leave the selection
// as it is.
void GridCtrl::ExtendSelection(const GridCellID& cell)
{
    switch (mouseMode)
    {
    case GRIDMOUSE_SELECTALL:
        SelectAllCells();
        break;
    case GRIDMOUSE_SELECTCOLS:
        SelectColumns(cell, false, true);
        break;
    case GRIDMOUSE_SELECTROWS:
        SelectRows(cell, false, true);
        break;
    case GRIDMOUSE_SELECTCELLS:
        SelectCells(cell, false, true);
        break;
    default:
        break;
    }
}

void GridCtrl::ClearSelection()
{
    // Emptied too, or a later SelectRange could bring the kept cells back.
    previousSelection.clear();
    SelectRange(-1, -1, -1, -1, false, true);
    SetFocusCell(-1, -1);
}

bool GridCtrl::IsCellSelected(int row, int col) const
{
    if (!selectionEnabled)
        return false;
    if (virtualMode)
        return selectedCells.count(SelectionKey(row, col)) != 0;
    return (GetCellState(row, col) & GRIDSTATE_SELECTED) != 0;
}

// Gives the bounding box, which can include cells that are not selected: (2, 5) and (4, 1) give
// rows 2 to 4 and columns 1 to 5.
GridCellRange GridCtrl::GetSelectedCellRange() const
{
    if (selectedCells.empty())
        return GridCellRange();
    // Starts inside out, so the first cell replaces all four bounds.
    GridCellRange range(rows, cols, -1, -1);
    for (const auto& [key, cell] : selectedCells)
    {
        range.minRow = std::min(range.minRow, cell.row);
        range.minCol = std::min(range.minCol, cell.col);
        range.maxRow = std::max(range.maxRow, cell.row);
        range.maxCol = std::max(range.maxCol, cell.col);
    }
    return range;
}

// Takes a snapshot that SelectRange adds back while selecting, so a growing drag does not lose
// what was selected before it.
void GridCtrl::KeepPreviousSelection(bool keep)
{
    previousSelection.clear();
    if (keep)
        previousSelection = selectedCells;
}

// The two notifications bracket the change. Their results are ignored, so the receiver cannot stop
// it through its return value.
void GridCtrl::OnSelectAll()
{
    SendMessageToParent(clickDownCell.row, clickDownCell.col, GRIDN_SELCHANGING);
    SelectAllCells();
    SendMessageToParent(focusCell.row, focusCell.col, GRIDN_SELCHANGED);
}

void GridCtrl::OnHeaderRowClick(GridCellID cell)
{
    if (!IsValid(cell))
        return;
    if (headerSort)
    {
        // Compared while sortColumn still holds the old column, so that a second click on the same
        // header reverses the order.
        if (cell.col == sortColumn)
            sortAscending = !sortAscending;
        SetSortColumn(cell.col);
        SendMessageToParent(cell.row, cell.col, GRIDN_COLUMNCLICK);
        // The receiver runs inside the send and may have changed the sort column; this puts the
        // clicked one back.
        SetSortColumn(cell.col);
    }
    if (fixedRowSelection)
    {
        // A click in the corner selects everything, as SelectColumns would ignore a fixed column.
        // ExtendSelection reads mouseMode, so it is set first.
        mouseMode = cell.col < fixedCols ? GRIDMOUSE_SELECTALL : GRIDMOUSE_SELECTCOLS;
        ExtendSelection(cell);
    }
}

void GridCtrl::OnHeaderColumnClick(GridCellID cell)
{
    if (!IsValid(cell) || !fixedColumnSelection)
        return;
    mouseMode = cell.row < fixedRows ? GRIDMOUSE_SELECTALL : GRIDMOUSE_SELECTROWS;
    ExtendSelection(cell);
}
