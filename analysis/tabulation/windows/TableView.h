#pragma once

#include "analysis/document/ScrollSteps.h"
#include "platform/win/WinTypes.h"

#include <vector>

// The table view (window class "QUORIN TRI"): what the table drawing asks of
// the result kind (separator styles, header lines, sample widths), the
// scrolling arithmetic, the selection by clicks on the labels, the automatic
// selection of pie charts, and the window procedure that paints the current
// table with its notes and its selection.
namespace quorin
{

struct ResultTable;

inline constexpr const char* TableViewClass = "QUORIN TRI";
inline constexpr int TableViewHorizontalStep = 40;
inline constexpr int TableViewVerticalStep = 10;
inline constexpr int TableViewPageSteps = ScrollPageSteps;
// Selection axes of the table.
inline constexpr int SelectionRows = 1;
inline constexpr int SelectionColumns = 2;
// The state bit of an automatic selection (pie and ring charts).
inline constexpr unsigned AutomaticSelectionBit = 8;

// One style code (1, 2 or 3) per row and column, from 1 to the count + 1
// (index 0 unused).
struct SeparatorStyles
{
    std::vector<int> rows;
    std::vector<int> columns;
};
SeparatorStyles SetSeparatorStyles(const ResultTable& table);
int HeaderLineCount(int kind);
bool KindHasCharts(int kind);
bool KindHasTests(int kind);


// What a click on a label did.
enum class TableClick
{
    Selected, // the element alone is selected
    Toggled,  // added to or removed from the selection
    Cleared,  // a click outside every label: nothing selected
    Refused,  // an element of the other kind while extending: only a beep
};
int SelectedElementCount(const ResultTable& table);
// axis 0 for a click outside the labels; extend with Shift or Ctrl held.
TableClick ClickTableElement(ResultTable& table, int axis, int index, bool extend);
// Pies and rings of tables other than kinds 1 and 13 select their first
// element when nothing is; other chart types drop that automatic selection.
void PrepareChartSelection(ResultTable& table);

platform::LRESULT TableViewProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam);
// The view's window procedure for its class; the main window registers it.
void InstallTableView();
// The scroll origin of a view window, in pixels.
platform::Point TableViewOrigin(platform::HWND window);
// Sets the view's scroll ranges from the drawn extent of the current table.
void UpdateTableViewScrollRanges(platform::HWND window);
// Both scroll positions back to 0: the view draws from the origin again.
void ResetTableViewScroll(platform::HWND window);

} // namespace quorin
