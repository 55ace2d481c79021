#pragma once

#include "analysis/document/entry/EntryLayout.h"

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

// How a control follows the window's growth: the grid grows both ways, the
// header wider and the row numbers taller; the question combo and edit 10
// move right; "&Fermer", the radio buttons and "Structure de l'enquête..."
// with the bottom-right corner; the status line, the page buttons and the
// controls of the cell and of the bottom row move down.
EntryControlGrowth GridControlGrowthOf(int id);

// 1 when the window ran, 0 when it did not open (no observation, or an empty stratum).
int RunSpreadsheetEntry(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
