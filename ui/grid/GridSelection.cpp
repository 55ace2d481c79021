// Focus cell, selection and the notifications sent to the grid's owner.
#include "ui/grid/GridCtrl.h"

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
    HWND owner = GetWindow(grid, GW_OWNER);
    if (!owner)
        owner = GetParent(grid);
    return owner && IsWindow(owner) ? owner : nullptr;
}

} // namespace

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

GridCellID GridCtrl::SetFocusCell(int row, int col)
{
    const GridCellID previous = m_focusCell;
    if (GridCellID(row, col) == m_focusCell)
        return previous;
    if (row != -1 && row < m_fixedRows)
        row = m_fixedRows;
    if (col != -1 && col < m_fixedCols)
        col = m_fixedCols;
    auto redrawHeaders = [this](const GridCellID& cell, bool rowChanged, bool colChanged) {
        if (!m_sunkenFocusHeaders)
            return;
        if (colChanged)
            for (int r = 0; r < m_fixedRows; ++r)
                RedrawCell(r, cell.col, nullptr);
        if (rowChanged)
            for (int c = 0; c < m_fixedCols; ++c)
                RedrawCell(cell.row, c, nullptr);
    };
    if (IsValid(previous))
    {
        SetCellState(previous.row, previous.col, GetCellState(previous.row, previous.col) & ~GRIDSTATE_FOCUSED);
        RedrawCell(previous.row, previous.col, nullptr);
        redrawHeaders(previous, previous.row != row, previous.col != col);
    }
    m_focusCell = GridCellID(row, col);
    if (IsValid(m_focusCell))
    {
        SetCellState(row, col, GetCellState(row, col) | GRIDSTATE_FOCUSED);
        RedrawCell(row, col, nullptr);
        redrawHeaders(m_focusCell, previous.row != row, previous.col != col);
    }
    return previous;
}

void GridCtrl::SelectRange(int minRow, int minCol, int maxRow, int maxCol, bool redrawNow, bool select)
{
    if (!m_selectionEnabled)
        return;
    HDC dc = (redrawNow && GetHandle()) ? GetDC(GetHandle()) : nullptr;
    const GridCellRange visible = VisibleCellRange();
    if (minRow >= 0 && minRow < m_fixedRows)
        minRow = m_fixedRows;
    if (maxRow >= 0 && maxRow < m_fixedRows)
        maxRow = m_fixedRows;
    if (minCol >= 0 && minCol < m_fixedCols)
        minCol = m_fixedCols;
    if (maxCol >= 0 && maxCol < m_fixedCols)
        maxCol = m_fixedCols;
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
        const auto selected = m_selectedCells;
        for (const auto& [key, cell] : selected)
        {
            if (!IsValid(cell))
            {
                m_selectedCells.erase(key);
                continue;
            }
            SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) & ~GRIDSTATE_SELECTED);
            if (!range.InRange(cell))
                redraw(cell.row, cell.col);
        }
        if (!(m_rowMode && m_singleRowSelection))
        {
            if (minRow < 0)
                done = true;
            else if (minCol >= 0 && maxRow >= 0 && maxCol >= 0)
                for (const auto& [key, cell] : m_previousSelection)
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
                if (isSelected == select)
                    continue;
                SetCellState(row, col, select ? (state | GRIDSTATE_SELECTED) : (state & ~GRIDSTATE_SELECTED));
                redraw(row, col);
            }
    if (dc)
        ReleaseDC(GetHandle(), dc);
}

void GridCtrl::SelectAllCells()
{
    SelectRange(m_fixedRows, m_fixedCols, m_rows - 1, m_cols - 1, false, true);
}

void GridCtrl::SelectColumns(GridCellID cell, bool redrawNow, bool select)
{
    if (!m_selectionEnabled || !IsValid(cell) || cell.col < m_fixedCols)
        return;
    if (m_singleColSelection || m_selectionStart.col < 0)
        SelectRange(m_fixedRows, cell.col, m_rows - 1, cell.col, redrawNow, select);
    else
        SelectRange(m_fixedRows, std::min(m_selectionStart.col, cell.col), m_rows - 1,
                    std::max(m_selectionStart.col, cell.col), redrawNow, select);
}

void GridCtrl::SelectRows(GridCellID cell, bool redrawNow, bool select)
{
    if (!m_selectionEnabled || !IsValid(cell) || cell.row < m_fixedRows)
        return;
    if ((m_rowMode && m_singleRowSelection) || m_selectionStart.row < 0)
        SelectRange(cell.row, m_fixedCols, cell.row, m_cols - 1, redrawNow, select);
    else
        SelectRange(std::min(m_selectionStart.row, cell.row), m_fixedCols, std::max(m_selectionStart.row, cell.row),
                    m_cols - 1, redrawNow, select);
}

void GridCtrl::SelectCells(GridCellID cell, bool redrawNow, bool select)
{
    if (!m_selectionEnabled || !IsValid(cell) || IsCellFixed(cell.row, cell.col))
        return;
    const GridCellID start = IsValid(m_selectionStart) ? m_selectionStart : cell;
    SelectRange(std::min(start.row, cell.row), std::min(start.col, cell.col), std::max(start.row, cell.row),
                std::max(start.col, cell.col), redrawNow, select);
}

void GridCtrl::ExtendSelection(const GridCellID& cell)
{
    switch (m_mouseMode)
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
    m_previousSelection.clear();
    SelectRange(-1, -1, -1, -1, false, true);
    SetFocusCell(-1, -1);
}

bool GridCtrl::IsCellSelected(int row, int col) const
{
    if (!m_selectionEnabled)
        return false;
    if (m_virtualMode)
        return m_selectedCells.count(SelectionKey(row, col)) != 0;
    return (GetCellState(row, col) & GRIDSTATE_SELECTED) != 0;
}

GridCellRange GridCtrl::GetSelectedCellRange() const
{
    if (m_selectedCells.empty())
        return GridCellRange();
    GridCellRange range(m_rows, m_cols, -1, -1);
    for (const auto& [key, cell] : m_selectedCells)
    {
        range.minRow = std::min(range.minRow, cell.row);
        range.minCol = std::min(range.minCol, cell.col);
        range.maxRow = std::max(range.maxRow, cell.row);
        range.maxCol = std::max(range.maxCol, cell.col);
    }
    return range;
}

void GridCtrl::KeepPreviousSelection(bool keep)
{
    m_previousSelection.clear();
    if (keep)
        m_previousSelection = m_selectedCells;
}

void GridCtrl::OnSelectAll()
{
    SendMessageToParent(m_clickDownCell.row, m_clickDownCell.col, GRIDN_SELCHANGING);
    SelectAllCells();
    SendMessageToParent(m_focusCell.row, m_focusCell.col, GRIDN_SELCHANGED);
}

void GridCtrl::OnHeaderRowClick(GridCellID cell)
{
    if (!IsValid(cell))
        return;
    if (m_headerSort)
    {
        if (cell.col == m_sortColumn)
            m_sortAscending = !m_sortAscending;
        SetSortColumn(cell.col);
        SendMessageToParent(cell.row, cell.col, GRIDN_COLUMNCLICK);
        SetSortColumn(cell.col);
    }
    if (m_fixedRowSelection)
    {
        m_mouseMode = cell.col < m_fixedCols ? GRIDMOUSE_SELECTALL : GRIDMOUSE_SELECTCOLS;
        ExtendSelection(cell);
    }
}

void GridCtrl::OnHeaderColumnClick(GridCellID cell)
{
    if (!IsValid(cell) || !m_fixedColumnSelection)
        return;
    m_mouseMode = cell.row < m_fixedRows ? GRIDMOUSE_SELECTALL : GRIDMOUSE_SELECTROWS;
    ExtendSelection(cell);
}
