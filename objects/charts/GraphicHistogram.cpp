/*
 * Lays out and paints vertical columns, flat or in relief, with category labels below and value
 * labels above. Layout measures the labels, sets the plot between them, computes the scale for the
 * height that remains and then places the labels, repeating while narrowed labels may have changed
 * height. Paint reads the resulting plot, segmentEnds and zeroPosition, so it needs a layout
 * first. Labels alternate, 2i for category i and 2i + 1 for its value, and both AddLabel and
 * Layout depend on that order.
 */
#include "objects/charts/GraphicBars.h"

#include "objects/labels/EscapementLabel.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/draw/PlatformObjects.h"

#include <algorithm>

GraphicHistogram::GraphicHistogram()
{
    wrapLabels = true;
}

void GraphicHistogram::AddLabel(const String& text)
{
    // An odd count means the next label is a value. Values stand upright so that they fit over a
    // narrow column, and so do category names when each group has one column. The choice is made
    // here, so seriesCount must be set before labels are added.
    const bool valueLabel = LabelCount() % 2 == 1;
    if (text.IsEmpty() || !(valueLabel || seriesCount == 1))
    {
        Graphic::AddLabel(text);
        return;
    }
    auto label = std::make_unique<EscapementLabel>(900, 1);
    label->font.Copy(font);
    label->colour = textColour;
    label->SetText(text, translation);
    labels.push_back(std::move(label));
}

void GraphicHistogram::AddStyledLabel(const String& text, const Font& styled, int colour)
{
    AddLabel(text);
    Label* label = labels.back().get();
    if (!label)
        return;
    // An empty face or a -1 leaves that property as AddLabel set it.
    if (!styled.face.IsEmpty())
        label->font.face = styled.face;
    if (styled.size != -1)
        label->font.size = styled.size;
    if (styled.style != -1)
        label->font.style = styled.style;
    if (colour != -1)
        label->colour = colour;
}

void GraphicHistogram::Layout(DC& dc)
{
    const int length = FitThickness(dc, fixedWidth);
    Graphic::Layout(dc);
    const int h = fontHeight;
    const bool axis = gradings && !noAxis;
    const int ascent = dc.GetTextMetrics(font).ascent;
    // Narrowing a label can wrap it onto more lines, which changes the room needed below the plot,
    // so the whole layout runs again until no label is narrowed or the pass limit is reached.
    for (int pass = 0; pass < ChartPassLimit; ++pass)
    {
        int h0 = 0, h1 = 0;
        for (int i = 0; i < CategoryCount(); ++i)
        {
            if (const Label* label = LabelAt(2 * i))
                h0 = std::max(h0, label->rect.Height());
            if (const Label* label = LabelAt(2 * i + 1))
                h1 = std::max(h1, label->rect.Height());
        }
        if (h0 > 0)
            h0 += ChartMargin;
        if (axis)
        {
            h0 = std::max(h0, h / 2);
            h1 = std::max(h1, h / 2);
        }
        plot = {0, h1, length, rect.Height() - h0};
        rect.right = rect.left + plot.Width();
        if (axis)
        {
            plot.Offset(3 * h, 0);
            rect.right += 3 * h;
        }
        EnsureHeight(rect.Width() / 2);
        // The scale must be computed before the labels are placed, because GroupEnd below gives
        // the column height the value labels stand on.
        const int axisLength = plot.Height() - ChartMargin - depth;
        if (dualTwoParts)
            BalanceScale(axisLength);
        else
            ComputeScale(axisLength);
        bool narrowed = false;
        int x = plot.left + groupGap / 2;
        int groupX = x;
        const int groupWidth = seriesCount * barThickness;
        for (int i = 0; i < CategoryCount(); ++i)
        {
            if (i % seriesCount == 0)
                groupX = x;
            if (Label* label = LabelAt(2 * i))
            {
                int width = label->rect.Width();
                if (seriesCount > 1 && width > groupWidth)
                {
                    // Shrinks the label one text height at a time until it fits its group, but
                    // stops at two text heights. With a height of 12 and a group of 40, a width of
                    // 80 goes to 68, 56, 44 and 32.
                    for (int step = 0; width > groupWidth && width > 2 * h && step < ChartPassLimit; ++step)
                    {
                        width -= h;
                        label->rect = {0, 0, width, 0};
                        label->Layout(dc);
                        narrowed = true;
                    }
                }
                PlaceLabelAt(*label, groupX + (groupWidth - label->rect.Width()) / 2, plot.bottom + ChartMargin);
            }
            // The text is upright, so its ascent is its extent across the column and is what gets
            // centred.
            if (Label* label = LabelAt(2 * i + 1))
                PlaceLabelAt(*label, x + depth + (barThickness - ascent) / 2,
                             plot.bottom - ChartMargin - depth - GroupEnd(i) - label->rect.Height());
            x += barThickness;
            if ((i + 1) % seriesCount == 0)
                x += groupGap;
        }
        if (!narrowed)
            break;
    }
}

void GraphicHistogram::PaintColumnAxes(DC& dc)
{
    const platform::Rect p = PlotOnPage();
    Pen& black = GetBlackPen();
    // The position is negative when the scale starts above zero, and then there is no zero line to
    // draw.
    if (zeroPosition >= 0)
    {
        const int y = p.bottom - zeroPosition;
        if (!relief)
        {
            dc.MoveTo(p.left, y);
            dc.LineTo(p.right, y, black);
        }
        else
        {
            const platform::Point floor[] = {
                {p.left, y}, {p.left + depth, y - depth}, {p.right, y - depth}, {p.right - depth, y}};
            dc.FillDrawPolygon(floor, 0x808080, black);
        }
    }
    if ((gradings || grid) && !noAxis)
        PaintValueAxis(dc, true);
}

void GraphicHistogram::DrawColumnSegment(DC& dc, int k, int x, int y0, int y1)
{
    if (y0 == y1)
        return;
    const platform::Rect p = PlotOnPage();
    // y0 and y1 are heights above the plot's bottom and may come in either order, as a negative
    // value ends below its start. With the bottom at 300, heights 0 and 120 give a top of 180.
    const int left = p.left + x, right = left + barThickness;
    const int top = p.bottom - std::max(y0, y1), bottom = p.bottom - std::min(y0, y1);
    Pen& black = GetBlackPen();
    if (!relief)
    {
        dc.FillDrawRectangle({left, top, right + 1, bottom + 1}, ColourOf(k, 0), black);
        return;
    }
    const platform::Point front[] = {{right, bottom}, {right, top}, {left, top}, {left, bottom}};
    dc.FillDrawPolygon(front, ColourOf(k, 0), black);
    const platform::Point side[] = {
        {right, bottom}, {right, top}, {right + depth, top - depth}, {right + depth, bottom - depth}};
    dc.FillDrawPolygon(side, ColourOf(k, 1), black);
    const platform::Point upper[] = {{left, top}, {right, top}, {right + depth, top - depth}, {left + depth, top - depth}};
    dc.FillDrawPolygon(upper, ColourOf(k, 2), black);
}

void GraphicHistogram::Paint(DC& dc)
{
    PaintColumnAxes(dc);
    auto saved = dc.GetClipRegion();
    // Limits can put segment ends outside the scale, so the columns are cut at the plot's edges.
    dc.SetClipRect(PlotOnPage());
    int x = groupGap / 2;
    for (int c = 0; c < CategoryCount() && c < static_cast<int>(segmentEnds.size()); ++c)
    {
        const int start = CategoryStart(c);
        const auto& ends = segmentEnds[static_cast<std::size_t>(c)];
        for (int j = 0; j < GroupSize(c) && j < static_cast<int>(ends.size()); ++j)
            DrawColumnSegment(dc, start + j, x, SegmentStart(c, j), ends[static_cast<std::size_t>(j)]);
        x += barThickness;
        if ((c + 1) % seriesCount == 0)
            x += groupGap;
    }
    PaintTargetLine(dc, true);
    dc.SetClipRegion(std::move(saved));
    Graphic::Paint(dc);
}
