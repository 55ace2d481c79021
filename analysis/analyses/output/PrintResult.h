#pragma once

#include "analysis/analyses/output/PrintLayout.h"
#include "platform/gdi/Geometry.h"

#include <functional>
#include <memory>

namespace platform
{
class Bitmap;
class DeviceContext;
}

// The current result on one printed page, laid out as the print options
// ask: the header (program, date, survey), the notes, the table and the
// chart of the result, the comment at the bottom.
namespace quorin
{

// The page geometry of a printer context, in its pixels.
struct PrintGeometry
{
    platform::Rect page;
    platform::Rect printable; // the page less the margin on every side
    int margin = 0;
    double densityRatio = 1.0; // printer pixels per inch over the screen's
};
PrintGeometry ComputePrinterGeometry(const platform::DeviceContext& dc, int marginMm);

// The picture of the open result window whose screen is a drawing of its own
// (the regression's matrix, diagrams and profiles, the plot of two
// variables), null when none is open: the page prints it in place of the
// result's table and chart, so that it shows what the screen shows.
std::function<std::shared_ptr<platform::Bitmap>()>& OwnDrawingOfTheView();

// The current result table's drawing at screen size, from (0, 0).
platform::Rect MeasureResultTable();
// The current result table drawn (as measured: drawn) scaled into place,
// a rectangle in the context's logical units.
void DrawResultTableInto(platform::DeviceContext& dc, const platform::Rect& drawn, const platform::Rect& place);

// Lays the current result out in the area of the context (the printable
// area's used part); the boxes the table and the chart were given.
// Without the real content each drawing is a crossed rectangle of its place.
// The fonts are made for the dots per inch given (0: the context's).
ContentBoxes LayOutPrintPage(platform::DeviceContext& dc, const platform::Rect& area, unsigned options,
                             double densityRatio, int margin, bool realContent = true, int fontDpi = 0);
// The page of the printer context as the print options ask.
void DrawPrintPage(platform::DeviceContext& dc);

// "Im&primer...": asks the printer (or a PDF file) and prints the current
// result, the active view disabled and the progress dialog open meanwhile
// ("Stop" or Escape abandon the page). 1 printed, 0 nothing to print,
// cancelled or stopped, -1 failed (after the
// message "L'impression a échoué.").
int PrintCurrentResult();

} // namespace quorin
