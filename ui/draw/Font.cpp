/*
 * Converts between font descriptions in points and the pixel-based parameters of system fonts, and
 * creates the handle on demand. Acquiring counts a user first and asks the factory only if there
 * is no handle yet. Copying moves descriptions, not handles, so each Font owns its own.
 */
#include "ui/draw/Font.h"

#include "core/draw/ScreenUnits.h"

namespace
{
constexpr int WeightNormal = 400;
constexpr int WeightBold = 700;
} // namespace

Font::Font() = default;

Font::Font(const String& face, int size, int style) : FontDescription{face, size, style} {}

Font::Font(const FontDescription& description) : FontDescription(description) {}

// The base starts afresh, so the copy has no handle and no users.
Font::Font(const Font& other) : GDIObject(), FontDescription(other) {}

Font Font::FromHandle(GDIHandle fontHandle)
{
    Font font;
    FontCreation creation;
    GDIHandleFactory* factory = Service<GDIHandleFactory>::Find();
    if (!fontHandle || !factory || !factory->DescribeFont(fontHandle, creation))
        return font;
    font.face = creation.face;
    // Inverse of GetCreation: at 96 dpi a height of -16 gives 12 points. A positive height would
    // give a negative size.
    font.size = -MulDiv(creation.height, 72, GetScreenPixelsPerInchY());
    // Only a weight of exactly 700 counts as bold.
    font.style = (creation.weight == WeightBold ? FontStyleBold : 0) | (creation.italic ? FontStyleItalic : 0) |
                 (creation.underline ? FontStyleUnderline : 0) | (creation.strikeOut ? FontStyleStrikeOut : 0);
    return font;
}

Font& Font::operator=(const Font& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

void Font::Copy(const FontDescription& other)
{
    FontDescription copy = other;
    // The handle was made from the old description, so it goes; the next Acquire creates one from
    // the new. The use count restarts at 0, so copy only between uses.
    DeleteHandle();
    static_cast<FontDescription&>(*this) = copy;
}

FontCreation Font::GetCreation(int escapement) const
{
    FontCreation creation;
    creation.face = face;
    creation.height = -MulDiv(size, GetScreenPixelsPerInchY(), 72);
    creation.escapement = escapement;
    creation.weight = (style & FontStyleBold) ? WeightBold : WeightNormal;
    creation.italic = (style & FontStyleItalic) != 0;
    creation.underline = (style & FontStyleUnderline) != 0;
    creation.strikeOut = (style & FontStyleStrikeOut) != 0;
    creation.charSet = GetFontCharSet();
    return creation;
}

GDIHandle Font::Acquire()
{
    return AcquireWithEscapement(0);
}

GDIHandle Font::AcquireWithEscapement(int escapement)
{
    GDIHandle result = GDIObject::Acquire();
    if (result)
        return result;
    if (GDIHandleFactory* factory = Service<GDIHandleFactory>::Find())
        handle = factory->CreateFont(GetCreation(escapement));
    return handle;
}
