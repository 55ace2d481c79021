/*
 * Creates the immutable pens, brushes and fonts that are passed around as shared handles. The
 * Create functions put a description into a new object, correcting or refusing bad values, and the
 * stock getters build their objects once through them and then hand out the same handles.
 */
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/GdiConstants.h"

#include <cmath>

namespace platform {

// Bad input is corrected rather than refused: style 9 with width -3 gives a solid pen of width 0.
PenHandle CreatePen(int style, int width, ColorRef color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        style = PS_SOLID;
    return std::make_shared<const Pen>(LogPen{style, width < 0 ? 0 : width, color});
}

BrushHandle CreateSolidBrush(ColorRef color)
{
    return std::make_shared<const Brush>(LogBrush{BS_SOLID, color, 0});
}

BrushHandle CreateHatchBrush(int hatch, ColorRef color)
{
    // Unlike a pen style, an unknown hatch has no fallback, so callers must be ready for null.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return std::make_shared<const Brush>(LogBrush{BS_HATCHED, color, hatch});
}

BrushHandle CreatePatternBrush(std::shared_ptr<const Bitmap> pattern)
{
    if (!pattern)
        return nullptr;
    return std::make_shared<const Brush>(LogBrush{BS_PATTERN, 0, 0}, std::move(pattern));
}

FontHandle CreateFontIndirect(const LogFont& description)
{
    return std::make_shared<const Font>(description);
}

FontHandle CreateBoldFont(const FontHandle& font)
{
    // Works on a copy, since the given font is shared and immutable.
    LogFont description = font ? font->Description() : LogFont{};
    description.weight = 700;
    return CreateFontIndirect(description);
}

PenHandle GetStockPen(int index)
{
    static const PenHandle white = CreatePen(PS_SOLID, 0, 0xFFFFFF);
    static const PenHandle black = CreatePen(PS_SOLID, 0, 0);
    static const PenHandle none = CreatePen(PS_NULL, 0, 0);
    switch (index) {
    case WHITE_PEN: return white;
    case BLACK_PEN: return black;
    case NULL_PEN: return none;
    default: return nullptr;
    }
}

BrushHandle GetStockBrush(int index)
{
    // The order must follow WHITE_BRUSH to NULL_BRUSH, because the index is used directly as the
    // position.
    static const BrushHandle brushes[] = {
        CreateSolidBrush(0xFFFFFF), CreateSolidBrush(0xC0C0C0), CreateSolidBrush(0x808080),
        CreateSolidBrush(0x404040), CreateSolidBrush(0x000000),
        std::make_shared<const Brush>(LogBrush{BS_NULL, 0, 0})};
    if (index < WHITE_BRUSH || index > NULL_BRUSH)
        return nullptr;
    return brushes[index];
}

FontHandle GetStockFont(int index)
{
    static const FontHandle system = [] {
        LogFont f;
        // Positive, so a cell height, while the GUI font below gets a negative character height.
        f.height = 16;
        f.weight = FW_BOLD;
        f.faceName = "System";
        return CreateFontIndirect(f);
    }();
    static const FontHandle gui = [] {
        LogFont f;
        // 8 * 96 / 72 is 10.67, which rounds to 11 and gives -11.
        f.height = FontHeightFromPoints(8, 96);
        f.faceName = "MS Sans Serif";
        return CreateFontIndirect(f);
    }();
    switch (index) {
    case SYSTEM_FONT: return system;
    case DEFAULT_GUI_FONT: return gui;
    default: return nullptr;
    }
}

int FontHeightFromPoints(int points, int dpi)
{
    // MulDiv rounds halves away from zero.
    const double v = static_cast<double>(points) * dpi / 72.0;
    // 9 points at 100 dpi is 12.5 and gives -13; -9 points is -12.5, where ceil(-13.0) gives 13,
    // so both signs round alike.
    return -static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

} // namespace platform
