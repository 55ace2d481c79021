/*
 * Turns a pen description into a handle on demand: Acquire reuses the handle it already has and
 * asks the installed factory only without one, while Copy drops the old handle so that the next
 * Acquire shows the new values.
 */
#include "ui/draw/Pen.h"

namespace
{
constexpr int PenStyleInsideFrame = 6;
}

Pen::Pen(int color) : PenDescription{color, 0, 0} {}

Pen::Pen(int color, int style, int width) : PenDescription{color, style, width} {}

Pen::Pen(const PenDescription& description) : PenDescription(description) {}

Pen::Pen(const Pen& other) : GDIObject(), PenDescription(other) {}

Pen& Pen::operator=(const Pen& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

void Pen::Copy(const PenDescription& other)
{
    PenDescription copy = other;
    DeleteHandle();
    static_cast<PenDescription&>(*this) = copy;
}

PenCreation Pen::GetCreation() const
{
    PenCreation creation;
    // Style 0, width 3 gives style 6, width 3; style 2, width 3 gives style 2, width 1.
    creation.style = style == 0 ? PenStyleInsideFrame : style;
    creation.width = style == 0 ? width : 1;
    creation.color = color | PaletteRelativeColorBit;
    return creation;
}

GDIHandle Pen::Acquire()
{
    GDIHandle result = GDIObject::Acquire();
    if (result)
        return result;
    if (GDIHandleFactory* factory = Service<GDIHandleFactory>::Find())
        handle = factory->CreatePen(GetCreation());
    return handle;
}
