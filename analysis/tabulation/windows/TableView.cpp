/*
 * Runs the view window that shows the current analysis result, either as a table of cells or as a
 * chart or map, and handles its mouse, scroll and paint messages. TableViewProc receives the
 * messages and branches on DisplayForm: with 2, a press selects row or column labels, otherwise it
 * starts dragging a chart label. The selection lives in the ResultTable itself, while scroll
 * positions and the single drag are kept here in function-local statics keyed or tagged by window.
 * Hit tests and scroll ranges rely on the rectangles of the last drawing, so a table has to be
 * painted before they mean anything.
 */
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/tabulation/windows/CellListing.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/tabulation/windows/ResultCharts.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/ResultWindow.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "core/Service.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <map>

namespace quorin
{

namespace
{

constexpr int TableViewPieChart = 2;
constexpr int TableViewRingChart = 12;
constexpr int TableViewRefusedSound = 1;
// A bit mask tested against ColumnFlags, not a value to compare with, since other bits of the same
// flag word may be set.
constexpr unsigned TableViewGroupBoundary = 256;
constexpr platform::ColorRef TableViewHighlight = 0x00F0D0B0;

// The scroll position of each open view, in steps.
struct TableViewScroll
{
    int x = 0;
    int y = 0;
};
// An entry is made on WM_CREATE and erased on WM_DESTROY. Indexing with [] also creates a zero
// entry for an unknown window, which is why TableViewOrigin uses find instead.
std::map<platform::HWND, TableViewScroll>& TableViewScrolls()
{
    static std::map<platform::HWND, TableViewScroll> scrolls;
    return scrolls;
}

// Sets entries from..to inclusive, limited to 1..size - 1, so entry 0 is never written. An
// inverted range writes nothing, which lets callers pass 2..R - 1 without checking for small
// tables: with R = 2 that is 2..1 and the loop does not run.
void TableViewFill(std::vector<int>& styles, int from, int to, int style)
{
    for (int k = std::max(from, 1); k <= to && k < static_cast<int>(styles.size()); k++)
        styles[static_cast<std::size_t>(k)] = style;
}

// Any axis other than SelectionRows counts as columns, so callers check first that the axis is one
// of the two.
int TableViewAxisCount(const ResultTable& t, int axis) { return axis == SelectionRows ? t.RowCount : t.ColumnCount; }

// Marks each selected label with a stripe 3 units high along the top of its cell. It has to run
// after the table is painted, because ResultCellRect answers for the last drawing and the stripe
// would otherwise be covered.
void TableViewDrawSelection(platform::DeviceContext& dc, const ResultTable& t)
{
    if (t.SelectionAxis != SelectionRows && t.SelectionAxis != SelectionColumns)
        return;
    const int count = TableViewAxisCount(t, t.SelectionAxis);
    for (int k = 1; k <= count && k < ResultSlots; k++)
    {
        if (!t.SelectionMarks[static_cast<std::size_t>(k)])
            continue;
        platform::Rect r = t.SelectionAxis == SelectionRows ? ResultCellRect(k, 0) : ResultCellRect(0, k);
        r.bottom = r.top + 3;
        dc.FillRect(r, TableViewHighlight);
    }
}

// Values of DisplayForm; the remaining form, 2, is the table of cells and is written as a literal
// below.
constexpr int TableViewChartForm = 1;
constexpr int TableViewMapForm = 3;
constexpr int TableViewTwoCriteriaChart = 15;

// The label being dragged on a chart or a map (one at a time: the view
// holds the mouse capture meanwhile).
struct TableViewDrag
{
    // A null window means no drag is under way. The move and end handlers compare it with their
    // own window, so mouse messages without a drag fall through harmlessly.
    platform::HWND window = nullptr;
    ChartLabelKind kind = ChartLabelKind::None;
    int index = 0;
    // The frame that follows the mouse; start stays at the press while last advances with every
    // move.
    platform::Rect focus;
    platform::Point start;
    platform::Point last;
};
TableViewDrag& TableViewDragging()
{
    static TableViewDrag drag;
    return drag;
}

// A dotted frame drawn over the repainted view (no inversion to undo).
void TableViewDrawFocus(platform::DeviceContext& dc, const platform::Rect& r)
{
    // Paints every second pixel: an edge from 10 to 15 gets dots at 10, 12 and 14. Right and
    // bottom are exclusive, so the far edges are drawn at right - 1 and bottom - 1.
    for (int x = r.left; x < r.right; x += 2)
    {
        dc.FillRect(platform::Rect{x, r.top, x + 1, r.top + 1}, 0x00000000);
        dc.FillRect(platform::Rect{x, r.bottom - 1, x + 1, r.bottom}, 0x00000000);
    }
    for (int y = r.top; y < r.bottom; y += 2)
    {
        dc.FillRect(platform::Rect{r.left, y, r.left + 1, y + 1}, 0x00000000);
        dc.FillRect(platform::Rect{r.right - 1, y, r.right, y + 1}, 0x00000000);
    }
}

// The draggable label under the point: on a map the row labels, then the
// column labels; on the two-criteria chart its point labels.
bool TableViewLabelAt(const ResultTable& t, platform::Point p, TableViewDrag& drag)
{
    ChartLabelKind rows = ChartLabelKind::None;
    ChartLabelKind columns = ChartLabelKind::None;
    if (t.DisplayForm == TableViewMapForm)
    {
        rows = ChartLabelKind::MapRow;
        columns = ChartLabelKind::MapColumn;
    }
    else if (t.DisplayForm == TableViewChartForm && t.Profile[23] == TableViewTwoCriteriaChart)
    {
        rows = ChartLabelKind::PointRow;
        columns = ChartLabelKind::PointColumn;
    }
    else
        return false;
    ResultCharts& charts = Service<ResultCharts>::Get();
    const int counts[] = {ResultTableDataRows(t), ResultTableDataColumns(t)};
    const ChartLabelKind kinds[] = {rows, columns};
    // The first hit wins, so where labels overlap a row label is taken before a column label, and
    // a lower number before a higher one. Only kind, index and focus are filled in here; the
    // caller adds the window and the points.
    for (int axis = 0; axis < 2; axis++)
        for (int k = 1; k <= counts[axis]; k++)
        {
            platform::Rect r;
            if (charts.LabelRect(t, kinds[axis], k, &r) && r.Contains(p))
            {
                drag.kind = kinds[axis];
                drag.index = k;
                drag.focus = r;
                return true;
            }
        }
    return false;
}

// Works on a local drag and copies it to the shared one only after a label was hit, so a press on
// empty space neither captures the mouse nor disturbs the shared state.
void TableViewStartDrag(platform::HWND window, platform::Point p)
{
    const ResultTable* t = CurrentResult();
    TableViewDrag drag;
    if (t == nullptr || !TableViewLabelAt(*t, p, drag))
        return;
    drag.window = window;
    drag.start = p;
    drag.last = p;
    TableViewDragging() = drag;
    (void)platform::SetCapture(window);
    (void)platform::InvalidateRect(window, nullptr, true);
}

void TableViewMoveDrag(platform::HWND window, platform::Point p)
{
    TableViewDrag& drag = TableViewDragging();
    if (drag.window != window)
        return;
    // Shifts the frame by the step since the last move, not since the start. From a press at (100,
    // 50), moves to (110, 50) and (115, 55) shift it by (10, 0) and then (5, 5).
    drag.focus.Offset(p.x - drag.last.x, p.y - drag.last.y);
    drag.last = p;
    (void)platform::InvalidateRect(window, nullptr, true);
}

void TableViewEndDrag(platform::HWND window, platform::Point p)
{
    // A copy, not a reference: the shared drag is reset below, yet the kind, index and start point
    // are still needed to move the label.
    TableViewDrag drag = TableViewDragging();
    if (drag.window != window)
        return;
    TableViewDragging() = TableViewDrag{};
    (void)platform::ReleaseCapture();
    ResultTable* t = CurrentResult();
    // The label moves once, by the whole way from press to release; a press at (100, 50) released
    // at (115, 55) gives (15, 5). A click without movement leaves the label alone and only
    // repaints to remove the frame.
    const platform::Point by{p.x - drag.start.x, p.y - drag.start.y};
    if (t != nullptr && (by.x != 0 || by.y != 0))
        Service<ResultCharts>::Get().MoveLabel(*t, drag.kind, drag.index, by);
    (void)platform::InvalidateRect(window, nullptr, true);
}

platform::Point TableViewPoint(platform::LPARAM lParam)
{
    // The GET_X and GET_Y forms keep the sign; while the mouse is captured, coordinates left of or
    // above the client area are negative.
    return {platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)};
}

void TableViewPaint(platform::HWND window)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    if (CurrentResult() != nullptr && CurrentResult()->DisplayForm != 2)
    {
        // The charts take the scroll origin as it is, whereas the table below is given a starting
        // point with the origin already subtracted.
        Service<ResultCharts>::Get().Draw(*dc, *CurrentResult(), TableViewOrigin(window));
        if (TableViewDragging().window == window)
            TableViewDrawFocus(*dc, TableViewDragging().focus);
    }
    else if (CurrentResult() != nullptr)
    {
        const platform::Point origin = TableViewOrigin(window);
        // Only what falls in the paint rectangle is drawn: the cost follows
        // the window, not the table.
        (void)PaintResultTable(*dc, {ResultDrawingMargin - origin.x, ResultDrawingMargin - origin.y});
        (void)DrawResultNotes(*dc);
        TableViewDrawSelection(*dc, *CurrentResult());
    }
    (void)platform::EndPaint(window, &paint);
}

void TableViewScrollBy(platform::HWND window, unsigned code, int thumb, bool horizontal)
{
    const int bar = horizontal ? platform::SB_HORZ : platform::SB_VERT;
    // A reference into the map, so that the new position is kept for the next paint.
    TableViewScroll& scroll = TableViewScrolls()[window];
    (void)ScrollWindowPosition(window, bar, horizontal ? scroll.x : scroll.y, code, thumb);
}

// The label under the point: rows first (with their left band), then columns.
void TableViewHit(const ResultTable& t, platform::Point p, int& axis, int& index)
{
    // Axis 0 with index 0 is the answer for a point on no label; ClickTableElement then clears the
    // selection.
    axis = 0;
    index = 0;
    for (int i = 1; i <= t.RowCount && i < ResultSlots; i++)
    {
        platform::Rect r = ResultCellRect(i, 0);
        platform::Rect band = r;
        // Widens the row label by 15 to the left, so that a click just beside it still selects the
        // row.
        band.left = r.left - 15;
        if (r.Contains(p) || band.Contains(p))
        {
            axis = SelectionRows;
            index = i;
            return;
        }
    }
    for (int j = 1; j <= t.ColumnCount && j < ResultSlots; j++)
        if (ResultCellRect(0, j).Contains(p))
        {
            axis = SelectionColumns;
            index = j;
            return;
        }
}

void TableViewClick(platform::HWND window, platform::WPARAM keys, platform::LPARAM lParam)
{
    ResultTable* t = CurrentResult();
    if (t == nullptr || t->DisplayForm != 2)
        return;
    const platform::Point p{platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam)};
    int axis = 0;
    int index = 0;
    // The last drawing's rectangles are where the table was painted, scroll included.
    TableViewHit(*t, p, axis, index);
    const bool extend = (keys & (platform::MK_SHIFT | platform::MK_CONTROL)) != 0;
    // A refused click changes nothing in the table, so it returns before the title is cleared and
    // the view repainted.
    if (ClickTableElement(*t, axis, index, extend) == TableClick::Refused)
    {
        PlayAlertSound(TableViewRefusedSound);
        return;
    }
    // The chart's title follows the selection: the chart makes its default one again.
    t->subtitle.clear();
    (void)platform::InvalidateRect(window, nullptr, true);
    // The buttons that need a selection follow it.
    if (platform::HWND owner = platform::GetParent(window); owner != nullptr && owner == AnalysisWindow())
        UpdateAnalysisButtons(owner);
}

} // namespace

// Gives entries 1..R + 1 and 1..C + 1 a line style, entry 0 staying 0. The outer entries get style
// 1 first and the switch then overwrites them for some kinds, so the order matters. Kinds without
// a case keep 0 for their inner entries.
SeparatorStyles SetSeparatorStyles(const ResultTable& t)
{
    // Stopping at ResultSlots - 2 keeps R + 1 and C + 1 below ResultSlots, and a negative count
    // becomes 0.
    const int R = std::clamp(t.RowCount, 0, ResultSlots - 2);
    const int C = std::clamp(t.ColumnCount, 0, ResultSlots - 2);
    SeparatorStyles s;
    s.rows.assign(static_cast<std::size_t>(R + 2), 0);
    s.columns.assign(static_cast<std::size_t>(C + 2), 0);
    for (int k : {1, R, R + 1})
        TableViewFill(s.rows, k, k, 1);
    for (int k : {1, C, C + 1})
        TableViewFill(s.columns, k, k, 1);
    switch (t.Kind)
    {
    case 1:
        TableViewFill(s.rows, 2, R - 1, 3);
        // Alternates the inner columns: with C = 5, entries 2, 3 and 4 get styles 1, 2 and 1.
        for (int k = 2; k <= C - 1; k++)
            TableViewFill(s.columns, k, k, k % 2 == 0 ? 1 : 2);
        break;
    case 2: case 15: case 20: case 21:
        TableViewFill(s.rows, 2, R - 1, 3);
        TableViewFill(s.columns, 2, C - 1, 3);
        break;
    case 3: case 7: case 23:
        TableViewFill(s.rows, 2, R, 3);
        TableViewFill(s.columns, 1, C, 2);
        break;
    case 4:
        TableViewFill(s.rows, 2, R, 1);
        TableViewFill(s.columns, 2, C - 1, 3);
        break;
    case 5:
        TableViewFill(s.rows, 2, R - 1, 3);
        TableViewFill(s.columns, 2, C, 3);
        TableViewFill(s.columns, 1, 1, 2);
        // A flagged column k sets the style of entry k + 1. With C = 5 and only column 3 flagged,
        // entries 1 to 6 end as 2, 3, 3, 2, 3, 1. This must follow the fill of 2..C, which would
        // overwrite it.
        for (int k = 1; k <= C; k++)
            if (t.ColumnFlags[static_cast<std::size_t>(k)] & TableViewGroupBoundary)
                TableViewFill(s.columns, k + 1, k + 1, 2);
        break;
    case 6:
        TableViewFill(s.rows, 2, R - 1, 3);
        TableViewFill(s.columns, 1, C, 2);
        break;
    case 19:
        TableViewFill(s.rows, 2, R - 1, 1);
        TableViewFill(s.columns, 1, C, 3);
        // The first and last columns are set after the fill of 1..C with 3, which includes both.
        TableViewFill(s.columns, 1, 1, 2);
        TableViewFill(s.columns, C, C, 2);
        break;
    default: break;
    }
    return s;
}

int HeaderLineCount(int kind) { return kind == 6 ? 3 : 2; }

bool KindHasCharts(int kind) { return kind != 7 && kind != 12 && kind != 14; }

// Not the same set as KindHasCharts: kind 7 has tests but no charts, kind 23 has charts but no
// tests, and kinds 12 and 14 have neither.
bool KindHasTests(int kind) { return kind != 12 && kind != 14 && kind != 23; }

// Counts only marks within the table's present rows or columns; without a selection axis the marks
// are ignored and the result is 0.
int SelectedElementCount(const ResultTable& t)
{
    if (t.SelectionAxis != SelectionRows && t.SelectionAxis != SelectionColumns)
        return 0;
    int count = 0;
    const int last = std::min(TableViewAxisCount(t, t.SelectionAxis), ResultSlots - 1);
    for (int k = 1; k <= last; k++)
        count += t.SelectionMarks[static_cast<std::size_t>(k)] ? 1 : 0;
    return count;
}

// A plain click replaces the selection, and off a label it just clears it. An extending click
// toggles one mark, but only on the axis already selected, since a selection never mixes rows and
// columns. With nothing selected yet, extending acts like a plain click.
TableClick ClickTableElement(ResultTable& t, int axis, int index, bool extend)
{
    const bool onLabel = (axis == SelectionRows || axis == SelectionColumns) && index >= 1 &&
                         index <= TableViewAxisCount(t, axis) && index < ResultSlots;
    if (extend && SelectedElementCount(t) > 0 && onLabel)
    {
        if (axis != t.SelectionAxis)
            return TableClick::Refused;
        int& mark = t.SelectionMarks[static_cast<std::size_t>(index)];
        mark = mark ? 0 : 1;
        // Removing the last mark also frees the axis. With rows 2 and 4 selected, extending clicks
        // on both leave axis 0, and the next extending click may pick a column.
        if (SelectedElementCount(t) == 0)
            t.SelectionAxis = 0;
        // Once the user has changed the selection it is no longer automatic, so
        // PrepareChartSelection will not drop it when the chart type changes.
        t.StateWord &= ~AutomaticSelectionBit;
        return TableClick::Toggled;
    }
    ResetTableSelection(t);
    t.StateWord &= ~AutomaticSelectionBit;
    if (!onLabel)
        return TableClick::Cleared;
    t.SelectionAxis = axis;
    t.SelectionMarks[static_cast<std::size_t>(index)] = 1;
    return TableClick::Selected;
}

// Pie and ring charts get row 1 selected when nothing is, and the automatic bit records that the
// program chose it. Any other chart type then drops that selection, but leaves one the user made,
// because clicks clear the bit.
void PrepareChartSelection(ResultTable& t)
{
    if (t.Kind == 1 || t.Kind == 13)
        return;
    const int type = t.ChartType();
    if (type == TableViewPieChart || type == TableViewRingChart)
    {
        // An existing selection on either axis is kept, and a table with at most one row gets no
        // automatic one.
        if (SelectedElementCount(t) == 0 && t.RowCount > 1)
        {
            ResetTableSelection(t);
            t.SelectionAxis = SelectionRows;
            t.SelectionMarks[1] = 1;
            t.StateWord |= AutomaticSelectionBit;
        }
        return;
    }
    if (t.StateWord & AutomaticSelectionBit)
    {
        ResetTableSelection(t);
        t.StateWord &= ~AutomaticSelectionBit;
    }
}

platform::LRESULT TableViewProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_CREATE: TableViewScrolls()[window] = {}; return 0;
    case platform::WM_DESTROY:
        TableViewScrolls().erase(window);
        // Drops a drag that belongs to the closing window, since Windows can reuse a handle value
        // and a new view could otherwise inherit it.
        if (TableViewDragging().window == window)
            TableViewDragging() = TableViewDrag{};
        return 0;
    case platform::WM_PAINT: TableViewPaint(window); return 0;
    case platform::WM_HSCROLL:
    case platform::WM_VSCROLL:
        // The high word carries the thumb position and is read as signed 16 bits, so 0xFFFF
        // becomes -1.
        TableViewScrollBy(window, platform::LOWORD(wParam), static_cast<std::int16_t>(platform::HIWORD(wParam)),
                          message == platform::WM_HSCROLL);
        return 0;
    case platform::WM_LBUTTONDBLCLK:
    case platform::WM_RBUTTONDBLCLK:
    case platform::WM_MBUTTONDBLCLK:
        if (CurrentResult() != nullptr && CurrentResult()->DisplayForm == 2)
            (void)ListCellObservations(platform::GET_X_LPARAM(lParam), platform::GET_Y_LPARAM(lParam));
        else if (CurrentResult() != nullptr)
            OpenShownChartOptions(AnalysisWindow());
        return 0;
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
        // With no current result this goes to TableViewClick, which checks for null itself and
        // does nothing.
        if (CurrentResult() != nullptr && CurrentResult()->DisplayForm != 2)
            TableViewStartDrag(window, TableViewPoint(lParam));
        else
            TableViewClick(window, wParam, lParam);
        return 0;
    case platform::WM_MOUSEMOVE: TableViewMoveDrag(window, TableViewPoint(lParam)); return 0;
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONUP:
    case platform::WM_MBUTTONUP: TableViewEndDrag(window, TableViewPoint(lParam)); return 0;
    default: return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

void InstallTableView() { Handlers().viewProcedures[TableViewClass] = TableViewProc; }

// Turns the stored steps into a drawing offset; a window without an entry counts as unscrolled.
platform::Point TableViewOrigin(platform::HWND window)
{
    const auto found = TableViewScrolls().find(window);
    if (found == TableViewScrolls().end())
        return {};
    return {found->second.x * TableViewHorizontalStep, found->second.y * TableViewVerticalStep};
}

void UpdateTableViewScrollRanges(platform::HWND window)
{
    platform::Rect client;
    (void)platform::GetClientRect(window, &client);
    const ResultTableDrawing& drawn = LastResultDrawing();
    // The drawing's rectangles are in scrolled coordinates.
    const platform::Point origin = TableViewOrigin(window);
    // Adding the origin back gives the full size whatever the scroll position: a right edge last
    // drawn at 900 while scrolled by 100 means an extent of 1000. Without it the range would
    // shrink as the user scrolls. The notes count too when they reach further than the table.
    const platform::Rect extent{0, 0, std::max(drawn.tableRect.right, drawn.notesRect.right) + origin.x,
                                std::max(drawn.tableRect.bottom, drawn.notesRect.bottom) + origin.y};
    const ScrollRanges ranges = ResultScrollRanges(extent, {client.Width(), client.Height()},
                                                   {TableViewHorizontalStep, TableViewVerticalStep});
    (void)platform::SetScrollRange(window, platform::SB_HORZ, 0, ranges.horizontal, true);
    (void)platform::SetScrollRange(window, platform::SB_VERT, 0, ranges.vertical, true);
}

// The stored position and the scroll bars are separate, so both are set to 0; resetting only one
// would leave the thumb out of step with the drawing. It does not repaint the view.
void ResetTableViewScroll(platform::HWND window)
{
    TableViewScrolls()[window] = {};
    (void)platform::SetScrollPos(window, platform::SB_HORZ, 0, true);
    (void)platform::SetScrollPos(window, platform::SB_VERT, 0, true);
}

} // namespace quorin
