#pragma once

#include "platform/gdi/Color.h"

#include <memory>
#include <string>

// Pens, brushes and fonts: immutable once created and shared by handle, so a
// device context keeps whatever is selected into it alive.

namespace platform {

class Bitmap;

struct LogPen {
    int style = 0;        // PS_SOLID ... PS_INSIDEFRAME
    int width = 0;        // 0 = one pixel whatever the mapping
    ColorRef color = 0;
};

class Pen {
public:
    explicit Pen(const LogPen& description) : description(description) {}
    const LogPen& Description() const { return description; }

private:
    LogPen description;
};
using PenHandle = std::shared_ptr<const Pen>;

struct LogBrush {
    int style = 0;        // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN
    ColorRef color = 0;
    int hatch = 0;        // HS_* of a hatched brush
};

class Brush {
public:
    explicit Brush(const LogBrush& description) : description(description) {}
    Brush(const LogBrush& description, std::shared_ptr<const Bitmap> pattern)
        : description(description), pattern(std::move(pattern)) {}
    const LogBrush& Description() const { return description; }
    // The tile of a pattern brush; null for the other styles.
    const std::shared_ptr<const Bitmap>& Pattern() const { return pattern; }

private:
    LogBrush description;
    std::shared_ptr<const Bitmap> pattern;
};
using BrushHandle = std::shared_ptr<const Brush>;

struct LogFont {
    int height = 0;       // < 0: character (em) height in pixels; > 0: cell height; 0: default
    int width = 0;        // 0 = the face's own proportions (other widths are not applied)
    int escapement = 0;   // tenths of a degree, counter-clockwise
    int orientation = 0;
    int weight = 400;     // FW_NORMAL 400, FW_BOLD 700; 600 and more draws bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 1;      // kept for callers; text is Unicode here
    std::string faceName; // Windows-1252 bytes, as the program stores it
};

class Font {
public:
    explicit Font(const LogFont& description) : description(description) {}
    const LogFont& Description() const { return description; }

private:
    LogFont description;
};
using FontHandle = std::shared_ptr<const Font>;

struct TextMetrics {
    int height = 0;           // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;  // height - em height
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    int overhang = 0;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
};

PenHandle CreatePen(int style, int width, ColorRef color);
BrushHandle CreateSolidBrush(ColorRef color);
BrushHandle CreateHatchBrush(int hatch, ColorRef color);
// A pattern brush tiles the bitmap from the device origin; null bitmap gives null.
BrushHandle CreatePatternBrush(std::shared_ptr<const Bitmap> pattern);
FontHandle CreateFontIndirect(const LogFont& description);
// The same font in bold (the default font's description without one).
FontHandle CreateBoldFont(const FontHandle& font);

// Stock objects (WHITE_BRUSH ... NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT);
// null for an index that is not of that kind.
PenHandle GetStockPen(int index);
BrushHandle GetStockBrush(int index);
FontHandle GetStockFont(int index);

// Height in pixels of a font of so many points at a resolution: -MulDiv(points, dpi, 72).
int FontHeightFromPoints(int points, int dpi);

} // namespace platform
