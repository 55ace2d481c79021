#pragma once

#include "platform/gdi/Geometry.h"

#include <array>

namespace platform
{
class DeviceContext;
}

// The drawing of the current result table as a grid of texts: measured
// columns, heading lines, rules, titles, cells with their marks, the title
// under the table and the notes box below it.
namespace quorin
{

// Where the last drawing put things, in the context's logical units.
struct ResultTableDrawing
{
    platform::Rect tableRect;
    platform::Rect notesRect;
    platform::Point origin;
    int columnWidth = 0;
    int titleColumnWidth = 0;
    int headingLines = 0;
    int rowHeight = 0;
    int headingHeight = 0;
    int rows = 0;
    int columns = 0;
};

ResultTableDrawing& LastResultDrawing();

inline constexpr int ResultDrawingMargin = 30;
inline constexpr int NotesMinimumWidth = 800;

// Paints the current result table with its top-left corner at origin; only
// what falls in the context's clip box is drawn, but the rectangles are
// always measured. The table rectangle (title under it included).
platform::Rect PaintResultTable(platform::DeviceContext& dc, platform::Point origin = {ResultDrawingMargin, ResultDrawingMargin});
// The notes in a word-wrapped box at least 800 wide, 10 under the table.
platform::Rect DrawResultNotes(platform::DeviceContext& dc);
// The rectangle of a cell (row 0 the headings, column 0 the titles) in the
// last drawing.
platform::Rect ResultCellRect(int row, int column);
// The colour of a highlighted cell by its mark bits; 0 none.
int CellHighlightColour(unsigned marks);
// Column widths and heading lines computed again at the next drawing.
void ResetTableColumns();
// Whether the cell gets an intensity bar: bars on (display flag 1), a row or
// column of proportions, and not a total the kind's content leaves out.
bool IsIntensityCell(int row, int column);
// The painter's row heights (thousandths of the chart's height, by row).
inline constexpr int PainterRowHeightCount = 255;
std::array<int, PainterRowHeightCount>& PainterRowHeights();
// Every height cleared, then the first rowCount - 1 shared out equally.
void ResetRowHeights();

} // namespace quorin
