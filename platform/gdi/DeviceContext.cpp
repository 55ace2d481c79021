/*
 * Keeps the state of a GDI-style drawing context on top of Cairo and creates such contexts for
 * bitmaps, windows, PDF pages, metafiles and native surfaces. Setters change plain fields in
 * impl->state and touch no Cairo object; Prepare later hands out a cairo_t with the clip applied.
 * That clip is cached in Cairo, so code that changes the clip, the surface or the whole state must
 * set clipDirty. Logical coordinates become device pixels through the mapping, and Prepare adds
 * the surface origin after that. Printer contexts also need their calls in order: StartPage,
 * EndPage, then EndDoc.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/DeviceContextImpl.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/RegionImpl.h"
#include "platform/image/Bitmap.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

DeviceContext::Impl::~Impl()
{
    if (cr)
        cairo_destroy(cr);
}

void DeviceContext::Impl::Reset(std::shared_ptr<DeviceSurface> newSurface)
{
    // The cairo_t is bound to the old surface, so it has to go before the new one is taken over.
    // The state is left alone: pen, mapping and clip carry over to the new surface.
    if (cr) {
        cairo_destroy(cr);
        cr = nullptr;
    }
    surface = std::move(newSurface);
    clipDirty = true;
}

// Intersects the selected clip with what the surface lets be painted, so a selected clip can
// narrow the paintable area but not widen it. The result is in device pixels, before the surface
// origin is added.
Region DeviceContext::Impl::EffectiveClip() const
{
    Region region = surface->PaintableRegion();
    if (state.clip)
        (void)region.CombineWith(*state.clip, RGN_AND);
    return region;
}

// Returns null when there is nothing to draw on, so callers must test the result. The context is
// created on first use and kept; transform, path, antialiasing, operator and fill rule are set
// afresh at every call, so a caller may leave them changed.
cairo_t* DeviceContext::Impl::Prepare()
{
    if (!surface || !surface->CanDraw())
        return nullptr;
    if (!cr) {
        cr = cairo_create(surface->surface);
        // cairo_create reports failure through an error context rather than a null pointer, and
        // that context still has to be destroyed.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            cairo_destroy(cr);
            cr = nullptr;
            return nullptr;
        }
        // A new cairo_t starts unclipped, so the clip must be applied even if it has not changed
        // since the last context.
        clipDirty = true;
    }
    if (clipDirty) {
        // Cairo can only shrink a clip by intersection, so the old one is dropped first; otherwise
        // a larger new clip would have no effect.
        cairo_reset_clip(cr);
        cairo_identity_matrix(cr);
        // The region is in device pixels, so the origin shift must be in place before its
        // rectangles are added. With origin (10, 20), device pixel (0, 0) lands on surface pixel
        // (10, 20).
        cairo_translate(cr, surface->origin.x, surface->origin.y);
        cairo_new_path(cr);
        AddRegionPath(cr, EffectiveClip());
        cairo_clip(cr);
        clipDirty = false;
    }
    // Repeated outside the branch above, because that branch is skipped while the clip is
    // unchanged and the last caller may have left another transform or an unfinished path.
    cairo_identity_matrix(cr);
    cairo_translate(cr, surface->origin.x, surface->origin.y);
    cairo_new_path(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    return cr;
}

// Device pixels per logical unit along x, negative when the axis is flipped. MM_TEXT and a zero
// window extent give 1, which also avoids dividing by zero.
double DeviceContext::Impl::ScaleX() const
{
    if (state.mapMode == MM_TEXT || state.windowExt.cx == 0)
        return 1;
    const double sx = double(state.viewportExt.cx) / state.windowExt.cx;
    if (state.mapMode == MM_ISOTROPIC && state.windowExt.cy != 0) {
        const double sy = double(state.viewportExt.cy) / state.windowExt.cy;
        // Isotropic mapping uses the smaller magnitude for both axes, while each axis keeps its
        // own sign. Window 100 x 100 on viewport 200 x -300 gives ratios 2 and -3, so ScaleX is 2
        // and ScaleY is -2.
        return std::copysign(std::min(std::abs(sx), std::abs(sy)), sx);
    }
    return sx;
}

double DeviceContext::Impl::ScaleY() const
{
    if (state.mapMode == MM_TEXT || state.windowExt.cy == 0)
        return 1;
    const double sy = double(state.viewportExt.cy) / state.windowExt.cy;
    if (state.mapMode == MM_ISOTROPIC && state.windowExt.cx != 0) {
        const double sx = double(state.viewportExt.cx) / state.windowExt.cx;
        return std::copysign(std::min(std::abs(sx), std::abs(sy)), sy);
    }
    return sy;
}

namespace {

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Truncation would instead pull
// values towards zero and make the pixel steps around it uneven.
int RoundToInt(double v) { return static_cast<int>(std::floor(v + 0.5)); }

} // namespace

Point DeviceContext::Impl::ToDevice(Point p) const
{
    // Only the scaled distance is rounded; the viewport origin is added as a whole number. With
    // window origin 10, scale 2 and viewport origin 5, x = 13 gives 3 * 2 + 5 = 11.
    return {RoundToInt((p.x - state.windowOrg.x) * ScaleX()) + state.viewportOrg.x,
            RoundToInt((p.y - state.windowOrg.y) * ScaleY()) + state.viewportOrg.y};
}

Point DeviceContext::Impl::ToLogical(Point p) const
{
    // Undoes ToDevice step by step: 11 in the example there gives (11 - 5) / 2 + 10 = 13. Rounding
    // can lose the way back when the scale is below 1: at 0.5 with zero origins, logical 1 maps to
    // device 1, which maps back to 2.
    return {RoundToInt((p.x - state.viewportOrg.x) / ScaleX()) + state.windowOrg.x,
            RoundToInt((p.y - state.viewportOrg.y) / ScaleY()) + state.windowOrg.y};
}

Rect DeviceContext::Impl::ToDevice(const Rect& r) const
{
    const Point a = ToDevice(Point{r.left, r.top});
    const Point b = ToDevice(Point{r.right, r.bottom});
    // A negative scale swaps the corners, so they are sorted again. With a y scale of -1 and zero
    // origins, top 10 and bottom 20 become -10 and -20, returned as top -20 and bottom -10.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int DeviceContext::Impl::DeviceWidth(int logicalWidth) const
{
    // Uses the x scale alone and drops its sign. A small width can round to nothing: 1 at scale
    // 0.25 gives 0.
    return RoundToInt(std::abs(logicalWidth * ScaleX()));
}

const TextContext& DeviceContext::Impl::Text()
{
    if (!text)
        text = std::make_unique<TextContext>(true);
    return *text;
}

void SetSourceColor(cairo_t* cr, ColorRef color)
{
    // Only the low 24 bits count, and the colour is opaque. 0x000080FF has red 255, green 128 and
    // blue 0, so Cairo gets 1.0, about 0.502, and 0.
    cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
}

// Appends to the current path without clearing it, so the caller starts a new path first. An empty
// region adds nothing, and clipping to that empty path then shuts out all drawing.
void AddRegionPath(cairo_t* cr, const Region& region)
{
    cairo_region_t* r = region.Internal().region;
    const int count = cairo_region_num_rectangles(r);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t e;
        cairo_region_get_rectangle(r, i, &e);
        cairo_rectangle(cr, e.x, e.y, e.width, e.height);
    }
}

// ---- construction ----

DeviceContext::DeviceContext(std::shared_ptr<DeviceSurface> surface) : impl(std::make_unique<Impl>())
{
    // Must not be null: Dpi, GetDeviceCaps and the clip queries dereference the surface without a
    // test.
    impl->surface = std::move(surface);
    impl->state.pen = GetStockPen(BLACK_PEN);
    impl->state.brush = GetStockBrush(WHITE_BRUSH);
    impl->state.font = GetStockFont(SYSTEM_FONT);
}

DeviceContext::~DeviceContext() = default;

std::unique_ptr<DeviceContext> DeviceContext::CreateForBitmap(std::shared_ptr<Bitmap> bitmap, int dpi)
{
    // The bitmap is passed as a copy here because it is moved into selectedBitmap below.
    auto surface = DeviceSurface::ForBitmap(bitmap, SurfaceKind::Bitmap, dpi);
    if (!surface)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>(std::move(surface));
    // This flag is what lets SelectBitmap replace the surface later.
    dc->impl->memory = true;
    dc->impl->selectedBitmap = std::move(bitmap);
    return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::CreateCompatible(int dpi)
{
    return CreateForBitmap(Bitmap::Create(1, 1), dpi);
}

std::unique_ptr<DeviceContext> DeviceContext::CreateScreen(int dpi)
{
    auto surface = DeviceSurface::ForBitmap(Bitmap::Create(1, 1), SurfaceKind::Screen, dpi);
    if (!surface)
        return nullptr;
    return std::make_unique<DeviceContext>(std::move(surface));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateForWindow(std::shared_ptr<Bitmap> backBuffer, Point origin,
                                                              const Region* visible, int dpi)
{
    auto surface = DeviceSurface::ForBitmap(std::move(backBuffer), SurfaceKind::Window, dpi);
    if (!surface)
        return nullptr;
    surface->origin = origin;
    // The size is counted from the origin to the far edge of the buffer: a buffer 800 wide with
    // origin.x 30 leaves 770. An origin beyond the buffer gives 0 instead of a negative size.
    surface->width = std::max(0, surface->width - origin.x);
    surface->height = std::max(0, surface->height - origin.y);
    if (visible)
        surface->visible = *visible;
    return std::make_unique<DeviceContext>(std::move(surface));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateForPdf(const std::string& path, const PrintPage& page)
{
    if (page.dpi <= 0 || page.paperWidthMm10 <= 0 || page.paperHeightMm10 <= 0)
        return nullptr;
    // Paper sizes are in tenths of a millimetre, 254 to the inch, and PDF sizes are in points, 72
    // to the inch. A width of 2100 gives about 595.28 points.
    const double widthPt = page.paperWidthMm10 / 254.0 * 72.0;
    const double heightPt = page.paperHeightMm10 / 254.0 * 72.0;
    cairo_surface_t* s = cairo_pdf_surface_create(path.c_str(), widthPt, heightPt);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // One user unit is one printer pixel.
    cairo_surface_set_device_scale(s, 72.0 / page.dpi, 72.0 / page.dpi);
    auto surface = std::make_shared<DeviceSurface>();
    surface->kind = SurfaceKind::Printer;
    surface->surface = s;
    surface->page = page;
    surface->dpi = page.dpi;
    // The unprintable margin becomes the origin, so device (0, 0) is the first printable pixel.
    surface->origin = {page.offsetX, page.offsetY};
    const int physicalWidth = static_cast<int>(std::lround(page.paperWidthMm10 * page.dpi / 254.0));
    const int physicalHeight = static_cast<int>(std::lround(page.paperHeightMm10 * page.dpi / 254.0));
    // The margin is taken off both sides. A 2100 wide page at 300 dpi is 2480 pixels, and with
    // offsetX 50 the printable width is 2380.
    surface->width = std::max(0, physicalWidth - 2 * page.offsetX);
    surface->height = std::max(0, physicalHeight - 2 * page.offsetY);
    return std::make_unique<DeviceContext>(std::move(surface));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateForMetafile(std::shared_ptr<Metafile> metafile)
{
    if (!metafile)
        return nullptr;
    auto surface = std::make_shared<DeviceSurface>();
    surface->kind = SurfaceKind::Metafile;
    // Takes a reference of its own, since the metafile keeps using the same Cairo surface.
    surface->surface = cairo_surface_reference(static_cast<cairo_surface_t*>(metafile->NativeSurface()));
    surface->width = metafile->Width();
    surface->height = metafile->Height();
    surface->dpi = metafile->Dpi();
    // Moved last, because the size and resolution above are still read through this pointer.
    surface->metafile = std::move(metafile);
    return std::make_unique<DeviceContext>(std::move(surface));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateForNativeSurface(void* cairoSurface, int width, int height,
                                                                     int dpi)
{
    auto* s = static_cast<cairo_surface_t*>(cairoSurface);
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || width <= 0 || height <= 0)
        return nullptr;
    auto surface = std::make_shared<DeviceSurface>();
    surface->kind = SurfaceKind::Native;
    // The caller keeps its own reference and still has to release it.
    surface->surface = cairo_surface_reference(s);
    surface->width = width;
    surface->height = height;
    surface->dpi = dpi > 0 ? dpi : 96;
    return std::make_unique<DeviceContext>(std::move(surface));
}

const std::shared_ptr<DeviceSurface>& DeviceContext::Surface() const { return impl->surface; }

// ---- objects and modes ----

PenHandle DeviceContext::SelectPen(PenHandle pen)
{
    if (!pen)
        return nullptr;
    // The swap leaves the old pen in the parameter, which is then returned. A null pen is turned
    // down above, so a null result means the selection did not change. Brush and font work the
    // same way.
    std::swap(pen, impl->state.pen);
    return pen;
}

BrushHandle DeviceContext::SelectBrush(BrushHandle brush)
{
    if (!brush)
        return nullptr;
    std::swap(brush, impl->state.brush);
    return brush;
}

FontHandle DeviceContext::SelectFont(FontHandle font)
{
    if (!font)
        return nullptr;
    std::swap(font, impl->state.font);
    return font;
}

std::shared_ptr<Bitmap> DeviceContext::SelectBitmap(std::shared_ptr<Bitmap> bitmap)
{
    if (!impl->memory || !bitmap)
        return nullptr;
    // The new surface is built before anything is changed, so a failure leaves the old bitmap
    // selected. The resolution carries over from the old surface.
    auto surface = DeviceSurface::ForBitmap(bitmap, SurfaceKind::Bitmap, impl->surface->dpi);
    if (!surface)
        return nullptr;
    impl->Reset(std::move(surface));
    // The selected bitmap lives outside impl->state, so RestoreDC does not bring an earlier one
    // back.
    std::swap(bitmap, impl->selectedBitmap);
    return bitmap;
}

const PenHandle& DeviceContext::CurrentPen() const { return impl->state.pen; }
const BrushHandle& DeviceContext::CurrentBrush() const { return impl->state.brush; }
const FontHandle& DeviceContext::CurrentFont() const { return impl->state.font; }
const std::shared_ptr<Bitmap>& DeviceContext::CurrentBitmap() const
{
    // The reference points at a member of this context or its surface, so a later SelectBitmap
    // changes or invalidates what the caller sees; copy the pointer to keep the bitmap. Contexts
    // made for PDF, metafile or native surfaces set no bitmap here.
    return impl->memory ? impl->selectedBitmap : impl->surface->bitmap;
}

ColorRef DeviceContext::SetTextColor(ColorRef color) { return std::exchange(impl->state.textColor, color); }
ColorRef DeviceContext::GetTextColor() const { return impl->state.textColor; }
ColorRef DeviceContext::SetBkColor(ColorRef color) { return std::exchange(impl->state.bkColor, color); }
ColorRef DeviceContext::GetBkColor() const { return impl->state.bkColor; }

int DeviceContext::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(impl->state.bkMode, mode);
}
int DeviceContext::GetBkMode() const { return impl->state.bkMode; }
unsigned DeviceContext::SetTextAlign(unsigned align) { return std::exchange(impl->state.textAlign, align); }
unsigned DeviceContext::GetTextAlign() const { return impl->state.textAlign; }

int DeviceContext::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(impl->state.polyFillMode, mode);
}
int DeviceContext::GetPolyFillMode() const { return impl->state.polyFillMode; }

int DeviceContext::SetStretchBltMode(int mode)
{
    // A range test, which relies on the stretch modes being numbered consecutively from
    // BLACKONWHITE to HALFTONE.
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(impl->state.stretchMode, mode);
}
int DeviceContext::GetStretchBltMode() const { return impl->state.stretchMode; }

// ---- mapping ----

int DeviceContext::SetMapMode(int mode)
{
    // Other GDI modes are refused with 0. Choose the mode before setting extents, since these are
    // ignored in MM_TEXT. No mapping call marks the clip dirty, because the clip is stored in
    // device pixels and stays where it is.
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return 0;
    return std::exchange(impl->state.mapMode, mode);
}
int DeviceContext::GetMapMode() const { return impl->state.mapMode; }
Point DeviceContext::SetWindowOrg(int x, int y) { return std::exchange(impl->state.windowOrg, Point{x, y}); }
Point DeviceContext::SetViewportOrg(int x, int y) { return std::exchange(impl->state.viewportOrg, Point{x, y}); }

Point DeviceContext::OffsetWindowOrg(int dx, int dy)
{
    const Point old = impl->state.windowOrg;
    impl->state.windowOrg = {old.x + dx, old.y + dy};
    return old;
}

Point DeviceContext::OffsetViewportOrg(int dx, int dy)
{
    const Point old = impl->state.viewportOrg;
    impl->state.viewportOrg = {old.x + dx, old.y + dy};
    return old;
}

Size DeviceContext::SetWindowExt(int cx, int cy)
{
    // The old extent is returned even when the new one is ignored, so the result does not tell the
    // caller about a refusal.
    const Size old = impl->state.windowExt;
    // Extents only count in the scaling modes, and never as zero.
    if (impl->state.mapMode != MM_TEXT && cx != 0 && cy != 0)
        impl->state.windowExt = {cx, cy};
    return old;
}

Size DeviceContext::SetViewportExt(int cx, int cy)
{
    const Size old = impl->state.viewportExt;
    // A zero here would make the scale 0, and ToLogical divides by the scale.
    if (impl->state.mapMode != MM_TEXT && cx != 0 && cy != 0)
        impl->state.viewportExt = {cx, cy};
    return old;
}

Point DeviceContext::GetWindowOrg() const { return impl->state.windowOrg; }
Point DeviceContext::GetViewportOrg() const { return impl->state.viewportOrg; }
Size DeviceContext::GetWindowExt() const { return impl->state.windowExt; }
Size DeviceContext::GetViewportExt() const { return impl->state.viewportExt; }
Point DeviceContext::LogicalToDevice(Point p) const { return impl->ToDevice(p); }
Point DeviceContext::DeviceToLogical(Point p) const { return impl->ToLogical(p); }
Rect DeviceContext::LogicalToDevice(const Rect& r) const { return impl->ToDevice(r); }

Rect DeviceContext::DeviceToLogical(const Rect& r) const
{
    const Point a = impl->ToLogical(Point{r.left, r.top});
    const Point b = impl->ToLogical(Point{r.right, r.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// ---- saved states ----

int DeviceContext::SaveDC()
{
    // Copies the whole state, including the clip and the selected pen, brush and font, whose
    // handles keep those objects alive while saved.
    impl->saved.push_back(impl->state);
    return static_cast<int>(impl->saved.size());
}

bool DeviceContext::RestoreDC(int level)
{
    const int count = static_cast<int>(impl->saved.size());
    // Negative levels count back from the top. With three levels saved, -1 means 3 and -3 means 1,
    // while -4 gives 0 and is refused below.
    const int target = level < 0 ? count + level + 1 : level;
    if (level == 0 || target < 1 || target > count)
        return false;
    impl->state = impl->saved[static_cast<std::size_t>(target - 1)];
    // Drops the restored level along with those above it: restoring level 2 of 3 leaves one saved
    // state, and the next SaveDC returns 2 again.
    impl->saved.resize(static_cast<std::size_t>(target - 1));
    impl->clipDirty = true;
    return true;
}

// ---- clipping ----

namespace {

int Kind(const Region& region)
{
    Rect box;
    return region.GetBox(box);
}

} // namespace

int DeviceContext::SelectClipRegion(const Region* region)
{
    impl->clipDirty = true;
    if (!region) {
        // Without a selected clip, only the surface's paintable region limits drawing.
        impl->state.clip.reset();
        return SIMPLEREGION;
    }
    impl->state.clip = *region;
    // Describes the region as given, not what is left of it inside the paintable area.
    return Kind(*region);
}

int DeviceContext::ExtSelectClipRegion(const Region* region, int mode)
{
    if (mode == RGN_COPY || !region) {
        // A null region has a meaning only with RGN_COPY, where it removes the clip.
        if (!region && mode != RGN_COPY)
            return RGN_ERROR;
        return SelectClipRegion(region);
    }
    // With no clip selected, the combination starts from the whole paintable region, so RGN_DIFF
    // has something to cut from. It works on a copy, so a failed combination leaves the selected
    // clip as it was.
    Region current = impl->state.clip ? *impl->state.clip : impl->surface->PaintableRegion();
    if (current.CombineWith(*region, mode) == RGN_ERROR)
        return RGN_ERROR;
    impl->state.clip = std::move(current);
    impl->clipDirty = true;
    return Kind(*impl->state.clip);
}

int DeviceContext::IntersectClipRect(const Rect& logical)
{
    // The rectangle is converted with the mapping of this moment; later mapping changes do not
    // move the clip.
    const Region r(impl->ToDevice(logical));
    return ExtSelectClipRegion(&r, RGN_AND);
}

int DeviceContext::ExcludeClipRect(const Rect& logical)
{
    const Region r(impl->ToDevice(logical));
    return ExtSelectClipRegion(&r, RGN_DIFF);
}

int DeviceContext::OffsetClipRegion(int dx, int dy)
{
    if (!impl->state.clip)
        return SIMPLEREGION;
    // Mapping both points and subtracting cancels the origins and leaves the scaled offset. With
    // scale 2, window origin 0 and viewport origin 5, dx = 3 gives 11 - 5 = 6 pixels.
    const Point a = impl->ToDevice(Point{0, 0});
    const Point b = impl->ToDevice(Point{dx, dy});
    impl->state.clip->Offset(b.x - a.x, b.y - a.y);
    impl->clipDirty = true;
    return Kind(*impl->state.clip);
}

int DeviceContext::GetClipBox(Rect& logical) const
{
    const Region clip = impl->EffectiveClip();
    Rect box;
    const int kind = clip.GetBox(box);
    // An empty region gives a zero rectangle; sending its box through the inverse mapping could
    // move it away from zero by the origins.
    logical = kind == NULLREGION ? Rect{} : DeviceToLogical(box);
    return kind;
}

bool DeviceContext::GetClipRegion(Region& deviceRegion) const
{
    // Reports the selected clip alone, without the surface's own limits that GetClipBox includes.
    if (!impl->state.clip) {
        deviceRegion.SetEmpty();
        return false;
    }
    deviceRegion = *impl->state.clip;
    return true;
}

bool DeviceContext::PtVisible(int x, int y) const
{
    return impl->EffectiveClip().Contains(impl->ToDevice(Point{x, y}));
}

bool DeviceContext::RectVisible(const Rect& logical) const
{
    return impl->EffectiveClip().Intersects(impl->ToDevice(logical));
}

// ---- capabilities ----

int DeviceContext::Dpi() const { return impl->surface->dpi; }

int DeviceContext::GetDeviceCaps(int index) const
{
    const DeviceSurface& s = *impl->surface;
    const bool printer = s.kind == SurfaceKind::Printer;
    // Adds back the margins that CreateForPdf took off: 2380 + 2 * 50 = 2480. Other surfaces can
    // have an origin too, as windows do, but it is no paper margin and is not counted.
    const int physicalWidth = printer ? s.width + 2 * s.origin.x : s.width;
    const int physicalHeight = printer ? s.height + 2 * s.origin.y : s.height;
    switch (index) {
    case TECHNOLOGY:
        return printer ? DT_RASPRINTER : s.kind == SurfaceKind::Metafile ? DT_METAFILE : DT_RASDISPLAY;
    // Millimetres of the drawable width, without the margins: 2380 pixels at 300 dpi give 201.5,
    // rounded to 202.
    case HORZSIZE: return static_cast<int>(std::lround(s.width * 25.4 / s.dpi));
    case VERTSIZE: return static_cast<int>(std::lround(s.height * 25.4 / s.dpi));
    case HORZRES: return s.width;
    case VERTRES: return s.height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // Windows reports -1 for devices with more than 8 bits per pixel.
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return s.dpi;
    case PHYSICALWIDTH: return printer ? physicalWidth : 0;
    case PHYSICALHEIGHT: return printer ? physicalHeight : 0;
    case PHYSICALOFFSETX: return printer ? s.origin.x : 0;
    case PHYSICALOFFSETY: return printer ? s.origin.y : 0;
    default: return 0;
    }
}

// ---- surface control ----

void DeviceContext::Flush()
{
    if (impl->surface && impl->surface->surface)
        cairo_surface_flush(impl->surface->surface);
}

bool DeviceContext::StartPage()
{
    DeviceSurface& s = *impl->surface;
    if (s.kind != SurfaceKind::Printer || s.finished || s.pageOpen)
        return false;
    // Only opens the page for bookkeeping; nothing is sent to the PDF until EndPage.
    s.pageOpen = true;
    return true;
}

bool DeviceContext::EndPage()
{
    DeviceSurface& s = *impl->surface;
    if (s.kind != SurfaceKind::Printer || !s.pageOpen)
        return false;
    // The cairo_t survives the page change along with its clip, so clipDirty need not be set.
    if (impl->cr)
        cairo_show_page(impl->cr);
    else {
        // Without a cached context, a temporary one ends the page, so a page on which nothing was
        // drawn is still shown.
        cairo_t* cr = cairo_create(s.surface);
        cairo_show_page(cr);
        cairo_destroy(cr);
    }
    // Closed before the status is checked, so a page that failed is not shown a second time.
    s.pageOpen = false;
    return cairo_surface_status(s.surface) == CAIRO_STATUS_SUCCESS;
}

bool DeviceContext::EndDoc()
{
    DeviceSurface& s = *impl->surface;
    if (s.kind != SurfaceKind::Printer || s.finished)
        return false;
    // Ends a page left open, so that its drawing reaches the document.
    if (s.pageOpen && !EndPage())
        return false;
    if (impl->cr) {
        // Released before the surface is finished, since drawing on a finished surface is an error
        // in Cairo.
        cairo_destroy(impl->cr);
        impl->cr = nullptr;
    }
    cairo_surface_finish(s.surface);
    s.finished = true;
    // Finishing writes the rest of the PDF, so the status is read afterwards to catch errors from
    // those last writes.
    return cairo_surface_status(s.surface) == CAIRO_STATUS_SUCCESS;
}

} // namespace platform
