#pragma once

#include "ui/draw/GDIHandleFactory.h"

#include "platform/gdi/GdiObjects.h"

class Font;
class Pen;

namespace platform
{
class DeviceContext;
}

// Binds the drawing descriptions (Pen, Brush, Font) to the objects of the
// platform drawing layer. The factory keeps every handle it created alive
// until the description deletes it, and maps a handle back to its object.
class PlatformHandleFactory : public GDIHandleFactory
{
public:
    GDIHandle CreatePen(const PenCreation& pen) override;
    GDIHandle CreateBrush(int style, int color, int hatch) override;
    GDIHandle CreateFont(const FontCreation& font) override;
    bool DescribeFont(GDIHandle font, FontCreation& out) override;
    // 1 when the handle was one of ours and is gone, 0 otherwise.
    int DeleteHandle(GDIHandle handle) override;

    // Null when the handle is not a live object of that kind.
    platform::PenHandle PenOf(GDIHandle handle) const;
    platform::BrushHandle BrushOf(GDIHandle handle) const;
    platform::FontHandle FontOf(GDIHandle handle) const;
    int LiveHandleCount() const;

    struct Impl;
    PlatformHandleFactory();
    ~PlatformHandleFactory() override;

private:
    Impl* impl;
};

// Start-up of the drawing objects: installs the platform factory, makes the
// screen device context at the given resolution (the one that converts point
// sizes and measures fonts), the shared black pen and the two UI fonts. A
// second call changes the resolution only. Stop undoes it.
void StartDrawingObjects(int screenDpi = 96);
void StopDrawingObjects();

// The process-wide objects; null / empty until StartDrawingObjects. The
// factory is safe from any thread. The screen context is the calling
// thread's own (made at its first ask on a thread other than the starting
// one), since selecting into it is a write.
PlatformHandleFactory* GetPlatformHandleFactory();
platform::DeviceContext* GetScreenDeviceContext();
Pen& GetBlackPen();
Font& GetUIFont();
Font& GetUIBoldFont();

// The platform objects behind a description's handle (null without one).
platform::PenHandle PlatformPen(GDIHandle handle);
platform::BrushHandle PlatformBrush(GDIHandle handle);
platform::FontHandle PlatformFont(GDIHandle handle);

// The metrics of the font as the screen draws it: acquired, selected into the
// screen device context, read, deselected, released.
platform::TextMetrics GetFontTextMetrics(Font& font);
// Ascent less internal leading.
int GetFontAscentAboveLeading(Font& font);
