/*
 * Paints the main view: the grey surround, the pages with their frames and numbers, then the
 * sheet's objects over them. OnPaint has PaintBackBuffer bring the sheet up to date and draw it
 * into an off-screen bitmap, which is then copied to the window in one go. PaintInto sets the
 * mapping first, so that the drawing after it is given in sheet units and follows the zoom and
 * scroll position. The finished bitmap stays in backBuffer, shared with the caller of
 * PaintBackBuffer.
 */
#include "shell/view/View.h"

#include "core/text/NumberText.h"
#include "core/text/String.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Paint.h"
#include "sheets/Sheet.h"
#include "shell/view/ViewDottedFrame.h"
#include "shell/view/ViewSkin.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"

#include <array>

// The four sides run on from one another and end at the starting corner, so the order of the calls
// matters.
void DrawViewDottedFrame(DC& dc, const platform::Rect& rect)
{
    dc.MoveTo(rect.left, rect.top);
    dc.DottedLineTo(rect.right, rect.top, 0);
    dc.DottedLineTo(rect.right, rect.bottom, 0);
    dc.DottedLineTo(rect.left, rect.bottom, 0);
    dc.DottedLineTo(rect.left, rect.top, 0);
}

namespace
{

constexpr int ViewPaintGrey = 0x808080;

void DrawViewLine(DC& dc, Pen& pen, std::initializer_list<platform::Point> points)
{
    // The list must hold at least one point, since the first is read before any test for the end.
    auto it = points.begin();
    dc.MoveTo(it->x, it->y);
    for (++it; it != points.end(); ++it)
        dc.LineTo(it->x, it->y, pen);
}

// A grey band triangle at one end of a band edge; direction -1 left, 1 right.
void DrawViewBandTriangle(DC& dc, Pen& pen, int x, int y, int direction)
{
    // The tip is at (x, y) and the base lies 10 units outward: for x = 100 and direction -1 the
    // base is at x = 90, from y - 5 to y + 5.
    const std::array<platform::Point, 3> corners{
        platform::Point{x, y}, platform::Point{x + 10 * direction, y + 5}, platform::Point{x + 10 * direction, y - 5}};
    dc.FillDrawPolygon(corners, ViewPaintGrey, pen);
}

void DrawViewPageNumber(DC& dc, Pen& pen, Font& font, const String& number, int left, int top)
{
    // The box is sized from the text, and the text starts 2 units inside it, which leaves 4 units
    // free on the right and 2 below.
    const int width = dc.MeasureTextWidth(font, number) + 6;
    const int height = dc.GetTextMetrics(font).height + 4;
    dc.FillDrawRectangle({left, top, left + width, top + height}, 0xFFFFFF, pen);
    dc.DrawText(font, 0, number, left + 2, top + 2);
}

void TileViewBackground(DC& dc, const platform::Bitmap& image, const platform::Rect& area, int percent)
{
    // The picture's size at the view's scale, in sheet units.
    const unsigned width = static_cast<unsigned>(image.Width()) * 100u / static_cast<unsigned>(percent);
    const unsigned height = static_cast<unsigned>(image.Height()) * 100u / static_cast<unsigned>(percent);
    // A small picture at a high percent can round down to nothing, such as 2 pixels at 300 per
    // cent. A height of 0 would then be a divisor and a loop step that never ends.
    if (width == 0 || height == 0)
        return;
    const int x = (area.Width() - static_cast<int>(width)) / 2;
    // Rows start at multiples of the height, so the tiles stay in place on the sheet as it
    // scrolls. Division rounds toward zero, so the extra row back is needed for a negative top:
    // -150 with height 100 starts at -200, not at -100.
    for (int y = (area.top / static_cast<int>(height) - 1) * static_cast<int>(height); y < area.bottom;
         y += static_cast<int>(height))
        dc.DrawImageRect(image, {x, y, x + static_cast<int>(width), y + static_cast<int>(height)});
}

void PaintViewPage(Sheet& sheet, DC& dc, Pen& pen, Font& font, int page)
{
    platform::Rect rect = sheet.GetFullPageRect(page);
    // Drawing the page 2 units smaller leaves room for the two shadow lines on its right and
    // bottom.
    rect.Inflate(-2, -2);
    Sheet::FillWindowColour(dc, rect);
    dc.DrawRectangle(rect, pen);
    DrawViewLine(dc, pen, {{rect.right, rect.top + 1}, {rect.right, rect.bottom}, {rect.left, rect.bottom}});
    DrawViewLine(dc, pen,
                 {{rect.right + 1, rect.top + 2}, {rect.right + 1, rect.bottom + 1}, {rect.left + 1, rect.bottom + 1}});
    const String number = IntegerText(page + 1);
    // The same height as DrawViewPageNumber works out, so that the lower box ends on the page's
    // bottom edge. Change both together.
    const int boxHeight = dc.GetTextMetrics(font).height + 4;
    DrawViewPageNumber(dc, pen, font, number, rect.left, rect.top);
    DrawViewPageNumber(dc, pen, font, number, rect.left, rect.bottom - boxHeight);

    sheet.PaintReadingFrame(dc, -1, page);
    sheet.PaintBackground(dc, page);
    sheet.PaintMaskObjects(dc, -1, page, page > 0);

    const platform::Rect header = sheet.GetHeaderRect(page);
    DrawViewDottedFrame(dc, header);
    const platform::Rect trailer = sheet.GetTrailerRect(page);
    DrawViewDottedFrame(dc, trailer);
    // The band triangles are drawn on the first page only, pointing at the header's bottom edge
    // and the trailer's top edge.
    if (page == 0)
    {
        DrawViewBandTriangle(dc, pen, header.left, header.bottom, -1);
        DrawViewBandTriangle(dc, pen, header.right, header.bottom, 1);
        DrawViewBandTriangle(dc, pen, trailer.left, trailer.top - 2, -1);
        DrawViewBandTriangle(dc, pen, trailer.right, trailer.top - 2, 1);
    }
    DrawViewDottedFrame(dc, sheet.GetBodyRect(page));
}

} // namespace

void View::PaintInto(DC& dc, platform::Size client)
{
    const ViewMapping mapping = GetMapping();
    const platform::Rect document = sheet->GetPagesRect();
    const platform::Size zoomed = GetZoomedDocumentSize();
    const int originX = mapping.centring - mapping.scroll.x;
    const int originY = mapping.top - mapping.scroll.y;
    // Both sizes are kept at 1 or more, so the scale is never taken from an empty rectangle.
    dc.SetMapping({0, 0, std::max(document.Width(), 1), std::max(document.Height(), 1)},
                  {originX, originY, originX + std::max(zoomed.cx, 1), originY + std::max(zoomed.cy, 1)});
    // After the mapping, which selects the anti-aliased mode itself.
    dc.SetGdiPlusMode(sheet->UsesAntiAliasing());

    platform::Rect around = DeviceToLogical(platform::Rect{0, 0, client.cx, client.cy});
    // The margin covers what rounding loses when the client's corners are turned into sheet units.
    around.Inflate(2, 2);
    dc.FillRectangle(around, ViewPaintGrey);
    // The percent is a divisor in TileViewBackground, so it is tested here.
    if (skin && skin->background && mapping.percent > 0)
        TileViewBackground(dc, *skin->background, around, mapping.percent);

    const platform::Rect visible = GetVisibleRect();
    Pen pen(0);
    Font font(String("MS Sans Serif"), 8, 0);
    for (int page = 0; page <= sheet->pageCount; ++page)
        if (!platform::IntersectRects(sheet->GetFullPageRect(page), visible).IsEmpty())
            PaintViewPage(*sheet, dc, pen, font, page);
    // Objects are painted once for all pages, after the loop, so that no page's ground covers
    // them.
    sheet->PaintObjects(dc, visible, -1, -1, false);
}

std::shared_ptr<platform::Bitmap> View::PaintBackBuffer()
{
    // When recalculation fails, backBuffer keeps its earlier picture, but the null result stops
    // OnPaint from drawing it.
    if (!sheet->Recalculate(true))
        return nullptr;
    // Recalculation can change the document's size, so the scroll sizes follow it. The client size
    // is read last, since scroll bars take their room from the client area.
    UpdateScrollSizes();
    const platform::Size client = GetClientSize();
    if (client.cx <= 0 || client.cy <= 0)
        return nullptr;
    DC dc(client.cx, client.cy);
    PaintInto(dc, client);
    backBuffer = dc.GetBitmap();
    return backBuffer;
}

bool View::OnPaint(platform::HDC dc, const platform::Rect&)
{
    if (PaintBackBuffer() && dc)
        dc->DrawBitmap(*backBuffer, 0, 0);
    return true;
}
