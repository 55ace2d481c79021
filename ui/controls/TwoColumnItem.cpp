/*
 * Paints a list line as a filled background with one or two texts, each clipped to its column and
 * centred vertically.
 */
#include "ui/controls/TwoColumnItem.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Region.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"

#include <memory>

void DrawTwoColumnItem(DC& dc, const platform::Rect& rect, bool selected, Font& leftFont, const String& left,
                       Font* rightFont, const String& right, int leftPercent)
{
    dc.FillRectangle(rect, static_cast<int>(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW)));
    const int colour =
        static_cast<int>(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
    // With left 10, width 200 and 30 percent the split lies at 70.
    const int split = rect.left + rect.Width() * leftPercent / 100;
    const auto drawIn = [&](Font& font, const String& text, int from, int to) {
        const platform::TextMetrics metrics = dc.GetTextMetrics(font);
        std::unique_ptr<platform::Region> kept = dc.GetClipRegion();
        dc.SetClipRect({from, rect.top, to, rect.bottom});
        // The y passed is the baseline: top 100, height 20, text height 16 and ascent 13 give 100
        // + 2 + 13 = 115.
        dc.DrawText(font, colour, text, from + 2, rect.top + (rect.Height() - metrics.height) / 2 + metrics.ascent);
        // SetClipRect only narrows the clip, so without this restore the right column would be cut
        // down to nothing by the left one.
        dc.SetClipRegion(std::move(kept));
    };
    drawIn(leftFont, left, rect.left, split);
    if (rightFont != nullptr)
        drawIn(*rightFont, right, split, rect.right);
}
