/*
 * Draws shapes, lines and images through one of two routes: the SVG base class with its GDI+
 * graphics, or a GDI context borrowed from that graphics. Shape methods ask Raster(), which brings
 * the borrowed context in line with gdiPlusMode and returns it, or null for the SVG route. Image,
 * clip and mapping methods need the graphics itself, so they first give the context back with
 * SelectMode(true); gdiPlusMode stays as it was, and the next shape call borrows again. The
 * current point and the mapping are therefore kept in the DC and applied to each context lent
 * anew.
 */
#include "ui/draw/DC.h"

#include "ui/draw/Brush.h"
#include "ui/draw/DCRaster.h"
#include "ui/draw/Pen.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Region.h"
#include "platform/image/Bitmap.h"
#include "platform/win/SystemMetrics.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr int SysColorWindow = 5;
constexpr int SysColorWindowText = 8;
constexpr int SysColorInactiveBorder = 11;
constexpr int SysColorHighlight = 13;
constexpr int SysColorHighlightText = 14;
constexpr int SysColorGrayText = 17;

int SystemColor(int index)
{
    return static_cast<int>(platform::GetSysColor(index));
}

platform::RectF ToRectF(const platform::Rect& r)
{
    // RectF takes a position and a size, not four edges: left 10, top 20, right 40, bottom 60
    // becomes (10, 20, 30, 40).
    return {float(r.left), float(r.top), float(r.Width()), float(r.Height())};
}
} // namespace

DC::DC(platform::DeviceContext& dc) : SVG(dc)
{
    Init();
}

DC::DC(std::shared_ptr<platform::Metafile> metafile) : SVG(std::move(metafile))
{
    Init();
}

DC::DC(int width, int height) : SVG(width, height)
{
    Init();
}

DC::DC(const OwnerDrawItem& item, bool gdiPlus) : SVG(*item.dc)
{
    Init();
    // This has to follow Init, which sets the mode to GDI+.
    gdiPlusMode = gdiPlus;
    itemControlId = item.controlId;
    itemId = item.itemId;
    itemRect = item.rect;
    // The bits are the owner-draw state flags of Windows: a state of 17 means selected and
    // focused.
    itemSelected = (item.itemState & 1) != 0;
    itemDisabled = (item.itemState & 4) != 0;
    itemFocus = (item.itemState & 16) != 0;
    // Disabled wins over selected: a state of 5 gets the grey text on the inactive border colour.
    if (itemDisabled)
    {
        itemBackground = SystemColor(SysColorInactiveBorder);
        itemTextColor = SystemColor(SysColorGrayText);
    }
    else if (itemSelected)
    {
        itemBackground = SystemColor(SysColorHighlight);
        itemTextColor = SystemColor(SysColorHighlightText);
    }
    else
    {
        itemBackground = SystemColor(SysColorWindow);
        itemTextColor = SystemColor(SysColorWindowText);
    }
}

DC::~DC()
{
    // A context still on loan goes back to the graphics before the base class is torn down.
    SelectMode(true);
}

void DC::Init()
{
    borrowed = nullptr;
    gdiPlusMode = true;
    windowOrigin = viewportOrigin = {0, 0};
    windowExtent = viewportExtent = {1, 1};
}

// Borrows or returns the GDI context to suit the argument, without touching gdiPlusMode. Repeating
// a call for the mode already in force leaves the loan as it is, and without graphics there is
// nothing to lend.
bool DC::SelectMode(bool gdiPlus)
{
    if (!graphics)
        return gdiPlus;
    if (gdiPlus && borrowed)
    {
        borrowed->SelectClipRegion(nullptr);
        graphics->ReleaseDC();
        borrowed = nullptr;
    }
    else if (!gdiPlus && !borrowed)
    {
        // The lent context starts with the graphics' clip.
        borrowed = graphics->GetDC();
        if (borrowed)
        {
            borrowed->SetBkMode(platform::TRANSPARENT);
            borrowed->SetStretchBltMode(platform::HALFTONE);
            borrowed->SetTextAlign(platform::TA_BASELINE | platform::TA_LEFT);
            ApplyRasterMapping(*borrowed);
            // A context lent anew starts from the DC's current point.
            borrowed->MoveTo(current.x, current.y);
        }
    }
    // The choice follows the DC's mode, not the argument: in GDI mode an image is still drawn by
    // the graphics after SelectMode(true), but scaled by nearest pixel instead of smoothed.
    graphics->SetInterpolation(gdiPlusMode ? platform::Interpolation::Bicubic : platform::Interpolation::Nearest);
    return gdiPlus;
}

void DC::ApplyRasterMapping(platform::DeviceContext& raster) const
{
    // Example: window origin 10 and viewport origin 30 give a window origin of -20, so that
    // logical 10 lands on device 30.
    if (viewportExtent == windowExtent)
    {
        // At unit scale one window origin gives the same mapping as the GDI+ side.
        raster.SetWindowOrg(windowOrigin.x - viewportOrigin.x, windowOrigin.y - viewportOrigin.y);
        return;
    }
    // The map mode comes first, because GDI ignores the extents in its fixed-scale modes. A window
    // extent of 100 with a viewport extent of 200 then doubles every length.
    raster.SetMapMode(platform::MM_ANISOTROPIC);
    raster.SetWindowOrg(windowOrigin.x, windowOrigin.y);
    raster.SetViewportOrg(viewportOrigin.x, viewportOrigin.y);
    raster.SetWindowExt(windowExtent.cx, windowExtent.cy);
    raster.SetViewportExt(viewportExtent.cx, viewportExtent.cy);
}

platform::DeviceContext* DC::Raster()
{
    // Called before each shape, since an image or clip call in between may have returned the
    // context. When no context can be lent the result is null in GDI mode too, and callers take
    // the SVG route.
    SelectMode(gdiPlusMode);
    return gdiPlusMode ? nullptr : borrowed;
}

void DC::StrokeFromPen(const Pen& pen)
{
    // Drawn and skipped lengths alternate: dashDot draws 10, skips 5, draws 2, skips 5. The count
    // given to SetDash below must match the length of the array.
    static const double dash[] = {20, 5};
    static const double dot[] = {1, 2};
    static const double dashDot[] = {10, 5, 2, 5};
    static const double dashDotDot[] = {10, 4, 2, 4, 2, 4};
    SetStroke(pen.color, pen.width);
    switch (pen.style)
    {
    case 1: SetDash(dash, 2, 0); break;
    case 2: SetDash(dot, 2, 0); break;
    case 3: SetDash(dashDot, 4, 0); break;
    case 4: SetDash(dashDotDot, 6, 0); break;
    default: SetDash(nullptr, 0, 0); break;
    }
}

void DC::EndStroke()
{
    // The dash pattern stays set in the base class until it is cleared, so each StrokeFromPen is
    // paired with this call; otherwise later strokes would come out dashed.
    SetDash(nullptr, 0, 0);
}

void DC::FillPolygon(std::span<const platform::Point> points, int color)
{
    if (points.empty())
        return;
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, nullptr, &color);
        raster->Polygon(points);
        return;
    }
    SetFill(color);
    // A colour of -1 stands for none: here the polygon gets no outline, and SetFill(-1) in the
    // outline methods leaves the inside open.
    SetStroke(-1, 0);
    SVG::DrawPolygon(points);
}

void DC::FillRectangle(const platform::Rect& r, int color)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, nullptr, &color);
        // Without a pen GDI's Rectangle fills one pixel less on the right and at the bottom, hence
        // the added 1: edges 0 and 10 go in as 0 and 11 and fill pixels 0 to 9, the same width as
        // on the SVG side.
        raster->Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
        return;
    }
    SetFill(color);
    SetStroke(-1, 0);
    SVG::DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

void DC::FillRegion(const platform::Region& region, int color)
{
    if (platform::DeviceContext* raster = Raster())
    {
        Brush brush(color);
        platform::BrushHandle object = RasterSelection::BrushObject(brush);
        raster->FillRgn(region, *object);
        // The brush is released only after FillRgn has used its handle.
        brush.Release();
        return;
    }
    SetFill(color);
    if (color == -1 || !graphics)
        return;
    // The region is in logical units, as on the GDI side: it goes through the world transform.
    platform::GraphicsPath path;
    for (const platform::Rect& r : region.Rects())
        path.AddRectangle(ToRectF(r));
    if (!path.IsEmpty())
        graphics->FillPath(FillBrush(), path);
}

void DC::FillRoundRectangle(const platform::Rect& r, int cornerWidth, int cornerHeight, int color)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, nullptr, &color);
        raster->RoundRect(r.left, r.top, r.right + 1, r.bottom + 1, cornerWidth, cornerHeight);
        return;
    }
    SetFill(color);
    SetStroke(-1, 0);
    // GDI takes the full width and height of the corner ellipse, the SVG side its radii, so the
    // values are halved: a corner of 12 becomes a radius of 6.
    SVG::DrawRoundRectangle(r.left, r.top, r.Width() + 1, r.Height() + 1, cornerWidth / 2, cornerHeight / 2);
}

void DC::DrawPolygon(std::span<const platform::Point> points, Pen& pen)
{
    if (points.empty())
        return;
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, nullptr);
        raster->Polygon(points);
        return;
    }
    // The base class paints with whatever fill was set last, so an earlier colour would fill the
    // polygon if it were not cleared here.
    SetFill(-1);
    StrokeFromPen(pen);
    SVG::DrawPolygon(points);
    EndStroke();
}

void DC::DrawRectangle(const platform::Rect& r, Pen& pen)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, nullptr);
        // With a pen the outline itself takes the last column and row, so the edges go in
        // unchanged, unlike in FillRectangle.
        raster->Rectangle(r.left, r.top, r.right, r.bottom);
        return;
    }
    SetFill(-1);
    StrokeFromPen(pen);
    SVG::DrawRectangle(r.left, r.top, r.Width(), r.Height());
    EndStroke();
}

void DC::DrawRoundRectangle(const platform::Rect& r, int cornerWidth, int cornerHeight, Pen& pen)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, nullptr);
        raster->RoundRect(r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
        return;
    }
    SetFill(-1);
    StrokeFromPen(pen);
    SVG::DrawRoundRectangle(r.left, r.top, r.Width(), r.Height(), cornerWidth / 2, cornerHeight / 2);
    EndStroke();
}

bool DC::IsDocumentUnits()
{
    return IsDocumentPage();
}

void DC::LineTo(int x, int y, Pen& pen)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, nullptr, false);
        raster->LineTo(x, y);
    }
    else if (x != current.x || y != current.y)
    {
        StrokeFromPen(pen);
        SVG::DrawLine(current.x, current.y, x, y);
        EndStroke();
    }
    // Kept up to date on both routes: it is the start of the next line on the SVG side and the
    // point from which a context lent later begins.
    current = {x, y};
}

void DC::FillDrawPolygon(std::span<const platform::Point> points, int color, Pen& pen)
{
    if (points.empty())
        return;
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, &color);
        raster->Polygon(points);
        return;
    }
    // Fill and stroke are both state of the base class and have to be set before the shape is
    // drawn.
    SetFill(color);
    StrokeFromPen(pen);
    SVG::DrawPolygon(points);
    EndStroke();
}

void DC::FillDrawRectangle(const platform::Rect& r, int color, Pen& pen)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, &color);
        raster->Rectangle(r.left, r.top, r.right, r.bottom);
        return;
    }
    SetFill(color);
    StrokeFromPen(pen);
    SVG::DrawRectangle(r.left, r.top, r.Width(), r.Height());
    EndStroke();
}

void DC::FillDrawRoundRectangle(const platform::Rect& r, int cornerWidth, int cornerHeight, int color, Pen& pen)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, &color);
        raster->RoundRect(r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
        return;
    }
    SetFill(color);
    StrokeFromPen(pen);
    SVG::DrawRoundRectangle(r.left, r.top, r.Width(), r.Height(), cornerWidth / 2, cornerHeight / 2);
    EndStroke();
}

void DC::DrawPolyline(std::span<const platform::Point> points, Pen& pen)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, nullptr, false);
        // GDI's Polyline neither uses nor moves the current position, so current is left alone as
        // well.
        raster->Polyline(points);
        return;
    }
    SetFill(-1);
    StrokeFromPen(pen);
    SVG::DrawPolyline(points);
    EndStroke();
}

void DC::MoveTo(int x, int y)
{
    if (platform::DeviceContext* raster = Raster())
        raster->MoveTo(x, y);
    current = {x, y};
}

void DC::FillEllipse(const platform::Rect& r, int color)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, nullptr, &color);
        raster->Ellipse(r.left, r.top, r.right + 1, r.bottom + 1);
        return;
    }
    SetFill(color);
    SetStroke(-1, 0);
    // The SVG side wants centre and radii: edges 10 and 30 give centre 20 and radius 10. Halves
    // are rounded down.
    SVG::DrawEllipse(r.left + r.Width() / 2, r.top + r.Height() / 2, r.Width() / 2, r.Height() / 2);
}

void DC::DrawEllipse(const platform::Rect& r, Pen& pen)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, nullptr);
        raster->Ellipse(r.left, r.top, r.right, r.bottom);
        return;
    }
    SetFill(-1);
    StrokeFromPen(pen);
    SVG::DrawEllipse(r.left + r.Width() / 2, r.top + r.Height() / 2, r.Width() / 2, r.Height() / 2);
    EndStroke();
}

void DC::FillDrawEllipse(const platform::Rect& r, int color, Pen& pen)
{
    if (platform::DeviceContext* raster = Raster())
    {
        RasterSelection selection(*raster, &pen, &color);
        raster->Ellipse(r.left, r.top, r.right, r.bottom);
        return;
    }
    SetFill(color);
    StrokeFromPen(pen);
    SVG::DrawEllipse(r.left + r.Width() / 2, r.top + r.Height() / 2, r.Width() / 2, r.Height() / 2);
    EndStroke();
}

void DC::FillDrawPie(const platform::Rect& r, double startAngle, double endAngle, int color, Pen& pen)
{
    if (platform::DeviceContext* raster = Raster())
    {
        const platform::Point from = PointOnEllipse(r, startAngle, 10);
        const platform::Point to = PointOnEllipse(r, endAngle, 10);
        // GDI's Pie takes two equal end points for a whole ellipse, so a slice too thin to give
        // two different points is left out.
        if (from == to)
            return;
        RasterSelection selection(*raster, &pen, &color);
        raster->Pie(r.left, r.top, r.right, r.bottom, from.x, from.y, to.x, to.y);
        return;
    }
    constexpr double degrees = 180.0 / std::numbers::pi;
    SetFill(color);
    StrokeFromPen(pen);
    // The angles come in radians, counter-clockwise, while this call takes a start and a sweep in
    // degrees, clockwise. From 0 to pi/2 becomes start 0 and sweep -90.
    SVG::DrawPie(r.left + r.Width() / 2, r.top + r.Height() / 2, r.Width() / 2, r.Height() / 2,
                 -startAngle * degrees, (startAngle - endAngle) * degrees);
    EndStroke();
}

void DC::FillGradientRectangle(const platform::Rect& r, int color, int secondColor)
{
    // In GDI mode there is no gradient: the rectangle gets the first colour alone.
    if (!gdiPlusMode)
    {
        FillRectangle(r, color);
        return;
    }
    SelectMode(true);
    SetFill(color);
    SetGradientEnd(secondColor);
    SetStroke(-1, 0);
    SVG::DrawRectangle(r.left, r.top, r.Width(), r.Height());
    // The gradient end is cleared so that later fills are plain again.
    SetGradientEnd(-1);
}

void DC::FillHatchedRectangle(const platform::Rect& r, int color)
{
    // The hatch is drawn by the graphics in both modes. Its second colour has alpha 0, so what
    // lies beneath shows through between the hatch pixels.
    SelectMode(true);
    if (!graphics)
        return;
    const auto colour = static_cast<platform::ColorRef>(color);
    graphics->FillRectangle(platform::GraphicsBrush::Hatch50(platform::ArgbFromColorRef(colour, 255),
                                                             platform::ArgbFromColorRef(colour, 0)),
                            ToRectF(r));
}

void DC::DrawFocusRectangle(const platform::Rect& r)
{
    if (platform::DeviceContext* raster = Raster())
    {
        raster->SetTextColor(0);
        // GDI draws the focus rectangle by XOR, so a second call with the same rectangle removes
        // it; the dotted outline of the SVG route below is simply painted on top.
        raster->DrawFocusRect(r);
        return;
    }
    static const double dotted[] = {1, 2};
    SetFill(-1);
    SetStroke(0, 0);
    SetDash(dotted, 2, 0);
    SetStrokeOpacity(0.2);
    SVG::DrawRectangle(r.left, r.top, r.Width(), r.Height());
    SetStrokeOpacity(1);
    EndStroke();
}

void DC::DrawFrame3D(const platform::Rect& r, bool sunken)
{
    Pen grey(0x808080);
    Pen white(0xFFFFFF);
    Pen& first = sunken ? grey : white;
    Pen& second = sunken ? white : grey;
    // The four lines form a chain, each starting at the current point the previous one left, so
    // their order matters.
    MoveTo(r.left, r.bottom - 1);
    LineTo(r.left, r.top, first);
    LineTo(r.right - 1, r.top, first);
    LineTo(r.right - 1, r.bottom - 1, second);
    // GDI leaves out the end pixel of a line, so this one runs to left - 1 to reach the left
    // column. It also repaints the bottom left pixel, which the first line had drawn in the other
    // colour.
    LineTo(r.left - 1, r.bottom - 1, second);
}

void DC::DottedLineTo(int x, int y, int color)
{
    if (!Raster())
    {
        static const double dotted[] = {1, 2};
        SetStroke(color, 0);
        SetDash(dotted, 2, 0);
        SetStrokeOpacity(0.5);
        SVG::DrawLine(current.x, current.y, x, y);
        SetStrokeOpacity(1);
        EndStroke();
        current = {x, y};
        return;
    }
    // On the GDI side the line is walked pixel by pixel in the manner of Bresenham, drawing every
    // second step.
    Pen pen(color);
    const int dx = std::abs(x - current.x), dy = std::abs(y - current.y);
    const int sx = x >= current.x ? 1 : -1, sy = y >= current.y ? 1 : -1;
    const bool alongX = dx > dy;
    const int major = alongX ? dx : dy, minor = alongX ? dy : dx;
    int px = current.x, py = current.y, error = 0;
    for (int step = 0; step < major; ++step)
    {
        int nx = px, ny = py;
        (alongX ? nx : ny) += alongX ? sx : sy;
        // Example: from (0, 0) to (5, 2) major is 5 and minor 2. The error runs 4, 8, 2, 6, 0; the
        // 8 and the 6 exceed 5, so y moves on in the second and fourth steps and 10 is taken off.
        error += 2 * minor;
        if (error > major)
        {
            (alongX ? ny : nx) += alongX ? sy : sx;
            error -= 2 * major;
        }
        // A line one step long draws its start pixel only, so the example above sets (0, 0), (2,
        // 1) and (4, 2).
        if (step % 2 == 0)
            LineTo(nx, ny, pen);
        else
            MoveTo(nx, ny);
        px = nx;
        py = ny;
    }
    MoveTo(x, y);
}

void DC::DrawImage(const platform::Bitmap& image, int x, int y)
{
    SelectMode(true);
    if (graphics)
        graphics->DrawImage(image, {float(x), float(y), float(image.Width()), float(image.Height())});
}

void DC::DrawImageRect(const platform::Bitmap& image, const platform::Rect& rect)
{
    SelectMode(true);
    if (graphics)
        graphics->DrawImage(image, ToRectF(rect));
}

void DC::DrawImagePart(const platform::Bitmap& image, const platform::Rect& source, const platform::Rect& destination)
{
    SelectMode(true);
    if (graphics)
        graphics->DrawImage(image, ToRectF(destination), ToRectF(source), globalOpacity);
}

std::shared_ptr<platform::Bitmap> DC::GetBitmap()
{
    // The context goes back first, so that what was drawn through it is in the bitmap handed out.
    SelectMode(true);
    return ownedImage;
}

void DC::SetMapping(const platform::Rect& window, const platform::Rect& viewport)
{
    // A context on loan would keep the old mapping. Once it is returned, the next one is set up by
    // ApplyRasterMapping from the fields stored here.
    SelectMode(true);
    windowOrigin = {window.left, window.top};
    viewportOrigin = {viewport.left, viewport.top};
    windowExtent = {window.Width(), window.Height()};
    viewportExtent = {viewport.Width(), viewport.Height()};
    SVG::SetMapping(window.left, window.top, window.Width(), window.Height(), viewport.left, viewport.top,
                    viewport.Width(), viewport.Height());
}

void DC::SetOrigin(int x, int y)
{
    // Equal extents keep the scale at 1. The call replaces the earlier mapping rather than adding
    // to it: SetOrigin(30, 40) puts logical (0, 0) at (30, 40), whatever was set before.
    SetMapping(platform::Rect{0, 0, 1, 1}, platform::Rect{x, y, x + 1, y + 1});
}

std::unique_ptr<platform::Region> DC::GetClipRegion()
{
    // No clip is null, not an empty region: given back to SetClipRegion, an
    // empty region would hide everything drawn after it.
    auto region = std::make_unique<platform::Region>();
    // In GDI mode the lent context is asked first, and the graphics only when that reports no
    // clip.
    if (platform::DeviceContext* raster = Raster(); raster && raster->GetClipRegion(*region))
        return region;
    if (graphics && graphics->GetClip(*region))
        return region;
    return nullptr;
}

std::unique_ptr<platform::Region> DC::GetClipRegionGdiPlus()
{
    SelectMode(true);
    auto region = std::make_unique<platform::Region>();
    if (graphics)
        (void)graphics->GetClip(*region);
    // Unlike GetClipRegion this does not return null, so the result alone does not tell whether a
    // clip was set.
    return region;
}

void DC::SetClipRegion(std::unique_ptr<platform::Region> region)
{
    SelectMode(true);
    if (!graphics)
        return;
    // Null removes the clip, which makes the result of GetClipRegion fit to be passed back here
    // unchanged.
    if (region)
        graphics->SetClip(*region);
    else
        graphics->ResetClip();
}

void DC::SetClipRect(const platform::Rect& rect)
{
    SelectMode(true);
    // The rectangle is intersected with the present clip and can only narrow it: 0 to 100 followed
    // by 50 to 150 leaves 50 to 100. To widen it again, save the clip with GetClipRegion
    // beforehand and restore it with SetClipRegion.
    if (graphics)
        graphics->IntersectClip(ToRectF(rect));
}
