#pragma once

#include "platform/win/WinTypes.h"

// The editing dialogs of the shown table: its dimensions ("IDD_160_DIMTAB"),
// the title of its marked row or column ("IDD_160_RENAME", Ctrl+Enter breaks
// the line) and the order of its rows or columns ("IDD_160_ORDAPLAT" for flat
// tables, "IDD_161_ORDCROISE" for the others).
namespace quorin
{

struct ResultTable;

inline constexpr const char* TableDimensionsTemplate = "IDD_160_DIMTAB";
inline constexpr const char* RenameElementTemplate = "IDD_160_RENAME";
inline constexpr const char* OrderCrossTemplate = "IDD_161_ORDCROISE";
inline constexpr const char* OrderFlatTemplate = "IDD_160_ORDAPLAT";

enum TableDimensionsControl : int
{
    DimensionsColumnWidth = 8,
    DimensionsTitleWidth = 9,
    DimensionsHeadingLines = 11,
};

enum RenameControl : int
{
    RenameEdit = 3,
};
inline constexpr int RenameCapacity = 512;

enum OrderControl : int
{
    OrderDescending = 3,
    OrderAscending = 4,
    OrderByTotalRow = 9,
    OrderByTotalColumn = 10,
    OrderBySelected = 11,
    OrderByFirstCitation = 12,
    OrderByAllCitations = 13,
};

// The sort direction, descending when the program starts and kept after.
bool& OrderDescendingChoice();

// "Dimensions" in the table form: 1 after OK, the widths and heading lines stored.
[[nodiscard]] int EditTableDimensions();
// "Renommer" with one element marked: 1 after OK, the element retitled (an
// empty title is refused), the widths back to automatic.
[[nodiscard]] int RenameMarkedElement();
// Whether the kind's rows or columns are ordered here (flat, cross and
// juxtaposed tables, tables of counts and of numeric questions).
bool OrdersTableElements(int kind);
// The kinds whose elements keep their order: "Ordonner" says so.
bool RefusesOrdering(int kind);
// "Ordonner": 1 after OK, the rows or columns sorted by the chosen key.
[[nodiscard]] int OrderTableElements();
// The sort the order dialog asks: rows by a column key (axis 2) or columns
// by a row key (axis 1); kinds 1, 5 and 19 never move their columns.
void SortTableElements(ResultTable& table, bool descending, int keyAxis, int key);

// Exchanging two marked elements, by kind: most kinds swap the rows or
// columns themselves; the means and characteristics tables swap through
// their own records; compound and closed-question summary tables refuse.
enum class SwapOutcome
{
    Swapped,
    SwappedInPlace,
    Refused,
    Unchanged,
};
SwapOutcome SwapTableElements(ResultTable& table, int a, int b);
// Exchanges the first two marked rows (columns) of the current table, then
// recomputes and redraws it; a refused exchange says so. 1 when done.
int SwapMarkedElements();

platform::INT_PTR TableDimensionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM lParam);
platform::INT_PTR RenameElementDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam);
platform::INT_PTR OrderElementsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam);

} // namespace quorin
