/*
 * Writes each property either as a leaf element with a text value or as an empty element whose
 * parts are attributes. Numbers, number lists and byte blocks are first turned into text and then
 * mostly share WriteText, which adds the caret escapes. Compound values such as fonts, pens and
 * rectangles first queue their attributes and then close with WriteEmptyElement, so that call has
 * to come last. The version and colours are likewise queued for the element that follows.
 */
#include "core/persist/XMLPropertyWriter.h"

#include "core/ProgramVersion.h"
#include "core/draw/ScreenUnits.h"
#include "core/persist/PropertyValues.h"
#include "core/text/Variant.h"

#include <cstdio>

String FormatColor(int color)
{
    if (color == -1)
        return String();
    char text[16];
    // Six digits are a minimum: 255 gives "0000FF", while a negative colour other than -1 gives
    // eight digits, -2 becoming "FFFFFFFE". Both fit the buffer.
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color));
    return String(text);
}

XMLPropertyWriter::XMLPropertyWriter(OutputStream& stream, bool writeByteOrderMark)
    : XMLWriter(stream, writeByteOrderMark, true)
{
}

void XMLPropertyWriter::WriteVersion(String& out)
{
    out = GetFileVersion();
    SetAttributeString("version", out);
}

void XMLPropertyWriter::WriteColor(const String& name, int color)
{
    SetAttributeString(name, FormatColor(color));
}

void XMLPropertyWriter::WriteText(const String& name, const String& value)
{
    WriteElement(name, value.EscapeCaret());
}

void XMLPropertyWriter::WriteInt(const String& name, int value)
{
    WriteText(name, Variant(value).ToString());
}

void XMLPropertyWriter::WriteVariant(const String& name, int value)
{
    WriteElement(name, Variant(value).ToString());
}

void XMLPropertyWriter::WriteIntAndText(const String& name, int number, const String& text)
{
    WriteText(name, Variant(number).ToString() + " " + text);
}

void XMLPropertyWriter::WriteNumbers(const String& name, NumberSources sources)
{
    WriteText(name, PropertyValues::WriteNumbers(sources));
}

void XMLPropertyWriter::WriteBytes(const String& name, const unsigned char* bytes, int count)
{
    WriteText(name, PropertyValues::WriteBytes(bytes, count));
}

void XMLPropertyWriter::WriteCoordinates(const String& name, const Array<int>& coordinates)
{
    String text;
    // A last x without its y is left out: five numbers give two pairs.
    for (int i = 0; i + 1 < coordinates.GetCount(); i += 2)
    {
        if (i > 0)
            text.AppendChar(' ');
        text += Variant(ScreenPixelsToMmTenthsX(coordinates[i])).ToString() + " " +
                Variant(ScreenPixelsToMmTenthsY(coordinates[i + 1])).ToString();
    }
    WriteElement(name, text);
}

void XMLPropertyWriter::WriteFont(const String& name, const FontDescription& font, const int* align, int color,
                                  const int* bkcolor, const int* bkcolor2)
{
    SetAttributeString("name", font.face);
    SetAttributeInt("size", font.size);
    SetAttributeInt("style", font.style);
    if (align)
        SetAttributeInt("align", *align);
    WriteColor("color", color);
    if (bkcolor)
        WriteColor("bkcolor", *bkcolor);
    if (bkcolor2)
        WriteColor("bkcolor2", *bkcolor2);
    WriteEmptyElement(name);
}

void XMLPropertyWriter::WritePen(const String& name, const PenDescription& pen)
{
    SetAttributeInt("style", pen.style);
    SetAttributeInt("size", pen.width);
    WriteColor("color", pen.color);
    WriteEmptyElement(name);
}

void XMLPropertyWriter::WriteRect(const String& name, int left, int top, int right, int bottom, bool convert)
{
    // The size is taken from the pixel edges before left and top are overwritten below. Converting
    // the size itself, not the right and bottom edges, gives rectangles of equal pixel width the
    // same w wherever they stand.
    int width = right - left;
    int height = bottom - top;
    if (convert)
    {
        left = ScreenPixelsToMmTenthsX(left);
        width = ScreenPixelsToMmTenthsX(width);
        top = ScreenPixelsToMmTenthsY(top);
        height = ScreenPixelsToMmTenthsY(height);
    }
    SetAttributeInt("x", left);
    SetAttributeInt("y", top);
    SetAttributeInt("w", width);
    SetAttributeInt("h", height);
    WriteEmptyElement(name);
}
