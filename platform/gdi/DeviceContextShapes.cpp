// Lines, shapes and fills of the device context, with Windows' pixel rules.
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/DeviceContextImpl.h"
#include "platform/gdi/RasterShapes.h"
#include "platform/image/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Having no pen counts the same as having one of the null style, so callers may dereference the
// handle once this is false.
bool IsNullPen(const PenHandle& pen) { return !pen || pen->Description().style == PS_NULL; }
bool IsNullBrush(const BrushHandle& brush) { return !brush || brush->Description().style == BS_NULL; }

// The 8 x 8 hatch cell: bit x of row y set where the line passes.
bool HatchBit(int hatch, int x, int y)
{
    // y grows downwards, so x == y runs down to the right and x + y == 7 up to the right. Both
    // continue across cell borders, (7, 7) being followed by (0, 0) of the next cell, so the tiled
    // lines have no breaks. An unknown hatch sets no bit.
    switch (hatch) {
    case HS_HORIZONTAL: return y == 3;
    case HS_VERTICAL: return x == 3;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 3 || y == 3;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

// With full alpha the premultiplied and the plain value are the same, so the result can be written
// straight into a cairo image.
std::uint32_t OpaqueArgb(ColorRef c) { return 0xFF000000u | ArgbFromColorRef(c); }

// Sets the brush as cairo's source; false for a null brush. Patterns line up with device (0, 0).
bool SetBrushSource(cairo_t* cr, const Brush& brush, const DcState& state)
{
    // A solid brush becomes a plain colour, the hatched and pattern styles a repeating tile. On
    // false the context still has its earlier source, so the caller must not fill.
    const LogBrush& d = brush.Description();
    if (d.style == BS_NULL)
        return false;
    if (d.style == BS_SOLID) {
        SetSourceColor(cr, d.color);
        return true;
    }
    cairo_surface_t* tile = nullptr;
    if (d.style == BS_HATCHED) {
        tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tile));
        // Cairo gives the stride in bytes; the rows are indexed here in 32-bit pixels.
        const int stride = cairo_image_surface_get_stride(tile) / 4;
        // Gaps between the hatch lines take the background colour only in OPAQUE mode; otherwise
        // they are fully transparent and the target shows through.
        const std::uint32_t background = state.bkMode == OPAQUE ? OpaqueArgb(state.bkColor) : 0u;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                data[y * stride + x] = HatchBit(d.hatch, x, y) ? OpaqueArgb(d.color) : background;
        cairo_surface_mark_dirty(tile);
    } else if (d.style == BS_PATTERN && brush.Pattern()) {
        // The tile shares the bitmap's memory instead of copying it, and is as large as the
        // bitmap, not 8 x 8.
        const Bitmap& b = *brush.Pattern();
        tile = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(b.Data())), CAIRO_FORMAT_ARGB32, b.Width(),
            b.Height(), b.Stride());
    } else {
        return false;
    }
    // The pattern keeps its default matrix, so neighbouring fills continue the same grid and join
    // without a seam.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    // Cairo counts references: the context holds the pattern and the pattern holds the tile, so
    // both can be released here.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
    return true;
}

void FillRegionWithBrush(cairo_t* cr, const Region& region, const Brush& brush, const DcState& state)
{
    if (region.IsEmpty() || !SetBrushSource(cr, brush, state))
        return;
    // Drops a path left by earlier work, which would otherwise be filled along with this region.
    cairo_new_path(cr);
    AddRegionPath(cr, region);
    cairo_fill(cr);
}

void FillRegionWithColor(cairo_t* cr, const Region& region, ColorRef color)
{
    if (region.IsEmpty())
        return;
    SetSourceColor(cr, color);
    cairo_new_path(cr);
    AddRegionPath(cr, region);
    cairo_fill(cr);
}

// A pen resolved to device pixels. The defaults describe no pen at all, which is what Geometry
// returns for a null pen, so none has to be checked before the other fields are used.
struct PenGeometry {
    bool none = true;
    bool cosmetic = true;     // one pixel, possibly dashed
    bool insideFrame = false;
    int width = 1;            // device pixels
    int style = PS_SOLID;
    ColorRef color = 0;
};

PenGeometry Geometry(const DeviceContext::Impl& dc)
{
    PenGeometry g;
    const PenHandle& pen = dc.state.pen;
    if (IsNullPen(pen))
        return g;
    const LogPen& d = pen->Description();
    g.none = false;
    g.style = d.style;
    g.color = d.color;
    g.insideFrame = d.style == PS_INSIDEFRAME;
    // A dash pattern that is not empty marks a broken line, so a dashed pen 5 wide ends up with
    // width 1. A solid pen is scaled, and the lower bound of 1 keeps it visible when the mapping
    // shrinks it to 0.
    const bool dashed = !DashPattern(d.style).empty();
    // Broken lines are one pixel wide whatever the width, as GDI draws them.
    g.width = dashed || d.width <= 1 ? 1 : std::max(1, dc.DeviceWidth(d.width));
    // Decided on the scaled width, so a wide pen that shrinks to one pixel is drawn as a cosmetic
    // one.
    g.cosmetic = g.width <= 1;
    return g;
}

// One-pixel outline through device points; dash gaps painted in the background colour when opaque.
void StrokeCosmetic(cairo_t* cr, std::span<const Point> points, bool closed, const PenGeometry& pen,
                    const DcState& state)
{
    if (points.size() < 2 && !closed)
        return;
    // One walker serves all segments, the closing one included, so the dashes run on round the
    // corners instead of starting afresh at each point.
    DashWalker dashes(DashPattern(pen.style));
    std::vector<Point> on, off;
    // Each visited pixel takes one step of the dash pattern and is sorted into drawn pixels or
    // gaps.
    auto visit = [&](int x, int y) { (dashes.Next() ? on : off).push_back({x, y}); };
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        WalkLine(points[i], points[i + 1], visit);
    if (closed && points.size() >= 2)
        WalkLine(points.back(), points.front(), visit);
    // Pixels of one colour go into a single path of 1 x 1 squares and are filled together; whole
    // squares leave no partly covered edges.
    auto paint = [cr](const std::vector<Point>& pixels, ColorRef color) {
        if (pixels.empty())
            return;
        SetSourceColor(cr, color);
        cairo_new_path(cr);
        for (const Point& p : pixels)
            cairo_rectangle(cr, p.x, p.y, 1, 1);
        cairo_fill(cr);
    };
    // Gaps go first: where the outline crosses itself, a pixel in both lists ends up in the pen
    // colour.
    if (state.bkMode == OPAQUE)
        paint(off, state.bkColor);
    paint(on, pen.color);
}

void StrokeWide(cairo_t* cr, std::span<const Point> points, bool closed, const PenGeometry& pen)
{
    if (points.empty())
        return;
    cairo_new_path(cr);
    // The half pixel moves the line onto pixel centres. A horizontal line at y 10 with width 3 is
    // centred on 10.5 and covers 9 to 12, three whole rows.
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    if (closed)
        cairo_close_path(cr);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetSourceColor(cr, pen.color);
    cairo_stroke(cr);
}

void Stroke(cairo_t* cr, std::span<const Point> points, bool closed, const PenGeometry& pen, const DcState& state)
{
    if (pen.none)
        return;
    if (pen.cosmetic)
        StrokeCosmetic(cr, points, closed, pen, state);
    else
        StrokeWide(cr, points, closed, pen);
}

// A closed shape given as its full region (outline box) and the region filled
// without a pen: the pen paints the outer band, the brush what is inside.
void PaintShape(DeviceContext::Impl& dc, cairo_t* cr, const Region& outlined, const Region& filledWithoutPen)
{
    const PenGeometry pen = Geometry(dc);
    if (pen.none) {
        if (!IsNullBrush(dc.state.brush))
            FillRegionWithBrush(cr, filledWithoutPen, *dc.state.brush, dc.state);
        return;
    }
    // Eroding by the pen width leaves the brush its area, and the difference becomes the pen's, so
    // no pixel is painted by both. A 10 x 10 rectangle with a pen of 1 keeps 8 x 8 inside a frame
    // one pixel thick.
    const Region inside = Erode(outlined, pen.width, pen.width);
    if (!IsNullBrush(dc.state.brush))
        FillRegionWithBrush(cr, inside, *dc.state.brush, dc.state);
    Region band = outlined;
    (void)band.CombineWith(inside, RGN_DIFF);
    // The band takes the flat pen colour and pays no heed to dashes, which is why Rectangle
    // handles dashed pens by itself.
    FillRegionWithColor(cr, band, pen.color);
}

std::vector<Point> ToDevicePoints(const DeviceContext::Impl& dc, std::span<const Point> points)
{
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.push_back(dc.ToDevice(p));
    return out;
}

Region ToDeviceRegion(const DeviceContext::Impl& dc, const Region& logical)
{
    // Each rectangle is mapped alone and the region built anew, because a mapping can flip the
    // order of the rectangles or, through rounding, change how they meet.
    std::vector<Rect> rects;
    for (const Rect& r : logical.Rects())
        rects.push_back(dc.ToDevice(r));
    return Region::FromRects(rects);
}

} // namespace

void DeviceContext::MoveTo(int x, int y, Point* previous)
{
    // Read before the position is overwritten. Positions are kept in logical units, so a later
    // change of mapping also moves the point on the device.
    if (previous)
        *previous = impl->state.position;
    impl->state.position = {x, y};
}

Point DeviceContext::GetCurrentPosition() const { return impl->state.position; }

void DeviceContext::LineTo(int x, int y)
{
    // The position is updated ahead of the checks, so it moves even when nothing can be drawn.
    const Point from = impl->state.position;
    impl->state.position = {x, y};
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    const Point points[] = {impl->ToDevice(from), impl->ToDevice(Point{x, y})};
    // Compared after mapping, so two different logical points that fall on one pixel also draw
    // nothing.
    if (points[0] == points[1])
        return;
    Stroke(cr, points, false, Geometry(*impl), impl->state);
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    const Rect d = impl->ToDevice(Rect{left, top, right, bottom});
    if (d.Width() < 1 || d.Height() < 1)
        return;
    const PenGeometry pen = Geometry(*impl);
    // Right and bottom are exclusive, and without a pen the fill loses one more column and row: a
    // box from 0 to 10 fills pixels 0 to 8.
    const Region withoutPen(Rect{d.left, d.top, d.right - 1, d.bottom - 1});
    if (pen.none || pen.insideFrame || pen.cosmetic) {
        // PaintShape would give an unbroken frame, so a dashed pen walks the four edges instead,
        // after the brush has filled what lies one pixel inside.
        if (pen.cosmetic && !pen.none && !DashPattern(pen.style).empty()) {
            if (!IsNullBrush(impl->state.brush))
                FillRegionWithBrush(cr, Region(Rect{d.left + 1, d.top + 1, d.right - 1, d.bottom - 1}),
                                    *impl->state.brush, impl->state);
            // Corner points name pixels, not edges, hence right - 1 and bottom - 1.
            const Point corners[] = {{d.left, d.top}, {d.right - 1, d.top}, {d.right - 1, d.bottom - 1},
                                     {d.left, d.bottom - 1}};
            StrokeCosmetic(cr, corners, true, pen, impl->state);
            return;
        }
        PaintShape(*impl, cr, Region(d), withoutPen);
        return;
    }
    // A wide pen that is not inside-frame is centred on the outline.
    const int before = pen.width / 2;
    // For d from 0 to 100 and a pen of 5, before is 2 and outer runs from -2 to 102: the left band
    // covers pixels -2 to 2 around pixel 0, the right one 97 to 101 around 99. A pen of 4 lies two
    // pixels before the outline and one after it.
    const Rect outer{d.left - before, d.top - before, d.right - 1 - before + pen.width,
                     d.bottom - 1 - before + pen.width};
    PaintShape(*impl, cr, Region(outer), withoutPen);
}

void DeviceContext::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    const Rect d = impl->ToDevice(Rect{left, top, right, bottom});
    if (d.Width() < 1 || d.Height() < 1)
        return;
    const int cw = impl->DeviceWidth(cornerWidth);
    // The height needs the vertical scale, taken without its sign since the axis may be flipped.
    const int ch = static_cast<int>(std::lround(std::abs(cornerHeight * impl->ScaleY())));
    // The box is not widened for a wide pen here, nor in Ellipse and Pie, so the band lies inside
    // it; only Rectangle centres the pen on the outline.
    PaintShape(*impl, cr, Region::FromRoundRect(d, cw, ch),
               Region::FromRoundRect(Rect{d.left, d.top, d.right - 1, d.bottom - 1}, cw, ch));
}

void DeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    const Rect d = impl->ToDevice(Rect{left, top, right, bottom});
    if (d.Width() < 1 || d.Height() < 1)
        return;
    PaintShape(*impl, cr, Region::FromEllipse(d), Region::FromEllipse(Rect{d.left, d.top, d.right - 1, d.bottom - 1}));
}

void DeviceContext::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    const Rect d = impl->ToDevice(Rect{left, top, right, bottom});
    if (d.Width() < 1 || d.Height() < 1)
        return;
    const Point from = impl->ToDevice(Point{x1, y1}), to = impl->ToDevice(Point{x2, y2});
    // The band comes from eroding the whole sector, so its straight sides are outlined too, unlike
    // in Arc.
    PaintShape(*impl, cr, PieRegion(d, from, to),
               PieRegion(Rect{d.left, d.top, d.right - 1, d.bottom - 1}, from, to));
}

void DeviceContext::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    cairo_t* cr = impl->Prepare();
    const PenGeometry pen = Geometry(*impl);
    if (!cr || pen.none)
        return;
    const Rect d = impl->ToDevice(Rect{left, top, right, bottom});
    if (d.Width() < 1 || d.Height() < 1)
        return;
    const Point from = impl->ToDevice(Point{x1, y1}), to = impl->ToDevice(Point{x2, y2});
    // The band is cut from the full ellipse first and limited to the sector afterwards. Eroding
    // the sector itself would also draw its straight sides.
    const Region ellipse = Region::FromEllipse(d);
    Region band = ellipse;
    (void)band.CombineWith(Erode(ellipse, pen.width, pen.width), RGN_DIFF);
    (void)band.CombineWith(PieRegion(d, from, to), RGN_AND);
    FillRegionWithColor(cr, band, pen.color);
}

void DeviceContext::Polygon(std::span<const Point> points)
{
    cairo_t* cr = impl->Prepare();
    if (!cr || points.size() < 2)
        return;
    const std::vector<Point> device = ToDevicePoints(*impl, points);
    // Filled first, so that the outline drawn next covers the edge of the fill. polyFillMode
    // decides which parts of a self-crossing polygon count as inside.
    if (!IsNullBrush(impl->state.brush))
        FillRegionWithBrush(cr, Region::FromPolygon(device, impl->state.polyFillMode), *impl->state.brush,
                            impl->state);
    Stroke(cr, device, true, Geometry(*impl), impl->state);
}

void DeviceContext::Polyline(std::span<const Point> points)
{
    cairo_t* cr = impl->Prepare();
    if (!cr || points.size() < 2)
        return;
    Stroke(cr, ToDevicePoints(*impl, points), false, Geometry(*impl), impl->state);
}

void DeviceContext::SetPixel(int x, int y, ColorRef color)
{
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    const Point p = impl->ToDevice(Point{x, y});
    SetSourceColor(cr, color);
    cairo_rectangle(cr, p.x, p.y, 1, 1);
    cairo_fill(cr);
}

ColorRef DeviceContext::GetPixel(int x, int y) const
{
    const DeviceSurface& s = *impl->surface;
    const Point p = impl->ToDevice(Point{x, y});
    // A point outside the clip, or a surface without a bitmap, gives a value with all bits set,
    // which no 24-bit colour can equal.
    if (!s.bitmap || !impl->EffectiveClip().Contains(p))
        return 0xFFFFFFFF;
    // Pending drawing has to reach the bitmap before it is read.
    cairo_surface_flush(s.surface);
    return ColorRefFromArgb(s.bitmap->GetPixel(p.x + s.origin.x, p.y + s.origin.y));
}

void DeviceContext::FillRect(const Rect& rect, const Brush& brush)
{
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    const Rect d = impl->ToDevice(rect);
    if (!d.IsEmpty())
        FillRegionWithBrush(cr, Region(d), brush, impl->state);
}

void DeviceContext::FillRect(const Rect& rect, ColorRef color)
{
    FillRect(rect, Brush(LogBrush{BS_SOLID, color, 0}));
}

void DeviceContext::FrameRect(const Rect& rect, const Brush& brush)
{
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    const Rect d = impl->ToDevice(rect);
    if (d.IsEmpty())
        return;
    Region band(d);
    // The frame is one logical unit thick on each axis, rounded, but at least one pixel: a
    // vertical scale of 3 gives 3, while 0.25 would round to 0 and gives 1.
    const int wx = std::max(1, impl->DeviceWidth(1));
    const int wy = std::max(1, static_cast<int>(std::lround(std::abs(impl->ScaleY()))));
    (void)band.CombineWith(Region(Rect{d.left + wx, d.top + wy, d.right - wx, d.bottom - wy}), RGN_DIFF);
    FillRegionWithBrush(cr, band, brush, impl->state);
}

void DeviceContext::FillRgn(const Region& region, const Brush& brush)
{
    cairo_t* cr = impl->Prepare();
    if (!cr)
        return;
    FillRegionWithBrush(cr, ToDeviceRegion(*impl, region), brush, impl->state);
}

void DeviceContext::FrameRgn(const Region& region, const Brush& brush, int width, int height)
{
    cairo_t* cr = impl->Prepare();
    if (!cr || width <= 0 || height <= 0)
        return;
    // width and height are scaled separately, each along its own axis, and the band lies within
    // the region since it is what erosion takes away.
    const Region device = ToDeviceRegion(*impl, region);
    Region band = device;
    (void)band.CombineWith(Erode(device, impl->DeviceWidth(width),
                                 static_cast<int>(std::lround(std::abs(height * impl->ScaleY())))),
                           RGN_DIFF);
    FillRegionWithBrush(cr, band, brush, impl->state);
}

void DeviceContext::DrawEdge(Rect& rect, unsigned edge, unsigned flags, const EdgeColors& colors)
{
    // Outer then inner ring; each side in the colour of its raised or sunken light.
    struct Ring { bool present; ColorRef topLeft; ColorRef bottomRight; };
    // Soft swaps light and highlight on the upper left sides of raised rings; sunken rings ignore
    // it.
    const bool soft = (flags & BF_SOFT) != 0;
    // When the raised and sunken bits of one ring are both set, raised wins.
    const Ring rings[2] = {
        {(edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0,
         (edge & BDR_RAISEDOUTER) ? (soft ? colors.highlight : colors.light) : colors.shadow,
         (edge & BDR_RAISEDOUTER) ? colors.darkShadow : colors.highlight},
        {(edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) != 0,
         (edge & BDR_RAISEDINNER) ? (soft ? colors.light : colors.highlight) : colors.darkShadow,
         (edge & BDR_RAISEDINNER) ? colors.shadow : colors.light},
    };
    Rect r = rect;
    for (const Ring& ring : rings) {
        // An absent ring does not shrink r, so an inner ring without an outer one is drawn right
        // at the edge of rect.
        if (!ring.present || r.IsEmpty())
            continue;
        // BF_MONO is tested before BF_FLAT and wins if both are set; either one gives all sides
        // the same colour.
        const ColorRef tl = (flags & BF_MONO) ? colors.darkShadow : (flags & BF_FLAT) ? colors.shadow : ring.topLeft;
        const ColorRef br =
            (flags & BF_MONO) ? colors.darkShadow : (flags & BF_FLAT) ? colors.shadow : ring.bottomRight;
        // The order decides the corners: right and bottom come last, so the top right and bottom
        // left pixels take the lower right colour.
        if (flags & BF_LEFT)
            FillRect(Rect{r.left, r.top, r.left + 1, r.bottom}, tl);
        if (flags & BF_TOP)
            FillRect(Rect{r.left, r.top, r.right, r.top + 1}, tl);
        if (flags & BF_RIGHT)
            FillRect(Rect{r.right - 1, r.top, r.right, r.bottom}, br);
        if (flags & BF_BOTTOM)
            FillRect(Rect{r.left, r.bottom - 1, r.right, r.bottom}, br);
        // Only sides that were drawn move inwards, so the next ring and the middle reach the
        // border where a side is missing. With four sides and both rings, 0 to 20 becomes 2 to 18.
        if (flags & BF_LEFT) ++r.left;
        if (flags & BF_TOP) ++r.top;
        if (flags & BF_RIGHT) --r.right;
        if (flags & BF_BOTTOM) --r.bottom;
    }
    if ((flags & BF_MIDDLE) && !r.IsEmpty())
        FillRect(r, colors.face);
    // The caller's rectangle changes only on request; it then holds the area left inside the
    // edges.
    if (flags & BF_ADJUST)
        rect = r;
}

} // namespace platform
