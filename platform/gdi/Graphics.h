#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The anti-aliased side of drawing: float geometry through a world transform,
// pens with width, caps, joins and dashes, brushes with alpha, gradients and
// the 50 % hatch, paths with elliptic arcs, images with an opacity, and text
// laid out from its top-left corner. It draws on the surface of a device
// context, a bitmap or a metafile, and can lend a device context for raster
// drawing in between (GetDC / ReleaseDC).

namespace platform {

class Bitmap;
class DeviceContext;
class Metafile;
class Region;
struct DeviceSurface;

enum class LineCap { Flat = 0, Square = 1, Round = 2 };
enum class LineJoin { Miter = 0, Bevel = 1, Round = 2 };
enum class FillMode { Alternate = 0, Winding = 1 };
enum class Interpolation { Nearest, Bilinear, Bicubic };

struct GraphicsPen {
    // The program's colour with an opacity, as GraphicsBrush::FromColorRef; -1 draws nothing.
    static GraphicsPen FromColorRef(ColorRef color, float width, float opacity = 1);
    bool none = false;               // draws nothing
    Argb color = 0xFF000000;
    float width = 1;                 // world units; 0 = the thinnest line (one device pixel)
    LineCap startCap = LineCap::Flat;
    LineCap endCap = LineCap::Flat;
    LineJoin join = LineJoin::Miter;
    float miterLimit = 10;
    std::vector<float> dashes;       // dash and gap lengths in multiples of the width; empty = solid
    float dashOffset = 0;
};

struct GraphicsBrush {
    enum class Kind { None, Solid, Hatch50, LinearGradient, Texture };
    Kind kind = Kind::Solid;
    Argb color = 0xFF000000;         // solid, hatch foreground, gradient start
    Argb color2 = 0;                 // hatch background, gradient end
    RectF gradientRect;              // gradient brushes: the band repeated (tile wrap)
    bool vertical = true;            // gradient direction: top to bottom, else left to right
    std::shared_ptr<const Bitmap> texture;

    static GraphicsBrush Solid(Argb color);
    // The program's colour with an opacity 0..1 (alpha = int(opacity * 255), truncated);
    // the reserved -1 gives a brush that paints nothing.
    static GraphicsBrush FromColorRef(ColorRef color, float opacity = 1);
    static GraphicsBrush Hatch50(Argb foreground, Argb background);
    static GraphicsBrush Gradient(const RectF& rect, Argb from, Argb to, bool vertical = true);
    static GraphicsBrush Texture(std::shared_ptr<const Bitmap> texture);
};

enum class FontUnit { Pixel, Point, Document };

struct GraphicsFont {
    std::string face;    // Windows-1252 bytes; an unknown face gives the generic sans-serif font
    float emSize = 8;    // in the unit
    int style = 0;       // 1 bold, 2 italic, 4 underline, 8 strike-out
    FontUnit unit = FontUnit::Point;
};

// Lines and arcs, in world units.
class GraphicsPath {
public:
    void AddLine(PointF from, PointF to);
    void AddLines(std::span<const PointF> points);
    // Start and sweep in degrees, clockwise on screen from 3 o'clock, within the box.
    void AddArc(const RectF& box, float startAngle, float sweepAngle);
    void AddEllipse(const RectF& box);
    void AddRectangle(const RectF& rect);
    void AddPolygon(std::span<const PointF> points);
    void CloseFigure();
    void StartFigure();
    void SetFillMode(FillMode mode) { fillMode = mode; }
    FillMode GetFillMode() const { return fillMode; }
    bool IsEmpty() const { return ops.empty(); }

    struct Op {
        enum class Kind { Move, Line, Arc, Close, NewFigure } kind;
        float a, b, c, d, e, f;
    };
    const std::vector<Op>& Ops() const { return ops; }

private:
    std::vector<Op> ops;
    bool figureOpen = false;
    FillMode fillMode = FillMode::Alternate;
    void LineToPoint(PointF p);
};

struct Matrix {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    PointF Apply(PointF p) const { return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy}; }
};

class Graphics {
public:
    // On the surface of a device context, starting from its clip; the world
    // transform starts at the context's device origin.
    static std::unique_ptr<Graphics> FromDC(DeviceContext& dc);
    // On a bitmap (kept alive by the graphics).
    static std::unique_ptr<Graphics> FromBitmap(std::shared_ptr<Bitmap> bitmap, int dpi = 96);
    static std::unique_ptr<Graphics> FromMetafile(std::shared_ptr<Metafile> metafile);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Anti-aliasing of shapes (on by default) and text.
    void SetSmoothing(bool antialias);
    bool GetSmoothing() const;
    void SetInterpolation(Interpolation mode);
    // World units per device pixel (the page scale); 1 on screens.
    void SetPageScale(float scale);
    float GetPageScale() const;
    int Dpi() const;

    // World transform: each call is prepended, as GDI+ does by default.
    void ResetTransform();
    void TranslateTransform(float dx, float dy);
    void ScaleTransform(float sx, float sy);
    void RotateTransform(float degrees);
    Matrix GetTransform() const;
    void SetTransform(const Matrix& matrix);
    // Saved states hold transform, clip, smoothing and page scale.
    int Save();
    void Restore(int state);

    // Clip. Regions are in device pixels; rectangles in world units.
    void SetClip(const Region& deviceRegion);
    void SetClip(const RectF& rect);
    void IntersectClip(const RectF& rect);
    void ResetClip();
    // False (and an empty region) when the clip is infinite.
    bool GetClip(Region& deviceRegion) const;

    void DrawLine(const GraphicsPen& pen, PointF from, PointF to);
    void DrawLines(const GraphicsPen& pen, std::span<const PointF> points);
    void DrawRectangle(const GraphicsPen& pen, const RectF& rect);
    void FillRectangle(const GraphicsBrush& brush, const RectF& rect);
    void DrawEllipse(const GraphicsPen& pen, const RectF& box);
    void FillEllipse(const GraphicsBrush& brush, const RectF& box);
    // Angles in degrees, clockwise on screen from 3 o'clock.
    void DrawArc(const GraphicsPen& pen, const RectF& box, float startAngle, float sweepAngle);
    void DrawPie(const GraphicsPen& pen, const RectF& box, float startAngle, float sweepAngle);
    void FillPie(const GraphicsBrush& brush, const RectF& box, float startAngle, float sweepAngle);
    void DrawPolygon(const GraphicsPen& pen, std::span<const PointF> points);
    void FillPolygon(const GraphicsBrush& brush, std::span<const PointF> points, FillMode mode = FillMode::Alternate);
    void DrawPath(const GraphicsPen& pen, const GraphicsPath& path);
    void FillPath(const GraphicsBrush& brush, const GraphicsPath& path);
    // The region's pixels (device coordinates), whatever the world transform.
    void FillRegion(const GraphicsBrush& brush, const Region& deviceRegion);
    void Clear(Argb color);

    // The image (or its source rectangle, in pixels) into the destination, with an opacity 0..1.
    void DrawImage(const Bitmap& image, const RectF& destination, float opacity = 1);
    void DrawImage(const Bitmap& image, const RectF& destination, const RectF& source, float opacity = 1);
    void DrawImageTiled(const Bitmap& image, const RectF& destination, float opacity = 1);

    // Text laid out from its top-left corner, without extra padding.
    void DrawString(std::string_view text, const GraphicsFont& font, PointF origin, const GraphicsBrush& brush);
    // The box the text covers, from (0, 0), in world units.
    RectF MeasureString(std::string_view text, const GraphicsFont& font) const;
    // Ascent, descent and line spacing of the font in world units.
    struct FontMetrics { float ascent = 0; float descent = 0; float lineSpacing = 0; float emSize = 0; };
    FontMetrics GetFontMetrics(const GraphicsFont& font) const;

    // Lends a raster context on the same surface, clipped like this graphics
    // (one at a time; null while one is lent); ReleaseDC takes it back.
    DeviceContext* GetDC();
    void ReleaseDC();

    void Flush();

    struct Impl;
private:
    explicit Graphics(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace platform
