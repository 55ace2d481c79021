#pragma once

#include "core/draw/DrawingDescriptions.h"
#include "ui/draw/GDIObject.h"

// A pen description (colour, style, width) with its handle while in use.
// Copies take the description only, never the handle.
class Pen : public GDIObject, public PenDescription
{
public:
    explicit Pen(int color);
    Pen(int color, int style, int width);
    explicit Pen(const PenDescription& description);
    Pen(const Pen& other);
    Pen& operator=(const Pen& other);

    // Deletes the own handle, then copies colour, style and width.
    void Copy(const PenDescription& other);

    // A solid pen becomes an inside-frame pen of its width; a broken one is
    // one pixel wide, the only width at which the system draws it broken.
    GDIHandle Acquire() override;
    PenCreation GetCreation() const;
};
