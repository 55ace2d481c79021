#pragma once

// The spreadsheet entry window "IDD_130_REPTABLEUR" over the grid model: the
// grid of one page of observations with its header row and row numbers
// (owner-drawn lists), the value of the current cell typed in edit 30 and
// stored at Enter, pages, column widths, transfer, replacement and the
// structure viewer. Its key filter is pushed on the shell's filter stack
// while it is open.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// 1 when the window ran, 0 when it did not open (no observation, or an empty stratum).
int RunSpreadsheetEntry(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
