/*
 * Lays out and paints bars that are each scaled to their own total, with three labels per
 * category: two columns to the left of the plot and one to the right. Layout takes thickness and
 * scale from GraphicBars and places the labels; Paint walks the categories from the bottom up and
 * draws only the first and last value of each.
 */
#include "objects/charts/GraphicBars.h"

#include "ui/draw/DC.h"

#include <algorithm>

int GraphicBarometer::CategoryCount() const
{
    return LabelCount() / 3;
}

void GraphicBarometer::Layout(DC& dc)
{
    // Without an axis ComputeScale divides by each category's own total, so a bar whose total is
    // not 0 fills the whole length.
    noAxis = true;
    const int length = FitThickness(dc, fixedHeight);
    Graphic::Layout(dc);
    int widths[3] = {0, 0, 0};
    for (int i = 0; i < CategoryCount(); ++i)
        for (int k = 0; k < 3; ++k)
            if (const Label* label = LabelAt(3 * i + k))
                widths[k] = std::max(widths[k], label->rect.Width());
    // A column without labels gets no margin either: widths 40, 0 and 25 become 43, 0 and 28.
    for (int& width : widths)
        if (width != 0)
            width += ChartMargin;
    plot = {widths[0] + widths[1], 0, rect.Width() - widths[2], length};
    EnsureWidth(50);
    rect.bottom = rect.top + plot.Height();
    ComputeScale(plot.Width() - depth - 1);
    int y = plot.top + depth;
    for (int i = 0; i < CategoryCount(); ++i)
    {
        if (Label* label = LabelAt(3 * i))
            PlaceLabelAt(*label, 0, y + depth);
        if (Label* label = LabelAt(3 * i + 1))
            PlaceLabelAt(*label, plot.left - ChartMargin - label->rect.Width(), y + depth);
        if (Label* label = LabelAt(3 * i + 2))
            PlaceLabelAt(*label, plot.right + ChartMargin, y);
        y += barThickness;
        if ((i + 1) % seriesCount == 0)
            y += groupGap;
        y += ExtraLinesOf(i) * fontHeight;
    }
}

void GraphicBarometer::Paint(DC& dc)
{
    auto saved = dc.GetClipRegion();
    dc.SetClipRect(PlotOnPage());
    // DrawBarSegment adds the plot's top and the depth itself, so y counts from there.
    int y = plot.Height() - depth - groupGap / 2;
    for (int c = CategoryCount() - 1; c >= 0; --c)
    {
        y -= ExtraLinesOf(c) * fontHeight + barThickness;
        if (c < static_cast<int>(segmentEnds.size()))
        {
            const auto& ends = segmentEnds[static_cast<std::size_t>(c)];
            const int n = std::min(GroupSize(c), static_cast<int>(ends.size()));
            const int start = CategoryStart(c);
            if (n > 0)
                DrawBarSegment(dc, start, y, 0, ends[0], ValueAt(start));
            // Values between the first and the last leave a gap: with ends 20, 50, 80 and 100,
            // only 0 to 20 and 80 to 100 are drawn.
            if (n > 1)
                DrawBarSegment(dc, start + n - 1, y, ends[static_cast<std::size_t>(n - 2)],
                               ends[static_cast<std::size_t>(n - 1)], ValueAt(start + n - 1));
        }
        if (c % seriesCount == 0)
            y -= groupGap;
    }
    // The labels lie outside the plot, so the clip must be lifted before the base paints them.
    dc.SetClipRegion(std::move(saved));
    Graphic::Paint(dc);
}
