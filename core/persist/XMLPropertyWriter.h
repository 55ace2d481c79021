#pragma once

#include "core/containers/Array.h"
#include "core/draw/DrawingDescriptions.h"
#include "core/persist/PropertyNumbers.h"
#include "core/xml/XMLWriter.h"

// The XML form of the persistent classes: leaf elements for plain values,
// empty elements whose attributes hold the parts of a compound value, and the
// file version as the attribute "version" of the element opened next. Always
// written with the XML declaration.
class XMLPropertyWriter : public XMLWriter
{
public:
    XMLPropertyWriter(OutputStream& stream, bool writeByteOrderMark);
    ~XMLPropertyWriter() override = default;

    // The program's version as the pending attribute "version"; the text goes to out.
    void WriteVersion(String& out);
    // The pending attribute name with "%06X" of the colour, empty for -1.
    void WriteColor(const String& name, int color);

    // The value with caret escapes, so that line breaks and a leading blank survive.
    void WriteText(const String& name, const String& value);
    void WriteInt(const String& name, int value);
    void WriteVariant(const String& name, int value);
    void WriteIntAndText(const String& name, int number, const String& text);
    void WriteNumbers(const String& name, NumberSources sources);
    void WriteBytes(const String& name, const unsigned char* bytes, int count);
    // Flat x y pairs in screen pixels, written in tenths of a millimetre.
    void WriteCoordinates(const String& name, const Array<int>& coordinates);
    template <class P>
    void WritePoints(const String& name, const Array<P>& points)
    {
        Array<int> coordinates;
        for (const P& point : points)
        {
            coordinates.Add(point.x);
            coordinates.Add(point.y);
        }
        WriteCoordinates(name, coordinates);
    }
    // align, bkcolor and bkcolor2 are written only when given.
    void WriteFont(const String& name, const FontDescription& font, const int* align, int color,
                   const int* bkcolor = nullptr, const int* bkcolor2 = nullptr);
    void WritePen(const String& name, const PenDescription& pen);
    // x, y, w, h; converted from screen pixels to tenths of a millimetre when convert is set.
    void WriteRect(const String& name, int left, int top, int right, int bottom, bool convert);
    template <class R>
    void WriteRect(const String& name, const R& rect, bool convert)
    {
        WriteRect(name, rect.left, rect.top, rect.right, rect.bottom, convert);
    }
};

// "%06X" of a colour, or an empty text for -1.
String FormatColor(int color);
