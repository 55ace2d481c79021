/*
 * Computes and draws the small markers of chart points, all placed in a square centred on the
 * point. Outlines, regions and drawing share the same shape numbering and the same square, so the
 * area of a region matches the shape drawn for the same rectangle. A circle has no polygon, and
 * its empty outline is the signal by which the drawing code picks an ellipse.
 */
#include "objects/charts/ChartMarkers.h"

#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/draw/PlatformObjects.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"

std::vector<platform::Point> ChartMarkerOutline(int shape, const platform::Rect& r)
{
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    // Adding 4 after the first remainder brings negative shapes into 0 to 3 as well: -1 gives 3,
    // the circle.
    switch (((shape % 4) + 4) % 4)
    {
    case 1:
        return {{midX, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    case 2:
        return {{midX, r.top}, {r.right, midY}, {midX, r.bottom}, {r.left, midY}};
    case 3:
        return {};
    default:
        return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    }
}

platform::Region ChartMarkerRegion(int shape, const platform::Rect& area)
{
    // Must be settled before the polygon is built, since the circle's outline has no points.
    if (((shape % 4) + 4) % 4 == 3)
        return platform::Region::FromEllipse(area);
    const auto outline = ChartMarkerOutline(shape, area);
    return platform::Region::FromPolygon(outline, platform::ALTERNATE);
}

bool ChartMarkerIsSquare(int shape) { return ((shape % 4) + 4) % 4 == 0; }

platform::Rect ChartMarkerSquare(int x, int y, int size)
{
    // For an odd size the spare pixel goes right and below: size 7 at x = 10 spans 7 to 14. The
    // side stays exactly the size asked.
    const int half = size / 2;
    return {x - half, y - half, x - half + size, y - half + size};
}

void DrawCross(DC& dc, int colour, int x, int y, int size)
{
    if (size == 0)
        return;
    Pen pen(colour);
    const platform::Rect square = ChartMarkerSquare(x, y, size);
    dc.MoveTo(square.left, y);
    dc.LineTo(square.right + 1, y, pen);
    dc.MoveTo(x, square.top);
    dc.LineTo(x, square.bottom + 1, pen);
}

void DrawImageMarker(DC& dc, const platform::Bitmap& picture, int x, int y, int size)
{
    const int w = picture.Width(), h = picture.Height();
    if (size <= 0 || w <= 0 || h <= 0)
        return;
    platform::Rect square = ChartMarkerSquare(x, y, size);
    // Scales by the longer side and centres the other: a 40 by 20 picture at size 10 becomes 10 by
    // 5, moved down by 2. The far edge is set from the moved near edge, so the order matters.
    if (w >= h)
    {
        const int height = size * h / w;
        square.top += (size - height) / 2;
        square.bottom = square.top + height;
    }
    else
    {
        const int width = size * w / h;
        square.left += (size - width) / 2;
        square.right = square.left + width;
    }
    dc.DrawImageRect(picture, square);
}

void DrawShapeMarker(DC& dc, int shape, int colour, int x, int y, int size, int opacity)
{
    if (size == 0)
        return;
    const platform::Rect square = ChartMarkerSquare(x, y, size);
    const auto outline = ChartMarkerOutline(shape, square);
    const bool circle = outline.empty();
    if (opacity == 100)
    {
        if (circle)
            dc.FillEllipse(square, colour);
        else
            dc.FillPolygon(outline, colour);
        return;
    }
    dc.SetGlobalOpacity(opacity / 100.0);
    Pen& black = GetBlackPen();
    if (circle)
        dc.FillDrawEllipse(square, colour, black);
    else
        dc.FillDrawPolygon(outline, colour, black);
    // The opacity belongs to the canvas, not to this marker, so without this reset later drawing
    // would stay translucent. It goes back to 1, not to an earlier setting.
    dc.SetGlobalOpacity(1);
}
