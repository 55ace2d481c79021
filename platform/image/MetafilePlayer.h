#pragma once

#include "platform/image/ImageCodecs.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Plays the records of a Windows metafile (WMF, with or without its
// placeable header) or of an enhanced metafile (EMF) onto a canvas, in
// pixels of the picture's frame. Lines, shapes, pens, brushes, mapping,
// saved states and stretched bitmaps are played; records of other kinds are
// skipped. A record that is cut, too short for what it holds or beyond the
// file is refused, and with it the whole picture (BadFormat), before anything
// is drawn.

namespace platform {

class Bitmap;

struct MetafilePoint {
    int x = 0;
    int y = 0;
};

// What the player draws with. Coordinates are pixels of the frame; colours
// are 0x00BBGGRR.
class MetafileCanvas {
public:
    virtual ~MetafileCanvas() = default;
    // style: the pen styles of the records (5 none); width in pixels (0 thinnest).
    virtual void SetPen(int style, int width, std::uint32_t colour) = 0;
    // style: 0 solid, 1 none, 2 hatched (drawn solid here).
    virtual void SetBrush(int style, std::uint32_t colour) = 0;
    virtual void SetFillMode(int mode) = 0; // 1 alternate, 2 winding
    virtual void Polyline(std::span<const MetafilePoint> points) = 0;
    virtual void Polygon(std::span<const MetafilePoint> points) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    virtual void RoundRect(int left, int top, int right, int bottom, int width, int height) = 0;
    virtual void DrawBitmap(const Bitmap& bitmap, int left, int top, int right, int bottom) = 0;
};

struct MetafileHeader {
    bool enhanced = false;
    int width = 0;  // frame size in pixels at the dpi
    int height = 0;
    int dpi = 96;
};

// Checks every record and reads the frame; the canvas may be null to check only.
[[nodiscard]] ImageError PlayMetafile(std::span<const std::uint8_t> bytes, MetafileHeader& header,
                                      MetafileCanvas* canvas);

} // namespace platform
