/*
 * Keeps the grid's table: its counts, sizes, cells and their state, and the window that shows it.
 * In normal mode rowData owns the cell objects, made by CreateCell through the factory; in virtual
 * mode none are stored, and GetCell fills one shared cell from the owner's answer. The count
 * setters change counts and storage together and drop a focus that would end up outside the table
 * or in a header. SetCellState keeps selectedCells in step with the selected bit. The default
 * cells must exist before any count is set, because new rows and columns take their sizes from
 * them.
 */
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

// Places in the defaults array, used by SetupDefaultCells and GetDefaultCell alike.
enum DefaultIndex
{
    kNormal = 0,
    kFixedCol = 1,
    kFixedRow = 2,
    kCorner = 3,
};

} // namespace

// Rows are made first, still empty because there are no columns; the column step fills them with
// cells, and the fixed counts then turn the outer ones into headers. CreateCell is virtual, but a
// call from a constructor reaches GridCtrl's own version, not an override.
GridCtrl::GridCtrl(int rows, int cols, int fixedRows, int fixedCols)
    : backColour(GetSysColor(COLOR_BTNSHADOW)), sysWindow(GetSysColor(COLOR_WINDOW)),
      sysFace(GetSysColor(COLOR_BTNFACE)), sysShadow(GetSysColor(COLOR_BTNSHADOW))
{
    SetupDefaultCells();
    // A class that cannot be registered shows at Create, which answers false.
    (void)RegisterWindowClass();
    (void)SetRowCount(rows);
    (void)SetColumnCount(cols);
    (void)SetFixedRowCount(fixedRows);
    (void)SetFixedColumnCount(fixedCols);
    selectedCells.clear();
    previousSelection.clear();
}

// An override of DestroyCell is not reached from here, since the derived part of the object is
// already gone.
GridCtrl::~GridCtrl()
{
    RemoveAll();
    DestroyWindow();
}

void GridCtrl::SetupDefaultCells()
{
    for (int i = 0; i < 4; ++i)
    {
        defaults[i] = std::make_unique<GridDefaultCell>();
        defaults[i]->SetGrid(this);
        // OnSysColorChange recognises these backgrounds by value, so the defaults must start with
        // exactly the system colours that the constructor remembered.
        defaults[i]->SetBackColour(GetSysColor(i == kNormal ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    defaults[kFixedCol]->SetState(GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL);
    defaults[kFixedRow]->SetState(GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW);
    defaults[kCorner]->SetState(GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW | GRIDSTATE_FIXEDCOL);
}

void GridCtrl::OnSysColorChange()
{
    // Colours the user chose stay; those still equal to the old system colours take the new ones.
    const ColorRef window = GetSysColor(COLOR_WINDOW);
    const ColorRef face = GetSysColor(COLOR_BTNFACE);
    // The test is by value. If the window colour goes from white to grey, a default that is white
    // turns grey, and one set to yellow stays yellow.
    for (auto& def : defaults)
    {
        const ColorRef back = def->GetBackColour();
        if (back == sysWindow)
            def->SetBackColour(window);
        else if (back == sysFace)
            def->SetBackColour(face);
    }
    if (backColour == sysShadow)
        backColour = GetSysColor(COLOR_BTNSHADOW);
    // The remembered colours change only after the comparisons, which need the old values to find
    // what still follows the system.
    sysWindow = window;
    sysFace = face;
    sysShadow = GetSysColor(COLOR_BTNSHADOW);
    Invalidate();
}

// A class that is already registered counts as success, so the constructor and Create may both
// call this for every grid.
bool GridCtrl::RegisterWindowClass()
{
    WNDCLASS existing;
    if (GetClassInfo(kClassName, &existing))
        return true;
    WNDCLASS wc;
    // Without CS_DBLCLKS the window would get no double-click messages; the other two styles
    // repaint the whole window when its size changes.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    // Windows accepts a system colour's index plus one in place of a brush handle.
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
    // The counts may have been set before there was a window, so the scroll bars are brought up to
    // date now.
    UpdateScrollBars();
    return true;
}

bool GridCtrl::SubclassDlgItem(unsigned id, HWND parent)
{
    HWND item = GetDlgItem(parent, static_cast<int>(id));
    if (!item || !Attach(item))
        return false;
    // Create passes this edge when it makes the window; a dialog's item exists already and gets it
    // added to the styles it has.
    SetWindowLong(item, GWL_EXSTYLE, GetWindowLong(item, GWL_EXSTYLE) | static_cast<long>(WS_EX_CLIENTEDGE));
    // The new frame takes effect at once.
    SetWindowPos(item, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    UpdateScrollBars();
    return true;
}

void GridCtrl::RemoveAll()
{
    ClearSelection();
    colWidths.clear();
    rowHeights.clear();
    if (!virtualMode)
    {
        for (int row = 0; row < static_cast<int>(rowData.size()); ++row)
            for (int col = 0; col < static_cast<int>(rowData[row].size()); ++col)
                DestroyCell(row, col);
        rowData.clear();
    }
    focusCell = GridCellID(-1, -1);
    // The counts go to zero only after the loop, because DestroyCell works through SetCellState,
    // which refuses cells outside the counts.
    rows = cols = fixedRows = fixedCols = 0;
    UpdateScrollBars();
    SetModified(true, -1, -1);
}

// Unlike the range's own IsValid, this also checks the table's size: with 10 rows, a range ending
// at row 10 is refused, since the last row is 9.
bool GridCtrl::IsValid(const GridCellRange& range) const
{
    return range.minRow >= 0 && range.minCol >= 0 && range.maxRow >= 0 && range.maxCol >= 0 &&
           range.maxRow < rows && range.maxCol < cols && range.minRow <= range.maxRow &&
           range.minCol <= range.maxCol;
}

GridDefaultCell* GridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol) const
{
    // The corner is tested first, since each of the single tests below would match it too.
    if (fixedRow && fixedCol)
        return defaults[kCorner].get();
    if (fixedRow)
        return defaults[kFixedRow].get();
    if (fixedCol)
        return defaults[kFixedCol].get();
    return defaults[kNormal].get();
}

// ---- Counts ----

bool GridCtrl::SetRowCount(int rows)
{
    // The parameter hides the member: plain rows is the new count, this->rows the present one.
    if (rows < 0)
        return false;
    if (rows == this->rows)
        return true;
    bool ok = true;
    MarkCacheStale();
    // There can never be more fixed rows than rows, so shrinking the table takes the headers
    // along.
    if (fixedRows > rows)
        fixedRows = rows;
    if (focusCell.row >= rows)
        SetFocusCell(-1, -1);
    try
    {
        if (rows < this->rows)
        {
            if (!virtualMode)
            {
                // The cells go while this->rows still holds the old count; SetCellState would
                // refuse them after the change, and their selection entries would stay behind.
                for (int row = rows; row < this->rows; ++row)
                    for (int col = 0; col < cols; ++col)
                        DestroyCell(row, col);
                rowData.resize(rows);
            }
            this->rows = rows;
            rowHeights.resize(rows);
        }
        else
        {
            const unsigned height = static_cast<unsigned>(defaults[kNormal]->GetHeight());
            if (virtualMode)
            {
                rowHeights.resize(rows, height);
                this->rows = rows;
            }
            else
            {
                // Room is reserved in both tables beforehand, so the two push_back calls below
                // need no new memory and the tables grow in step.
                rowHeights.reserve(rows);
                rowData.reserve(rows);
                while (this->rows < rows)
                {
                    CellRow cells(cols);
                    const int row = this->rows;
                    rowData.push_back(std::move(cells));
                    rowHeights.push_back(height);
                    // The row is counted before its cells are made, so it is already valid for
                    // whatever CreateCell asks of the grid.
                    this->rows = row + 1;
                    for (int col = 0; col < cols; ++col)
                        rowData[row][col] = CreateCell(row, col);
                }
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        ok = false;
        // The rows finished so far are kept, and the count falls back to what both tables hold.
        // Growing from 5 to 100 and running out of memory among the cells of row 40 leaves 41
        // rows, the last with some cells null, and answers false.
        this->rows = static_cast<int>(std::min(rowHeights.size(), virtualMode ? rowHeights.size() : rowData.size()));
        rowHeights.resize(this->rows);
    }
    // The column -1 also removes the sort mark, because a table with other rows can no longer
    // count as sorted.
    SetModified(true, -1, -1);
    UpdateScrollBars();
    Invalidate();
    return ok;
}

bool GridCtrl::SetColumnCount(int cols)
{
    if (cols < 0)
        return false;
    if (cols == this->cols)
        return true;
    bool ok = true;
    MarkCacheStale();
    if (fixedCols > cols)
        fixedCols = cols;
    if (focusCell.col >= cols)
        SetFocusCell(-1, -1);
    try
    {
        if (!virtualMode && cols < this->cols)
            for (int row = 0; row < rows; ++row)
                for (int col = cols; col < this->cols; ++col)
                    DestroyCell(row, col);
        const int oldCols = this->cols;
        // Only added columns get the default width; those that remain keep theirs.
        colWidths.resize(cols, static_cast<unsigned>(defaults[kFixedCol]->GetWidth()));
        if (!virtualMode)
        {
            for (CellRow& cells : rowData)
                cells.resize(cols);
            // The resize above left null pointers in the new places. When the table shrinks,
            // oldCols is larger than cols and this loop does nothing.
            for (int row = 0; row < rows; ++row)
                for (int col = oldCols; col < cols; ++col)
                {
                    this->cols = cols; // CreateCell reads the fixed state from the counts
                    rowData[row][col] = CreateCell(row, col);
                }
        }
        // Needed for the cases where the loop did not set it: fewer columns, no rows, or virtual
        // mode.
        this->cols = cols;
    }
    catch (const std::bad_alloc&)
    {
        ok = false;
        // The widths decide the count. Rows that were not widened before the failure are shorter
        // than it, and GetCell answers null for their lacking cells.
        this->cols = static_cast<int>(colWidths.size());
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
    if (fixedRows == this->fixedRows)
        return true;
    ClearSelection();
    MarkCacheStale();
    // Asking for more fixed rows than there are enlarges the table: 3 fixed rows in a table of 2
    // give it 3 rows. Those new cells are made under the old fixed count and get their header bits
    // in the loop below.
    if (fixedRows > rows && !SetRowCount(fixedRows))
        return false;
    // A header cell cannot hold the focus. The test against -1 skips the call when there is no
    // focus.
    if (focusCell.row != -1 && focusCell.row < fixedRows)
        SetFocusCell(-1, -1);
    if (!virtualMode)
    {
        // Only rows between the old and the new count change kind. From 1 to 3, rows 1 and 2
        // become headers; from 3 back to 1, the same two become normal again.
        for (int row = std::min(fixedRows, this->fixedRows); row < std::max(fixedRows, this->fixedRows); ++row)
            for (int col = 0; col < cols; ++col)
            {
                const int state = GetCellState(row, col);
                // A released row still crosses the fixed columns. Cells there lose the row bit but
                // keep GRIDSTATE_FIXED, as they remain headers.
                if (row < fixedRows)
                    SetCellState(row, col, state | GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW);
                else if (col < fixedCols)
                    SetCellState(row, col, state & ~GRIDSTATE_FIXEDROW);
                else
                    SetCellState(row, col, state & ~(GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW));
                // A colour of its own would hide the change of kind; with CLR_DEFAULT the cell
                // takes the background of its new default cell.
                if (GridCellBase* cell = GetCell(row, col))
                    cell->SetBackColour(CLR_DEFAULT);
            }
    }
    // Stored last, because the loop above needs the old count as well as the new one.
    this->fixedRows = fixedRows;
    Invalidate();
    return true;
}

// Works as SetFixedRowCount does, with rows and columns exchanged. With one fixed row, going from
// 2 fixed columns to 1 leaves cell (0, 1) a row header, while cell (1, 1) loses both fixed bits.
bool GridCtrl::SetFixedColumnCount(int fixedCols)
{
    if (fixedCols < 0)
        return false;
    if (fixedCols == this->fixedCols)
        return true;
    ClearSelection();
    MarkCacheStale();
    if (fixedCols > cols && !SetColumnCount(fixedCols))
        return false;
    if (focusCell.col != -1 && focusCell.col < fixedCols)
        SetFocusCell(-1, -1);
    if (!virtualMode)
    {
        for (int col = std::min(fixedCols, this->fixedCols); col < std::max(fixedCols, this->fixedCols); ++col)
            for (int row = 0; row < rows; ++row)
            {
                const int state = GetCellState(row, col);
                if (col < fixedCols)
                    SetCellState(row, col, state | GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL);
                else if (row < fixedRows)
                    SetCellState(row, col, state & ~GRIDSTATE_FIXEDCOL);
                else
                    SetCellState(row, col, state & ~(GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL));
                if (GridCellBase* cell = GetCell(row, col))
                    cell->SetBackColour(CLR_DEFAULT);
            }
    }
    this->fixedCols = fixedCols;
    Invalidate();
    return true;
}

// ---- Cells ----

GridCellBase* GridCtrl::GetCell(int row, int col) const
{
    if (!IsValid(row, col))
        return nullptr;
    if (!virtualMode)
    {
        // After a failed SetColumnCount a row may be shorter than the counts say, so the real
        // sizes are checked too. Even a cell within them may be null if the factory gave none.
        if (row >= static_cast<int>(rowData.size()) || col >= static_cast<int>(rowData[row].size()))
            return nullptr;
        return rowData[row][col].get();
    }
    const bool fixedRow = row < fixedRows;
    const bool fixedCol = col < fixedCols;
    const GridDefaultCell* def = GetDefaultCell(fixedRow, fixedCol);
    // The record is reset for each request, so that nothing from the cell asked for before remains
    // in it.
    dispInfo = GridDispInfo{};
    dispInfo.row = row;
    dispInfo.column = col;
    dispInfo.mask = -1;
    // There is no object to hold the state in virtual mode; it is put together from the selection
    // map, the fixed counts and the focus cell.
    dispInfo.state = selectedCells.count(SelectionKey(row, col)) ? GRIDSTATE_SELECTED : 0;
    if (fixedRow)
        dispInfo.state |= GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW;
    if (fixedCol)
        dispInfo.state |= GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL;
    if (focusCell == GridCellID(row, col))
        dispInfo.state |= GRIDSTATE_FOCUSED;
    // Filled in before the owner is asked, so an owner that supplies only the text gets the
    // default look for the rest.
    dispInfo.format = def->GetFormat();
    dispInfo.backColour = def->GetBackColour();
    dispInfo.data = def->GetData();
    // A callback takes precedence; the parent window is asked only when none is set.
    if (callback)
        callback(&dispInfo, callbackWord);
    else
        SendDisplayRequestToParent(&dispInfo);
    virtualCell.SetState(dispInfo.state);
    virtualCell.SetFormat(dispInfo.format);
    virtualCell.SetBackColour(dispInfo.backColour);
    virtualCell.SetData(dispInfo.data);
    virtualCell.SetText(dispInfo.text);
    virtualCell.SetGrid(const_cast<GridCtrl*>(this));
    return &virtualCell;
}

// Takes ownership, and a cell that is refused is destroyed with the parameter. On success the
// former cell is destroyed, so pointers to it must no longer be used. Only the coordinates are set
// here; the new cell's state and grid pointer stay as the caller left them.
bool GridCtrl::SetCell(int row, int col, std::unique_ptr<GridCellBase> cell)
{
    if (virtualMode || !IsValid(row, col) || !cell || row >= static_cast<int>(rowData.size()))
        return false;
    cell->SetCoords(row, col);
    rowData[row][col] = std::move(cell);
    return true;
}

std::unique_ptr<GridCellBase> GridCtrl::CreateCell(int row, int col)
{
    if (!cellFactory)
        return nullptr;
    std::unique_ptr<GridCellBase> cell = cellFactory();
    if (!cell)
        return nullptr;
    cell->SetGrid(this);
    cell->SetCoords(row, col);
    int state = cell->GetState();
    // The fixed bits come from the counts at this moment, so the counts must be right before the
    // call. A corner cell passes both tests and gets both direction bits.
    if (col < fixedCols)
        state |= GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL;
    if (row < fixedRows)
        state |= GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW;
    cell->SetState(state);
    if (const GridDefaultCell* def = cell->GetDefaultCell())
        cell->SetFormat(def->GetFormat());
    return cell;
}

void GridCtrl::DestroyCell(int row, int col)
{
    if (row < 0 || row >= static_cast<int>(rowData.size()) || col < 0 ||
        col >= static_cast<int>(rowData[row].size()) || !rowData[row][col])
        return;
    // State 0 also takes the cell out of selectedCells, which would otherwise go on listing a cell
    // that no longer exists.
    SetCellState(row, col, 0);
    rowData[row][col].reset();
}

bool GridCtrl::ReplaceCellClass(int row, int col, GridCellFactory factory)
{
    if (virtualMode || !IsValid(row, col) || !factory)
        return false;
    GridCellBase* old = GetCell(row, col);
    std::unique_ptr<GridCellBase> cell = factory();
    if (!cell || !old)
        return false;
    // Copied first, since SetCell destroys the old cell.
    cell->CopyFrom(*old);
    return SetCell(row, col, std::move(cell));
}

bool GridCtrl::SetCellText(int row, int col, const std::string& text)
{
    // In virtual mode the texts belong to the owner, and writing into the shared cell would be
    // lost at the next GetCell.
    if (virtualMode)
        return false;
    GridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetText(text);
    // A change in the sorted column also removes the sort mark.
    SetModified(true, row, col);
    return true;
}

// A missing cell and an empty one both give an empty string. In virtual mode each call asks the
// owner again.
std::string GridCtrl::GetCellText(int row, int col) const
{
    const GridCellBase* cell = GetCell(row, col);
    return cell ? cell->GetText() : std::string();
}

bool GridCtrl::SetCellData(int row, int col, int data)
{
    if (virtualMode)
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
    // The key holds the column in its upper 16 bits and the row in the lower: row 3, column 2
    // gives 0x00020003.
    const std::uint32_t key = SelectionKey(row, col);
    if (state & GRIDSTATE_SELECTED)
        selectedCells[key] = GridCellID(row, col);
    else
        selectedCells.erase(key);
    // In virtual mode only the selected bit is remembered; the other bits are dropped, as GetCell
    // works out the state anew each time.
    if (virtualMode)
        return true;
    GridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetState(state);
    return true;
}

// Unlike text and data, a colour is not content: the modified flag and the sort mark stay as they
// are.
bool GridCtrl::SetCellBackColour(int row, int col, ColorRef colour)
{
    if (virtualMode)
        return false;
    GridCellBase* cell = GetCell(row, col);
    if (!cell)
        return false;
    cell->SetBackColour(colour);
    return true;
}

bool GridCtrl::IsCellEditable(int row, int col) const
{
    // Both must agree: the grid's switch and the cell's own read-only bit.
    return editable && !(GetCellState(row, col) & GRIDSTATE_READONLY);
}

void GridCtrl::SetModified(bool modified, int row, int col)
{
    // A change to the whole table or within the sorted column may break the order, so the sort
    // mark goes.
    if (col < 0 || col == sortColumn)
        SetSortColumn(-1);
    if (row < 0 || col < 0)
        this->modified = modified;
    else if (!virtualMode && IsValid(row, col))
    {
        // Marking one cell also marks the grid, but clearing one cell leaves the grid's flag,
        // since others may still be modified.
        const int state = GetCellState(row, col);
        if (modified)
        {
            SetCellState(row, col, state | GRIDSTATE_MODIFIED);
            this->modified = true;
        }
        else
            SetCellState(row, col, state & ~GRIDSTATE_MODIFIED);
    }
    // An unmodified grid may hold no modified cell, so clearing the grid's flag clears every
    // cell's bit. This goes through the whole table and sets the cells directly, because the
    // selection does not change.
    if (!this->modified && !virtualMode)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (GridCellBase* cell = GetCell(r, c))
                    cell->SetState(cell->GetState() & ~GRIDSTATE_MODIFIED);
}

bool GridCtrl::IsModified(int row, int col) const
{
    if (row < 0 || col < 0)
        return modified;
    return (GetCellState(row, col) & GRIDSTATE_MODIFIED) != 0;
}

// Only moves the arrow in row 0; no rows are reordered here.
void GridCtrl::SetSortColumn(int col)
{
    if (sortColumn >= 0)
        RedrawCell(0, sortColumn);
    sortColumn = col;
    if (col >= 0)
        RedrawCell(0, col);
}

void GridCtrl::SetRowMode(bool rowMode)
{
    ClearSelection();
    SetSortColumn(-1);
    this->rowMode = rowMode;
    // Leaving row mode later does not switch this back on.
    if (rowMode)
        fixedColumnSelection = false;
    Invalidate();
}

void GridCtrl::SetVirtualMode(bool on)
{
    if (on == virtualMode)
        return;
    // The table is rebuilt empty: cells exist either as objects or through the owner, never both.
    const int rows = this->rows, cols = this->cols, fixedRows = this->fixedRows, fixedCols = this->fixedCols;
    // Must come before the mode changes, because it destroys cell objects only while virtualMode
    // is false. It also zeroes the counts, hence the copies above, and empties the size tables, so
    // rows and columns return with default sizes.
    RemoveAll();
    virtualMode = on;
    (void)SetRowCount(rows);
    (void)SetColumnCount(cols);
    (void)SetFixedRowCount(fixedRows);
    (void)SetFixedColumnCount(fixedCols);
}

void GridCtrl::SetCallbackFunc(GridCallback callback, LPARAM userWord)
{
    this->callback = callback;
    callbackWord = userWord;
}

void GridCtrl::EnableSelection(bool on)
{
    // Runs when switching on as well as off, so either way the grid goes on without old selected
    // cells.
    ClearSelection();
    selectionEnabled = on;
}

// ---- Sizes ----

int GridCtrl::GetRowHeight(int row) const
{
    return row >= 0 && row < rows ? static_cast<int>(rowHeights[row]) : -1;
}

int GridCtrl::GetColumnWidth(int col) const
{
    return col >= 0 && col < cols ? static_cast<int>(colWidths[col]) : -1;
}

// A height of 0 is accepted and leaves the row in the table without any space; negative heights
// are refused.
bool GridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= rows || height < 0)
        return false;
    rowHeights[row] = static_cast<unsigned>(height);
    UpdateScrollBars();
    return true;
}

bool GridCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= cols || width < 0)
        return false;
    colWidths[col] = static_cast<unsigned>(width);
    UpdateScrollBars();
    return true;
}

int GridCtrl::GetFixedRowHeight() const
{
    int sum = 0;
    for (int row = 0; row < fixedRows; ++row)
        sum += GetRowHeight(row);
    return sum;
}

int GridCtrl::GetFixedColumnWidth() const
{
    int sum = 0;
    for (int col = 0; col < fixedCols; ++col)
        sum += GetColumnWidth(col);
    return sum;
}

// Summed in 64 bits and then limited to the largest int: three rows of 0x40000000 make 3221225472,
// answered as 2147483647 and not as a negative number.
int GridCtrl::GetVirtualHeight() const
{
    long long sum = 0;
    for (unsigned h : rowHeights)
        sum += h;
    return static_cast<int>(std::min<long long>(sum, 0x7FFFFFFF));
}

int GridCtrl::GetVirtualWidth() const
{
    long long sum = 0;
    for (unsigned w : colWidths)
        sum += w;
    return static_cast<int>(std::min<long long>(sum, 0x7FFFFFFF));
}

void GridCtrl::ApplyFont(const LogFont& font)
{
    // Only the four default cells get the font; the cell objects in the table are not touched.
    for (auto& def : defaults)
        def->SetFont(&font);
    Invalidate();
}

void GridCtrl::SetDrawingAllowed(bool allow)
{
    allowDraw = allow;
    // Invalidate does nothing while drawing is off, so switching it on catches up with one full
    // repaint.
    if (allow)
    {
        UpdateScrollBars();
        Invalidate();
    }
}

// Does nothing without a window, so the table can be filled before Create. Otherwise the whole
// client area is marked for repainting, background included.
void GridCtrl::Invalidate() const
{
    if (allowDraw && GetHandle())
        InvalidateRect(GetHandle(), nullptr, true);
}
