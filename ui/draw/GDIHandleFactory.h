#pragma once

#include "core/Service.h"
#include "core/text/String.h"

// The drawing objects hold descriptions and ask this factory for a system
// handle only while something draws with them. The drawing layer installs the
// factory at start-up as Service<GDIHandleFactory> (StartDrawingObjects). It
// is optional on purpose: without one every acquire yields a null handle,
// which keeps descriptions usable (copied, stored, saved) in programs without
// a screen. Used on the user-interface thread only.

using GDIHandle = void*;

// The parameters a pen is created with (see Pen::Acquire).
struct PenCreation
{
    int style = 0;
    int width = 0;
    int color = 0;
};

// The parameters a font is created with (see Font::Acquire), or those that a
// font handle reports.
struct FontCreation
{
    String face;
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 1;
};

class GDIHandleFactory
{
public:
    virtual ~GDIHandleFactory() = default;

    virtual GDIHandle CreatePen(const PenCreation& pen) = 0;
    virtual GDIHandle CreateBrush(int style, int color, int hatch) = 0;
    virtual GDIHandle CreateFont(const FontCreation& font) = 0;
    // False when the handle is no font.
    virtual bool DescribeFont(GDIHandle font, FontCreation& out) = 0;
    // The result of the system deletion.
    virtual int DeleteHandle(GDIHandle handle) = 0;
};

// The character set given to every created font: that of the interface
// language, set by the settings code; 1 (the default set) until then. A
// value, not a service.
void SetFontCharSet(int charSet);
int GetFontCharSet();

// a x b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Bit that makes the system take a colour as palette-relative RGB.
inline constexpr int PaletteRelativeColorBit = 0x02000000;
