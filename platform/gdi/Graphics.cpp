/*
 * Draws shapes, images and text with cairo and pango on a shared DeviceSurface. Each drawing call
 * first gets the cairo context from Prepare, which creates it on demand, renews the clip when it
 * has changed and loads the transform; a null result makes the call do nothing. Shapes then set a
 * brush or pen, build a cairo path, and fill or stroke it. Setters just change fields of Impl,
 * which take effect at the next drawing. Clips are held in device pixels, so later transforms
 * don't move them, and a raster context can be lent on the same surface.
 */
#include "platform/gdi/Graphics.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceSurface.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/RegionImpl.h"
#include "platform/gdi/TextConversion.h"
#include "platform/gdi/TextEngine.h"
#include "platform/image/Bitmap.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace platform {

// The wanted state of one Graphics. It is held here rather than in cr, because cr may not exist
// yet when a setter is called; Prepare and the drawing calls copy it over.
struct Graphics::Impl {
    // Shared, so the surface lives at least as long as this graphics, whatever becomes of the
    // context it came from.
    std::shared_ptr<DeviceSurface> surface;
    // Null until the first successful Prepare, then kept for all later calls, together with
    // whatever clip, source and dash it was last given.
    cairo_t* cr = nullptr;
    bool smoothing = true;
    Interpolation interpolation = Interpolation::Bicubic;
    float pageScale = 1;
    // Holds neither the page scale nor the surface origin; SetWorldMatrix adds those.
    cairo_matrix_t world;
    // Unset means no clip of the caller's own; a set but empty region means that nothing is drawn.
    std::optional<Region> clip; // device pixels
    // Must be set on every change of clip, otherwise cr goes on drawing with the old one.
    bool clipDirty = true;
    struct Saved {
        cairo_matrix_t world;
        std::optional<Region> clip;
        bool smoothing;
        float pageScale;
        Interpolation interpolation;
    };
    // The state numbered n by Save is element n - 1.
    std::vector<Saved> saved;
    // Non-null exactly while a context is lent, which is how GetDC refuses a second one.
    std::unique_ptr<DeviceContext> lent;
    std::unique_ptr<TextContext> text;

    Impl() { cairo_matrix_init_identity(&world); }
    ~Impl()
    {
        // The lent context and cr both work on the surface, so they go first; the surface member
        // is released after this body.
        lent.reset();
        if (cr)
            cairo_destroy(cr);
    }

    // The full user-to-device transform.
    void SetWorldMatrix()
    {
        // cairo applies the last added transform first: a point goes through world, then page
        // scale, then origin. With a world shift of 10, page scale 2 and origin 5, x = 1 becomes
        // 11, 22 and finally 27.
        cairo_identity_matrix(cr);
        cairo_translate(cr, surface->origin.x, surface->origin.y);
        cairo_scale(cr, pageScale, pageScale);
        cairo_transform(cr, &world);
    }

    // Device pixels counted from the surface origin, without world transform or page scale; clip
    // and region rectangles are given in these.
    void SetDeviceMatrix()
    {
        cairo_identity_matrix(cr);
        cairo_translate(cr, surface->origin.x, surface->origin.y);
    }

    // The caller's clip can only narrow what the surface allows, never widen it.
    Region EffectiveClip() const
    {
        Region region = surface->PaintableRegion();
        if (clip)
            (void)region.CombineWith(*clip, 1 /* RGN_AND */);
        return region;
    }

    // Returns cr ready for a new path in world units, or null when drawing is impossible. Call it
    // at the start of each drawing method, since it undoes the matrix, path and operator left by
    // the one before.
    cairo_t* Prepare()
    {
        if (!surface || !surface->CanDraw())
            return nullptr;
        if (!cr) {
            cr = cairo_create(surface->surface);
            if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
                // cairo_create returns an object even on failure, so it has to be destroyed; with
                // cr null again the next call makes a new attempt.
                cairo_destroy(cr);
                cr = nullptr;
                return nullptr;
            }
            // A new context starts unclipped, even if the clip was applied to an earlier one.
            clipDirty = true;
        }
        if (clipDirty) {
            // cairo_clip intersects with the clip in force, so without this reset a clip could
            // shrink but never grow again.
            cairo_reset_clip(cr);
            SetDeviceMatrix();
            cairo_new_path(cr);
            const Region region = EffectiveClip();
            for (const Rect& r : region.Rects())
                cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
            // With no rectangles the path is empty and cairo clips everything away; cr is still
            // returned, and drawing simply leaves no mark.
            cairo_clip(cr);
            clipDirty = false;
        }
        // Drops any path left behind, which would otherwise be painted along with the next shape.
        cairo_new_path(cr);
        SetWorldMatrix();
        cairo_set_antialias(cr, smoothing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        return cr;
    }

    // Made at the first use of text, so graphics that draw only shapes never create one.
    const TextContext& Text()
    {
        if (!text)
            text = std::make_unique<TextContext>(false);
        return *text;
    }

    double FontPixels(const GraphicsFont& font) const
    {
        // Em size in page units (one page unit is pageScale device pixels).
        const double dpi = surface ? surface->dpi : 96;
        // 12 points at 96 dpi are 12 * 96 / 72 = 16 device pixels; a page scale of 2 makes that 8
        // page units, which the transform enlarges to 16 again. The Pixel unit is taken as it is.
        double devicePixels = font.emSize;
        if (font.unit == FontUnit::Point)
            devicePixels = font.emSize * dpi / 72.0;
        else if (font.unit == FontUnit::Document)
            devicePixels = font.emSize * dpi / 300.0;
        return devicePixels / (pageScale > 0 ? pageScale : 1);
    }

    // Builds the lookup key from the font's style bits and its size in page units, so the same
    // font gives a different key after a change of page scale.
    std::shared_ptr<const FontInstance> FontFor(const GraphicsFont& font) const
    {
        FontKey key;
        key.face = TextToUtf8(font.face);
        // Keeps a zero, negative or huge size from reaching the font code.
        key.emPixels = std::clamp(FontPixels(font), 0.5, 4000.0);
        key.weight = (font.style & 1) ? 700 : 400;
        key.italic = (font.style & 2) != 0;
        key.underline = (font.style & 4) != 0;
        key.strikeOut = (font.style & 8) != 0;
        key.hintMetrics = false;
        return GetFontInstance(key);
    }
};

namespace {

// cairo expects colour channels that are not multiplied by alpha, so the Argb bytes are just
// scaled to 0..1.
void SetArgb(cairo_t* cr, Argb c)
{
    cairo_set_source_rgba(cr, RedOfArgb(c) / 255.0, GreenOfArgb(c) / 255.0, BlueOfArgb(c) / 255.0,
                          AlphaOfArgb(c) / 255.0);
}

void AddStop(cairo_pattern_t* p, double offset, Argb c)
{
    cairo_pattern_add_color_stop_rgba(p, offset, RedOfArgb(c) / 255.0, GreenOfArgb(c) / 255.0, BlueOfArgb(c) / 255.0,
                                      AlphaOfArgb(c) / 255.0);
}

// Wraps the pixels without copying them: the bitmap must stay alive and unchanged until the
// drawing that uses the surface is done. The const is cast away because cairo wants a writable
// pointer; the surfaces made here serve as sources only. Stride is in bytes.
cairo_surface_t* WrapBitmap(const Bitmap& b)
{
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.Data())),
                                               CAIRO_FORMAT_ARGB32, b.Width(), b.Height(), b.Stride());
}

// Sets the brush as the source, in the current user space; false when it paints nothing.
bool SetBrush(cairo_t* cr, const GraphicsBrush& brush)
{
    switch (brush.kind) {
    case GraphicsBrush::Kind::None:
        return false;
    case GraphicsBrush::Kind::Solid:
        SetArgb(cr, brush.color);
        return true;
    case GraphicsBrush::Kind::Hatch50: {
        // A 2 x 2 checker fixed to device pixels.
        cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tile));
        // cairo gives the stride in bytes; the pixels are indexed as 32-bit words.
        const int stride = cairo_image_surface_get_stride(tile) / 4;
        // Pixels in CAIRO_FORMAT_ARGB32 are premultiplied, unlike the colours passed to SetArgb.
        const std::uint32_t fore = Bitmap::Premultiply(brush.color), back = Bitmap::Premultiply(brush.color2);
        data[0] = fore;
        data[1] = back;
        data[stride] = back;
        data[stride + 1] = fore;
        // cairo must be told that the pixels were written behind its back.
        cairo_surface_mark_dirty(tile);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        // Nearest sampling keeps the two colours apart instead of blending them.
        cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        // A pattern matrix leads from user space to pattern space. Using the current transform
        // makes pattern space equal to device space, so the checker neither scales nor turns with
        // the world. The matrix must therefore be in place before SetBrush is called.
        cairo_pattern_set_matrix(p, &m);
        cairo_set_source(cr, p);
        // The context holds its own reference to the pattern, and the pattern one to the tile, so
        // both local references can go.
        cairo_pattern_destroy(p);
        cairo_surface_destroy(tile);
        return true;
    }
    case GraphicsBrush::Kind::LinearGradient: {
        const RectF& r = brush.gradientRect;
        // A band without extent has no direction to blend along, so the start colour is used
        // alone.
        if ((brush.vertical ? r.height : r.width) <= 0) {
            SetArgb(cr, brush.color);
            return true;
        }
        cairo_pattern_t* p = brush.vertical ? cairo_pattern_create_linear(r.x, r.y, r.x, r.y + r.height)
                                            : cairo_pattern_create_linear(r.x, r.y, r.x + r.width, r.y);
        AddStop(p, 0, brush.color);
        AddStop(p, 1, brush.color2);
        // Outside the band the gradient starts over: with y = 10 and height 20, the start colour
        // returns at y = 30.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        return true;
    }
    case GraphicsBrush::Kind::Texture: {
        if (!brush.texture)
            return false;
        cairo_surface_t* tile = WrapBitmap(*brush.texture);
        // No pattern matrix is set, so tiles are laid from the world origin, one texture pixel to
        // one world unit, and follow the transform.
        cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_surface_destroy(tile);
        return true;
    }
    }
    return false;
}

cairo_line_cap_t CapOf(LineCap cap)
{
    switch (cap) {
    case LineCap::Square: return CAIRO_LINE_CAP_SQUARE;
    case LineCap::Round: return CAIRO_LINE_CAP_ROUND;
    default: return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t JoinOf(LineJoin join)
{
    switch (join) {
    case LineJoin::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    case LineJoin::Round: return CAIRO_LINE_JOIN_ROUND;
    default: return CAIRO_LINE_JOIN_MITER;
    }
}

// Strokes the current path with the pen. Lines of odd device widths lie on
// pixel centres: the path is drawn half a device pixel to the lower right.
void StrokePath(cairo_t* cr, const GraphicsPen& pen)
{
    if (pen.none) {
        // The path is discarded here as stroking would have done, so both ways out leave none
        // behind.
        cairo_new_path(cr);
        return;
    }
    double unitX = 1, unitY = 0;
    // Converts one device pixel back to user units: 0.5 at a page scale of 2. It becomes the line
    // width when the pen's own is zero or less.
    cairo_device_to_user_distance(cr, &unitX, &unitY);
    const double onePixel = std::hypot(unitX, unitY);
    const double width = pen.width > 0 ? pen.width : onePixel;
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CapOf(pen.startCap));
    cairo_set_line_join(cr, JoinOf(pen.join));
    cairo_set_miter_limit(cr, std::max(1.0f, pen.miterLimit));
    std::vector<double> dashes;
    // cairo puts the context into an error state for a negative dash or for dashes that are all
    // zero, hence the small minimum. A dash of 2 with width 3 is 6 units long.
    for (float d : pen.dashes)
        dashes.push_back(std::max(0.01, double(d)) * width);
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), pen.dashOffset * width);
    SetArgb(cr, pen.color);
    // cairo stores a path in device space as it is built, so changing the matrix alone would not
    // move it. The path is read back in user units and added again under the shifted matrix.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_matrix_t shifted = m;
    // x0 and y0 are in device pixels, so the shift is half a pixel at any scale. A vertical line
    // at x = 10, one pixel wide, then covers 10 to 11 instead of 9.5 to 10.5.
    shifted.x0 += 0.5;
    shifted.y0 += 0.5;
    cairo_set_matrix(cr, &shifted);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    cairo_stroke(cr);
    cairo_set_matrix(cr, &m);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Adds an elliptic arc as part of a unit circle stretched to the box. Unless newFigure is set,
// cairo joins it by a straight line to the current point. An empty box adds nothing; scaling by
// zero would put the context into an error state.
void AddArc(cairo_t* cr, const RectF& box, double start, double sweep, bool newFigure)
{
    if (box.width <= 0 || box.height <= 0)
        return;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    if (newFigure)
        cairo_new_sub_path(cr);
    cairo_translate(cr, box.x + box.width / 2.0, box.y + box.height / 2.0);
    cairo_scale(cr, box.width / 2.0, box.height / 2.0);
    const double a1 = start * std::numbers::pi / 180.0;
    const double a2 = (start + sweep) * std::numbers::pi / 180.0;
    // cairo_arc runs toward growing angles, which is clockwise as y points down; a negative sweep
    // needs the other function to avoid going round the long way.
    if (sweep >= 0)
        cairo_arc(cr, 0, 0, 1, a1, a2);
    else
        cairo_arc_negative(cr, 0, 0, 1, a1, a2);
    // Restored before stroking, otherwise the pen would be stretched along with the ellipse.
    cairo_set_matrix(cr, &saved);
}

// Replays the recorded operations in cairo. newFigure tells whether the next arc stands alone or
// is joined to the figure under way.
void AddPath(cairo_t* cr, const GraphicsPath& path)
{
    bool newFigure = true;
    for (const auto& op : path.Ops()) {
        switch (op.kind) {
        case GraphicsPath::Op::Kind::Move: cairo_move_to(cr, op.a, op.b); newFigure = false; break;
        case GraphicsPath::Op::Kind::Line: cairo_line_to(cr, op.a, op.b); break;
        case GraphicsPath::Op::Kind::Arc:
            // For an arc, a to d are the box, e the start angle and f the sweep.
            AddArc(cr, RectF{op.a, op.b, op.c, op.d}, op.e, op.f, newFigure);
            newFigure = false;
            break;
        // After closing, cairo's current point is the start of the closed figure; the flag stops a
        // following arc from being joined to it.
        case GraphicsPath::Op::Kind::Close: cairo_close_path(cr); newFigure = true; break;
        case GraphicsPath::Op::Kind::NewFigure: newFigure = true; break;
        }
    }
}

void AddPolygonPath(cairo_t* cr, std::span<const PointF> points)
{
    if (points.empty())
        return;
    cairo_move_to(cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

cairo_filter_t FilterOf(Interpolation mode)
{
    switch (mode) {
    case Interpolation::Nearest: return CAIRO_FILTER_NEAREST;
    case Interpolation::Bilinear: return CAIRO_FILTER_BILINEAR;
    default: return CAIRO_FILTER_BEST;
    }
}

} // namespace

Graphics::Graphics(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
Graphics::~Graphics() = default;

// Shares the surface and takes the context's clip as it is now; without one, the graphics starts
// unclipped.
std::unique_ptr<Graphics> Graphics::FromDC(DeviceContext& dc)
{
    auto impl = std::make_unique<Impl>();
    impl->surface = dc.Surface();
    Region clip;
    if (dc.GetClipRegion(clip))
        impl->clip = std::move(clip);
    return std::unique_ptr<Graphics>(new Graphics(std::move(impl)));
}

std::unique_ptr<Graphics> Graphics::FromBitmap(std::shared_ptr<Bitmap> bitmap, int dpi)
{
    auto surface = DeviceSurface::ForBitmap(std::move(bitmap), SurfaceKind::Bitmap, dpi);
    if (!surface)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->surface = std::move(surface);
    return std::unique_ptr<Graphics>(new Graphics(std::move(impl)));
}

std::unique_ptr<Graphics> Graphics::FromMetafile(std::shared_ptr<Metafile> metafile)
{
    auto dc = DeviceContext::CreateForMetafile(std::move(metafile));
    if (!dc)
        return nullptr;
    return FromDC(*dc); // the graphics keeps the surface, and so the metafile
}

void Graphics::SetSmoothing(bool antialias) { impl->smoothing = antialias; }
bool Graphics::GetSmoothing() const { return impl->smoothing; }
void Graphics::SetInterpolation(Interpolation mode) { impl->interpolation = mode; }
void Graphics::SetPageScale(float scale)
{
    // Zero, negative, infinite and NaN scales are ignored, keeping the previous one. The clip
    // needs no renewal, being in device pixels.
    if (scale > 0 && std::isfinite(scale))
        impl->pageScale = scale;
}
float Graphics::GetPageScale() const { return impl->pageScale; }
int Graphics::Dpi() const { return impl->surface->dpi; }

namespace {

// cairo_matrix_multiply applies its second argument first, so the newest operation acts on points
// before the older ones. After a translation by 10 and then a scale by 2, x = 3 becomes 6 and then
// 16.
void Prepend(cairo_matrix_t& world, const cairo_matrix_t& op) { cairo_matrix_multiply(&world, &op, &world); }

} // namespace

void Graphics::ResetTransform() { cairo_matrix_init_identity(&impl->world); }

void Graphics::TranslateTransform(float dx, float dy)
{
    cairo_matrix_t op;
    cairo_matrix_init_translate(&op, dx, dy);
    Prepend(impl->world, op);
}

void Graphics::ScaleTransform(float sx, float sy)
{
    cairo_matrix_t op;
    cairo_matrix_init_scale(&op, sx, sy);
    Prepend(impl->world, op);
}

void Graphics::RotateTransform(float degrees)
{
    cairo_matrix_t op;
    cairo_matrix_init_rotate(&op, degrees * std::numbers::pi / 180.0);
    Prepend(impl->world, op);
}

Matrix Graphics::GetTransform() const
{
    const cairo_matrix_t& w = impl->world;
    // Both types multiply in the same way, with the names in another order: yx is m12 and xy is
    // m21. Page scale and surface origin are not included.
    return {float(w.xx), float(w.yx), float(w.xy), float(w.yy), float(w.x0), float(w.y0)};
}

void Graphics::SetTransform(const Matrix& m)
{
    cairo_matrix_init(&impl->world, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
}

// Returns the new depth, counted from 1, as the number to give to Restore.
int Graphics::Save()
{
    impl->saved.push_back({impl->world, impl->clip, impl->smoothing, impl->pageScale,
                             impl->interpolation});
    return static_cast<int>(impl->saved.size());
}

void Graphics::Restore(int state)
{
    // Unknown numbers, including those of states already dropped, are ignored.
    if (state < 1 || state > static_cast<int>(impl->saved.size()))
        return;
    const Impl::Saved s = impl->saved[static_cast<std::size_t>(state - 1)];
    impl->world = s.world;
    impl->clip = s.clip;
    impl->smoothing = s.smoothing;
    impl->pageScale = s.pageScale;
    impl->interpolation = s.interpolation;
    // Removes the restored state and all saved after it: after three saves, Restore(2) leaves only
    // state 1.
    impl->saved.resize(static_cast<std::size_t>(state - 1));
    impl->clipDirty = true;
}

namespace {

// The device pixels a world rectangle covers (its bounding box when rotated).
Region DeviceRegionOf(const Graphics::Impl& g, const RectF& rect)
{
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, 0, 0);
    cairo_matrix_scale(&m, g.pageScale, g.pageScale);
    // World first, then page scale. The surface origin is left out because SetDeviceMatrix adds it
    // when the clip is applied.
    cairo_matrix_multiply(&m, &g.world, &m);
    double xs[4] = {rect.x, rect.x + rect.width, rect.x, rect.x + rect.width};
    double ys[4] = {rect.y, rect.y, rect.y + rect.height, rect.y + rect.height};
    for (int i = 0; i < 4; ++i)
        cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    // Taking the extremes of all four corners handles rotation, mirroring and negative sizes
    // alike.
    const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    // Edges go to the nearest pixel, halves away from zero: with a page scale of 1.5, x from 10 to
    // 15 becomes 15 to 22.5 and so 15 to 23.
    return Region(Rect{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                       static_cast<int>(std::lround(right)), static_cast<int>(std::lround(bottom))});
}

} // namespace

void Graphics::SetClip(const Region& deviceRegion)
{
    impl->clip = deviceRegion;
    impl->clipDirty = true;
}

// The rectangle is converted with the transform and page scale in force now; changing them later
// leaves the clip where it is.
void Graphics::SetClip(const RectF& rect)
{
    impl->clip = DeviceRegionOf(*impl, rect);
    impl->clipDirty = true;
}

void Graphics::IntersectClip(const RectF& rect)
{
    // Without an earlier clip the rectangle becomes the clip. If the two don't overlap, the clip
    // is set but empty, which blocks drawing, unlike ResetClip.
    Region r = DeviceRegionOf(*impl, rect);
    if (impl->clip)
        (void)r.CombineWith(*impl->clip, 1 /* RGN_AND */);
    impl->clip = std::move(r);
    impl->clipDirty = true;
}

void Graphics::ResetClip()
{
    impl->clip.reset();
    impl->clipDirty = true;
}

// Reports the caller's clip alone, not the limits that the surface adds in EffectiveClip.
bool Graphics::GetClip(Region& deviceRegion) const
{
    if (!impl->clip) {
        deviceRegion.SetEmpty();
        return false;
    }
    deviceRegion = *impl->clip;
    return true;
}

void Graphics::DrawLine(const GraphicsPen& pen, PointF from, PointF to)
{
    const PointF points[] = {from, to};
    DrawLines(pen, points);
}

void Graphics::DrawLines(const GraphicsPen& pen, std::span<const PointF> points)
{
    cairo_t* cr = impl->Prepare();
    if (!cr || points.size() < 2)
        return;
    cairo_move_to(cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    StrokePath(cr, pen);
}

void Graphics::DrawRectangle(const GraphicsPen& pen, const RectF& rect)
{
    GraphicsPath path;
    path.AddRectangle(rect);
    DrawPath(pen, path);
}

void Graphics::FillRectangle(const GraphicsBrush& brush, const RectF& rect)
{
    GraphicsPath path;
    path.AddRectangle(rect);
    FillPath(brush, path);
}

void Graphics::DrawEllipse(const GraphicsPen& pen, const RectF& box)
{
    GraphicsPath path;
    path.AddEllipse(box);
    DrawPath(pen, path);
}

void Graphics::FillEllipse(const GraphicsBrush& brush, const RectF& box)
{
    GraphicsPath path;
    path.AddEllipse(box);
    FillPath(brush, path);
}

void Graphics::DrawArc(const GraphicsPen& pen, const RectF& box, float startAngle, float sweepAngle)
{
    GraphicsPath path;
    path.AddArc(box, startAngle, sweepAngle);
    DrawPath(pen, path);
}

namespace {

// The order matters: with the centre first, the arc is joined to it by one radius, and closing the
// figure draws the other.
GraphicsPath PiePath(const RectF& box, float startAngle, float sweepAngle)
{
    GraphicsPath path;
    const PointF centre{box.x + box.width / 2, box.y + box.height / 2};
    path.AddLines(std::span<const PointF>(&centre, 1));
    path.AddArc(box, startAngle, sweepAngle);
    path.CloseFigure();
    return path;
}

} // namespace

void Graphics::DrawPie(const GraphicsPen& pen, const RectF& box, float startAngle, float sweepAngle)
{
    DrawPath(pen, PiePath(box, startAngle, sweepAngle));
}

void Graphics::FillPie(const GraphicsBrush& brush, const RectF& box, float startAngle, float sweepAngle)
{
    FillPath(brush, PiePath(box, startAngle, sweepAngle));
}

void Graphics::DrawPolygon(const GraphicsPen& pen, std::span<const PointF> points)
{
    cairo_t* cr = impl->Prepare();
    if (!cr || points.size() < 2)
        return;
    AddPolygonPath(cr, points);
    StrokePath(cr, pen);
}

void Graphics::FillPolygon(const GraphicsBrush& brush, std::span<const PointF> points, FillMode mode)
{
    cairo_t* cr = impl->Prepare();
    // Fewer than three points enclose no area, while DrawPolygon can still stroke two.
    if (!cr || points.size() < 3)
        return;
    if (!SetBrush(cr, brush))
        return;
    AddPolygonPath(cr, points);
    // cr keeps the fill rule of the last fill, so it is set each time.
    cairo_set_fill_rule(cr, mode == FillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void Graphics::DrawPath(const GraphicsPen& pen, const GraphicsPath& path)
{
    cairo_t* cr = impl->Prepare();
    if (!cr || path.IsEmpty())
        return;
    AddPath(cr, path);
    StrokePath(cr, pen);
}

void Graphics::FillPath(const GraphicsBrush& brush, const GraphicsPath& path)
{
    cairo_t* cr = impl->Prepare();
    // SetBrush comes last as it needs a valid cr with the world matrix loaded.
    if (!cr || path.IsEmpty() || !SetBrush(cr, brush))
        return;
    AddPath(cr, path);
    cairo_set_fill_rule(cr, path.GetFillMode() == FillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                                    : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void Graphics::FillRegion(const GraphicsBrush& brush, const Region& deviceRegion)
{
    cairo_t* cr = impl->Prepare();
    if (!cr || deviceRegion.IsEmpty() || !SetBrush(cr, brush))
        return;
    // The matrix changes after SetBrush on purpose: cairo ties a source to the user space in force
    // when it is set, so gradients and textures stay in world units while the rectangles are in
    // device pixels.
    impl->SetDeviceMatrix();
    for (const Rect& r : deviceRegion.Rects())
        cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_fill(cr);
}

void Graphics::Clear(Argb color)
{
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    SetArgb(cr, color);
    // Replaces the pixels within the clip, alpha included; a translucent colour would otherwise be
    // blended with the old content.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Graphics::DrawImage(const Bitmap& image, const RectF& destination, float opacity)
{
    DrawImage(image, destination, RectF{0, 0, float(image.Width()), float(image.Height())}, opacity);
}

void Graphics::DrawImage(const Bitmap& image, const RectF& destination, const RectF& source, float opacity)
{
    cairo_t* cr = impl->Prepare();
    // Zero sizes would lead to a division by zero or a matrix without inverse. Negative ones pass
    // and mirror the image. The negated test also catches a NaN opacity.
    if (!cr || destination.width == 0 || destination.height == 0 || source.width == 0 || source.height == 0 ||
        !(opacity > 0))
        return;
    cairo_surface_t* surface = WrapBitmap(image);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_filter(p, FilterOf(impl->interpolation));
    // Smoothing filters read beyond the image edge; repeating the edge pixels keeps the border
    // from fading to transparent.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_matrix_t m;
    const double sx = source.width / destination.width, sy = source.height / destination.height;
    // Maps destination to source. For a source 100 wide from 0 and a destination 50 wide from 20,
    // sx is 2 and the offset -40, so x = 20 reads pixel 0 and x = 70 reads 100.
    cairo_matrix_init(&m, sx, 0, 0, sy, source.x - destination.x * sx, source.y - destination.y * sy);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    // Limits the extra clip to this image; Prepare would not remove it, since clipDirty stays
    // false.
    cairo_save(cr);
    cairo_rectangle(cr, destination.x, destination.y, destination.width, destination.height);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, std::min(1.0f, opacity));
    cairo_restore(cr);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(surface);
}

void Graphics::DrawImageTiled(const Bitmap& image, const RectF& destination, float opacity)
{
    cairo_t* cr = impl->Prepare();
    if (!cr || !(opacity > 0))
        return;
    cairo_surface_t* surface = WrapBitmap(image);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, FilterOf(impl->interpolation));
    cairo_matrix_t m;
    // Puts the first tile at the destination's top-left corner. The image isn't fitted to the
    // rectangle: one pixel covers one world unit.
    cairo_matrix_init_translate(&m, -destination.x, -destination.y);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_save(cr);
    cairo_rectangle(cr, destination.x, destination.y, destination.width, destination.height);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, std::min(1.0f, opacity));
    cairo_restore(cr);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(surface);
}

void Graphics::DrawString(std::string_view text, const GraphicsFont& font, PointF origin, const GraphicsBrush& brush)
{
    cairo_t* cr = impl->Prepare();
    if (!cr || text.empty() || !SetBrush(cr, brush))
        return;
    const auto instance = impl->FontFor(font);
    const TextContext& engine = impl->Text();
    PangoLayout* layout = engine.MakeLayout(*instance, TextToUtf8(text), -1, -1, cr);
    // The origin is the top-left corner of the text, so the current point is moved down to the
    // first baseline for Show.
    cairo_move_to(cr, origin.x, origin.y + TextContext::LayoutBaseline(layout));
    engine.Show(cr, layout);
    TextContext::ReleaseLayout(layout);
}

// Doesn't call Prepare, so text can be measured even when the surface can't be drawn on.
RectF Graphics::MeasureString(std::string_view text, const GraphicsFont& font) const
{
    const auto instance = impl->FontFor(font);
    PangoLayout* layout = impl->Text().MakeLayout(*instance, TextToUtf8(text));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    TextContext::ReleaseLayout(layout);
    // Pango counts in units of 1 / PANGO_SCALE, which is 1024: a logical width of 20480 gives 20.
    // The logical box includes spacing that leaves no ink.
    return {0, 0, float(logical.width / double(PANGO_SCALE)), float(logical.height / double(PANGO_SCALE))};
}

Graphics::FontMetrics Graphics::GetFontMetrics(const GraphicsFont& font) const
{
    const auto instance = impl->FontFor(font);
    FontMetrics m;
    m.ascent = float(instance->ascent);
    m.descent = float(instance->descent);
    m.lineSpacing = float(instance->ascent + instance->descent + instance->metrics.externalLeading);
    // The size after conversion and clamping in FontFor, in page units, not the number given in
    // the font.
    m.emSize = float(instance->key.emPixels);
    return m;
}

DeviceContext* Graphics::GetDC()
{
    if (impl->lent)
        return nullptr;
    // Brings cairo's pending drawing to the surface before the lent context adds to it, keeping
    // the two in order.
    if (impl->cr)
        cairo_surface_flush(impl->surface->surface);
    impl->lent = std::make_unique<DeviceContext>(impl->surface);
    if (impl->clip)
        impl->lent->SelectClipRegion(&*impl->clip);
    // The graphics keeps ownership; the pointer is invalid after ReleaseDC or once the graphics is
    // destroyed.
    return impl->lent.get();
}

void Graphics::ReleaseDC()
{
    // Flushed before it is destroyed, so that its drawing precedes what this graphics draws next.
    // Without a lent context the call does nothing.
    if (impl->lent)
        impl->lent->Flush();
    impl->lent.reset();
}

void Graphics::Flush()
{
    if (impl->surface && impl->surface->surface)
        cairo_surface_flush(impl->surface->surface);
}

} // namespace platform
