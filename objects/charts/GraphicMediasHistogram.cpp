/*
 * Draws one picture per category, scaled so that its size stands for the value. Layout measures
 * the labels, lets ComputeColumns turn the available width into column widths and heights, asks
 * for a plot as tall as the tallest picture and places the labels around the columns. Paint reuses
 * the stored columnWidths and columnHeights, so it depends on the last layout.
 */
#include "objects/charts/GraphicMediasHistogram.h"

#include "ui/draw/DC.h"

#include "platform/image/Bitmap.h"

#include <algorithm>
#include <cmath>

GraphicMediasHistogram::GraphicMediasHistogram()
{
    wrapLabels = true;
}

const platform::Bitmap* GraphicMediasHistogram::PictureOf(int category) const
{
    if (medias.empty())
        return nullptr;
    int index = category;
    if (!groups.empty() && category < static_cast<int>(groups.size()))
        index = groups[static_cast<std::size_t>(category)];
    const int count = static_cast<int>(medias.size());
    // Wraps the index in both directions, so a short picture list repeats: with 3 pictures, 5
    // gives 2 and -1 also gives 2.
    return medias[static_cast<std::size_t>(((index % count) + count) % count)].get();
}

int GraphicMediasHistogram::ComputeColumns(int available)
{
    const int n = CategoryCount();
    // The arrays are sized before the early returns because Layout reads an entry for each
    // category even when there is nothing to draw.
    columnWidths.assign(static_cast<std::size_t>(n), 0);
    columnHeights.assign(static_cast<std::size_t>(n), 0);
    if (medias.empty() || n == 0)
        return 0;
    // A negative value has no root and no column.
    double sum = 0;
    for (int i = 0; i < n; ++i)
        if (const double v = ValueAt(i); !IsMissingValue(v) && v > 0)
            sum += std::sqrt(v);
    if (!(sum > 0))
        return 0;
    int tallest = 0;
    for (int i = 0; i < n; ++i)
    {
        const double v = ValueAt(i);
        const platform::Bitmap* picture = PictureOf(i);
        if (IsMissingValue(v) || !(v > 0) || !picture || picture->Width() <= 0)
            continue;
        // Widths follow the square root, so that for pictures of equal proportions the area
        // follows the value. With 300 pixels left after the margins, values 1 and 4 get widths 100
        // and 200; pictures twice as wide as high are then 50 and 100 tall, an area ratio of 1 to
        // 4.
        const int width = ChartPixel(std::sqrt(v) * (available - (n - 1) * ChartMargin) / sum);
        // The height keeps the picture's proportions, and the product is taken in 64 bits because
        // a tall picture times a wide column could overflow an int.
        const int height =
            static_cast<int>(static_cast<long long>(picture->Height()) * std::max(width, 0) / picture->Width());
        columnWidths[static_cast<std::size_t>(i)] = width;
        columnHeights[static_cast<std::size_t>(i)] = height;
        tallest = std::max(tallest, height);
    }
    return tallest;
}

void GraphicMediasHistogram::Layout(DC& dc)
{
    Graphic::Layout(dc);
    const int h = fontHeight;
    for (int pass = 0; pass < ChartPassLimit; ++pass)
    {
        int below = 0, above = 0;
        for (int i = 0; i < CategoryCount(); ++i)
        {
            if (const Label* label = LabelAt(2 * i))
                below = std::max(below, label->rect.Height());
            if (const Label* label = LabelAt(2 * i + 1))
                above = std::max(above, label->rect.Height());
        }
        if (below != 0)
            below += ChartMargin;
        if (above != 0)
            above += ChartMargin;
        // The plot starts with no height, only the space for labels around it; its width must be
        // settled before ComputeColumns can say how tall the pictures become.
        plot = {0, above, rect.Width(), above};
        rect.bottom = rect.top + above + below;
        EnsureWidth(50);
        fixedHeight = 0;
        EnsureHeight(ComputeColumns(plot.Width()));
        bool narrowed = false;
        int x = plot.left + ChartMargin;
        for (int i = 0; i < CategoryCount(); ++i)
        {
            const int width = columnWidths[static_cast<std::size_t>(i)];
            if (Label* label = LabelAt(2 * i))
            {
                int labelWidth = label->rect.Width();
                // A label wider than its picture is narrowed by one text height per step, down to
                // about two, and the extra lines this may cause call for another pass.
                for (int step = 0; labelWidth > width && labelWidth > 2 * h && step < ChartPassLimit; ++step)
                {
                    labelWidth -= h;
                    label->rect = {0, 0, labelWidth, 0};
                    label->Layout(dc);
                    narrowed = true;
                }
                PlaceLabelAt(*label, x + (width - label->rect.Width()) / 2, plot.bottom + ChartMargin);
            }
            if (Label* label = LabelAt(2 * i + 1))
                PlaceLabelAt(*label, x + (width - label->rect.Width()) / 2,
                             plot.bottom - columnHeights[static_cast<std::size_t>(i)] - ChartMargin -
                                 label->rect.Height());
            x += width + ChartMargin;
        }
        if (!narrowed)
            break;
    }
}

void GraphicMediasHistogram::Paint(DC& dc)
{
    const platform::Rect p = PlotOnPage();
    auto saved = dc.GetClipRegion();
    dc.SetClipRect(p);
    int x = ChartMargin / 2;
    for (int i = 0; i < CategoryCount() && i < static_cast<int>(columnWidths.size()); ++i)
    {
        const int width = columnWidths[static_cast<std::size_t>(i)];
        // A category without a column draws nothing but still takes its margin.
        if (width != 0)
            if (const platform::Bitmap* picture = PictureOf(i))
            {
                dc.DrawImageRect(*picture,
                                 {p.left + x, p.bottom - columnHeights[static_cast<std::size_t>(i)], p.left + x + width,
                                  p.bottom});
                x += width;
            }
        x += ChartMargin;
    }
    dc.SetClipRegion(std::move(saved));
    Graphic::Paint(dc);
}
