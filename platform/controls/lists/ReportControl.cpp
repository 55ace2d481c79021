/*
 * Shows records in a window as a flat list of rows: the inherited record code makes the rows, and
 * the code here measures, draws, scrolls and prints them and turns mouse and keys into selection
 * changes and notifications. Handle receives the window messages and passes them on. Whenever the
 * rows are made again LayOutRows must follow, because drawing, hit testing and scrolling all read
 * the rowTops, topRow and widths it derives from them. The vertical position is the index of the
 * first shown row, not a pixel offset. Painting and printing share DrawHeader and DrawRows.
 */
#include "platform/controls/lists/ReportControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/print/PrintJob.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

using namespace controls;

constexpr int ReportIndent = 16;  // per tree level, and the expand button's room
constexpr int ReportIconWidth = 18;
constexpr int ReportTextPadding = 3;

// How far the mouse moves with the button held before a drag begins.
constexpr int ReportDragDistance = 4;

// DT_NOPREFIX keeps an ampersand in the text as it is, and text too long for the rectangle ends in
// an ellipsis. A column narrower than its padding gives right <= left and draws nothing.
void ReportText(DeviceContext& dc, const std::string& text, Rect rect, unsigned format)
{
    if (!text.empty() && rect.right > rect.left)
        dc.DrawText(text, rect, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

Rect ReportClientRect(HWND hwnd)
{
    Rect rect;
    (void)GetClientRect(hwnd, &rect);
    return rect;
}

} // namespace

// The class name is compared first because the window's state is then read as a ReportControl; a
// null window or one of another class gives null.
ReportControl* ReportControlOf(HWND hwnd)
{
    char name[32] = {};
    if (!hwnd || GetClassName(hwnd, name, sizeof name) <= 0 || std::string(name) != ReportControlClassName)
        return nullptr;
    return StateOf<ReportControl>(hwnd);
}

// Runs on WM_CREATE and again on WM_SETFONT. Row tops are multiples of rowHeight, so a caller that
// already has rows must lay them out again afterwards.
void ReportControl::Measure()
{
    font = ControlFont(hwnd);
    boldFont = CreateBoldFont(font);
    if (ClientDC dc{hwnd})
    {
        (void)dc->SelectFont(font);
        // Four pixels of air around the font's height, but at least 16: a font 13 high gives rows
        // of 17 and a header of 19.
        rowHeight = std::max(16, dc->GetTextMetrics().height + 4);
    }
    headerHeight = rowHeight + 2;
}

// Fills widths with one entry per column, 0 for a hidden one. Drawing and hit testing index widths
// by column, so this has to run again after the columns change.
void ReportControl::FitColumns(int width)
{
    const auto& columns = GetColumns();
    widths.assign(columns.size(), 0);
    int fixed = 0;
    int autoBase = 0;
    for (const ReportColumn& column : columns)
        if (column.visible)
            (column.autoSize ? autoBase : fixed) += column.width;
    // The auto-sized columns share what the fixed ones leave, in proportion to their widths.
    const int spare = std::max(0, width - fixed);
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        const ReportColumn& column = columns[i];
        if (!column.visible)
            continue;
        // With a width of 400, a fixed column of 100 and auto-sized ones of 50 and 100, spare is
        // 300 and autoBase 150, which gives 100 and 200. An auto-sized column does not go below
        // its own width, so in a narrow window the columns together can be wider than the client
        // area.
        widths[i] = column.autoSize && autoBase > 0 ? std::max(column.width, column.width * spare / autoBase)
                                                   : column.width;
    }
}

std::vector<int> ReportControl::GetColumnWidths() const { return widths; }

void ReportControl::PopulateRows() { PopulateRowsKeepingTop(0); }

// Populate clears the selection and the focus as it makes the rows; a caller that wants them kept
// goes through ToggleRow's path instead.
void ReportControl::PopulateRowsKeepingTop(int top)
{
    Populate();
    LayOutRows(top);
}

// Brings everything derived from the rows up to date without making them again. It also works
// before there is a window; then only the scroll bar and the redraw are skipped.
void ReportControl::LayOutRows(int top)
{
    // rowTops holds running sums and has one entry more than there are rows, so row r spans
    // rowTops[r] to rowTops[r + 1]. With rowHeight 18 and a preview on the second of three rows it
    // is 0, 18, 54, 72.
    rowTops.assign(1, 0);
    rowTops.reserve(GetRows().size() + 1);
    for (const ReportRow& row : GetRows())
    {
        const bool preview = row.record && !row.record->preview.empty();
        rowTops.push_back(rowTops.back() + rowHeight * (preview ? 2 : 1));
    }
    // The old top may lie past the end once rows have gone; with no rows topRow is 0, which still
    // indexes the single entry of rowTops.
    topRow = std::clamp(top, 0, std::max(0, static_cast<int>(GetRows().size()) - 1));
    FitColumns(clientWidth);
    UpdateScrollBar();
    if (hwnd)
        Redraw(hwnd);
}

// In client coordinates, after scrolling: a row above topRow gets a rectangle that starts above
// the header's lower edge, possibly at a negative y. A row out of range gives an empty rectangle.
Rect ReportControl::GetRowRect(int row) const
{
    if (row < 0 || row + 1 >= static_cast<int>(rowTops.size()))
        return Rect{};
    const int offset = rowTops[static_cast<std::size_t>(topRow)];
    return Rect{0, headerHeight + rowTops[static_cast<std::size_t>(row)] - offset, clientWidth,
                headerHeight + rowTops[static_cast<std::size_t>(row) + 1] - offset};
}

int ReportControl::RowAt(Point point) const
{
    if (point.y < headerHeight || rowTops.size() < 2)
        return -1;
    // From client to list coordinates: the header comes off and the height of the rows scrolled
    // away is added.
    const int y = point.y - headerHeight + rowTops[static_cast<std::size_t>(topRow)];
    // The first top greater than y belongs to the row after the one wanted. With tops 0, 18, 54,
    // 72, y = 18 finds 54 at index 2 and so row 1; y = 72 finds the end and so row 3, which the
    // check below turns into -1.
    const auto after = std::upper_bound(rowTops.begin(), rowTops.end(), y);
    const int row = static_cast<int>(after - rowTops.begin()) - 1;
    return row >= 0 && row + 1 < static_cast<int>(rowTops.size()) ? row : -1;
}

// Any row number may be passed, since it is clamped here; the wheel and scroll bar code relies on
// this and does not check its own sums.
void ReportControl::ScrollToRow(int row)
{
    const int count = static_cast<int>(GetRows().size());
    topRow = std::clamp(row, 0, std::max(0, count - 1));
    UpdateScrollBar();
    if (hwnd)
        Redraw(hwnd);
}

void ReportControl::UpdateScrollBar()
{
    if (!hwnd)
        return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The bar counts rows, not pixels: 100 rows give a range of 0 to 99, and a client height of
    // 380 with a header of 20 and rows of 18 gives a page of 20. Rows with a preview are counted
    // as one line in the page.
    info.nMax = std::max(0, static_cast<int>(GetRows().size()) - 1);
    const Rect client = ReportClientRect(hwnd);
    info.nPage = static_cast<UINT>(std::max(1, (client.Height() - headerHeight) / std::max(1, rowHeight)));
    info.nPos = topRow;
    (void)SetScrollInfo(hwnd, SB_VERT, &info, true);
}

void ReportControl::Notify(int code)
{
    NMHDR header;
    (void)SendNotify(hwnd, header, code);
}

// extend wins over add, so Ctrl and Shift together select a range. The parent is told last, when
// the new selection is in place and can be read back by its handler.
void ReportControl::SelectRowAndNotify(int row, bool add, bool extend)
{
    const bool changed = extend ? SelectRange(row) : SelectRow(row, add);
    if (hwnd)
        Redraw(hwnd);
    if (changed && hwnd)
        Notify(ReportNotifySelectionChanged);
}

// Calls LayOutRows and not PopulateRowsKeepingTop, because a second Populate would wipe the
// selection that SetRowExpanded has just restored. The reference target is dead after
// SetRowExpanded, which rebuilds the rows.
void ReportControl::ToggleRow(int row)
{
    if (row < 0 || row >= static_cast<int>(GetRows().size()))
        return;
    const ReportRow& target = GetRows()[static_cast<std::size_t>(row)];
    const int keepTop = topRow;
    // The rows are made again with their selection kept.
    SetRowExpanded(row, !target.expanded);
    LayOutRows(keepTop);
}

void ReportControl::DrawHeader(DeviceContext& dc, int top, int left)
{
    dc.FillRect(Rect{left, top, left + clientWidth, top + headerHeight}, palette.headerBackground);
    (void)dc.SelectFont(boldFont);
    (void)dc.SetTextColor(MakeColorRef(0, 0, 0));
    int x = left;
    const auto& columns = GetColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        if (widths[i] <= 0)
            continue;
        ReportText(dc, columns[i].caption, Rect{x + ReportTextPadding, top, x + widths[i] - 1, top + headerHeight},
                   DT_LEFT);
        x += widths[i];
    }
}

// Draws from firstRow until a row no longer fits above bottomLimit and leaves the last drawn row
// in lastDrawn, firstRow - 1 when there was none. With screen false the selection is not shown, as
// printing needs.
void ReportControl::DrawRows(DeviceContext& dc, int top, int left, int bottomLimit, int firstRow, int& lastDrawn,
                             bool screen)
{
    const auto& rows = GetRows();
    const auto& columns = GetColumns();
    int y = top;
    lastDrawn = firstRow - 1;
    for (int r = firstRow; r < static_cast<int>(rows.size()); ++r)
    {
        const int height = rowTops[static_cast<std::size_t>(r) + 1] - rowTops[static_cast<std::size_t>(r)];
        // The first row is drawn even when it is taller than the room, so that a printed page
        // makes progress; any later row that would cross the limit is left out whole.
        if (y + height > bottomLimit && r > firstRow)
            break;
        const ReportRow& row = rows[static_cast<std::size_t>(r)];
        const bool selectedRow = screen && IsRowSelected(r);
        const Rect line{left, y, left + clientWidth, y + rowHeight};
        if (!row.record)
        {
            dc.FillRect(Rect{left, y, left + clientWidth, y + height}, palette.headerBackground);
            (void)dc.SelectFont(boldFont);
            (void)dc.SetTextColor(selectedRow ? palette.selection : palette.groupText);
            ReportText(dc, (row.expanded ? "- " : "+ ") + row.groupCaption,
                       Rect{left + ReportTextPadding, y, left + clientWidth, y + rowHeight}, DT_LEFT);
        }
        else
        {
            const ColorRef fill = selectedRow ? palette.selection : palette.background;
            dc.FillRect(Rect{left, y, left + clientWidth, y + height}, fill);
            // A record's own colour, when not negative, holds even on a selected row; otherwise
            // the text is white on the selection and black elsewhere.
            const ColorRef text = row.record->textColour >= 0 ? static_cast<ColorRef>(row.record->textColour)
                                  : selectedRow                ? MakeColorRef(255, 255, 255)
                                                               : MakeColorRef(0, 0, 0);
            int x = left;
            for (std::size_t c = 0; c < columns.size(); ++c)
            {
                if (widths[c] <= 0)
                    continue;
                Rect cell{x + ReportTextPadding, y, x + widths[c] - 1, y + rowHeight};
                // At depth 2 the sign starts 3 + 32 pixels into the column and the text 16 further
                // on. That room is kept for records without children too, so texts of one depth
                // line up. OnButtonDown repeats this sum to find the sign, so both must change
                // together.
                if (static_cast<int>(c) == GetTreeColumn())
                {
                    cell.left += row.depth * ReportIndent;
                    if (!row.record->GetChildren().empty())
                    {
                        (void)dc.SelectFont(font);
                        (void)dc.SetTextColor(text);
                        ReportText(dc, row.expanded ? "-" : "+", Rect{cell.left, y, cell.left + ReportIndent, y + rowHeight},
                                   DT_LEFT);
                    }
                    cell.left += ReportIndent;
                }
                // A record need not have an item for each column; a missing one leaves its cell
                // blank.
                if (const ReportItem* item = row.record->FindItem(c))
                {
                    if (item->icon >= 0 && images)
                    {
                        (void)ImageList_Draw(images, item->icon, &dc, cell.left, y + (rowHeight - 15) / 2,
                                             ILD_TRANSPARENT);
                        cell.left += ReportIconWidth;
                    }
                    (void)dc.SelectFont(item->bold ? boldFont : font);
                    (void)dc.SetTextColor(text);
                    ReportText(dc, item->text, cell, DT_LEFT);
                }
                x += widths[c];
            }
            if (!row.record->preview.empty())
            {
                (void)dc.SelectFont(font);
                (void)dc.SetTextColor(selectedRow ? MakeColorRef(255, 255, 255) : palette.groupText);
                ReportText(dc, row.record->preview,
                           Rect{left + ReportIndent * (row.depth + 2), y + rowHeight, left + clientWidth, y + height},
                           DT_LEFT);
            }
        }
        (void)line;
        y += height;
        lastDrawn = r;
    }
}

void ReportControl::Paint()
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    DeviceContext& dc = *paint.Dc();
    const Rect client = paint.Client();
    dc.FillRect(client, palette.background);
    (void)dc.SetBkMode(TRANSPARENT);
    DrawHeader(dc, 0, 0);
    int last = 0;
    DrawRows(dc, headerHeight, 0, client.bottom, topRow, last, true);
}

// Prints with the window's clientWidth and column widths, so the control has to be laid out first.
// An empty list still gives one page with the captions, as the loop tests its condition at the
// end.
PrintError ReportControl::Print(const PrintSettings& settings)
{
    PrintJob job;
    const PrintError started = job.StartDoc(settings);
    if (started != PrintError::None)
        return started;
    int next = 0;
    const int count = static_cast<int>(GetRows().size());
    do
    {
        DeviceContext* dc = job.StartPage();
        if (!dc)
            return PrintError::OutOfOrder;
        (void)dc->SetBkMode(TRANSPARENT);
        // The rows at screen size, as many as the page holds below the captions.
        const int pageHeight = settings.dpi * 11;
        DrawHeader(*dc, 0, 0);
        int last = next - 1;
        // At 96 dpi pageHeight is 1056; below a header of 20, 57 rows of 18 end at 1046 and the
        // 58th would cross the limit, so it opens the next page.
        DrawRows(*dc, headerHeight, 0, pageHeight, next, last, false);
        // At least one row further each time, whatever DrawRows reports, so the loop ends.
        next = std::max(last + 1, next + 1);
        const PrintError ended = job.EndPage();
        if (ended != PrintError::None)
            return ended;
    } while (next < count && !job.IsPastRange());
    return job.EndDoc();
}

void ReportControl::OnButtonDown(UINT message, UINT keys, Point point)
{
    SetFocus(hwnd);
    const int row = RowAt(point);
    if (message == WM_RBUTTONDOWN)
    {
        // A right click inside a multiple selection leaves it whole for a context menu; on an
        // unselected row it selects that row alone. The notification also goes out for a click on
        // empty space.
        if (row >= 0 && !IsRowSelected(row))
            SelectRowAndNotify(row, false, false);
        Notify(ReportNotifyRightClick);
        return;
    }
    if (row < 0)
        return;
    const ReportRow& target = GetRows()[static_cast<std::size_t>(row)];
    // A group row counts as a button over its whole width. In a record only the ReportIndent
    // pixels where DrawRows puts the sign count, and only when it has children.
    const bool onButton = !target.record ||
                          (!target.record->GetChildren().empty() && GetTreeColumn() >= 0 && [&] {
                              int x = 0;
                              for (int c = 0; c < GetTreeColumn(); ++c)
                                  x += widths[static_cast<std::size_t>(c)];
                              x += ReportTextPadding + target.depth * ReportIndent;
                              return point.x >= x && point.x < x + ReportIndent;
                          }());
    // A single click on a group row falls through to plain selection, and only a double click
    // toggles it; a record's sign toggles on the first click.
    if (message == WM_LBUTTONDBLCLK || (onButton && message == WM_LBUTTONDOWN && target.record))
    {
        // The rows are rebuilt by ToggleRow, so target must not be read after this.
        if (onButton || !target.record)
            ToggleRow(row);
        Notify(ReportNotifyDoubleClick);
        return;
    }
    SelectRowAndNotify(row, (keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
    Notify(ReportNotifyClick);
    // A Ctrl click that has just deselected the row does not arm a drag, since there the row is no
    // part of what would be carried.
    dragArmed = IsRowSelected(row);
    dragStart = point;
}

void ReportControl::OnMouseMove(UINT keys, Point point)
{
    if (!dragArmed)
        return;
    // The release may have happened over another window, where no WM_LBUTTONUP arrives here; the
    // key state tells.
    if ((keys & MK_LBUTTON) == 0)
    {
        dragArmed = false;
        return;
    }
    // The distance is the sum of both directions: 3 across and 1 down is still a click, 3 and 2
    // begins a drag.
    if (std::abs(point.x - dragStart.x) + std::abs(point.y - dragStart.y) <= ReportDragDistance)
        return;
    // Disarmed before the parent is told, so moves that arrive while it handles the notification
    // do not send another.
    dragArmed = false;
    Notify(ReportNotifyBeginDrag);
}

bool ReportControl::OnKey(UINT key)
{
    const int count = static_cast<int>(GetRows().size());
    const int focus = GetFocusedRow();
    switch (key)
    {
    case VK_UP:
    case VK_DOWN:
    {
        // With no focused row focus is -1, and either key goes to row 0. In an empty list row 0 is
        // refused by the selection code.
        const int row = std::clamp(focus + (key == VK_UP ? -1 : 1), 0, std::max(0, count - 1));
        SelectRowAndNotify(row, false, ShiftDown());
        const Rect rect = GetRowRect(row);
        if (row < topRow || rect.bottom > ReportClientRect(hwnd).bottom)
            ScrollToRow(key == VK_UP ? row : std::max(0, row - 1));
        return true;
    }
    case VK_LEFT:
    case VK_RIGHT:
        // Left acts only on an expanded row and Right only on a collapsed one. The keys count as
        // handled even when nothing changes.
        if (focus >= 0 && GetRows()[static_cast<std::size_t>(focus)].expanded == (key == VK_LEFT))
            ToggleRow(focus);
        return true;
    default:
        return false;
    }
}

LRESULT ReportControl::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    hwnd = window;
    switch (message)
    {
    case WM_CREATE:
        Measure();
        clientWidth = ReportClientRect(hwnd).Width();
        return 0;
    // The default procedure sees the font first, then Measure asks for the window's font again;
    // the new row height makes all row tops stale.
    case WM_SETFONT:
        (void)DefWindowProc(hwnd, message, wParam, lParam);
        Measure();
        PopulateRowsKeepingTop(topRow);
        return 0;
    // Row tops do not depend on the width, so only the columns and the scroll bar's page are
    // worked out again.
    case WM_SIZE:
        clientWidth = LOWORD(static_cast<std::uintptr_t>(lParam));
        FitColumns(clientWidth);
        UpdateScrollBar();
        Redraw(hwnd);
        return 0;
    case WM_PAINT: Paint(); return 0;
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    // Without this a dialog would take the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        OnButtonDown(message, static_cast<UINT>(wParam), Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        dragArmed = false;
        return 0;
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_MOUSEWHEEL:
        // The high word is signed, positive when turned away from the user. One notch of 120 moves
        // three rows, and multiplying before dividing lets a fine wheel's 40 still move one.
        ScrollToRow(topRow - 3 * static_cast<short>(HIWORD(static_cast<std::uintptr_t>(wParam))) / WHEEL_DELTA);
        return 0;
    case WM_VSCROLL:
    {
        const int code = LOWORD(static_cast<std::uintptr_t>(wParam));
        const int page = std::max(1, (ReportClientRect(hwnd).Height() - headerHeight) / std::max(1, rowHeight));
        int row = topRow;
        if (code == SB_LINEUP) row -= 1;
        else if (code == SB_LINEDOWN) row += 1;
        else if (code == SB_PAGEUP) row -= page;
        else if (code == SB_PAGEDOWN) row += page;
        else if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) row = HIWORD(static_cast<std::uintptr_t>(wParam));
        else if (code == SB_TOP) row = 0;
        else if (code == SB_BOTTOM) row = static_cast<int>(GetRows().size());
        ScrollToRow(row);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ReportControlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWithState<ReportControl>(hwnd, message, wParam, lParam,
                                            [](HWND window, ReportControl& control, UINT m, WPARAM w, LPARAM l) {
                                                return control.Handle(window, m, w, l);
                                            });
}

// CS_DBLCLKS is needed for the window to get WM_LBUTTONDBLCLK at all.
bool RegisterReportControlClass()
{
    return RegisterControlClass(ReportControlClassName, ReportControlWindowProc, CS_DBLCLKS);
}

} // namespace platform
