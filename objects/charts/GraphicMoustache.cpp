/*
 * Places and paints a box plot on one horizontal line: a whisker, two boxes that meet at the
 * median, an interval and a mean mark, with their texts. Layout narrows the plot by repeating
 * PlaceParts until the texts fit, then SeparateLabels spreads the texts and the component takes
 * its height from the lowest of them. The parts stay in component coordinates, which Paint and
 * MarkerRect shift to the page, so Layout has to run before either. BoxPlotScale draws the numbers
 * and grid lines of the same scale on a call of its own.
 */
#include "objects/charts/GraphicMoustache.h"

#include "objects/charts/ChartTicks.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/draw/PlatformObjects.h"

#include <algorithm>
#include <vector>

void GraphicMoustache::Layout(DC& dc)
{
    Graphic::Layout(dc);
    scaleStart = ValueAt(8);
    scaleEnd = ValueAt(9);
    // Without an ascending scale nothing can be placed: the eight plotted values become missing,
    // the next loop deletes their labels, and PlaceParts then never reaches the division in
    // ScaleX.
    if (IsMissingValue(scaleStart) || IsMissingValue(scaleEnd) || !(scaleStart < scaleEnd))
        for (int i = 0; i < 8 && i < ValueCount(); ++i)
            values[static_cast<std::size_t>(i)] = MissingValue;
    for (int i = 0; i < 8; ++i)
        if (IsMissingValue(ValueAt(i)))
            DeleteLabel(i);
    const int h = fontHeight;
    const int m = gradings ? h : 0;
    // The plot is one text line high, with a font height free on each side for gradings. The
    // offsets below make room above it for the box, which stands out by 2h/3, and for the mean's
    // text at y 0. With h = 12 and both present, plot.top is 8 + 12 = 20.
    plot = {m + leftIndent, 0, rect.Width() - m, h};
    if (!IsMissingValue(ValueAt(2)) && !compact)
        plot.Offset(0, 2 * h / 3);
    if (LabelAt(5))
        plot.Offset(0, h);
    // A pass that answers false has changed the plot, so the parts it placed are out of date and
    // are placed again.
    for (int pass = 0; pass < ChartPassLimit; ++pass)
        if (PlaceParts())
            break;
    SeparateLabels();
    int bottom = std::max({rect.top + plot.bottom, rect.top + lowerBox.bottom, rect.top + upperBox.bottom});
    for (int i = 0; i < 8; ++i)
        if (const Label* label = LabelAt(i))
            bottom = std::max(bottom, rect.top + label->rect.bottom);
    rect.bottom = bottom;
    if (Label* row = LabelAt(8))
        PlaceLabelAt(*row, 0, plot.top);
    if (gradings && axisRoom != 0)
    {
        // A non-zero axisRoom asks for a line above the plot and becomes one font height here. The
        // labels are moved now; the parts keep their coordinates, and Paint and MarkerRect add
        // axisRoom to them.
        axisRoom = h;
        rect.bottom += h;
        for (auto& label : labels)
            if (label)
                label->Offset(0, h);
    }
}

// Linear from the scale to the plot: with plot.left 10, a width of 200 and a scale of 0 to 50, the
// value 20 lies 80 pixels in, at 90.
int GraphicMoustache::ScaleX(double v) const
{
    return plot.left + ChartPixel(plot.Width() * (v - scaleStart) / (scaleEnd - scaleStart));
}

bool GraphicMoustache::PlaceParts()
{
    EnsureWidth(50);
    const int h = fontHeight;
    // A part whose values are missing stays empty, and nothing remains from the previous pass.
    whisker = lowerBox = upperBox = meanMark = interval = {};
    const double minimum = ValueAt(0), maximum = ValueAt(1), median = ValueAt(2);
    const double first = ValueAt(3), third = ValueAt(4), mean = ValueAt(5), low = ValueAt(6), high = ValueAt(7);
    if (!IsMissingValue(minimum) && !IsMissingValue(maximum))
    {
        whisker = {ScaleX(minimum), plot.top, ScaleX(maximum), plot.bottom};
        if (Label* label = LabelAt(0))
            PlaceLabelAt(*label, whisker.left - ChartMargin - label->rect.Width(), plot.top);
        if (Label* label = LabelAt(1))
            PlaceLabelAt(*label, whisker.right + ChartMargin, plot.top);
    }
    if (!IsMissingValue(median))
    {
        const int extra = compact ? 0 : 2 * h / 3;
        const int x = ScaleX(median);
        // A missing quartile collapses its side of the box onto the median. The upper box starts
        // one pixel before the median, so that both boxes share that column.
        const int x1 = IsMissingValue(first) ? x : ScaleX(first);
        const int x3 = IsMissingValue(third) ? x : ScaleX(third);
        lowerBox = {x1, plot.top - extra, x, plot.bottom + extra};
        upperBox = {x - 1, plot.top - extra, x3, plot.bottom + extra};
        if (Label* label = LabelAt(2))
            PlaceLabelAt(*label, x - label->rect.Width() / 2, lowerBox.bottom);
        if (Label* label = LabelAt(3))
            PlaceLabelAt(*label, lowerBox.left - ChartMargin - label->rect.Width(), lowerBox.bottom - h);
        if (Label* label = LabelAt(4))
            PlaceLabelAt(*label, upperBox.right + ChartMargin, upperBox.bottom - h);
    }
    if (!IsMissingValue(mean))
    {
        const int x = ScaleX(mean);
        // With h = 16 the mark is 4 wide and 2 high, in the middle of the line, and the interval
        // below is 8 high.
        meanMark = {x - h / 8, plot.top + 7 * h / 16, x + h / 8, plot.bottom - 7 * h / 16};
        if (Label* label = LabelAt(5))
            PlaceLabelAt(*label, x - label->rect.Width() / 2, 0);
        if (!IsMissingValue(low) && !IsMissingValue(high))
            interval = {ScaleX(low), plot.top + h / 4, ScaleX(high), plot.bottom - h / 4};
    }
    for (int i = 0; i < 8; ++i)
    {
        const Label* label = LabelAt(i);
        if (!label)
            continue;
        // A label starting at -12 moves plot.left 12 to the right. A label inside the scale
        // follows the edge only in part, so it can take several passes to bring it in.
        if (label->rect.left < 0)
        {
            plot.left -= label->rect.left;
            return false;
        }
        if (label->rect.right > rect.Width())
        {
            plot.right -= label->rect.right - rect.Width();
            return false;
        }
    }
    return true;
}

void GraphicMoustache::SeparateLabels()
{
    // Close values (a minimum near the first quartile, equal quartiles) put
    // their texts on one another: taken from the top, each text that meets
    // one already placed, or comes nearer to it on its line than the margin
    // (two numbers would read as one), goes down a line, away from the plot,
    // until it is clear. The component then grows to the lowest.
    std::vector<Label*> placed;
    for (int i = 0; i < 8; ++i)
        if (Label* label = LabelAt(i); label && !label->GetText().IsEmpty())
            placed.push_back(label);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Label* a, const Label* b) { return a->rect.top < b->rect.top; });
    // A step of zero would keep the loop below from ending when the font has no height.
    const int step = std::max(fontHeight, 1);
    for (auto it = placed.begin(); it != placed.end(); ++it)
        for (bool meets = true; meets;)
        {
            platform::Rect room = (*it)->rect;
            room.left -= ChartMargin;
            room.right += ChartMargin;
            // Only texts earlier in the order are tested; they have their final place, so the
            // search can go one way, downwards.
            meets = std::any_of(placed.begin(), it, [&](const Label* other) {
                return !platform::IntersectRects(room, other->rect).IsEmpty();
            });
            if (meets)
                (*it)->Offset(0, step);
        }
}

void GraphicMoustache::Paint(DC& dc)
{
    Pen& black = GetBlackPen();
    auto onPage = [&](platform::Rect r) {
        r.Offset(rect.left, rect.top + axisRoom);
        return r;
    };
    if (!whisker.IsEmpty() || whisker.right > whisker.left)
    {
        const platform::Rect w = onPage(whisker);
        const int middle = (w.top + w.bottom) / 2;
        dc.MoveTo(w.left, w.top);
        dc.LineTo(w.left, w.bottom, black);
        dc.MoveTo(w.right - 1, w.top);
        dc.LineTo(w.right - 1, w.bottom, black);
        dc.MoveTo(w.left, middle);
        dc.LineTo(w.right - 1, middle, black);
    }
    // The order matters: the boxes cover the whisker's middle line, the interval covers the boxes,
    // and the mean mark lies on top.
    for (const platform::Rect* box : {&lowerBox, &upperBox})
        if (!box->IsEmpty())
            dc.FillDrawRectangle(onPage(*box), ColourOf(0, 0), black);
    if (!interval.IsEmpty())
        dc.FillDrawRectangle(onPage(interval), ColourOf(1, 0), black);
    if (!meanMark.IsEmpty())
        dc.FillRectangle(onPage(meanMark), ColourOf(2, 0));
    Graphic::Paint(dc);
}

platform::Rect GraphicMoustache::MarkerRect() const
{
    if (meanMark.IsEmpty())
        return {};
    platform::Rect mark = meanMark;
    mark.Offset(rect.left, rect.top + axisRoom);
    return mark;
}

void GraphicMoustache::BoxPlotScale(DC& dc, int top, int bottom)
{
    // The font height is a divisor below, as is the length of the scale.
    if (!(gradings || grid) || IsMissingValue(scaleStart) || !(scaleStart < scaleEnd) || fontHeight <= 0)
        return;
    const platform::Rect p = PlotOnPage();
    // One less than the width, so that scaleEnd falls on the last pixel column inside the plot.
    const int width = p.Width() - 1;
    std::vector<double> ticks;
    MakeTicks(scaleStart, scaleEnd, width / (2 * fontHeight), ticks);
    const int ascent = dc.GetTextMetrics(font).ascent;
    for (const double t : ticks)
    {
        const int x = p.left + ChartPixel((t - scaleStart) / (scaleEnd - scaleStart) * width);
        if (grid)
        {
            dc.MoveTo(x, top + (gradings ? fontHeight : 0));
            dc.DottedLineTo(x, bottom, 0);
        }
        if (gradings)
        {
            const String text = FormatValue(t);
            dc.DrawText(font, textColour, text, x - dc.MeasureTextWidth(font, text) / 2, top + ascent);
        }
    }
}
