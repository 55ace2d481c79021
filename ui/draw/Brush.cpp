/*
 * Pairs a solid brush description with a handle that is created on demand in Acquire.
 */
#include "ui/draw/Brush.h"

Brush::Brush(int color) : BrushDescription{color, 0} {}

// GDIObject is default-constructed, so the copy takes over colour and style but not the other
// brush's handle.
Brush::Brush(const Brush& other) : GDIObject(), BrushDescription(other) {}

Brush& Brush::operator=(const Brush& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

void Brush::Copy(const BrushDescription& other)
{
    BrushDescription copy = other;
    DeleteHandle();
    static_cast<BrushDescription&>(*this) = copy;
}

GDIHandle Brush::Acquire()
{
    GDIHandle result = GDIObject::Acquire();
    if (result)
        return result;
    if (GDIHandleFactory* factory = Service<GDIHandleFactory>::Find())
        handle = factory->CreateBrush(style, color | PaletteRelativeColorBit, 0);
    return handle;
}
