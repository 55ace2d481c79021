#pragma once

#include "core/containers/Array.h"
#include "core/draw/DrawingDescriptions.h"
#include "core/persist/PropertyNumbers.h"
#include "core/xml/XMLReader.h"

// Reads what XMLPropertyWriter writes. Each element reader returns false and
// changes nothing when the current node is not the named element; an
// attribute that is missing leaves its destination unchanged, so callers set
// defaults first. The file's version decides how old layouts are read.
class XMLPropertyReader : public XMLReader
{
public:
    explicit XMLPropertyReader(InputStream& input);
    ~XMLPropertyReader() override = default;

    // The attribute "version" of the current node; false when missing or empty.
    [[nodiscard]] bool ReadVersion(String& out);
    bool IsVersionAtLeast(int a, int b, int c, int d) const;
    const int* GetVersionNumbers() const { return fileVersion; }

    // Missing: unchanged; empty: -1; else hexadecimal.
    void GetColor(const String& name, int& color) const;

    bool GetText(const String& name, String& out);
    bool GetInt(const String& name, int& out);
    bool GetIntAndText(const String& name, int& number, String& text);
    bool GetNumbers(const String& name, NumberDestinations destinations);
    bool GetBytes(const String& name, unsigned char* buffer, int size);
    // Flat x y pairs, converted from tenths of a millimetre to screen pixels.
    bool GetCoordinates(const String& name, Array<int>& coordinates);
    template <class P>
    bool GetPoints(const String& name, Array<P>& points)
    {
        Array<int> coordinates;
        if (!GetCoordinates(name, coordinates))
            return false;
        (void)points.SetCount(0);
        for (int i = 0; i + 1 < coordinates.GetCount(); i += 2)
        {
            P point{};
            point.x = coordinates[i];
            point.y = coordinates[i + 1];
            points.Add(point);
        }
        return true;
    }
    bool GetFont(const String& name, FontDescription& font, int* align, int& color, int* bkcolor = nullptr,
                 int* bkcolor2 = nullptr);
    bool GetPen(const String& name, PenDescription& pen);
    bool GetRect(const String& name, int& left, int& top, int& right, int& bottom, bool convert);
    template <class R>
    bool GetRect(const String& name, R& rect, bool convert)
    {
        return GetRect(name, rect.left, rect.top, rect.right, rect.bottom, convert);
    }

private:
    int fileVersion[4];
};
