#pragma once

#include "ui/draw/Brush.h"

#include "platform/gdi/GdiObjects.h"

#include <optional>

class Font;
class Pen;

namespace platform
{
class DeviceContext;
}

// One GDI-mode drawing call's selection: the pen (or the null pen) and a
// temporary brush of the colour (or the null brush) are acquired and
// selected; the destructor selects the previous objects back and releases.
class RasterSelection
{
public:
    RasterSelection(platform::DeviceContext& dc, Pen* pen, const int* color, bool withBrush = true);
    ~RasterSelection();
    RasterSelection(const RasterSelection&) = delete;
    RasterSelection& operator=(const RasterSelection&) = delete;

    // The platform object of an acquired description; made from the
    // description when no factory is installed. The caller releases.
    static platform::PenHandle PenObject(Pen& pen);
    static platform::BrushHandle BrushObject(Brush& brush);
    static platform::FontHandle FontObject(Font& font, int escapement);

private:
    platform::DeviceContext& dc;
    Pen* pen;
    std::optional<Brush> brush;
    bool brushSelected;
    platform::PenHandle previousPen;
    platform::BrushHandle previousBrush;
};
