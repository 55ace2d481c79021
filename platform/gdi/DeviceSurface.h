#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Region.h"

#include <memory>
#include <optional>

// What a device context and a graphics draw on, shared by both. Internal to
// the drawing layer; the Cairo surface is referenced through its opaque type.

struct _cairo_surface;

namespace platform {

class Bitmap;
class Metafile;

enum class SurfaceKind { Bitmap, Window, Screen, Printer, Metafile, Native };

struct DeviceSurface {
    SurfaceKind kind = SurfaceKind::Bitmap;
    _cairo_surface* surface = nullptr;   // one reference owned
    std::shared_ptr<Bitmap> bitmap;      // the pixels of Bitmap, Window and Screen surfaces
    std::shared_ptr<Metafile> metafile;  // kept alive while recorded into
    Point origin;                        // device (0, 0) in surface pixels
    std::optional<Region> visible;       // in surface pixels; nothing outside is painted
    int width = 0;                       // device size in pixels (from the origin)
    int height = 0;
    int dpi = 96;
    PrintPage page;
    bool pageOpen = false;
    bool finished = false;

    DeviceSurface() = default;
    DeviceSurface(const DeviceSurface&) = delete;
    DeviceSurface& operator=(const DeviceSurface&) = delete;
    ~DeviceSurface();

    bool IsRaster() const { return bitmap != nullptr; }
    // Whether drawing is possible now (printers: only inside a page).
    bool CanDraw() const;
    // The device pixels that may be painted (surface bounds and visible area),
    // in device coordinates.
    Region PaintableRegion() const;

    // A surface over a bitmap's pixels; null when Cairo refuses it.
    static std::shared_ptr<DeviceSurface> ForBitmap(std::shared_ptr<Bitmap> bitmap, SurfaceKind kind, int dpi);
};

} // namespace platform
