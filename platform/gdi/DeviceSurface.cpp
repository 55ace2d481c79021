/*
 * Wraps a Cairo surface as a target to paint on. ForBitmap ties the surface to a bitmap's memory,
 * CanDraw and PaintableRegion tell whether and where painting may happen, and the destructor drops
 * the owned Cairo reference.
 */
#include "platform/gdi/DeviceSurface.h"

#include "platform/image/Bitmap.h"

#include <cairo.h>

namespace platform {

DeviceSurface::~DeviceSurface()
{
    if (surface) {
        // Finishing completes the printed output even if another reference keeps the Cairo surface
        // alive.
        if (kind == SurfaceKind::Printer && !finished)
            cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
}

bool DeviceSurface::CanDraw() const
{
    if (!surface || finished)
        return false;
    return kind != SurfaceKind::Printer || pageOpen;
}

Region DeviceSurface::PaintableRegion() const
{
    Region region(Rect{0, 0, width, height});
    if (visible) {
        Region inside = *visible;
        // Surface pixels become device pixels: with origin (10, 20), a visible pixel at (15, 25)
        // turns into (5, 5).
        inside.Offset(-origin.x, -origin.y);
        (void)region.CombineWith(inside, 1 /* RGN_AND */);
    }
    return region;
}

std::shared_ptr<DeviceSurface> DeviceSurface::ForBitmap(std::shared_ptr<Bitmap> bitmap, SurfaceKind kind, int dpi)
{
    if (!bitmap)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->Data()),
                                                             CAIRO_FORMAT_ARGB32, bitmap->Width(), bitmap->Height(),
                                                             bitmap->Stride());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto surface = std::make_shared<DeviceSurface>();
    surface->kind = kind;
    surface->surface = s;
    // Cairo draws straight into the bitmap's memory without copying it, so the surface must share
    // ownership. The parameter is empty after the move, hence the sizes are read through the
    // member.
    surface->bitmap = std::move(bitmap);
    surface->width = surface->bitmap->Width();
    surface->height = surface->bitmap->Height();
    surface->dpi = dpi > 0 ? dpi : 96;
    return surface;
}

} // namespace platform
