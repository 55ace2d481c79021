/*
 * Keeps a copy of the table on show and presents it in a list view. FillTableList stores the rows,
 * makes the columns from the header and gives each item its row number as item data;
 * DrawTableListRow uses that number to find the text again in the stored copy. Column widths come
 * from one shared pair of values, so a width change needs neither the caller nor a new count.
 */
#include "analysis/text/workshop/WorkshopTableList.h"

#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

struct TableListState
{
    int view = LexicalTableView;
    std::vector<std::string> rows; // the header first
};

TableListState& Shown()
{
    static TableListState shown;
    return shown;
}

// The cells of a row, the empty ones kept so that each stays in its column.
std::vector<std::string> Cells(const std::string& row)
{
    return SplitText(row, '\t');
}

bool SpecificWords(int view)
{
    return view == SpecificWordsView;
}

} // namespace

TableColumnWidths& CurrentTableColumnWidths()
{
    static TableColumnWidths widths;
    return widths;
}

// The summary's columns keep their distance from the base widths: after one step of +1 the words'
// width is 121 and the values' 51, so its label column is 121 - 120 + 300 = 301 and the others 51
// - 50 + 80 = 81.
int TableColumnWidth(int view, int column)
{
    const TableColumnWidths& w = CurrentTableColumnWidths();
    // The summary's labels are long: its columns are wider, and follow the same steps.
    if (view == ContextSummaryView && !Workshop().expressionMode)
        return column == 0 ? w.words - FirstTableColumnWidth + SummaryLabelColumnWidth
                           : w.values - ValueTableColumnWidth + SummaryValueColumnWidth;
    if (column == 0)
        return w.words;
    if (!SpecificWords(view))
        return w.values;
    const LexicalTableSettings& settings = LexicalTableOptions();
    const bool count = settings.Has(ShowCount);
    const bool value = settings.Has(ShowValue);
    // Without a shown value every column holds words; else a "Nb." column follows each.
    if (!count && !value)
        return w.words;
    // Words stand in the even columns, their figures in the odd ones. With both figures shown at
    // the initial width, an odd column takes 2 * 50 = 100 pixels.
    if (column % 2 == 0)
        return w.words;
    return count && value ? 2 * w.values : w.values;
}

void SetTableColumns(HWND list, int view)
{
    if (list == nullptr)
        return;
    // Counted from the header row: a column may have an empty title.
    const TableListState& shown = Shown();
    const int columns = shown.rows.empty() ? 0 : static_cast<int>(Cells(shown.rows.front()).size());
    for (int c = 0; c < columns; c++)
        (void)platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, static_cast<platform::WPARAM>(c),
                                    TableColumnWidth(view, c));
    (void)platform::InvalidateRect(list, nullptr, true);
}

void FillTableList(HWND list, int view, const std::vector<std::string>& rows)
{
    // Stored before the null test, so that TableListRow answers even without a list control.
    TableListState& shown = Shown();
    shown.view = view;
    shown.rows = rows;
    if (list == nullptr)
        return;
    ClearListView(list);
    (void)platform::SendMessage(list, platform::WM_SETREDRAW, 0, 0);
    const std::vector<std::string> titles = rows.empty() ? std::vector<std::string>{} : Cells(rows.front());
    for (std::size_t c = 0; c < titles.size(); c++)
        (void)InsertListViewColumn(list, titles[c], c == 0 || SpecificWords(view) ? platform::LVCFMT_LEFT
                                                                                   : platform::LVCFMT_CENTER,
                                   static_cast<int>(c));
    // Row 0 has become the titles. The item data is the index in the stored rows, so the first
    // item carries 1.
    for (std::size_t r = 1; r < rows.size(); r++)
    {
        const std::vector<std::string> cells = Cells(rows[r]);
        const int item = AppendListViewRow(list, cells);
        SetListViewItemData(list, item, static_cast<platform::LPARAM>(r));
    }
    (void)platform::SendMessage(list, platform::WM_SETREDRAW, 1, 0);
    // Comes after redrawing is switched on again, because it also invalidates the list and so
    // paints the new rows.
    SetTableColumns(list, view);
}

// Each width is tested on its own: with steps of -1, one that has reached 5 stays there while the
// other can still shrink. The new widths are kept even when no pane is open to show them.
void ChangeTableColumnWidths(int step)
{
    TableColumnWidths& w = CurrentTableColumnWidths();
    for (int* width : {&w.words, &w.values})
        if (step > 0 || *width > 5)
            *width += step;
    if (const HWND pane = Workshop().lexiconPane)
        SetTableColumns(platform::GetDlgItem(pane, TableListId), Shown().view);
}

std::string TableListRow(int item)
{
    const std::vector<std::string>& rows = Shown().rows;
    // Skips the header: item 0 is rows[1]. The test for a negative item matters, since -1 would
    // otherwise lead to the header itself.
    const std::size_t row = static_cast<std::size_t>(item) + 1;
    return item >= 0 && row < rows.size() ? rows[row] : std::string();
}

void DrawTableListRow(const platform::DRAWITEMSTRUCT& item)
{
    if (item.hDC == nullptr)
        return;
    platform::DeviceContext& dc = *item.hDC;
    const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
    dc.FillRect(item.rcItem, platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW));
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)dc.SetTextColor(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
    const int view = Shown().view;
    const platform::BrushHandle frame = platform::CreateSolidBrush(platform::GetSysColor(platform::COLOR_BTNFACE));
    // The item data already counts the header and TableListRow adds one again, hence the -1.
    const std::vector<std::string> cells = Cells(TableListRow(static_cast<int>(item.itemData) - 1));
    int left = item.rcItem.left;
    for (std::size_t c = 0; c < cells.size(); c++)
    {
        // Asked of the list instead of computed, so that the cells stay under their titles
        // whatever width the column really has.
        const int width = static_cast<int>(platform::SendMessage(item.hwndItem, platform::LVM_GETCOLUMNWIDTH,
                                                                  static_cast<platform::WPARAM>(c), 0));
        const platform::Rect cell{left, item.rcItem.top, left + width, item.rcItem.bottom};
        dc.FrameRect(cell, *frame);
        // In a column narrower than 6 pixels the right edge would pass left of the left one;
        // std::max makes the text rectangle empty instead.
        platform::Rect text{cell.left + 3, cell.top, std::max(cell.left + 3, cell.right - 3), cell.bottom};
        const unsigned align = c == 0 || SpecificWords(view) ? platform::DT_LEFT : platform::DT_CENTER;
        (void)dc.DrawText(cells[c], text,
                          platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX | align);
        left += width;
    }
    if ((item.itemState & platform::ODS_FOCUS) != 0)
        dc.DrawFocusRect(item.rcItem);
}

} // namespace quorin
