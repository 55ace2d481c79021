/*
 * Builds paths as a flat list of operations in ops, and fills in brushes and pens from colours,
 * rectangles or textures. The path methods share one flag, figureOpen: a point becomes a Move
 * while no figure is open and a Line once one is. Closed shapes therefore clear the flag, add
 * their points or arc, and then close the figure, which clears the flag again.
 */
#include "platform/gdi/Graphics.h"

namespace platform {

void GraphicsPath::LineToPoint(PointF p)
{
    if (!figureOpen) {
        ops.push_back({Op::Kind::Move, p.x, p.y, 0, 0, 0, 0});
        figureOpen = true;
    } else {
        ops.push_back({Op::Kind::Line, p.x, p.y, 0, 0, 0, 0});
    }
}

void GraphicsPath::AddLine(PointF from, PointF to)
{
    // With a figure already open, from also becomes a Line, so the new segment is joined to the
    // point before it.
    LineToPoint(from);
    LineToPoint(to);
}

void GraphicsPath::AddLines(std::span<const PointF> points)
{
    for (const PointF& p : points)
        LineToPoint(p);
}

void GraphicsPath::AddArc(const RectF& box, float startAngle, float sweepAngle)
{
    // An arc joins the figure with a line from where the figure stands, as GDI+ paths do.
    if (!figureOpen)
        ops.push_back({Op::Kind::NewFigure, 0, 0, 0, 0, 0, 0});
    ops.push_back({Op::Kind::Arc, box.x, box.y, box.width, box.height, startAngle, sweepAngle});
    figureOpen = true;
}

void GraphicsPath::AddEllipse(const RectF& box)
{
    // Clearing the flag makes AddArc emit a NewFigure, so no line runs from the earlier figure to
    // the ellipse.
    StartFigure();
    AddArc(box, 0, 360);
    CloseFigure();
}

void GraphicsPath::AddRectangle(const RectF& rect)
{
    StartFigure();
    const PointF corners[] = {{rect.x, rect.y},
                              {rect.x + rect.width, rect.y},
                              {rect.x + rect.width, rect.y + rect.height},
                              {rect.x, rect.y + rect.height}};
    AddLines(corners);
    CloseFigure();
}

void GraphicsPath::AddPolygon(std::span<const PointF> points)
{
    StartFigure();
    AddLines(points);
    CloseFigure();
}

void GraphicsPath::CloseFigure()
{
    // Without an open figure there is nothing to close, so a polygon of no points adds no
    // operation at all.
    if (figureOpen)
        ops.push_back({Op::Kind::Close, 0, 0, 0, 0, 0, 0});
    figureOpen = false;
}

// Adds no operation and leaves the previous figure unclosed; the next point or arc begins the new
// one.
void GraphicsPath::StartFigure() { figureOpen = false; }

GraphicsBrush GraphicsBrush::Solid(Argb color)
{
    GraphicsBrush b;
    b.color = color;
    return b;
}

namespace {

Argb WithOpacity(ColorRef color, float opacity)
{
    // The clamp keeps alpha within 0 to 255, and the cast drops the fraction: opacity 0.5 gives
    // 127.5, passed on as 127.
    const float o = opacity < 0 ? 0 : opacity > 1 ? 1 : opacity;
    return ArgbFromColorRef(color, static_cast<int>(o * 255));
}

} // namespace

GraphicsBrush GraphicsBrush::FromColorRef(ColorRef color, float opacity)
{
    GraphicsBrush b;
    // A colour with all bits set means no painting; the pen's none flag uses the same test.
    if (color == 0xFFFFFFFFu)
        b.kind = Kind::None;
    else
        b.color = WithOpacity(color, opacity);
    return b;
}

GraphicsPen GraphicsPen::FromColorRef(ColorRef color, float width, float opacity)
{
    GraphicsPen p;
    p.none = color == 0xFFFFFFFFu;
    p.color = WithOpacity(color, opacity);
    p.width = width;
    return p;
}

GraphicsBrush GraphicsBrush::Hatch50(Argb foreground, Argb background)
{
    GraphicsBrush b;
    b.kind = Kind::Hatch50;
    b.color = foreground;
    b.color2 = background;
    return b;
}

GraphicsBrush GraphicsBrush::Gradient(const RectF& rect, Argb from, Argb to, bool vertical)
{
    GraphicsBrush b;
    b.kind = Kind::LinearGradient;
    b.color = from;
    b.color2 = to;
    b.gradientRect = rect;
    b.vertical = vertical;
    return b;
}

GraphicsBrush GraphicsBrush::Texture(std::shared_ptr<const Bitmap> texture)
{
    GraphicsBrush b;
    b.kind = Kind::Texture;
    b.texture = std::move(texture);
    return b;
}

} // namespace platform
