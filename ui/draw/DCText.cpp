// Text, owner-drawn items and the unit and geometry helpers of DC.
#include "ui/draw/DC.h"

#include "ui/draw/DCRaster.h"
#include "ui/draw/Font.h"
#include "ui/draw/PlatformObjects.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Graphics.h"

#include <cmath>
#include <string_view>

namespace
{
// The view points into the String's own buffer, so it is valid only while that text lives
// unchanged.
std::string_view Bytes(const String& text)
{
    return std::string_view(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}
} // namespace

void DC::DrawText(Font& font, int color, const String& text, int x, int y)
{
    platform::FontHandle object = RasterSelection::FontObject(font, 0);
    // The angle is read back from the font object because a handle that already existed keeps its
    // own escapement, whatever was asked for above.
    const int escapement = object ? object->Description().escapement : 0;
    if (platform::DeviceContext* raster = Raster())
    {
        platform::FontHandle previous = raster->SelectFont(object);
        DrawTextRaster(*raster, font, color, text, x, y, escapement);
        // The old font goes back before Release below, which may delete the handle.
        raster->SelectFont(previous);
    }
    else
        DrawTextGdiPlus(font, color, text, x, y, escapement);
    font.Release();
}

void DC::DrawTextGdiPlus(Font& font, int color, const String& text, int x, int y, int escapement)
{
    SetFill(color);
    SetFont(font.face.GetText(), font.size, font.style);
    const int ascent = GetFontTextMetrics(font).ascent;
    if (escapement == 0 || !graphics)
    {
        // The baseline is turned into a top edge: with y 100 and ascent 15 the text starts at 86,
        // so rows 86 to 100 hold the ascent.
        SVG::DrawText(text.GetText(), text.GetLength(), x, y - ascent + 1);
        return;
    }
    const platform::Matrix saved = graphics->GetTransform();
    // The origin moves sideways by the ascent because turned text has its top edge at the side. At
    // 900 the text runs upwards with its top to the left, so with ascent 15 it starts at x - 15;
    // at -900 it runs down and starts at x + 15.
    graphics->TranslateTransform(float(escapement > 0 ? x - ascent : x + ascent), float(y));
    // Escapement counts tenths of a degree counter-clockwise, the graphics turn clockwise in
    // degrees: 900 becomes -90.
    graphics->RotateTransform(-escapement / 10.0f);
    SVG::DrawText(text.GetText(), text.GetLength(), 0, 0);
    graphics->SetTransform(saved);
}

void DC::DrawTextRaster(platform::DeviceContext& raster, Font&, int color, const String& text, int x, int y,
                        int escapement)
{
    raster.SetTextColor(static_cast<platform::ColorRef>(color | PaletteRelativeColorBit));
    if (!IsDocumentUnits() || escapement != 0)
    {
        raster.TextOut(x, y, Bytes(text));
        return;
    }
    // On paper each character goes where the screen would put it.
    platform::DeviceContext* screen = GetScreenDeviceContext();
    // Each single-character extent includes the overhang, so it is taken off at each step: an
    // extent of 8 with overhang 1 advances x by 7.
    const int overhang = screen ? screen->GetTextMetrics().overhang : 0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const std::string_view character = Bytes(text).substr(static_cast<std::size_t>(i), 1);
        raster.TextOut(x, y, character);
        x += raster.GetTextExtent(character).cx - overhang;
    }
}

int DC::MeasureTextWidth(Font& font, const String& text)
{
    if (platform::DeviceContext* raster = Raster())
    {
        platform::FontHandle object = RasterSelection::FontObject(font, 0);
        platform::FontHandle previous = raster->SelectFont(object);
        const int width = raster->GetTextExtent(Bytes(text)).cx;
        raster->SelectFont(previous);
        font.Release();
        return width;
    }
    // Trailing white space counts: moved in front, where it is measured.
    String trimmed = text;
    trimmed.TrimRight();
    const int removed = text.GetLength() - trimmed.GetLength();
    // For "ab" followed by two spaces, removed is 2 and the string measured is two spaces followed
    // by "ab".
    String measured = removed > 0 ? String(' ', removed) + trimmed : trimmed;
    SetFont(font.face.GetText(), font.size, font.style);
    return SVG::MeasureTextWidth(measured.GetText(), measured.GetLength());
}

platform::TextMetrics DC::GetTextMetrics(Font& font)
{
    return GetFontTextMetrics(font);
}

void DC::FillItemBackground()
{
    FillRectangle(itemRect, itemBackground);
}

void DC::DrawItemText(const String& text, Font& font, int leftPercent, int rightPercent, int alignment)
{
    platform::Rect area = itemRect;
    area.left += 2;
    area.right -= 2;
    // Taken before either edge moves, so that both percentages refer to the same width. An item
    // from 0 to 104 gives an area from 2 to 102; with 25 and 75 percent it becomes 27 to 77, and a
    // text 30 wide starts at 27, 37 or 47 for alignments 0, 1 and 2.
    const int narrowed = area.Width();
    area.left += MulDiv(narrowed, leftPercent, 100);
    area.right -= MulDiv(narrowed, 100 - rightPercent, 100);
    const int w = area.Width();
    String shown = FitItemText(text, font, w);
    const int width = MeasureTextWidth(font, shown);
    int left = area.left;
    if (alignment == 1)
        left += (w - width) / 2;
    else if (alignment == 2)
        left = area.right - width;
    const platform::TextMetrics metrics = GetFontTextMetrics(font);
    // Centres the line height in the item, then goes down by the ascent to the baseline: item 0 to
    // 20, height 16 and ascent 13 give 2 + 13 = 15.
    DrawText(font, itemTextColor, shown, left, metrics.ascent + (itemRect.top + itemRect.bottom - metrics.height) / 2);
}

String DC::FitItemText(const String& text, Font& font, int width)
{
    // Starting with at most one character per 4 pixels bounds the number of measurements for a
    // long text: width 100 keeps 25 characters at most.
    String shown = text.Left(width / 4);
    while (!shown.IsEmpty() && MeasureTextWidth(font, shown) > width)
    {
        String shorter = shown.Abbreviate(shown.GetLength() - 1);
        if (shorter.Equals(shown, true))
            break; // nothing left to cut
        shown = shorter;
    }
    return shown;
}

// Narrows itemRect for the length of the call, since DrawItemText works from that field, then
// restores it. The positions count from the item's left edge: with left 10, xFrom 20 and xTo 60
// give 30 to 70, less the 2 pixel margins.
void DC::DrawItemTextBetween(const String& text, Font& font, int xFrom, int xTo, int alignment)
{
    const platform::Rect saved = itemRect;
    itemRect.left = saved.left + xFrom;
    itemRect.right = saved.left + xTo;
    DrawItemText(text, font, 0, 100, alignment);
    itemRect = saved;
}

void DC::DrawItemFocus()
{
    if (itemFocus)
        DrawFocusRectangle(itemRect);
}

int MmTenthsToPixelsX(int value, const platform::DeviceContext& dc)
{
    // An inch has 254 tenths of a millimetre; adding 127, half of that, rounds values from zero up
    // to the nearest pixel. At 96 dpi, 100 gives 9727 / 254 = 38.
    return (value * dc.GetDeviceCaps(platform::LOGPIXELSX) + 127) / 254;
}

int MmTenthsToPixelsY(int value, const platform::DeviceContext& dc)
{
    return (value * dc.GetDeviceCaps(platform::LOGPIXELSY) + 127) / 254;
}

int PixelsToMmTenthsX(int value, const platform::DeviceContext& dc)
{
    const int dpi = dc.GetDeviceCaps(platform::LOGPIXELSX);
    // A resolution of 0 or less gives 0 instead of a division by zero. At 96 dpi, 38 pixels give
    // 9700 / 96 = 101, so a round trip from 100 need not return the same value.
    return dpi > 0 ? (value * 254 + dpi / 2) / dpi : 0;
}

int PixelsToMmTenthsY(int value, const platform::DeviceContext& dc)
{
    const int dpi = dc.GetDeviceCaps(platform::LOGPIXELSY);
    return dpi > 0 ? (value * 254 + dpi / 2) / dpi : 0;
}

platform::Point PointOnEllipse(const platform::Rect& r, double angle, double factor)
{
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    // The sine is subtracted because y grows downwards. For a rectangle 0, 0, 100, 50, a quarter
    // turn with factor 1 gives (50, 0), the top of the ellipse.
    return {cx + static_cast<int>(std::lround(std::cos(angle) * (r.right - r.left) * factor * 0.5)),
            cy - static_cast<int>(std::lround(std::sin(angle) * factor * (r.bottom - r.top) * 0.5))};
}

void OffsetPoint(platform::Point& point, int dx, int dy)
{
    point.x += dx;
    point.y += dy;
}

void NormalizeRect(platform::Rect& r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

void SetRectFromSize(platform::Rect& r, int left, int top, int width, int height)
{
    r = {left, top, left + width, top + height};
}
