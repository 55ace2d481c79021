/*
 * Draws shapes and text on a device context, a metafile or a bitmap of its own, through one
 * platform graphics object. Stroke, dashes, font and the like are kept between calls; each drawing
 * call fetches the target and builds its brush, pen or font afresh from that state, so a change
 * affects later drawing only. Page scale and mapping go straight to the graphics object instead. A
 * colour of -1 turns fill or stroke off. Without a graphics object nothing is drawn and the status
 * becomes 1.
 */
#include "ui/draw/SVG.h"

#include "ui/draw/GDIHandleFactory.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Graphics.h"
#include "platform/image/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::size_t MaxFaceLength = 255;

int AlphaOf(float opacity)
{
    // Truncated, then clamped: 0.5 gives 127, 1.5 gives 255 and a negative opacity gives 0.
    return std::clamp(static_cast<int>(opacity * 255), 0, 255);
}

std::vector<platform::PointF> ToFloatPoints(std::span<const platform::Point> points)
{
    std::vector<platform::PointF> result;
    result.reserve(points.size());
    for (const platform::Point& p : points)
        result.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return result;
}

platform::RectF MakeRectF(float x, float y, float width, float height)
{
    return platform::RectF{x, y, width, height};
}
} // namespace

SVG::SVG(platform::DeviceContext& dc) : graphics(platform::Graphics::FromDC(dc))
{
    Init();
}

SVG::SVG(std::shared_ptr<platform::Metafile> metafile)
{
    // A null metafile leaves no graphics object, and every later drawing call then returns early.
    if (metafile)
        graphics = platform::Graphics::FromMetafile(std::move(metafile));
    Init();
}

SVG::SVG(int width, int height)
{
    ownedImage = platform::Bitmap::Create(width, height);
    if (ownedImage)
        graphics = platform::Graphics::FromBitmap(ownedImage);
    Init();
}

SVG::~SVG()
{
    // The graphics draws on the owned bitmap, so it goes first here; the
    // bitmap is shared and outlives it either way.
    graphics.reset();
    ownedImage.reset();
}

// Runs last in each constructor, since page scale, smoothing and interpolation can only be set on
// a graphics object that exists. Fill and stroke both start switched off.
void SVG::Init()
{
    dashPattern.clear();
    SetPageUnit(0, 96);
    if (graphics)
    {
        graphics->SetSmoothing(true);
        graphics->SetInterpolation(platform::Interpolation::Bicubic);
    }
    fill = -1;
    gradientEnd = -1;
    fillOpacity = 1;
    stroke = -1;
    strokeWidth = 0;
    dashOffset = 0;
    lineCap = 0;
    lineJoin = 0;
    miterLimit = 4;
    strokeOpacity = 1;
    fontFace.clear();
    fontSize = 8;
    fontStyle = 0;
    globalOpacity = 1;
}

void SVG::SetStroke(int color, double width)
{
    stroke = color;
    strokeWidth = static_cast<float>(width);
}

void SVG::SetDash(const double* values, int count, double offset)
{
    // The old pattern goes first, so null values or a count of 0 leave an empty pattern; the
    // offset is stored even then.
    dashPattern.clear();
    dashOffset = static_cast<float>(offset);
    if (!values || count <= 0)
        return;
    for (int i = 0; i < count; ++i)
        dashPattern.push_back(static_cast<float>(values[i]));
}

void SVG::SetLineStyle(int cap, int join, double limit)
{
    lineCap = cap;
    lineJoin = join;
    miterLimit = static_cast<float>(limit);
}

void SVG::SetFont(const char* face, int size, int style)
{
    // Null becomes an empty name; a longer one is cut to 255 bytes.
    fontFace = face ? std::string(face).substr(0, MaxFaceLength) : std::string();
    fontSize = size;
    fontStyle = style;
}

void SVG::SetPageUnit(int printerDpi, int screenDpi)
{
    // A printer resolution of 0 means screen output. These two fields steer CurrentFont and are
    // set before the graphics check, so they hold even without a target. A 600 dpi printer with a
    // 96 dpi screen gives a scale of 6.25.
    documentUnits = printerDpi > 0;
    fontResolution = documentUnits ? 300 : 72;
    if (!graphics)
        return;
    // Device pixels per world unit: one screen pixel's worth of paper.
    const float scale = documentUnits && screenDpi > 0 ? float(printerDpi) / float(screenDpi) : 1.0f;
    graphics->SetPageScale(scale);
}

void SVG::SetPageUnit(const platform::DeviceContext* printer, int screenDpi)
{
    SetPageUnit(printer ? printer->Dpi() : 0, screenDpi);
}

void SVG::SetMapping(int windowX, int windowY, int windowWidth, int windowHeight, int viewportX, int viewportY,
                     int viewportWidth, int viewportHeight)
{
    // A window extent of zero would divide by zero below, so the mapping is then left as it was.
    if (!graphics || windowWidth == 0 || windowHeight == 0)
        return;
    const float sx = float(viewportWidth) / float(windowWidth);
    const float sy = float(viewportHeight) / float(windowHeight);
    // The window origin is scaled before it is subtracted, which puts the offset in viewport
    // units. Window 100, extent 200 onto viewport 10, extent 400: sx is 2 and the offset -190, so
    // x 100 lands on 200 - 190 = 10.
    graphics->TranslateTransform(viewportX - windowX * sx, viewportY - windowY * sy);
    if (sx != 1.0f || sy != 1.0f)
        graphics->ScaleTransform(sx, sy);
}

platform::Graphics* SVG::Target()
{
    // The status tells only whether a target exists; it is renewed by each call, even one that
    // then draws nothing.
    lastStatus = graphics ? 0 : 1;
    return graphics.get();
}

std::uint32_t SVG::FillArgb(int color) const
{
    // The two opacities multiply: 0.5 and 0.5 give 0.25, an alpha of 63.
    return platform::ArgbFromColorRef(static_cast<platform::ColorRef>(color), AlphaOf(globalOpacity * fillOpacity));
}

platform::GraphicsBrush SVG::FillBrush() const
{
    if (fill == -1)
    {
        platform::GraphicsBrush none;
        none.kind = platform::GraphicsBrush::Kind::None;
        return none;
    }
    return platform::GraphicsBrush::Solid(FillArgb(fill));
}

platform::GraphicsBrush SVG::RectangleBrush(int x, int y, int width, int height) const
{
    // A gradient needs both colours; otherwise the plain fill, or none, is used. The gradient box
    // is one unit larger each way than the rectangle, so a width of 0 still gives it an extent of
    // 1.
    if (gradientEnd == -1 || fill == -1)
        return FillBrush();
    return platform::GraphicsBrush::Gradient(MakeRectF(float(x), float(y), float(width + 1), float(height + 1)),
                                             FillArgb(fill), FillArgb(gradientEnd), true);
}

platform::GraphicsPen SVG::StrokePen() const
{
    platform::GraphicsPen pen;
    if (stroke == -1)
    {
        pen.none = true;
        return pen;
    }
    pen.color = platform::ArgbFromColorRef(static_cast<platform::ColorRef>(stroke),
                                           AlphaOf(globalOpacity * strokeOpacity));
    pen.width = strokeWidth;
    // Clamped before the cast, so that a cap of 7 becomes 2 rather than a value outside the range.
    // Both ends share one cap.
    pen.startCap = pen.endCap = static_cast<platform::LineCap>(std::clamp(lineCap, 0, 2));
    pen.join = static_cast<platform::LineJoin>(std::clamp(lineJoin, 0, 2));
    pen.miterLimit = miterLimit;
    pen.dashes = dashPattern;
    pen.dashOffset = dashOffset;
    return pen;
}

platform::GraphicsFont SVG::CurrentFont() const
{
    platform::GraphicsFont font;
    font.face = fontFace;
    // Document units are 1/300 inch: 12 points become 12 * 300 / 72 = 50. With a resolution of 72
    // the size stays in points.
    font.emSize = static_cast<float>(MulDiv(fontSize, fontResolution, 72));
    font.style = fontStyle;
    font.unit = documentUnits ? platform::FontUnit::Document : platform::FontUnit::Point;
    // A world resolution replaces points by pixels, 12 points at 96 dpi being 16, but never in
    // document units.
    if (fontWorldDpi > 0 && !documentUnits)
    {
        font.emSize = static_cast<float>(fontSize) * static_cast<float>(fontWorldDpi) / 72.0f;
        font.unit = platform::FontUnit::Pixel;
    }
    return font;
}

void SVG::DrawLine(int x1, int y1, int x2, int y2)
{
    // Target comes before the stroke test, so the status is renewed even with the stroke off.
    if (platform::Graphics* g = Target(); g && stroke != -1)
        g->DrawLine(StrokePen(), {float(x1), float(y1)}, {float(x2), float(y2)});
}

void SVG::DrawPolyline(std::span<const platform::Point> points)
{
    if (platform::Graphics* g = Target(); g && stroke != -1 && !points.empty())
        g->DrawLines(StrokePen(), ToFloatPoints(points));
}

void SVG::DrawEllipse(int centreX, int centreY, int radiusX, int radiusY)
{
    platform::Graphics* g = Target();
    if (!g)
        return;
    const platform::RectF box = MakeRectF(float(centreX - radiusX), float(centreY - radiusY), float(2 * radiusX),
                                          float(2 * radiusY));
    // Filled first, so that the outline stays on top.
    if (fill != -1)
        g->FillEllipse(FillBrush(), box);
    if (stroke != -1)
        g->DrawEllipse(StrokePen(), box);
}

void SVG::DrawPie(int centreX, int centreY, int radiusX, int radiusY, double startAngle, double sweepAngle)
{
    platform::Graphics* g = Target();
    if (!g)
        return;
    // The box is that of the whole ellipse, not of the slice.
    const platform::RectF box = MakeRectF(float(centreX - radiusX), float(centreY - radiusY), float(2 * radiusX),
                                          float(2 * radiusY));
    if (fill != -1)
        g->FillPie(FillBrush(), box, float(startAngle), float(sweepAngle));
    if (stroke != -1)
        g->DrawPie(StrokePen(), box, float(startAngle), float(sweepAngle));
}

void SVG::DrawPolygon(std::span<const platform::Point> points)
{
    platform::Graphics* g = Target();
    if (!g || points.empty())
        return;
    const std::vector<platform::PointF> floats = ToFloatPoints(points);
    // With the alternate rule, an area the outline encloses twice stays unfilled.
    if (fill != -1)
        g->FillPolygon(FillBrush(), floats, platform::FillMode::Alternate);
    if (stroke != -1)
        g->DrawPolygon(StrokePen(), floats);
}

void SVG::DrawRectangle(int x, int y, int width, int height)
{
    platform::Graphics* g = Target();
    if (!g)
        return;
    if (fill != -1)
        g->FillRectangle(RectangleBrush(x, y, width, height),
                         MakeRectF(float(x), float(y), float(width), float(height)));
    // The outline is one unit smaller than the fill, so its far edges run inside the rectangle: x
    // 10, width 5 fills 10 to 15 and strokes at 10 and 14.
    if (stroke != -1)
        g->DrawRectangle(StrokePen(), MakeRectF(float(x), float(y), float(width - 1), float(height - 1)));
}

void SVG::DrawRoundRectangle(int x, int y, int w, int h, int radiusX, int radiusY)
{
    platform::Graphics* g = Target();
    if (!g)
        return;
    // A radius stops at half the side, rounded down: width 11 and radius 8 give 5, leaving a
    // straight piece of 1.
    const int gx = std::min(w / 2, radiusX);
    const int gy = std::min(h / 2, radiusY);
    // One less than the diameter, so that the right and lower arcs end on the edges drawn at x + w
    // - 1 and y + h - 1. A radius of 0 gives -1 and no arc.
    const float bw = float(2 * gx - 1), bh = float(2 * gy - 1);
    const bool arcs = bw > 0 && bh > 0; // a corner of no size is a plain corner
    platform::GraphicsPath path;
    auto line = [&](float x1, float y1, float x2, float y2) { path.AddLine({x1, y1}, {x2, y2}); };
    auto arc = [&](int ax, int ay, float start) {
        if (arcs)
            path.AddArc(MakeRectF(float(ax), float(ay), bw, bh), start, 90);
    };
    // The path runs clockwise from the top edge, each arc starting where the edge before it ends.
    // An edge is left out when its two corners take up the whole side.
    if (w - 2 * gx > 0)
        line(float(x + gx), float(y), float(x + w - gx), float(y));
    arc(x + w - 2 * gx, y, 270);
    if (h - 2 * gy > 0)
        line(float(x + w - 1), float(y + gy), float(x + w - 1), float(y + h - gy));
    arc(x + w - 2 * gx, y + h - 2 * gy, 0);
    if (w - 2 * gx > 0)
        line(float(x + w - gx), float(y + h - 1), float(x + gx), float(y + h - 1));
    arc(x, y + h - 2 * gy, 90);
    if (h - 2 * gy > 0)
        line(float(x), float(y + h - gy), float(x), float(y + gy));
    arc(x, y, 180);
    path.CloseFigure();
    if (path.IsEmpty())
        return;
    if (fill != -1)
        g->FillPath(FillBrush(), path);
    if (stroke != -1)
        g->DrawPath(StrokePen(), path);
}

void SVG::DrawText(const char* text, int length, int x, int y)
{
    platform::Graphics* g = Target();
    // Text is painted with the fill colour, so without a fill none appears; the stroke plays no
    // part.
    if (!g || fill == -1 || !text || length <= 0)
        return;
    g->DrawString(std::string_view(text, static_cast<std::size_t>(length)), CurrentFont(),
                  {float(x), float(y)}, FillBrush());
}

int SVG::MeasureTextWidth(const char* text, int length)
{
    platform::Graphics* g = Target();
    if (!g || !text || length <= 0)
        return 0;
    // Measured with the same font as DrawText uses, but no fill is needed here. The width is
    // rounded to the nearest whole number.
    const platform::RectF box = g->MeasureString(std::string_view(text, static_cast<std::size_t>(length)),
                                                 CurrentFont());
    return static_cast<int>(std::lround(box.width));
}
