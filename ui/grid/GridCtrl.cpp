#include "ui/grid/GridCtrl.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

#include <new>

using namespace platform;

namespace
{

constexpr const char* kClassName = "GridCtrl";

enum DefaultIndex
{
    kNormal = 0,
    kFixedCol = 1,
    kFixedRow = 2,
    kCorner = 3,
};

} // namespace

GridCtrl::GridCtrl(int rows, int cols, int fixedRows, int fixedCols)
    : m_backColour(GetSysColor(COLOR_BTNSHADOW)), m_sysWindow(GetSysColor(COLOR_WINDOW)),
      m_sysFace(GetSysColor(COLOR_BTNFACE)), m_sysShadow(GetSysColor(COLOR_BTNSHADOW))
{
    SetupDefaultCells();
    // A class that cannot be registered shows at Create, which answers false.
    (void)RegisterWindowClass();
    (void)SetRowCount(rows);
    (void)SetColumnCount(cols);
    (void)SetFixedRowCount(fixedRows);
    (void)SetFixedColumnCount(fixedCols);
    m_selectedCells.clear();
    m_previousSelection.clear();
}

GridCtrl::~GridCtrl()
{
    RemoveAll();
    DestroyWindow();
}

void GridCtrl::SetupDefaultCells()
{
    for (int i = 0; i < 4; ++i)
    {
        m_defaults[i] = std::make_unique<GridDefaultCell>();
        m_defaults[i]->SetGrid(this);
        m_defaults[i]->SetBackColour(GetSysColor(i == kNormal ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    m_defaults[kFixedCol]->SetState(GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL);
    m_defaults[kFixedRow]->SetState(GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW);
    m_defaults[kCorner]->SetState(GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW | GRIDSTATE_FIXEDCOL);
}

void GridCtrl::OnSysColorChange()
{
    // Colours the user chose stay; those still equal to the old system colours take the new ones.
    const ColorRef window = GetSysColor(COLOR_WINDOW);
    const ColorRef face = GetSysColor(COLOR_BTNFACE);
    for (auto& def : m_defaults)
    {
        const ColorRef back = def->GetBackColour();
        if (back == m_sysWindow)
            def->SetBackColour(window);
        else if (back == m_sysFace)
            def->SetBackColour(face);
    }
    if (m_backColour == m_sysShadow)
        m_backColour = GetSysColor(COLOR_BTNSHADOW);
    m_sysWindow = window;
    m_sysFace = face;
    m_sysShadow = GetSysColor(COLOR_BTNSHADOW);
    Invalidate();
}

bool GridCtrl::RegisterWindowClass()
{
    WNDCLASS existing;
    if (GetClassInfo(kClassName, &existing))
        return true;
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    wc.hbrBackground = static_cast<std::uintptr_t>(COLOR_3DFACE + 1);
    wc.lpszClassName = kClassName;
    return RegisterClass(wc) != 0;
}

bool GridCtrl::Create(const Rect& rect, HWND parent, unsigned id, DWORD style)
{
    if (!RegisterWindowClass())
        return false;
    if (!CreateEx(WS_EX_CLIENTEDGE, kClassName, "", style | WS_CHILD, rect, parent, id))
        return false;
    UpdateScrollBars();
    return true;
}

bool GridCtrl::SubclassDlgItem(unsigned id, HWND parent)
{
    HWND item = GetDlgItem(parent, static_cast<int>(id));
    if (!item || !Attach(item))
        return false;
    SetWindowLong(item, GWL_EXSTYLE, GetWindowLong(item, GWL_EXSTYLE) | static_cast<long>(WS_EX_CLIENTEDGE));
    // The new frame takes effect at once.
    SetWindowPos(item, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    UpdateScrollBars();
    return true;
}

void GridCtrl::RemoveAll()
{
    ClearSelection();
    m_colWidths.clear();
    m_rowHeights.clear();
    if (!m_virtualMode)
    {
        for (int row = 0; row < static_cast<int>(m_rowData.size()); ++row)
            for (int col = 0; col < static_cast<int>(m_rowData[row].size()); ++col)
                DestroyCell(row, col);
        m_rowData.clear();
    }
    m_focusCell = GridCellID(-1, -1);
    m_rows = m_cols = m_fixedRows = m_fixedCols = 0;
    UpdateScrollBars();
    SetModified(true, -1, -1);
}

bool GridCtrl::IsValid(const GridCellRange& range) const
{
    return range.minRow >= 0 && range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0 &&
           range.maxRow < m_rows && range.maxCol < m_cols && range.minRow <= range.maxRow &&
           range.minCol <= range.maxCol;
}

GridDefaultCell* GridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol) const
{
    if (fixedRow && fixedCol)
        return m_defaults[kCorner].get();
    if (fixedRow)
        return m_defaults[kFixedRow].get();
    if (fixedCol)
        return m_defaults[kFixedCol].get();
    return m_defaults[kNormal].get();
}

// ---- Counts ----

bool GridCtrl::SetRowCount(int rows)
{
    if (rows < 0)
        return false;
    if (rows == m_rows)
        return true;
    bool ok = true;
    MarkCacheStale();
    if (m_fixedRows > rows)
        m_fixedRows = rows;
    if (m_focusCell.row >= rows)
        SetFocusCell(-1, -1);
    try
    {
        if (rows < m_rows)
        {
            if (!m_virtualMode)
            {
                for (int row = rows; row < m_rows; ++row)
                    for (int col = 0; col < m_cols; ++col)
                        DestroyCell(row, col);
                m_rowData.resize(rows);
            }
            m_rows = rows;
            m_rowHeights.resize(rows);
        }
        else
        {
            const unsigned height = static_cast<unsigned>(m_defaults[kNormal]->GetHeight());
            if (m_virtualMode)
            {
                m_rowHeights.resize(rows, height);
                m_rows = rows;
            }
            else
            {
                m_rowHeights.reserve(rows);
                m_rowData.reserve(rows);
                while (m_rows < rows)
                {
                    CellRow cells(m_cols);
                    const int row = m_rows;
                    m_rowData.push_back(std::move(cells));
                    m_rowHeights.push_back(height);
                    m_rows = row + 1;
                    for (int col = 0; col < m_cols; ++col)
                        m_rowData[row][col] = CreateCell(row, col);
                }
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        ok = false;
        m_rows = static_cast<int>(std::min(m_rowHeights.size(), m_virtualMode ? m_rowHeights.size() : m_rowData.size()));
        m_rowHeights.resize(m_rows);
    }
    SetModified(true, -1, -1);
    UpdateScrollBars();
    Invalidate();
    return ok;
}

bool GridCtrl::SetColumnCount(int cols)
{
    if (cols < 0)
        return false;
    if (cols == m_cols)
        return true;
    bool ok = true;
    MarkCacheStale();
    if (m_fixedCols > cols)
        m_fixedCols = cols;
    if (m_focusCell.col >= cols)
        SetFocusCell(-1, -1);
    try
    {
        if (!m_virtualMode && cols < m_cols)
            for (int row = 0; row < m_rows; ++row)
                for (int col = cols; col < m_cols; ++col)
                    DestroyCell(row, col);
        const int oldCols = m_cols;
        m_colWidths.resize(cols, static_cast<unsigned>(m_defaults[kFixedCol]->GetWidth()));
        if (!m_virtualMode)
        {
            for (CellRow& cells : m_rowData)
                cells.resize(cols);
            for (int row = 0; row < m_rows; ++row)
                for (int col = oldCols; col < cols; ++col)
                {
                    m_cols = cols; // CreateCell reads the fixed state from the counts
                    m_rowData[row][col] = CreateCell(row, col);
                }
        }
        m_cols = cols;
    }
    catch (const std::bad_alloc&)
    {
        ok = false;
        m_cols = static_cast<int>(m_colWidths.size());
    }
    SetModified(true, -1, -1);
    UpdateScrollBars();
    Invalidate();
    return ok;
}

bool GridCtrl::SetFixedRowCount(int fixedRows)
{
    if (fixedRows < 0)
        return false;
    if (fixedRows == m_fixedRows)
        return true;
    ClearSelection();
    MarkCacheStale();
    if (fixedRows > m_rows && !SetRowCount(fixedRows))
        return false;
    if (m_focusCell.row != -1 && m_focusCell.row < fixedRows)
        SetFocusCell(-1, -1);
    if (!m_virtualMode)
    {
        for (int row = std::min(fixedRows, m_fixedRows); row < std::max(fixedRows, m_fixedRows); ++row)
            for (int col = 0; col < m_cols; ++col)
            {
                const int state = GetCellState(row, col);
                if (row < fixedRows)
                    SetCellState(row, col, state | GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW);
                else if (col < m_fixedCols)
                    SetCellState(row, col, state & ~GRIDSTATE_FIXEDROW);
                else
                    SetCellState(row, col, state & ~(GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW));
                if (GridCellBase* cell = GetCell(row, col))
                    cell->SetBackColour(CLR_DEFAULT);
            }
    }
    m_fixedRows = fixedRows;
    Invalidate();
    return true;
}

bool GridCtrl::SetFixedColumnCount(int fixedCols)
{
    if (fixedCols < 0)
        return false;
    if (fixedCols == m_fixedCols)
        return true;
    ClearSelection();
    MarkCacheStale();
    if (fixedCols > m_cols && !SetColumnCount(fixedCols))
        return false;
    if (m_focusCell.col != -1 && m_focusCell.col < fixedCols)
        SetFocusCell(-1, -1);
    if (!m_virtualMode)
    {
        for (int col = std::min(fixedCols, m_fixedCols); col < std::max(fixedCols, m_fixedCols); ++col)
            for (int row = 0; row < m_rows; ++row)
            {
                const int state = GetCellState(row, col);
                if (col < fixedCols)
                    SetCellState(row, col, state | GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL);
                else if (row < m_fixedRows)
                    SetCellState(row, col, state & ~GRIDSTATE_FIXEDCOL);
                else
                    SetCellState(row, col, state & ~(GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL));
                if (GridCellBase* cell = GetCell(row, col))
                    cell->SetBackColour(CLR_DEFAULT);
            }
    }
    m_fixedCols = fixedCols;
    Invalidate();
    return true;
}

// ---- Cells ----

GridCellBase* GridCtrl::GetCell(int row, int col) const
{
    if (!IsValid(row, col))
        return nullptr;
    if (!m_virtualMode)
    {
        if (row >= static_cast<int>(m_rowData.size()) || col >= static_cast<int>(m_rowData[row].size()))
            return nullptr;
        return m_rowData[row][col].get();
    }
    const bool fixedRow = row < m_fixedRows;
    const bool fixedCol = col < m_fixedCols;
    const GridDefaultCell* def = GetDefaultCell(fixedRow, fixedCol);
    m_dispInfo = GridDispInfo{};
    m_dispInfo.row = row;
    m_dispInfo.column = col;
    m_dispInfo.mask = -1;
    m_dispInfo.state = m_selectedCells.count(SelectionKey(row, col)) ? GRIDSTATE_SELECTED : 0;
    if (fixedRow)
        m_dispInfo.state |= GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW;
    if (fixedCol)
        m_dispInfo.state |= GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL;
    if (m_focusCell == GridCellID(row, col))
        m_dispInfo.state |= GRIDSTATE_FOCUSED;
    m_dispInfo.format = def->GetFormat();
    m_dispInfo.backColour = def->GetBackColour();
    m_dispInfo.data = def->GetData();
    if (m_callback)
        m_callback(&m_dispInfo, m_callbackWord);
    else
        SendDisplayRequestToParent(&m_dispInfo);
    m_virtualCell.SetState(m_dispInfo.state);
    m_virtualCell.SetFormat(m_dispInfo.format);
    m_virtualCell.SetBackColour(m_dispInfo.backColour);
    m_virtualCell.SetData(m_dispInfo.data);
    m_virtualCell.SetText(m_dispInfo.text);
    m_virtualCell.SetGrid(const_cast<GridCtrl*>(this));
    return &m_virtualCell;
}

bool GridCtrl::SetCell(int row, int col, std::unique_ptr<GridCellBase> cell)
{
    if (m_virtualMode || !IsValid(row, col) || !cell || row >= static_cast<int>(m_rowData.size()))
        return false;
    cell->SetCoords(row, col);
    m_rowData[row][col] = std::move(cell);
    return true;
}

std::unique_ptr<GridCellBase> GridCtrl::CreateCell(int row, int col)
{
    if (!m_cellFactory)
        return nullptr;
    std::unique_ptr<GridCellBase> cell = m_cellFactory();
    if (!cell)
        return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    int state = cell->GetState();
    if (col < m_fixedCols)
        state |= GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL;
    if (row < m_fixedRows)
        state |= GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW;
    cell->SetState(state);
    if (const GridDefaultCell* def = cell->GetDefaultCell())
        cell->SetFormat(def->GetFormat());
    return cell;
}

void GridCtrl::DestroyCell(int row, int col)
{
    if (row < 0 || row >= static_cast<int>(m_rowData.size()) || col < 0 ||
        col >= static_cast<int>(m_rowData[row].size()) || !m_rowData[row][col])
        return;
    SetCellState(row, col, 0);
    m_rowData[row][col].reset();
}

bool GridCtrl::ReplaceCellClass(int row, int col, GridCellFactory factory)
{
    if (m_virtualMode || !IsValid(row, col) || !factory)
        return false;
    GridCellBase* old = GetCell(row, col);
    std::unique_ptr<GridCellBase> cell = factory();
    if (!cell || !old)
        return false;
    cell->CopyFrom(*old);
    return SetCell(row, col, std::move(cell));
}

bool GridCtrl::SetCellText(int row, int col, const std::string& text)
{
    if (m_virtualMode)
        return false;
    GridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetText(text);
    SetModified(true, row, col);
    return true;
}

std::string GridCtrl::GetCellText(int row, int col) const
{
    const GridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetText() : std::string();
}

bool GridCtrl::SetCellData(int row, int col, int data)
{
    if (m_virtualMode)
        return false;
    GridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetData(data);
    SetModified(true, row, col);
    return true;
}

int GridCtrl::GetCellData(int row, int col) const
{
    const GridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetData() : 0;
}

int GridCtrl::GetCellState(int row, int col) const
{
    const GridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetState() : 0;
}

bool GridCtrl::SetCellState(int row, int col, int state)
{
    if (!IsValid(row, col))
        return false;
    const std::uint32_t key = SelectionKey(row, col);
    if (state & GRIDSTATE_SELECTED)
        m_selectedCells[key] = GridCellID(row, col);
    else
        m_selectedCells.erase(key);
    if (m_virtualMode)
        return true;
    GridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetState(state);
    return true;
}

bool GridCtrl::SetCellBackColour(int row, int col, ColorRef colour)
{
    if (m_virtualMode)
        return false;
    GridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetBackColour(colour);
    return true;
}

bool GridCtrl::IsCellEditable(int row, int col) const
{
    return m_editable && !(GetCellState(row, col) & GRIDSTATE_READONLY);
}

void GridCtrl::SetModified(bool modified, int row, int col)
{
    if (col < 0 || col == m_sortColumn)
        SetSortColumn(-1);
    if (row < 0 || col < 0)
        m_modified = modified;
    else if (!m_virtualMode && IsValid(row, col))
    {
        const int state = GetCellState(row, col);
        if (modified)
        {
            SetCellState(row, col, state | GRIDSTATE_MODIFIED);
            m_modified = true;
        }
        else
            SetCellState(row, col, state & ~GRIDSTATE_MODIFIED);
    }
    if (!m_modified && !m_virtualMode)
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_cols; ++c)
                if (GridCellBase* cell = GetCell(r, c))
                    cell->SetState(cell->GetState() & ~GRIDSTATE_MODIFIED);
}

bool GridCtrl::IsModified(int row, int col) const
{
    if (row < 0 || col < 0)
        return m_modified;
    return (GetCellState(row, col) & GRIDSTATE_MODIFIED) != 0;
}

void GridCtrl::SetSortColumn(int col)
{
    if (m_sortColumn >= 0)
        RedrawCell(0, m_sortColumn);
    m_sortColumn = col;
    if (col >= 0)
        RedrawCell(0, col);
}

void GridCtrl::SetRowMode(bool rowMode)
{
    ClearSelection();
    SetSortColumn(-1);
    m_rowMode = rowMode;
    if (rowMode)
        m_fixedColumnSelection = false;
    Invalidate();
}

void GridCtrl::SetVirtualMode(bool on)
{
    if (on == m_virtualMode)
        return;
    // The table is rebuilt empty: cells exist either as objects or through the owner, never both.
    const int rows = m_rows, cols = m_cols, fixedRows = m_fixedRows, fixedCols = m_fixedCols;
    RemoveAll();
    m_virtualMode = on;
    (void)SetRowCount(rows);
    (void)SetColumnCount(cols);
    (void)SetFixedRowCount(fixedRows);
    (void)SetFixedColumnCount(fixedCols);
}

void GridCtrl::SetCallbackFunc(GridCallback callback, LPARAM userWord)
{
    m_callback = callback;
    m_callbackWord = userWord;
}

void GridCtrl::EnableSelection(bool on)
{
    ClearSelection();
    m_selectionEnabled = on;
}

// ---- Sizes ----

int GridCtrl::GetRowHeight(int row) const
{
    return row >= 0 && row < m_rows ? static_cast<int>(m_rowHeights[row]) : -1;
}

int GridCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < m_cols ? static_cast<int>(m_colWidths[col]) : -1;
}

bool GridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_rows || height < 0)
        return false;
    m_rowHeights[row] = static_cast<unsigned>(height);
    UpdateScrollBars();
    return true;
}

bool GridCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= m_cols || width < 0)
        return false;
    m_colWidths[col] = static_cast<unsigned>(width);
    UpdateScrollBars();
    return true;
}

int GridCtrl::GetFixedRowHeight() const
{
    int sum = 0;
    for (int row = 0; row < m_fixedRows; ++row)
        sum += GetRowHeight(row);
    return sum;
}

int GridCtrl::GetFixedColumnWidth() const
{
    int sum = 0;
    for (int col = 0; col < m_fixedCols; ++col)
        sum += GetColumnWidth(col);
    return sum;
}

int GridCtrl::GetVirtualHeight() const
{
    long long sum = 0;
    for (unsigned h : m_rowHeights)
        sum += h;
    return static_cast<int>(std::min<long long>(sum, 0x7FFFFFFF));
}

int GridCtrl::GetVirtualWidth() const
{
    long long sum = 0;
    for (unsigned w : m_colWidths)
        sum += w;
    return static_cast<int>(std::min<long long>(sum, 0x7FFFFFFF));
}

void GridCtrl::ApplyFont(const LogFont& font)
{
    for (auto& def : m_defaults)
        def->SetFont(&font);
    Invalidate();
}

void GridCtrl::SetDrawingAllowed(bool allow)
{
    m_allowDraw = allow;
    if (allow)
    {
        UpdateScrollBars();
        Invalidate();
    }
}

void GridCtrl::Invalidate() const
{
    if (m_allowDraw && GetHandle())
        InvalidateRect(GetHandle(), nullptr, true);
}
