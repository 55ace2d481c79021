#pragma once

#include "platform/gdi/Geometry.h"

// The page layout of the current result shared by the print options'
// preview and the one-page print: the used area, the boxes of table and
// chart, and the fit of a drawing into its box.
namespace quorin
{

// The print options' bits.
inline constexpr unsigned PrintTable = 1;
inline constexpr unsigned PrintChart = 2;
inline constexpr unsigned PrintComments = 4;
inline constexpr unsigned PrintHeader = 8;
inline constexpr unsigned PrintDate = 16;
inline constexpr unsigned PrintTableAbove = 32; // clear: the table beside the chart
inline constexpr unsigned PrintFullPage = 64;   // clear: a square area ("Taille rétro")

struct PrintSetup
{
    unsigned options = PrintTable | PrintChart | PrintHeader | PrintDate | PrintTableAbove | PrintFullPage;
    bool coloursOff = false;
    int marginMm = 10;
};
PrintSetup& ThePrintSetup();

// The boxes of the options dialog as they are checked.
struct PrintOptionBoxes
{
    bool table = false, chart = false, comments = false, header = false, date = false;
    bool above = true, fullPage = true;
};
// The bits the boxes give; "&Date" counts (and is enabled) only with the header.
struct PrintOptionReading
{
    unsigned bits = 0;
    bool dateEnabled = false;
    bool placementEnabled = false; // "a&u dessus" and "à &côté": table and chart both asked
};
PrintOptionReading ReadPrintOptionBoxes(const PrintOptionBoxes& boxes);

// The printable area, or its top-left square without "Pleine page".
platform::Rect ComputePrintArea(const platform::Rect& printable, unsigned bits);

struct ContentBoxes
{
    platform::Rect table;
    platform::Rect chart;
};
// Table and chart share the content box K in proportion to their drawn
// heights (above) or widths (beside), half a margin away from each other.
ContentBoxes LayOutContent(const platform::Rect& content, const platform::Rect& tableRect,
                           const platform::Rect& chartRect, unsigned bits, int margin);

// Where a drawing of the given size goes in its box: at its screen size
// times the density ratio, shrunk (proportions kept) to fit, never
// enlarged beyond that, centred.
platform::Rect FitIntoBox(int width, int height, const platform::Rect& box, double densityRatio);

// The preview's page: the used area scaled into the frame, centred.
struct PreviewPlacement
{
    double scale = 0;
    platform::Rect page;
};
PreviewPlacement PlacePreview(const platform::Rect& frame, const platform::Rect& used, int margin);

} // namespace quorin
