#pragma once

#include "core/containers/Array.h"
#include "core/draw/DrawingDescriptions.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyNumbers.h"
#include "core/text/String.h"

// Writes the keyed property text: the version line first, then one line per
// property, indented by one tab per open section, values with caret escapes.
class PropertyOutputStream : public TextOutputStream
{
public:
    explicit PropertyOutputStream(OutputStream& stream);
    ~PropertyOutputStream() override = default;

    // "Version=" and the program's version; the text goes to out.
    void WriteVersion(String& out);
    void BeginSection(const String& name);
    void EndSection();

    void WriteString(const String& name, const String& value);
    void WriteInt(const String& name, int value);
    // The missing value gives an empty value.
    void WriteDouble(const String& name, double value);
    void WriteIntAndText(const String& name, int number, const String& text);
    void WriteTwoStrings(const String& name, const String& first, const String& second);
    void WriteBytes(const String& name, const unsigned char* bytes, int count);
    void WriteBasicFont(const String& name, const FontDescription& font);
    // align, bkcolor and bkcolor2 are written only when given.
    void WriteFont(const String& name, const FontDescription& font, const int* align, int color,
                   const int* bkcolor = nullptr, const int* bkcolor2 = nullptr);
    void WritePen(const String& name, const PenDescription& pen);
    // Converted from screen pixels to tenths of a millimetre when convert is set.
    void WriteRect(const String& name, int left, int top, int right, int bottom, bool convert);
    template <class R>
    void WriteRect(const String& name, const R& rect, bool convert)
    {
        WriteRect(name, rect.left, rect.top, rect.right, rect.bottom, convert);
    }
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
    void WriteNumbers(const String& name, NumberSources sources);

    const String& GetIndentation() const { return indentation; }

private:
    String indentation;
};
