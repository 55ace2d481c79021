#pragma once

#include "core/draw/DrawingDescriptions.h"
#include "ui/draw/GDIObject.h"

// A font description (face, size in points, style bits) with its handle while
// in use. Sizes are converted to pixels at the screen's vertical resolution.
class Font : public GDIObject, public FontDescription
{
public:
    // Empty face; size and style are assigned before any use.
    Font();
    Font(const String& face, int size, int style);
    explicit Font(const FontDescription& description);
    Font(const Font& other);
    // The description of an existing font handle, read through the factory;
    // an empty description when no factory knows it.
    static Font FromHandle(GDIHandle fontHandle);
    Font& operator=(const Font& other);

    // Deletes the own handle, then copies face, size and style.
    void Copy(const FontDescription& other);

    GDIHandle Acquire() override;
    // The escapement (tenths of a degree) applies only when this call creates
    // the handle; a handle that exists keeps the angle it was made with.
    GDIHandle AcquireWithEscapement(int escapement);
    FontCreation GetCreation(int escapement) const;
};
