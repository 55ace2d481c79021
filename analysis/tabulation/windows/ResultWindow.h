#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

// The result pane of the current result (the analysis window's table view,
// else the automatic analysis's "QUORIN META"): the one refresh every
// editing command and option dialog calls after changing the table, its
// scroll ranges, the reset of the view, and the automatic analysis's pane
// procedure.
namespace quorin
{

struct ResultTable;

// Refresh flags: the texts are kept as they are with RefreshKeepTexts; bit
// RefreshKeepSelection keeps the marked rows or columns; 0 also resets the
// painter's row heights.
inline constexpr int RefreshKeepTexts = 15;
inline constexpr int RefreshKeepSelection = 8;
// The command a double click on the automatic analysis's pane sends to its window.
inline constexpr int ResultPaneDoubleClickCommand = 4;

// The pane the current result is drawn into: the analysis window's view
// when it is open, else the automatic analysis's; null when none is.
platform::HWND ResultPane();

// The drawing's extent: the table (presentation 2) or the chart, enlarged
// to the right and bottom edges of the comment.
platform::Rect ResultDrawingExtent(const ResultTable& table);

struct ScrollRanges
{
    int horizontal = 0;
    int vertical = 0;
};
// The highest scroll positions for an extent seen through a client area:
// (extent - client) / step + 2 on each axis, 0 when the extent fits.
ScrollRanges ResultScrollRanges(const platform::Rect& extent, platform::Size client, platform::Size step);

// Both scroll positions and the drawing origin back to 0, the ranges set
// from the current result's extent.
void SetResultScrollRange(platform::HWND window);

// Recomputes the texts as the flags ask (unless 15), keeps the result
// flags that are in flags, clears the selection (unless bit 8), resets the
// row heights (flags 0), measures the drawing off screen and has the pane
// repaint; nothing without a pane or a result.
void RefreshResultWindow(int flags);
// The automatic analysis's pane drawn again with its texts as they are;
// nothing when its window is closed.
void RefreshAutomaticAnalysis();
// The columns back to automatic widths, the result computed again and
// refreshed, the labels' offsets cleared, and the table no longer edited.
void ResetResultView();
void MarkResultEdited();

// The automatic analysis's pane: presses are swallowed, a double click of
// any button sends command 4 to its window; the rest as the table view.
platform::LRESULT ResultPaneProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam);

} // namespace quorin
