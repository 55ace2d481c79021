// Block transfers, bitmaps and the inverting operations of the device context.
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/DeviceContextImpl.h"
#include "platform/image/Bitmap.h"

#include <cairo.h>

#include <cmath>

namespace platform {

namespace {

// Runs fn on each premultiplied pixel of the raster surface inside the device region.
template <typename Fn>
void ForEachPixel(DeviceContext::Impl& dc, const Region& deviceArea, Fn fn)
{
    // The area is first cut down to the effective clip, so callers may pass an unclipped
    // rectangle. fn gets a reference to the pixel and changes it in place.
    DeviceSurface& s = *dc.surface;
    Region area = deviceArea;
    (void)area.CombineWith(dc.EffectiveClip(), RGN_AND);
    if (area.IsEmpty())
        return;
    // Cairo must finish pending drawing before the pixels are touched directly, and must be told
    // afterwards through mark_dirty; otherwise it could work from stale contents.
    cairo_surface_flush(s.surface);
    for (const Rect& r : area.Rects())
        for (int y = r.top; y < r.bottom; ++y) {
            // Device coordinates become bitmap coordinates by adding the origin: with an origin of
            // (10, 5), device pixel (0, 0) is column 10 of row 5.
            std::uint32_t* row = s.bitmap->Row(y + s.origin.y) + s.origin.x;
            for (int x = r.left; x < r.right; ++x)
                fn(row[x], x, y);
        }
    cairo_surface_mark_dirty(s.surface);
}

// Each channel becomes alpha minus itself, because a premultiplied channel runs from 0 to alpha
// and not to 255. 0x80402000 turns into 0x80406080, and a second call brings the first value back.
// A channel above alpha would wrap below zero and spill into its neighbours.
std::uint32_t InvertPremultiplied(std::uint32_t p)
{
    const std::uint32_t a = p >> 24;
    auto c = [a, p](int shift) { return (a - ((p >> shift) & 0xFF)) << shift; };
    return (a << 24) | c(16) | c(8) | c(0);
}

void InvertWithCairo(DeviceContext::Impl& dc, const Region& area)
{
    cairo_t* cr = dc.Prepare();
    if (!cr)
        return;
    // Difference with white gives 1 minus the colour on an opaque target. The operator goes back
    // to OVER at the end because fills elsewhere use this context without setting one.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    AddRegionPath(cr, area);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void Invert(DeviceContext::Impl& dc, const Region& area)
{
    // The raster branch does not go through Prepare, so whether the surface can be drawn on has to
    // be tested here.
    if (!dc.surface->CanDraw())
        return;
    if (dc.surface->IsRaster())
        ForEachPixel(dc, area, [](std::uint32_t& p, int, int) { p = InvertPremultiplied(p); });
    else
        InvertWithCairo(dc, area);
}

// The device pixels of a source context as a cairo surface, with the offset of its device (0, 0).
cairo_surface_t* SourceSurface(const DeviceContext& source, Point& origin)
{
    const auto& s = source.Surface();
    if (!s || !s->surface)
        return nullptr;
    // The surface is lent, not referenced, so the caller must not destroy it; origin is written
    // only on success.
    origin = s->origin;
    return s->surface;
}

bool Transfer(DeviceContext::Impl& dc, const Rect& dest, const DeviceContext& source, const Rect& src,
              cairo_operator_t op, double alpha, bool opaqueSource)
{
    cairo_t* cr = dc.Prepare();
    // An empty transfer counts as done as long as there is a context to draw on. Leaving here also
    // keeps zero sizes away from the divisions and the temporary surface below.
    if (!cr || dest.IsEmpty() || src.Width() == 0 || src.Height() == 0)
        return cr != nullptr;
    Point origin;
    cairo_surface_t* surface = SourceSurface(source, origin);
    if (!surface)
        return false;
    cairo_surface_flush(surface);
    cairo_surface_t* owned = nullptr;
    const auto& sourceBitmap = source.Surface()->bitmap;
    if (surface == dc.surface->surface || (opaqueSource && sourceBitmap)) {
        // Copy first: a surface cannot be its own source, and an opaque view drops alpha.
        owned = cairo_image_surface_create(opaqueSource ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                           std::abs(src.Width()), std::abs(src.Height()));
        cairo_t* copy = cairo_create(owned);
        // The smaller edges are used since src may be mirrored; shifting by them puts the top left
        // pixel of the source area at (0, 0) of the copy. For sx 20 and origin.x 5, surface column
        // 25 lands in column 0.
        const int sx = std::min(src.left, src.right), sy = std::min(src.top, src.bottom);
        cairo_set_source_surface(copy, surface, -(sx + origin.x), -(sy + origin.y));
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_paint(copy);
        cairo_destroy(copy);
        surface = owned;
        // Cancels the source offset for the matrix below: src.left + origin.x is now 0, or the
        // full width of the copy when src is mirrored.
        origin = {-sx, -sy};
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    const bool smooth = dc.state.stretchMode == HALFTONE && (dest.Width() != src.Width() || dest.Height() != src.Height());
    cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Padding repeats the edge pixels, so that a smoothing filter does not mix transparent black
    // into the border.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Maps destination device pixels onto source surface pixels.
    cairo_matrix_t m;
    // A pattern matrix runs from target to source, hence source size over destination size. With
    // src 0 to 100, dest 10 to 60 and no origin, scaleX is 2 and the offset -20, so device x 10
    // reads 0 and x 60 reads 100.
    const double scaleX = double(src.Width()) / dest.Width(), scaleY = double(src.Height()) / dest.Height();
    cairo_matrix_init(&m, scaleX, 0, 0, scaleY, src.left + origin.x - dest.left * scaleX,
                      src.top + origin.y - dest.top * scaleY);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, op);
    Rect n{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom), std::max(dest.left, dest.right),
           std::max(dest.top, dest.bottom)};
    if (scaleX == 1 && scaleY == 1 && !owned && sourceBitmap) {
        // A copy leaves alone what lies beyond the source's pixels.
        const int dx = src.left + origin.x - dest.left, dy = src.top + origin.y - dest.top;
        // Without this cut the padding would smear the outermost pixels outward. If device x 10
        // reads column 0 of a source 100 wide, dx is -10 and the rectangle is limited to x 10 to
        // 110.
        n = IntersectRects(n, Rect{-dx, -dy, sourceBitmap->Width() - dx, sourceBitmap->Height() - dy});
    }
    cairo_rectangle(cr, n.left, n.top, n.Width(), n.Height());
    // cairo_fill takes no alpha, so the rectangle becomes a clip and is painted through it. That
    // clip stays on the context, hence the flag marking the context's clip as out of date.
    if (alpha < 1) {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        dc.clipDirty = true;
    } else {
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_destroy(pattern);
    if (owned)
        cairo_surface_destroy(owned);
    return true;
}

// Pixel-wise boolean raster operations between two raster surfaces of equal size areas.
bool BooleanTransfer(DeviceContext::Impl& dc, const Rect& dest, const DeviceContext& source, Point src,
                     unsigned long rop)
{
    const auto& s = source.Surface();
    if (!dc.surface->IsRaster() || !s || !s->bitmap)
        return false;
    cairo_surface_flush(s->surface);
    // A copy, so that a context can combine with itself.
    auto copy = s->bitmap->Clone();
    const Point so = s->origin;
    // Both sides advance pixel for pixel, without scaling. The operation works on the low 24 bits
    // and puts the destination's alpha back: 0xFF0000FF with source colour 0x00FFFF gives
    // 0xFF00FF00 in the XOR branch.
    ForEachPixel(dc, Region(dest), [&](std::uint32_t& p, int x, int y) {
        const std::uint32_t v = copy->GetPixel(src.x + (x - dest.left) + so.x, src.y + (y - dest.top) + so.y);
        const std::uint32_t sv = Bitmap::Premultiply(v) & 0xFFFFFF;
        const std::uint32_t alpha = p & 0xFF000000u;
        if (rop == SRCPAINT)
            p = alpha | ((p | sv) & 0xFFFFFF);
        else if (rop == SRCAND)
            p = alpha | ((p & sv) & 0xFFFFFF);
        else
            p = alpha | ((p ^ sv) & 0xFFFFFF);
    });
    return true;
}

} // namespace

void DeviceContext::InvertRect(const Rect& rect)
{
    const Rect d = impl->ToDevice(rect);
    if (!d.IsEmpty())
        Invert(*impl, Region(d));
}

bool DeviceContext::PatBlt(int x, int y, int width, int height, unsigned long rop)
{
    const Rect logical{x, y, x + width, y + height};
    switch (rop) {
    case PATCOPY:
        // With no brush selected nothing is painted, yet the call still reports success.
        if (impl->state.brush)
            FillRect(logical, *impl->state.brush);
        return true;
    case BLACKNESS: FillRect(logical, ColorRef{0}); return true;
    case WHITENESS: FillRect(logical, ColorRef{0xFFFFFF}); return true;
    case DSTINVERT: InvertRect(logical); return true;
    case PATINVERT: {
        const BrushHandle& brush = impl->state.brush;
        // XOR needs one known colour and direct pixels, so other brush styles and non-raster
        // surfaces are refused.
        if (!brush || brush->Description().style != BS_SOLID || !impl->surface->IsRaster())
            return false;
        const ColorRef c = brush->Description().color;
        const std::uint32_t mask = (std::uint32_t(RedOf(c)) << 16) | (std::uint32_t(GreenOf(c)) << 8) | BlueOf(c);
        // Pixels that are not fully opaque are skipped, as XOR could raise a premultiplied channel
        // above its alpha. A white brush turns 0xFF102030 into 0xFFEFDFCF, and a second pass
        // restores it.
        ForEachPixel(*impl, Region(impl->ToDevice(logical)), [mask](std::uint32_t& p, int, int) {
            if ((p >> 24) == 255)
                p ^= mask;
        });
        return true;
    }
    default: return false;
    }
}

void DeviceContext::DrawFocusRect(const Rect& rect)
{
    const Rect d = impl->ToDevice(rect);
    if (d.Width() < 1 || d.Height() < 1)
        return;
    // A frame of every other pixel, inverted, so that drawing it again removes it.
    Region frame(d);
    (void)frame.CombineWith(Region(Rect{d.left + 1, d.top + 1, d.right - 1, d.bottom - 1}), RGN_DIFF);
    // The choice depends on device coordinates alone, so the same rectangle picks the same dots
    // again: from (0, 0) the top row takes x 0, 2, 4 and the left column y 0, 2, 4.
    std::vector<Rect> dots;
    for (const Rect& r : frame.Rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (((x + y) & 1) == 0)
                    dots.push_back({x, y, x + 1, y + 1});
    Invert(*impl, Region::FromRects(dots));
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext& source, int sx, int sy,
                           unsigned long rop)
{
    const Rect dest = impl->ToDevice(Rect{x, y, x + width, y + height});
    const Point src = source.LogicalToDevice(Point{sx, sy});
    switch (rop) {
    case SRCCOPY:
        // The source extent is taken from the destination's device size, so the scale is exactly 1
        // even when the two contexts map logical units differently.
        return Transfer(*impl, dest, source, Rect{src.x, src.y, src.x + dest.Width(), src.y + dest.Height()},
                        CAIRO_OPERATOR_SOURCE, 1, false);
    case SRCPAINT:
    case SRCAND:
    case SRCINVERT:
        return BooleanTransfer(*impl, dest, source, src, rop);
    default:
        // Codes that need no source, such as BLACKNESS, are left to PatBlt, which returns false
        // for those it does not know.
        return PatBlt(x, y, width, height, rop);
    }
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext& source, int sx, int sy,
                               int sw, int sh, unsigned long rop)
{
    // The other raster operations cannot scale, so they are accepted only when both sizes match.
    if (rop != SRCCOPY)
        return width == sw && height == sh && BitBlt(x, y, width, height, source, sx, sy, rop);
    // Corners are mapped as points because the rectangle overload normalizes, which would lose the
    // direction of a mirrored source.
    const Point a = impl->ToDevice(Point{x, y}), b = impl->ToDevice(Point{x + width, y + height});
    const Point sa = source.LogicalToDevice(Point{sx, sy}), sb = source.LogicalToDevice(Point{sx + sw, sy + sh});
    return Transfer(*impl, Rect{a.x, a.y, b.x, b.y}, source, Rect{sa.x, sa.y, sb.x, sb.y}, CAIRO_OPERATOR_SOURCE, 1,
                    false);
}

bool DeviceContext::AlphaBlend(int x, int y, int width, int height, const DeviceContext& source, int sx, int sy,
                               int sw, int sh, BlendFunction blend)
{
    if (width < 0 || height < 0 || sw < 0 || sh < 0 || blend.constantAlpha < 0 || blend.constantAlpha > 255)
        return false;
    const Point a = impl->ToDevice(Point{x, y}), b = impl->ToDevice(Point{x + width, y + height});
    const Point sa = source.LogicalToDevice(Point{sx, sy}), sb = source.LogicalToDevice(Point{sx + sw, sy + sh});
    // A constantAlpha of 128 becomes about 0.5. When sourceAlpha is not set, a raster source is
    // read through a copy without alpha, so its pixels count as opaque.
    return Transfer(*impl, Rect{a.x, a.y, b.x, b.y}, source, Rect{sa.x, sa.y, sb.x, sb.y}, CAIRO_OPERATOR_OVER,
                    blend.constantAlpha / 255.0, !blend.sourceAlpha);
}

void DeviceContext::DrawBitmap(const Bitmap& bitmap, int x, int y)
{
    DrawBitmap(bitmap, Rect{x, y, x + bitmap.Width(), y + bitmap.Height()}, true);
}

void DeviceContext::DrawBitmap(const Bitmap& bitmap, const Rect& destination, bool blendAlpha)
{
    cairo_t* cr = impl->Prepare();
    const Rect d = impl->ToDevice(destination);
    if (!cr || d.IsEmpty())
        return;
    // The image surface wraps the bitmap's own memory without a copy; the const_cast only
    // satisfies the signature, since cairo just reads from a source.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bitmap.Data())), CAIRO_FORMAT_ARGB32,
        bitmap.Width(), bitmap.Height(), bitmap.Stride());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // Target to source again: a bitmap 16 wide drawn at device x 100 to 132 has scaleX 0.5 and
    // offset -50, so x 100 reads 0 and x 132 reads 16.
    const double scaleX = double(bitmap.Width()) / d.Width(), scaleY = double(bitmap.Height()) / d.Height();
    cairo_matrix_init(&m, scaleX, 0, 0, scaleY, -d.left * scaleX, -d.top * scaleY);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, blendAlpha ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, d.left, d.top, d.Width(), d.Height());
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(image);
}

} // namespace platform
