/*
 * Lays out and paints a single bar whose segments share its length in proportion to the values.
 * Layout sets a first plot and then repeats PlaceSegmentsAndLabels, which narrows or moves the
 * plot whenever a label does not fit, until a pass succeeds or the pass limit is reached. The
 * segment widths of the last pass are what Paint draws, so a layout must come first.
 */
#include "objects/charts/GraphicBar.h"

#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/draw/PlatformObjects.h"

void GraphicBar::Layout(DC& dc)
{
    // Labels of missing and zero values go before the base measures them, so they take no room.
    for (int i = 0; i < ValueCount(); ++i)
        if (const double v = values[static_cast<std::size_t>(i)]; IsMissingValue(v) || v == 0)
            DeleteLabel(i);
    Graphic::Layout(dc);
    const int h = fontHeight;
    plot = {0, 0, rect.Width() - 1, 3 * h / 2};
    // With a font height of 16 the bar is 24 high, or 32 in relief, where the upper faces need
    // room.
    if (relief)
        plot.bottom += h / 2;
    rect.bottom = rect.top + plot.Height();
    int remaining = 0;
    for (const auto& label : labels)
        if (label)
            ++remaining;
    if (remaining > 0)
    {
        // The plot moves down one text row for the labels above it. Up to two labels share that
        // row; with more, the odd positions go below and need a second row.
        plot.Offset(0, h);
        rect.bottom += remaining > 2 ? 2 * h : h;
    }
    EnsureWidth(50);
    for (int pass = 0; pass < ChartPassLimit; ++pass)
    {
        if (PlaceSegmentsAndLabels(remaining))
            break;
        // The failed pass may have narrowed the plot, so the least width is ensured again.
        EnsureWidth(50);
    }
}

bool GraphicBar::PlaceSegmentsAndLabels(int remaining)
{
    const int h = fontHeight;
    double total = 0;
    for (const double v : values)
        if (!IsMissingValue(v))
            total += v;
    // In relief one font height is kept free at the right for the last side face.
    const int barLength = plot.Width() - (relief ? h : 0);
    segmentWidths.assign(values.size(), 0);
    double running = 0;
    int start = plot.left;
    for (int i = 0; i < ValueCount(); ++i)
    {
        const double v = values[static_cast<std::size_t>(i)];
        int end = start;
        if (!IsMissingValue(v) && total != 0)
        {
            running += v;
            // Each end comes from the running sum, not from rounded widths, so truncation does not
            // add up: values 1, 1, 1 over 100 pixels end at 33, 66 and 100.
            end = plot.left + ChartPixel(running / total * barLength);
        }
        segmentWidths[static_cast<std::size_t>(i)] = end - start;
        Label* label = LabelAt(i);
        const int segmentStart = start;
        start = end;
        if (!label)
            continue;
        const bool above = i % 2 == 0 || remaining <= 2;
        int left = (segmentStart + end) / 2 - label->rect.Width() / 2;
        if (i % 2 == 0)
            left += h;
        PlaceLabelAt(*label, left, above ? plot.top - h : plot.bottom);
        if (label->rect.left < 0)
        {
            // A label that starts at -5 moves the plot's left edge 5 to the right. All segments
            // change with it, so the pass must start again; the right edge below works the same
            // way.
            plot.left -= label->rect.left;
            return false;
        }
        if (label->rect.right > rect.Width())
        {
            plot.right -= label->rect.right - rect.Width();
            return false;
        }
        for (int tries = 0; tries < ChartPassLimit; ++tries)
        {
            bool overlaps = false;
            // Labels are placed in order, so only those before this one can be in the way. A clash
            // moves the label one row further from the bar.
            for (int j = 0; j < i && !overlaps; ++j)
                if (const Label* other = LabelAt(j))
                    overlaps = !platform::IntersectRects(label->rect, other->rect).IsEmpty();
            if (!overlaps)
                break;
            if ((above && label->rect.top <= 0) || (!above && label->rect.bottom >= rect.Height()))
            {
                plot.Offset(0, h);
                rect.bottom += h;
                return false;
            }
            label->Offset(0, above ? -h : h);
        }
    }
    return true;
}

void GraphicBar::Paint(DC& dc)
{
    const platform::Rect p = PlotOnPage();
    Pen& black = GetBlackPen();
    // In relief the front is 3d/2 high and starts d below the top: for font height 20, d is 16 and
    // 16 + 24 fills the plot's 40.
    const int d = fontHeight * 4 / 5;
    int x0 = p.left;
    for (int i = 0; i < static_cast<int>(segmentWidths.size()); ++i)
    {
        // The widths are differences of the ends, so adding them up from the left edge gives the
        // same ends again. Going from left to right lets a segment's faces cover the side face of
        // the one before.
        const int x1 = x0 + segmentWidths[static_cast<std::size_t>(i)];
        if (relief)
        {
            const int top = p.top;
            const platform::Point front[] = {
                {x0, top + d}, {x1, top + d}, {x1, top + d + 3 * d / 2}, {x0, top + d + 3 * d / 2}};
            dc.FillDrawPolygon(front, ColourOf(i, 0), black);
            const platform::Point side[] = {
                {x1 + d, top}, {x1, top + d}, {x1, top + 5 * d / 2}, {x1 + d, top + 3 * d / 2}};
            dc.FillDrawPolygon(side, ColourOf(i, 2), black);
            const platform::Point upper[] = {{x1 + d, top}, {x1, top + d}, {x0, top + d}, {x0 + d, top}};
            dc.FillDrawPolygon(upper, ColourOf(i, 1), black);
        }
        else
            dc.FillDrawRectangle({x0, p.top, x1 + 1, p.bottom}, ColourOf(i, 0), black);
        x0 = x1;
    }
    Graphic::Paint(dc);
}
