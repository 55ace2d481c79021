// Mouse and keyboard of the grid, and its window procedure.
#include "ui/grid/GridCtrl.h"

#include "ui/grid/GridList.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdlib>

using namespace platform;

namespace
{

constexpr UINT_PTR kAutoScrollTimer = 513;
// Milliseconds, so a selection dragged outside the cells advances at most about 40 times a second.
constexpr UINT kAutoScrollInterval = 25;
// Pixels, with the limit itself left out: offsets 0, 1 and 2 from a cell's start count as on the
// divider.
constexpr int kResizeCaptureRange = 3;

void SetSystemCursor(unsigned id)
{
    SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(id)));
}

} // namespace

bool GridCtrl::ShiftDown() const
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool GridCtrl::CtrlDown() const
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// Opens the editor of a cell, unless the cell is read as not editable, has no rectangle, or the
// parent answers GRIDN_BEGINEDIT with a negative number. firstChar tells the editor how it was
// opened: a typed character, or VK_LBUTTON for the mouse and F2.
bool GridCtrl::BeginCellEdit(int row, int col, Point point, unsigned firstChar)
{
    titleTip.Hide();
    if (!IsCellEditable(row, col))
        return false;
    GridCellBase* cell = GetCell(row, col);
    Rect rect;
    if (!cell || !GetCellRect(row, col, &rect))
        return false;
    if (SendMessageToParent(row, col, GRIDN_BEGINEDIT) < 0)
        return false;
    EnsureVisible(row, col);
    // EnsureVisible may have scrolled the grid, so the rectangle taken before it can be out of
    // date.
    if (!GetCellRect(row, col, &rect))
        return false;
    return cell->Edit(row, col, rect, point, GRID_EDIT_ID, firstChar);
}

// Looks at the focus cell alone, so it has to run before focusCell is moved to another cell.
void GridCtrl::EndFocusEdit()
{
    if (GridCellBase* cell = GetCell(focusCell.row, focusCell.col))
        if (cell->IsEditing())
            cell->EndEdit();
}

bool GridCtrl::ValidateCellText(int row, int col, const std::string& text)
{
    GridCellBase* cell = GetCell(row, col);
    return cell ? cell->ValidateEdit(text) : true;
}

// The new text is stored before it is checked, so a parent handling GRIDN_ENDEDIT already finds it
// in the grid. If the cell or the parent refuses, the old text is put back and the cell is not
// marked as modified. OnEndEdit follows in every case where the cell exists, changed or not.
void GridCtrl::FinishCellEdit(int row, int col, const std::string& text)
{
    const std::string old = GetCellText(row, col);
    if (text != old && SetCellText(row, col, text))
    {
        if (!ValidateCellText(row, col, text) || SendMessageToParent(row, col, GRIDN_ENDEDIT) < 0)
            (void)SetCellText(row, col, old);
        else
        {
            SetModified(true, row, col);
            RedrawCell(row, col, nullptr);
        }
    }
    if (GridCellBase* cell = GetCell(row, col))
        cell->OnEndEdit();
}

// Dividers can only be grabbed in the fixed rows. For a column starting at x 100 and 80 wide, the
// points 100 to 102 and 178 to 179 count. The left edge of column 0 does not, as there is no
// column before it to size.
bool GridCtrl::OverColumnDivider(Point point) const
{
    if (point.y >= GetFixedRowHeight())
        return false;
    const GridCellID cell = CellFromPoint(point, true);
    Point origin;
    if (!IsValid(cell) || !GetCellOrigin(cell.row, cell.col, &origin))
        return false;
    return (point.x - origin.x < kResizeCaptureRange && cell.col != 0) ||
           (origin.x + GetColumnWidth(cell.col) - point.x < kResizeCaptureRange);
}

// The same test turned round: only within the fixed columns, and not at the top edge of row 0.
bool GridCtrl::OverRowDivider(Point point) const
{
    if (point.x >= GetFixedColumnWidth())
        return false;
    const GridCellID cell = CellFromPoint(point, true);
    Point origin;
    if (!IsValid(cell) || !GetCellOrigin(cell.row, cell.col, &origin))
        return false;
    return (point.y - origin.y < kResizeCaptureRange && cell.row != 0) ||
           (origin.y + GetRowHeight(cell.row) - point.y < kResizeCaptureRange);
}

// Finds the column or row that a press on a divider is to size. A press near the start of a cell
// means the line before it: at x 101 in a column 3 that starts at 100, the answer is column 2. A
// press near the end means the line itself.
int GridCtrl::SizedLine(const GridCellID& cell, Point point, bool column) const
{
    auto size = [&](int line) { return column ? GetColumnWidth(line) : GetRowHeight(line); };
    // A last line narrower than the capture range is grabbed at the far end of the cells.
    const int last = (column ? cols : rows) - 1;
    const bool narrowLast = size(last) < kResizeCaptureRange;
    Rect visible;
    VisibleCellRange(&visible);
    const int at = column ? point.x : point.y;
    const int end = column ? visible.right : visible.bottom;
    int line = column ? cell.col : cell.row;
    Point origin;
    // In a last column 2 pixels wide every point is less than 3 from its start, so the usual test
    // would give the column before it each time and the last one could not be widened. It is
    // therefore tested first, by distance from the end, and excluded from the second test.
    if (narrowLast && std::abs(at - end) < kResizeCaptureRange)
        line = last;
    else if (GetCellOrigin(cell.row, cell.col, &origin) && at - (column ? origin.x : origin.y) < kResizeCaptureRange &&
             line > 0 && !(line == last && narrowLast))
        --line;
    // Where hidden lines may not be dragged open, the search goes back to the nearest line with a
    // size. If column 2 has width 0, column 1 is sized instead.
    const bool allowHide = column ? allowColHide : allowRowHide;
    while (!allowHide && line > 0 && size(line) == 0)
        --line;
    return line;
}

void GridCtrl::ConfineSizingCursor(bool column)
{
    // The sized line may shrink to nothing (or to one pixel when 0 is not allowed), never past its start.
    Point origin;
    // Only one coordinate of the origin is used, so the other index can be 0.
    const bool found = column ? GetCellOrigin(0, clickDownCell.col, &origin)
                              : GetCellOrigin(clickDownCell.row, 0, &origin);
    if (!found)
        return;
    Rect area = GetClientArea();
    if (column)
        area.left = origin.x + (allowColZero ? 0 : 1);
    else
        area.top = origin.y + (allowRowZero ? 0 : 1);
    // ClipCursor takes screen coordinates, while the area is in those of the grid. The clip stays
    // in force until OnLButtonUp or WM_CAPTURECHANGED lifts it.
    Point topLeft{area.left, area.top};
    Point bottomRight{area.right, area.bottom};
    if (!ClientToScreen(GetHandle(), &topLeft) || !ClientToScreen(GetHandle(), &bottomRight))
        return;
    const Rect screen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    ClipCursor(&screen);
}

// Keeps a drag selection going while the mouse rests outside the scrolling cells, when no mouse
// moves arrive. Inside them a tick does nothing. The two axes are tested apart, so a cursor beyond
// a corner moves the selection both ways in one tick.
void GridCtrl::OnAutoScrollTimer()
{
    Point cursor;
    if (!GetCursorPos(&cursor) || !ScreenToClient(GetHandle(), &cursor))
        return;
    const Rect client = GetClientArea();
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    // The other coordinate is held inside the client area so that CellFromPoint has a point to
    // work on: with a client 300 wide, a cursor at x 350 is taken as 300.
    const int heldX = std::clamp(cursor.x, client.left, client.right);
    const int heldY = std::clamp(cursor.y, client.top, client.bottom);
    // The key handler moves the focus and scrolls; the selection follows the cell at the edge.
    auto step = [&](unsigned key, Point edge) {
        // During a drag mouseMode is not GRIDMOUSE_NONE, so OnKeyDownMessage moves the focus and
        // scrolls but leaves the selection alone. That is why the selection is extended here,
        // after the scrolling.
        SendMessage(WM_KEYDOWN, key, 0);
        const GridCellID cell = CellFromPoint(edge, true);
        if (IsValid(cell))
            ExtendSelection(cell);
    };
    if (cursor.y > client.bottom)
        step(VK_DOWN, Point{heldX, client.bottom});
    else if (cursor.y < fixedHeight)
        step(VK_UP, Point{heldX, fixedHeight + 1});
    if (cursor.x > client.right)
        step(VK_RIGHT, Point{client.right, heldY});
    else if (cursor.x < fixedWidth)
        step(VK_LEFT, Point{fixedWidth + 1, heldY});
}

// WM_SETCURSOR comes before the mouse move it belongs to, so the mode used here is the one the
// previous move left. OnMouseMove sets the cursor itself when the mode changes. Outside the client
// area the answer is false, which leaves borders and scroll bars to the default handling.
bool GridCtrl::OnSetCursorMessage(unsigned hitTest)
{
    if (hitTest != static_cast<unsigned>(HTCLIENT))
        return false;
    if (mouseMode == GRIDMOUSE_OVERROWDIVIDER)
        SetSystemCursor(IDC_SIZENS);
    else if (mouseMode == GRIDMOUSE_OVERCOLDIVIDER)
        SetSystemCursor(IDC_SIZEWE);
    else
    {
        GridCellBase* cell = nullptr;
        Point point;
        if (!virtualMode && GetCursorPos(&point) && ScreenToClient(GetHandle(), &point))
        {
            const GridCellID id = CellFromPoint(point, true);
            cell = GetCell(id.row, id.col);
        }
        if (!cell || !cell->OnSetCursor())
            SetSystemCursor(IDC_ARROW);
    }
    return true;
}

// Tells whether Tab has a cell to go to: first in the rest of the row, then in the rows beyond it,
// passing over lines of zero size. It must agree with the Tab search in OnKeyDownMessage;
// otherwise the grid would claim a Tab it cannot use, or give away one it can.
bool GridCtrl::TabMovesInside(bool backwards) const
{
    if (!handleTabKey || CtrlDown() || !IsValid(focusCell))
        return false;
    auto shown = [](int size) { return size > 0; };
    if (backwards)
    {
        for (int c = focusCell.col - 1; c >= fixedCols; --c)
            if (shown(GetColumnWidth(c)))
                return true;
        for (int r = focusCell.row - 1; r >= fixedRows; --r)
            if (shown(GetRowHeight(r)))
                return true;
        return false;
    }
    for (int c = focusCell.col + 1; c < cols; ++c)
        if (shown(GetColumnWidth(c)))
            return true;
    for (int r = focusCell.row + 1; r < rows; ++r)
        if (shown(GetRowHeight(r)))
            return true;
    return false;
}

// The message may be null, when the question is not about a certain key. Tab is then claimed
// whenever the grid handles it and Ctrl is up.
unsigned GridCtrl::DialogCode(const MSG* msg) const
{
    unsigned code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (!handleTabKey || CtrlDown())
        return code;
    // A Tab that cannot move to another cell is the dialog's, which moves the keyboard focus on.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && !TabMovesInside(ShiftDown()))
        return code;
    return code | DLGC_WANTTAB;
}

// Inverting the same strip twice restores the picture, so each line drawn has to be erased by a
// second call with the same point. The press draws the first line, each move erases at
// lastSizingPoint and draws at the new point, and the release erases the last one. Drawing must
// not be skipped on one side only.
void GridCtrl::InvertSizingLine(Point point, bool column)
{
    HDC dc = GetDC(GetHandle());
    if (!dc)
        return;
    const Rect client = GetClientArea();
    dc->InvertRect(column ? Rect{point.x, client.top, point.x + 2, client.bottom}
                          : Rect{client.left, point.y, client.right, point.y + 2});
    ReleaseDC(GetHandle(), dc);
}

// Fixed rows get no tip, whereas fixed columns may have one. The cell has the last word: an empty
// tip text or a false answer from GetTipTextRect means nothing is shown.
void GridCtrl::ShowTitleTip(const GridCellID& id)
{
    GridCellBase* cell = GetCell(id.row, id.col);
    if (!cell || cell->IsEditing() || id.row < fixedRows)
        return;
    const std::string tip = cell->GetTipText();
    Rect rect;
    if (tip.empty() || !GetCellRect(id.row, id.col, &rect))
        return;
    Rect textRect = rect;
    if (!cell->GetTipTextRect(textRect))
        return;
    if (!titleTip.Create(GetHandle()))
        return;
    titleTip.Show(textRect, tip, 0, rect, cell->GetFont(), CLR_DEFAULT, CLR_DEFAULT);
}

// Decides what the press starts: an edit, a sizing, or a selection. The mode on entry comes from
// the last mouse move, which may already have found a divider. What is set here (clickDownCell,
// selectionStart, mouseMode, capture, timer) steers OnMouseMove and is wound up in OnLButtonUp.
void GridCtrl::OnLButtonDown(unsigned flags, Point point)
{
    titleTip.Hide();
    // Taking the focus from an open edit field ends its editing, before this click changes
    // focusCell.
    SetFocus(GetHandle());
    buttonDownPoint = point;
    leftButtonDown = true;
    clickDownCell = CellFromPoint(point, true);
    if (!IsValid(clickDownCell))
        return;
    const bool shift = (flags & MK_SHIFT) != 0;
    const bool ctrl = (flags & MK_CONTROL) != 0;
    // Without Shift the clicked cell becomes the fixed end of the selection. With Shift the
    // earlier one stays, so the range is stretched to the click; the focus cell stands in when
    // there is none yet.
    if (!shift)
        selectionStart = clickDownCell;
    else if (!IsValid(selectionStart))
        selectionStart = focusCell;
    EndFocusEdit();
    if (GridCellBase* cell = GetCell(clickDownCell.row, clickDownCell.col))
        cell->OnClickDown(PointInCell(clickDownCell.row, clickDownCell.col, point));

    // A plain press on the text of an editable cell only prepares the edit; the editor opens in
    // OnLButtonUp. This path returns before the capture and the selection notices, so no drag
    // selection starts from it. rect enters GetTextRect as the whole cell and is then used as the
    // text's area.
    if (!ctrl && mouseMode == GRIDMOUSE_NONE && !IsCellFixed(clickDownCell.row, clickDownCell.col))
    {
        Rect rect;
        GridCellBase* cell = GetCell(clickDownCell.row, clickDownCell.col);
        if (cell && GetCellRect(clickDownCell.row, clickDownCell.col, &rect) && cell->GetTextRect(rect) &&
            point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom &&
            IsCellEditable(clickDownCell.row, clickDownCell.col))
        {
            focusCell = clickDownCell;
            mouseMode = GRIDMOUSE_PREPAREEDIT;
            return;
        }
    }

    // Ctrl on a selected cell ends here, before the capture, so it starts no drag. Without Ctrl
    // the press goes on like any other.
    if (IsCellSelected(clickDownCell.row, clickDownCell.col))
    {
        SetFocusCell(clickDownCell);
        if (ctrl)
        {
            if (rowMode)
                SelectRows(clickDownCell, true, false);
            else
                SelectCells(clickDownCell, true, false);
            return;
        }
    }
    else if (mouseMode != GRIDMOUSE_OVERCOLDIVIDER && mouseMode != GRIDMOUSE_OVERROWDIVIDER)
        SetFocusCell(IsCellFixed(clickDownCell.row, clickDownCell.col) ? GridCellID() : clickDownCell);

    // With the capture the release arrives here even when the button is let go outside the window.
    SetCapture(GetHandle());
    // A press can come without a mouse move before it, so the divider test is made here as well.
    if (mouseMode == GRIDMOUSE_NONE)
    {
        if (allowColumnResize && OverColumnDivider(point))
        {
            SetSystemCursor(IDC_SIZEWE);
            mouseMode = GRIDMOUSE_OVERCOLDIVIDER;
        }
        else if (allowRowResize && OverRowDivider(point))
        {
            SetSystemCursor(IDC_SIZENS);
            mouseMode = GRIDMOUSE_OVERROWDIVIDER;
        }
    }
    if (mouseMode == GRIDMOUSE_OVERCOLDIVIDER)
    {
        mouseMode = GRIDMOUSE_SIZINGCOL;
        // From here on clickDownCell names the line being sized, not the one under the mouse.
        // ConfineSizingCursor and OnLButtonUp take its origin, so this has to come before them.
        clickDownCell.col = SizedLine(clickDownCell, point, true);
        InvertSizingLine(point, true);
        ConfineSizingCursor(true);
    }
    else if (mouseMode == GRIDMOUSE_OVERROWDIVIDER)
    {
        mouseMode = GRIDMOUSE_SIZINGROW;
        clickDownCell.row = SizedLine(clickDownCell, point, false);
        InvertSizingLine(point, false);
        ConfineSizingCursor(false);
    }
    else
    {
        SendMessageToParent(clickDownCell.row, clickDownCell.col, GRIDN_SELCHANGING);
        KeepPreviousSelection(ctrl);
        if (clickDownCell.row < fixedRows)
            OnHeaderRowClick(clickDownCell);
        else if (clickDownCell.col < fixedCols)
            OnHeaderColumnClick(clickDownCell);
        else
        {
            mouseMode = rowMode ? GRIDMOUSE_SELECTROWS : GRIDMOUSE_SELECTCELLS;
            ExtendSelection(clickDownCell);
            // Runs only for a selection dragged over cells, and is stopped by the release or by
            // the loss of the capture.
            timerId = SetTimer(GetHandle(), kAutoScrollTimer, kAutoScrollInterval, nullptr);
        }
    }
    // The next move erases the sizing line at this point.
    lastSizingPoint = point;
}

// Without a press in progress this only finds out what lies under the mouse and leaves the mode
// for the next press: a divider or nothing. With one, it extends the selection or moves the sizing
// line, according to the mode that OnLButtonDown chose.
void GridCtrl::OnMouseMove(unsigned, Point point)
{
    if (!leftButtonDown || mouseMode == GRIDMOUSE_NONE)
    {
        if (allowColumnResize && OverColumnDivider(point))
        {
            SetSystemCursor(IDC_SIZEWE);
            mouseMode = GRIDMOUSE_OVERCOLDIVIDER;
        }
        else if (allowRowResize && OverRowDivider(point))
        {
            SetSystemCursor(IDC_SIZENS);
            mouseMode = GRIDMOUSE_OVERROWDIVIDER;
        }
        else if (mouseMode != GRIDMOUSE_NONE && !leftButtonDown)
        {
            SetSystemCursor(IDC_ARROW);
            mouseMode = GRIDMOUSE_NONE;
        }
        // In virtual mode a cell is looked up on hover only when title tips are wanted.
        if (mouseMode == GRIDMOUSE_NONE && !(virtualMode && !titleTips))
        {
            const GridCellID id = CellFromPoint(point, true);
            if (GridCellBase* cell = GetCell(id.row, id.col))
                cell->OnMouseOver();
            if (titleTips)
                ShowTitleTip(id);
        }
        lastSizingPoint = point;
        return;
    }
    if (!IsValid(clickDownCell))
        return;
    switch (mouseMode)
    {
    case GRIDMOUSE_SELECTCOLS:
    case GRIDMOUSE_SELECTROWS:
    case GRIDMOUSE_SELECTCELLS: {
        const GridCellID id = CellFromPoint(point, true);
        // Moves within the focus cell change nothing and are dropped.
        if (IsValid(id) && !(id == focusCell))
        {
            ExtendSelection(id);
            // A selection of single cells never carries the focus onto a fixed cell, while one of
            // rows or columns may.
            if (!IsCellFixed(id.row, id.col) || mouseMode != GRIDMOUSE_SELECTCELLS)
                SetFocusCell(id);
        }
        break;
    }
    case GRIDMOUSE_SIZINGROW:
        InvertSizingLine(lastSizingPoint, false);
        InvertSizingLine(point, false);
        break;
    case GRIDMOUSE_SIZINGCOL:
        InvertSizingLine(lastSizingPoint, true);
        InvertSizingLine(point, true);
        break;
    default:
        break;
    }
    lastSizingPoint = point;
}

// Releases the cursor, the capture and the timer first, then completes what the mode says was
// begun. The mode goes back to GRIDMOUSE_NONE only after that, as the switch needs it.
void GridCtrl::OnLButtonUp(Point point)
{
    leftButtonDown = false;
    ClipCursor(nullptr);
    if (GetCapture() == GetHandle())
    {
        // ReleaseCapture sends WM_CAPTURECHANGED at once. Its handler stops the timer and clears
        // timerId but leaves mouseMode as it is, so the switch below still sees the drag.
        ReleaseCapture();
        if (timerId)
            KillTimer(GetHandle(), timerId);
        timerId = 0;
    }
    switch (mouseMode)
    {
    case GRIDMOUSE_PREPAREEDIT:
        BeginCellEdit(focusCell.row, focusCell.col, PointInCell(focusCell.row, focusCell.col, point),
                      VK_LBUTTON);
        break;
    case GRIDMOUSE_SIZINGCOL: {
        InvertSizingLine(lastSizingPoint, true);
        Point origin;
        // A release where the button went down changes no width, so a mere click on a divider is
        // harmless to the layout. Otherwise the width is the distance from the column's start: 100
        // to 180 gives 80. Released at 60 it would be -40, which is raised to 0, or to 1 when zero
        // width is not allowed.
        if (!(point == buttonDownPoint) && !(point == Point{0, 0}) &&
            GetCellOrigin(clickDownCell.row, clickDownCell.col, &origin))
            (void)SetColumnWidth(clickDownCell.col, std::max(point.x - origin.x, allowColZero ? 0 : 1));
        UpdateScrollBars();
        Invalidate();
        break;
    }
    case GRIDMOUSE_SIZINGROW: {
        InvertSizingLine(lastSizingPoint, false);
        Point origin;
        if (!(point == buttonDownPoint) && !(point == Point{0, 0}) &&
            GetCellOrigin(clickDownCell.row, clickDownCell.col, &origin))
            (void)SetRowHeight(clickDownCell.row, std::max(point.y - origin.y, allowRowZero ? 0 : 1));
        UpdateScrollBars();
        Invalidate();
        break;
    }
    default:
        // The selection ends at the focus cell, which a drag has moved along, while NM_CLICK names
        // the cell where the press began.
        SendMessageToParent(focusCell.row, focusCell.col, GRIDN_SELCHANGED);
        if (GridCellBase* cell = GetCell(focusCell.row, focusCell.col))
            cell->OnClick(PointInCell(focusCell.row, focusCell.col, point));
        SendMessageToParent(clickDownCell.row, clickDownCell.col, NM_CLICK);
        break;
    }
    mouseMode = GRIDMOUSE_NONE;
    SetSystemCursor(IDC_ARROW);
    if (IsValid(clickDownCell))
    {
        // Posted, so the parent handles it only after this release has been dealt with.
        const HWND target = GetParent(GetHandle());
        if (target)
            (void)platform::PostMessage(target, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(GetHandle())),
                                        reinterpret_cast<LPARAM>(GetHandle()));
    }
}

void GridCtrl::OnLButtonDblClk(Point point)
{
    const GridCellID id = CellFromPoint(point, true);
    if (!IsValid(id))
        return;
    if (mouseMode == GRIDMOUSE_OVERCOLDIVIDER)
    {
        int col = id.col;
        Point origin;
        // As with dragging, a hit near the start of a column means the one before it. Columns of
        // zero width are then passed over whatever allowColHide says: near the start of column 5,
        // with column 4 hidden, column 3 is sized.
        if (GetCellOrigin(id.row, col, &origin) && point.x - origin.x < kResizeCaptureRange && col > 0)
            --col;
        while (col > 0 && GetColumnWidth(col) == 0)
            --col;
        (void)AutoSizeColumn(col, autoSizeScope, true);
        Invalidate();
    }
    else if (mouseMode == GRIDMOUSE_OVERROWDIVIDER)
    {
        int row = id.row;
        Point origin;
        if (GetCellOrigin(row, id.col, &origin) && point.y - origin.y < kResizeCaptureRange && row > 0)
            --row;
        while (row > 0 && GetRowHeight(row) == 0)
            --row;
        (void)AutoSizeRow(row, true);
        Invalidate();
    }
    else if (mouseMode == GRIDMOUSE_NONE)
    {
        // Fixed cells are not edited, but they still get OnDoubleClick and the parent still gets
        // NM_DBLCLK.
        if (!IsCellFixed(id.row, id.col) && IsValid(clickDownCell))
            BeginCellEdit(id.row, id.col, PointInCell(id.row, id.col, point), VK_LBUTTON);
        if (GridCellBase* cell = GetCell(id.row, id.col))
            cell->OnDoubleClick(PointInCell(id.row, id.col, point));
        SendMessageToParent(id.row, id.col, NM_DBLCLK);
    }
}

void GridCtrl::OnRButtonUp(Point point)
{
    const GridCellID id = CellFromPoint(point, true);
    EndFocusEdit();
    if (!IsValid(id))
    {
        SendMessageToParent(-1, -1, NM_RCLICK);
        return;
    }
    // The focus is cleared first, so that setting it counts as a change even on the cell that had
    // it. A fixed cell passes the focus to the nearest cell that is not fixed: with one fixed row,
    // a click on row 0, column 3 focuses row 1, column 3. The notice keeps the clicked cell.
    SetFocusCell(-1, -1);
    SetFocusCell(std::max(id.row, fixedRows), std::max(id.col, fixedCols));
    if (GridCellBase* cell = GetCell(id.row, id.col))
        cell->OnRightClick(PointInCell(id.row, id.col, point));
    SendMessageToParent(id.row, id.col, NM_RCLICK);
}

// Works out the next cell from the key, then selects it, moves the focus and scrolls it into view.
// True means the key is used up; on false WindowProc passes it to the default handling. Besides
// real keys it serves the auto-scroll timer and the key that ended an edit.
bool GridCtrl::OnKeyDownMessage(unsigned key)
{
    titleTip.Hide();
    if (!IsValid(focusCell))
        return false;
    EndFocusEdit();
    const bool shift = ShiftDown();
    const bool ctrl = CtrlDown();
    if (ctrl && key == 'A')
    {
        OnSelectAll();
        return false;
    }
    GridCellID next = focusCell;
    // Set when Tab moves within a row: the focus moves, but the answer is false.
    bool passOn = false;
    bool wrapped = false;
    bool isTab = key == VK_TAB && handleTabKey;
    // The four searches pass over lines of zero size, stay out of the fixed area and give -1 when
    // no line is left.
    auto prevCol = [&](int from) {
        for (int c = from - 1; c >= fixedCols; --c)
            if (GetColumnWidth(c) > 0)
                return c;
        return -1;
    };
    auto nextCol = [&](int from) {
        for (int c = from + 1; c < cols; ++c)
            if (GetColumnWidth(c) > 0)
                return c;
        return -1;
    };
    auto prevRow = [&](int from) {
        for (int r = from - 1; r >= fixedRows; --r)
            if (GetRowHeight(r) > 0)
                return r;
        return -1;
    };
    auto nextRow = [&](int from) {
        for (int r = from + 1; r < rows; ++r)
            if (GetRowHeight(r) > 0)
                return r;
        return -1;
    };
    if (key == VK_LEFT || (isTab && shift))
    {
        const int c = prevCol(next.col);
        if (c >= 0)
        {
            next.col = c;
            passOn = isTab;
        }
        else if (isTab)
        {
            const int r = prevRow(next.row);
            if (r < 0)
                return false;
            // Back past the first column means the end of the row above: with one fixed column and
            // five in all, Shift+Tab on row 3, column 1 goes to row 2, column 4.
            next = GridCellID(r, cols - 1);
            wrapped = true;
        }
    }
    else if (key == VK_RIGHT || isTab)
    {
        const int c = nextCol(next.col);
        if (c >= 0)
        {
            next.col = c;
            passOn = isTab;
        }
        else if (isTab)
        {
            const int r = nextRow(next.row);
            if (r < 0)
                return false; // the dialog moves the keyboard focus on
            next = GridCellID(r, fixedCols);
            wrapped = true;
        }
    }
    else if (key == VK_UP || (key == VK_RETURN && shift))
    {
        const int r = prevRow(next.row);
        if (r >= 0)
            next.row = r;
    }
    else if (key == VK_DOWN || key == VK_RETURN)
    {
        const int r = nextRow(next.row);
        if (r >= 0)
            next.row = r;
    }
    else if (key == VK_PRIOR || key == VK_NEXT)
    {
        // The focus moves by as many rows as the page scroll moved the view. If the first visible
        // row goes from 10 to 22, a focus on row 14 goes to 26. When the view cannot scroll any
        // further, the focus jumps to the first or last row instead.
        const int before = FirstVisibleCell().row;
        SendMessage(WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        const int after = FirstVisibleCell(true).row;
        if (after == before)
            next.row = key == VK_PRIOR ? fixedRows : rows - 1;
        else
            next.row = std::clamp(next.row + after - before, fixedRows, rows - 1);
    }
    else if (key == VK_END)
    {
        // End goes to the last column of the row, and with Ctrl to the last row too, stepping back
        // from lines of zero size.
        if (ctrl)
        {
            SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
            next.row = rows - 1;
        }
        SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        next.col = cols - 1;
        while (next.col > fixedCols + 1 && GetColumnWidth(next.col) == 0)
            --next.col;
        while (next.row > fixedRows + 1 && GetRowHeight(next.row) == 0)
            --next.row;
    }
    else if (key == VK_HOME)
    {
        if (ctrl)
        {
            SendMessage(WM_VSCROLL, SB_TOP, 0);
            next.row = fixedRows;
        }
        SendMessage(WM_HSCROLL, SB_LEFT, 0);
        next.col = fixedCols;
        while (next.col < cols - 1 && GetColumnWidth(next.col) == 0)
            ++next.col;
        while (next.row < rows - 1 && GetRowHeight(next.row) == 0)
            ++next.row;
    }
    else if (key == VK_F2)
    {
        // There is no mouse position, hence -1, -1. VK_LBUTTON makes the edit field keep the arrow
        // keys for its caret.
        BeginCellEdit(focusCell.row, focusCell.col, Point{-1, -1}, VK_LBUTTON);
        return true;
    }
    else
        return false;

    // At the edge of the grid nothing moves, yet the key counts as used.
    if (next == focusCell)
        return !passOn;
    // Skipped while a mouse drag is on, when OnAutoScrollTimer extends the selection itself. The
    // mode is set only for the length of the notices and ExtendSelection; left in place, it would
    // stop WM_CHAR from opening an editor and the next key from selecting.
    if (mouseMode == GRIDMOUSE_NONE)
    {
        previousSelection.clear();
        mouseMode = rowMode ? GRIDMOUSE_SELECTROWS : GRIDMOUSE_SELECTCELLS;
        // Shift keeps the start, so Shift+Down twice from row 2 selects rows 2 to 4. With Tab,
        // Shift only gives the direction, so the start moves along.
        if (!shift || isTab)
            selectionStart = next;
        SendMessageToParent(next.row, next.col, GRIDN_SELCHANGING);
        ExtendSelection(next);
        SendMessageToParent(next.row, next.col, GRIDN_SELCHANGED);
        mouseMode = GRIDMOUSE_NONE;
    }
    SetFocusCell(next);
    if (!IsCellVisible(next.row, next.col))
    {
        // After a wrap the new cell is at the other end of the row, so the view goes to the far
        // left or right as well as one row on. EnsureVisible then makes up whatever a single line
        // of scrolling does not reach.
        if (wrapped)
        {
            const bool forward = !(shift && isTab);
            SendMessage(WM_VSCROLL, forward ? SB_LINEDOWN : SB_LINEUP, 0);
            SetScrollPosition(SB_HORZ, forward ? 0 : hScrollMax);
        }
        else if (key == VK_LEFT || (isTab && shift))
            SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
        else if (key == VK_RIGHT || isTab)
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        else if (key == VK_UP)
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        else if (key == VK_DOWN)
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        EnsureVisible(next.row, next.col);
        Invalidate();
    }
    EnsureVisible(next.row, next.col);
    return !passOn;
}

bool GridCtrl::PreTranslateMessage(MSG& msg)
{
    // Return is taken before the message is dispatched, since a dialog would otherwise use it for
    // its default button.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN)
    {
        if (!OnKeyDownMessage(VK_RETURN))
            EndFocusEdit();
        return true;
    }
    return WindowBase::PreTranslateMessage(msg);
}

LRESULT GridCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only mouse messages carry a point in lParam; the other cases must not use it. The
    // coordinates are signed, as they can be negative while the mouse is captured.
    const Point point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_PAINT:
        OnPaintMessage();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, so it is not wiped before OnPaintMessage draws, which
        // would flicker.
        return 1;
    case WM_GETDLGCODE:
        return static_cast<LRESULT>(DialogCode(reinterpret_cast<const MSG*>(lParam)));
    case WM_TIMER:
        if (wParam == kAutoScrollTimer)
        {
            OnAutoScrollTimer();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (OnSetCursorMessage(LOWORD(lParam)))
            return 1;
        return Default();
    case WM_SYSCOLORCHANGE: {
        const LRESULT result = Default();
        OnSysColorChange();
        return result;
    }
    case WM_HSCROLL:
        ScrollBy(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_VSCROLL:
        ScrollBy(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnMouseWheelMessage(GET_WHEEL_DELTA_WPARAM(wParam));
        return Default();
    case WM_SIZE: {
        // Updating the scroll bars can change the client size and send WM_SIZE again from within;
        // the flag ends that recursion. Being static, it is shared by all grids. The editing is
        // ended first because the editor was placed for the old layout.
        static bool inside = false;
        if (inside)
            return Default();
        inside = true;
        EndFocusEdit();
        const LRESULT result = Default();
        UpdateScrollBars();
        inside = false;
        return result;
    }
    case WM_SETFONT: {
        const LRESULT result = Default();
        if (wParam)
            ApplyFont(reinterpret_cast<HFONT>(wParam)->Description());
        return result;
    }
    case WM_GETFONT:
        // GridEdit::Open asks for this font, so the edit field gets that of the first default
        // cell.
        return reinterpret_cast<LRESULT>(defaults[0]->GetFontObject().get());
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<unsigned>(wParam), point);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<unsigned>(wParam), point);
        return 0;
    case WM_LBUTTONUP: {
        const LRESULT result = Default();
        OnLButtonUp(point);
        return result;
    }
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(point);
        return Default();
    case WM_RBUTTONUP: {
        const LRESULT result = Default();
        OnRButtonUp(point);
        return result;
    }
    case WM_CAPTURECHANGED:
        // The capture can be lost without a release, for example to another window, and the timer
        // would then go on extending the selection.
        if (timerId)
            KillTimer(GetHandle(), timerId);
        timerId = 0;
        if (mouseMode == GRIDMOUSE_SIZINGCOL || mouseMode == GRIDMOUSE_SIZINGROW)
            ClipCursor(nullptr); // a sizing cut short must not keep the mouse penned in
        return Default();
    case WM_KEYDOWN:
        if (OnKeyDownMessage(static_cast<unsigned>(wParam)))
            return 0;
        return Default();
    case WM_CHAR:
        // A typed character opens the editor and becomes its first input. Tab, when the grid
        // handles it, and Escape arrive as characters too and must not do so.
        if (!CtrlDown() && mouseMode == GRIDMOUSE_NONE && wParam != VK_ESCAPE &&
            !(wParam == VK_TAB && handleTabKey) && IsValid(focusCell))
            BeginCellEdit(focusCell.row, focusCell.col, Point{-1, -1}, static_cast<unsigned>(wParam));
        return Default();
    case WM_IME_CHAR:
        if (!CtrlDown() && mouseMode == GRIDMOUSE_NONE && wParam != VK_ESCAPE && IsValid(focusCell))
            BeginCellEdit(focusCell.row, focusCell.col, Point{-1, -1}, static_cast<unsigned>(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // The record belongs to the editor's stack and is valid only during this call, so the text
        // has to be stored before returning.
        if (hdr && hdr->idFrom == static_cast<UINT_PTR>(GRID_EDIT_ID) && static_cast<int>(hdr->code) == GRIDN_ENDEDIT)
        {
            const auto* info = reinterpret_cast<const GridDispInfo*>(lParam);
            FinishCellEdit(info->row, info->column, info->text);
            const int key = info->data;
            // The key that ended the edit is replayed once the text is stored: typing 5 and then
            // Down puts 5 in the cell and moves the focus one row down. Return and Escape are
            // outside the range and leave the focus where it is.
            if (key == static_cast<int>(VK_TAB) || (key >= static_cast<int>(VK_PRIOR) && key <= static_cast<int>(VK_DOWN)))
                (void)OnKeyDownMessage(static_cast<unsigned>(key));
            return 0;
        }
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_EDIT_SELECT_ALL && selectionEnabled)
        {
            OnSelectAll();
            return 0;
        }
        // The in-place list sizes its drop-down again each time it opens.
        if (HIWORD(wParam) == CBN_DROPDOWN)
            if (auto* list = dynamic_cast<GridList*>(WindowBase::FromHandle(reinterpret_cast<HWND>(lParam))))
            {
                list->OnDropDown();
                return 0;
            }
        break;
    default:
        break;
    }
    return WindowBase::WindowProc(message, wParam, lParam);
}
