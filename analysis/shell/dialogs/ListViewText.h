#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// A report list view filled from a text of CR-separated lines and
// TAB-separated columns, and its column widths fitted to their contents.
namespace quorin
{

// Width codes of FitListViewColumns.
inline constexpr int FitColumnsToContent = 0;
inline constexpr int FitColumnsToContentAndHeader = -1;

// 0: each column as wide as its widest item; -1 (or another negative code):
// its items and its title.
void FitListViewColumns(platform::HWND list, int widthCode);
// One entry per column: -1 keeps the column fitted to its items; 0 gives the
// common width (the widest fitted column among those not -1); n > 0 gives
// the larger of that and the width of the first n characters of the title
// (the last such column decides).
void FitListViewColumns(platform::HWND list, const std::vector<int>& entries);

// Empties the list and fills it: with the header flag the first line gives
// the column titles, else they read "V1", "V2"...; with a caption window the
// text's first line is its caption and not a row. formats (or none) gives
// each column's alignment; widths is FitListViewColumns' width code.
// The number of rows.
int FillListViewFromText(platform::HWND caption, platform::HWND list, const std::string& text,
                         const std::vector<int>* formats, int widths, bool header);

// The line with a blank written into each empty TAB-separated field, so that
// the fields after it keep their columns in a list filled from it.
std::string BlankEmptyListCells(const std::string& line);

} // namespace quorin
