/*
 * Turns the checked boxes into option bits, and the bits into rectangles: first the used part of
 * the printable area, then the boxes of table and chart in it, then a drawing's place in its box.
 * Apart from the one shared print setup, the functions keep no state and work on what they are
 * given.
 */
#include "analysis/analyses/output/PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

int Round(double value) { return static_cast<int>(std::lround(value)); }

} // namespace

PrintSetup& ThePrintSetup()
{
    static PrintSetup setup;
    return setup;
}

PrintOptionReading ReadPrintOptionBoxes(const PrintOptionBoxes& boxes)
{
    PrintOptionReading reading;
    unsigned bits = (boxes.table ? PrintTable : 0) | (boxes.chart ? PrintChart : 0) |
                    (boxes.comments ? PrintComments : 0) | (boxes.header ? PrintHeader : 0);
    // Tested before the placement bits are added: table, chart and comments give 7 at most, so a
    // value above 7 means the header (8) is checked.
    reading.dateEnabled = bits > 7;
    if (reading.dateEnabled && boxes.date)
        bits |= PrintDate;
    reading.placementEnabled = boxes.table && boxes.chart;
    // Set even while the placement boxes are disabled, so the choice is not lost when table or
    // chart is unchecked.
    if (boxes.above)
        bits |= PrintTableAbove;
    if (boxes.fullPage)
        bits |= PrintFullPage;
    reading.bits = bits;
    return reading;
}

platform::Rect ComputePrintArea(const platform::Rect& printable, unsigned bits)
{
    if (bits & PrintFullPage)
        return printable;
    const int side = std::min(printable.Width(), printable.Height());
    return {printable.left, printable.top, printable.left + side, printable.top + side};
}

ContentBoxes LayOutContent(const platform::Rect& k, const platform::Rect& tableRect, const platform::Rect& chartRect,
                           unsigned bits, int margin)
{
    ContentBoxes boxes;
    const bool table = bits & PrintTable, chart = bits & PrintChart;
    if (!chart)
    {
        boxes.table = k;
        return boxes;
    }
    if (!table)
    {
        boxes.chart = k;
        return boxes;
    }
    const int half = margin / 2;
    if (bits & PrintTableAbove)
    {
        // At least 1, so two empty drawings do not divide by zero. With a content height of 1000
        // from 0, a table of 300, a chart of 100 and a margin of 20, the table ends at 740 and the
        // chart starts at 760.
        const double total = std::max(1, tableRect.Height() + chartRect.Height());
        const double h = k.Height();
        boxes.table = {k.left, k.top, k.right, Round(k.top + tableRect.Height() * h / total) - half};
        boxes.chart = {k.left, Round(k.bottom - chartRect.Height() * h / total) + half, k.right, k.bottom};
    }
    else
    {
        const double total = std::max(1, tableRect.Width() + chartRect.Width());
        const double w = k.Width();
        boxes.table = {k.left, k.top, Round(k.left + tableRect.Width() * w / total) - half, k.bottom};
        boxes.chart = {Round(k.right - chartRect.Width() * w / total) + half, k.top, k.right, k.bottom};
    }
    return boxes;
}

platform::Rect FitIntoBox(int width, int height, const platform::Rect& box, double densityRatio)
{
    if (width <= 0 || height <= 0 || box.Width() <= 0 || box.Height() <= 0)
        return {box.left, box.top, box.left, box.top};
    // A 200 by 100 drawing in a 300 by 300 box at ratio 3 gets scale 1.5, limited by the width:
    // 300 by 150, placed 75 down.
    const double scale = std::min({densityRatio, static_cast<double>(box.Width()) / width,
                                   static_cast<double>(box.Height()) / height});
    const int w = Round(width * scale), h = Round(height * scale);
    const int left = box.left + (box.Width() - w) / 2, top = box.top + (box.Height() - h) / 2;
    return {left, top, left + w, top + h};
}

PreviewPlacement PlacePreview(const platform::Rect& frame, const platform::Rect& used, int margin)
{
    PreviewPlacement placement;
    // The margin counts on both sides, so the paper's border fits in the frame too, though the
    // page returned is the used area alone.
    const double width = used.Width() + 2.0 * margin, height = used.Height() + 2.0 * margin;
    if (width <= 0 || height <= 0)
        return placement;
    placement.scale = std::min(frame.Width() / width, frame.Height() / height);
    const int w = Round(frame.left + used.Width() * placement.scale) - frame.left;
    const int h = Round(frame.top + used.Height() * placement.scale) - frame.top;
    const int left = frame.left + (frame.Width() - w) / 2, top = frame.top + (frame.Height() - h) / 2;
    placement.page = {left, top, left + w, top + h};
    return placement;
}

} // namespace quorin
