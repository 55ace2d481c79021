#pragma once

// The inside of a DeviceContext, shared by its .cpp files.

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceSurface.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/TextEngine.h"

#include <optional>
#include <vector>

struct _cairo;

namespace platform {

struct DcState {
    PenHandle pen;
    BrushHandle brush;
    FontHandle font;
    ColorRef textColor = 0;
    ColorRef bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    unsigned textAlign = TA_TOP | TA_LEFT;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    Point windowOrg;
    Point viewportOrg;
    Size windowExt{1, 1};
    Size viewportExt{1, 1};
    Point position;
    std::optional<Region> clip; // device pixels
};

struct DeviceContext::Impl {
    std::shared_ptr<DeviceSurface> surface;
    std::shared_ptr<Bitmap> selectedBitmap; // memory contexts
    bool memory = false;
    DcState state;
    std::vector<DcState> saved;
    _cairo* cr = nullptr;
    bool clipDirty = true;
    std::unique_ptr<TextContext> text;

    ~Impl();
    // The cairo context ready for raster drawing in device pixels, clipped;
    // null when nothing can be drawn.
    _cairo* Prepare();
    void Reset(std::shared_ptr<DeviceSurface> newSurface);
    // Effective clip in device pixels (selected clip within what may be painted).
    Region EffectiveClip() const;

    double ScaleX() const;
    double ScaleY() const;
    Point ToDevice(Point p) const;
    Point ToLogical(Point p) const;
    Rect ToDevice(const Rect& r) const; // normalized
    int DeviceWidth(int logicalWidth) const;

    const TextContext& Text();
    std::shared_ptr<const FontInstance> CurrentFontInstance() const;
};

// Sets a cairo source of the low 24 bits of a colour, opaque.
void SetSourceColor(_cairo* cr, ColorRef color);
// Adds the region's rectangles to the path.
void AddRegionPath(_cairo* cr, const Region& region);

} // namespace platform
