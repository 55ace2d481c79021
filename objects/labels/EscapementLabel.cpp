/*
 * Sizes and paints text along a slanted baseline. GetMinimumWidth measures the text unrotated,
 * turns its rectangle about the top left corner and stores the sine, the cosine, the origin and
 * the box. Layout only copies that box into the rectangle, and Paint starts from the stored
 * origin, so the width must be measured before either, and again after the text, font or angle
 * changes.
 */
#include "objects/labels/EscapementLabel.h"

#include "ui/draw/DC.h"

#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

EscapementLabel::EscapementLabel(int angle, int alignment) : Label(alignment, false, false), angle(angle)
{
}

// With y growing downwards, (a, b) is the turned end of the top edge, (c, d) that of the left edge
// and (e, f) the opposite corner. The origin shifts the smallest coordinate to 0. At angle 900, a
// text 100 wide and 20 high has corners (0, -100), (20, 0) and (20, -100), so the origin is (0,
// 100) and the box 20 by 100.
int EscapementLabel::GetMinimumWidth(DC& dc)
{
    naturalWidth = Label::GetMinimumWidth(dc);
    // A text without lines still gets the height of one.
    const int lineCount = std::max(GetLineCount(), 1);
    const int height = lineCount * dc.GetTextMetrics(font).height;
    const double theta = angle * std::numbers::pi / 1800;
    cosine = std::cos(theta);
    sine = std::sin(theta);
    const int a = static_cast<int>(naturalWidth * cosine);
    const int b = static_cast<int>(-naturalWidth * sine);
    const int c = static_cast<int>(height * sine);
    const int d = static_cast<int>(height * cosine);
    const int e = c + a;
    const int f = d + b;
    originX = -std::min({0, a, c, e});
    originY = -std::min({0, b, d, f});
    boxWidth = std::max({0, a, c, e}) + originX;
    boxHeight = std::max({0, b, d, f}) + originY;
    return boxWidth;
}

void EscapementLabel::Layout(DC&)
{
    rect.right = rect.left + boxWidth;
    rect.bottom = rect.top + boxHeight;
}

void EscapementLabel::Paint(DC& dc)
{
    EnsureLines();
    FontHold hold(*this, angle);
    const platform::TextMetrics metrics = dc.GetTextMetrics(font);
    // Text is drawn from its baseline, so the start moves down by the ascent, measured across the
    // slanted line.
    double startX = originX + static_cast<int>(metrics.ascent * sine);
    double startY = originY + static_cast<int>(metrics.ascent * cosine);
    for (int i = 0; i < GetLineCount(); ++i)
    {
        const int width = LineWidth(dc, i);
        int offset = 0;
        if (alignment == 1)
            offset = (naturalWidth - width) / 2;
        else if (alignment == 2)
            offset = naturalWidth - width;
        // The alignment offset runs along the baseline: x grows with the cosine while y falls with
        // the sine.
        int x = static_cast<int>(startX + static_cast<int>(offset * cosine));
        int y = static_cast<int>(startY - static_cast<int>(offset * sine));
        const String content = lines.GetAt(i);
        const String indexes = lineFonts.GetAt(i);
        for (int start = 0; start < content.GetLength();)
        {
            int end = start + 1;
            while (end < content.GetLength() && indexes[end] == indexes[start])
                ++end;
            Font& runFont = RunFont(indexes[start]);
            const String run = content.Mid(start, end - start);
            dc.DrawText(runFont, RunColour(indexes[start]), run, rect.left + x, rect.top + y);
            const int runWidth = dc.MeasureTextWidth(runFont, run);
            x += static_cast<int>(runWidth * cosine);
            y -= static_cast<int>(runWidth * sine);
            start = end;
        }
        // The next line lies one base font height further, at right angles to the baseline.
        startX += std::round(metrics.height * sine);
        startY += std::round(metrics.height * cosine);
    }
}
