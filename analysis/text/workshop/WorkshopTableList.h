#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

namespace platform
{
struct DRAWITEMSTRUCT;
}

// The list view of the workshop's table views ("Tableau lexical", "Mots
// spécifiques", "Bilan par contexte"): one column per TAB-separated cell of
// the header row, as wide as the table's two column widths give (the word
// columns and the value columns), each row drawn by the pane cell by cell.
namespace quorin
{

inline constexpr int TableListId = 44;
inline constexpr int FirstTableColumnWidth = 120;
inline constexpr int ValueTableColumnWidth = 50;
// The summary by category: its labels' column and its categories' columns.
inline constexpr int SummaryLabelColumnWidth = 300;
inline constexpr int SummaryValueColumnWidth = 80;

// The two widths in pixels, set again when the workshop opens.
struct TableColumnWidths
{
    int words = FirstTableColumnWidth;
    int values = ValueTableColumnWidth;
};
TableColumnWidths& CurrentTableColumnWidths();

// The width of column c of the shown table: the first column, and in the
// specific-words list every word column, takes the words' width; a value
// column of the specific-words list is one value wide, two when both the
// count and the index are shown.
int TableColumnWidth(int view, int column);
// The list emptied and filled: the first row gives the column titles.
void FillTableList(platform::HWND list, int view, const std::vector<std::string>& rows);
// The columns of the list set again from the widths.
void SetTableColumns(platform::HWND list, int view);
// F5 (+1) and Shift+F5 (-1, each width only while above 5) in the table views.
void ChangeTableColumnWidths(int step);
// The TAB-separated row of a list item ("" past the rows).
std::string TableListRow(int item);
// A row drawn cell by cell, each in its column's rectangle, framed and inset
// by 3 pixels: centred, the first column on the left, every column on the
// left in the specific-words list.
void DrawTableListRow(const platform::DRAWITEMSTRUCT& item);

} // namespace quorin
