/*
 * Turns each property into a single value text and passes it to WriteString, which adds the
 * indentation, the '=' and the caret escapes. Version and section lines bypass it, since they
 * carry no escaped value. BeginSection and EndSection must be paired, as they alone move the
 * indentation. The item orders are those PropertyInputStream expects in its current layouts, so a
 * change here needs the same change there.
 */
#include "core/persist/PropertyOutputStream.h"

#include "core/ProgramVersion.h"
#include "core/draw/ScreenUnits.h"
#include "core/persist/PropertyValues.h"
#include "core/text/Variant.h"

PropertyOutputStream::PropertyOutputStream(OutputStream& stream) : TextOutputStream(stream) {}

void PropertyOutputStream::WriteVersion(String& out)
{
    out = GetFileVersion();
    WriteStringLine(String("Version=") + out);
}

void PropertyOutputStream::BeginSection(const String& name)
{
    WriteStringLine(indentation + name);
    // Added after the name is written, so the name stands at the outer level and only the contents
    // move in.
    indentation.AppendChar('\t');
}

void PropertyOutputStream::EndSection()
{
    // The tab goes before "Fin" is written, which lines it up with the section's name. A surplus
    // call leaves the indentation empty instead of asking for a negative length.
    if (!indentation.IsEmpty())
        indentation.SetLength(indentation.GetLength() - 1);
    WriteStringLine(indentation + "Fin");
}

void PropertyOutputStream::WriteString(const String& name, const String& value)
{
    // The name is not escaped, and the reader cuts at the first '=', so a name must not contain
    // one.
    WriteStringLine(indentation + name + "=" + value.EscapeCaret());
}

void PropertyOutputStream::WriteInt(const String& name, int value)
{
    WriteString(name, Variant(value).ToString());
}

void PropertyOutputStream::WriteDouble(const String& name, double value)
{
    WriteString(name, Variant(value).ToString());
}

void PropertyOutputStream::WriteIntAndText(const String& name, int number, const String& text)
{
    WriteString(name, Variant(number).ToString() + " " + text);
}

void PropertyOutputStream::WriteTwoStrings(const String& name, const String& first, const String& second)
{
    // first must hold no blank: "a b" and "c" would be read back as "a" and "b c".
    WriteString(name, first + " " + second);
}

void PropertyOutputStream::WriteBytes(const String& name, const unsigned char* bytes, int count)
{
    WriteString(name, PropertyValues::WriteBytes(bytes, count));
}

void PropertyOutputStream::WriteBasicFont(const String& name, const FontDescription& font)
{
    // "Times New Roman" with size 10 and style 0 becomes "Times_New_Roman 10 0".
    WriteString(name, PropertyValues::EncodeFaceName(font.face) + " " + PropertyValues::WriteNumbers({font.size, font.style}));
}

void PropertyOutputStream::WriteFont(const String& name, const FontDescription& font, const int* align, int color,
                                     const int* bkcolor, const int* bkcolor2)
{
    String text = PropertyValues::EncodeFaceName(font.face) + " " + PropertyValues::WriteNumbers({font.size, font.style});
    if (align)
        text += " " + Variant(*align).ToString();
    // The colour is written in decimal, and an omitted align moves it up to the fourth item.
    text += " " + Variant(color).ToString();
    if (bkcolor)
        text += " " + Variant(*bkcolor).ToString();
    if (bkcolor2)
        text += " " + Variant(*bkcolor2).ToString();
    WriteString(name, text);
}

void PropertyOutputStream::WritePen(const String& name, const PenDescription& pen)
{
    WriteString(name, PropertyValues::WriteNumbers({pen.style, pen.width, pen.color}));
}

void PropertyOutputStream::WriteRect(const String& name, int left, int top, int right, int bottom, bool convert)
{
    // Works on the by-value parameters, so the caller's rectangle stays in pixels.
    if (convert)
    {
        left = ScreenPixelsToMmTenthsX(left);
        top = ScreenPixelsToMmTenthsY(top);
        right = ScreenPixelsToMmTenthsX(right);
        bottom = ScreenPixelsToMmTenthsY(bottom);
    }
    WriteString(name, PropertyValues::WriteNumbers({left, top, right, bottom}));
}

void PropertyOutputStream::WriteCoordinates(const String& name, const Array<int>& coordinates)
{
    String text;
    for (int i = 0; i + 1 < coordinates.GetCount(); i += 2)
    {
        // Blanks go only between pairs; a trailing one would be read back as an extra empty item.
        if (i > 0)
            text.AppendChar(' ');
        text += Variant(ScreenPixelsToMmTenthsX(coordinates[i])).ToString() + " " +
                Variant(ScreenPixelsToMmTenthsY(coordinates[i + 1])).ToString();
    }
    WriteString(name, text);
}

void PropertyOutputStream::WriteNumbers(const String& name, NumberSources sources)
{
    WriteString(name, PropertyValues::WriteNumbers(sources));
}
