#pragma once

#include "core/draw/DrawingDescriptions.h"
#include "ui/draw/GDIObject.h"

// A solid brush description with its handle while in use.
class Brush : public GDIObject, public BrushDescription
{
public:
    explicit Brush(int color);
    Brush(const Brush& other);
    Brush& operator=(const Brush& other);

    // Deletes the own handle, then copies colour and style.
    void Copy(const BrushDescription& other);

    GDIHandle Acquire() override;
};
