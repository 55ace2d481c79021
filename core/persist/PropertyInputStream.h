#pragma once

#include "core/containers/Array.h"
#include "core/draw/DrawingDescriptions.h"
#include "core/io/InputStream.h"
#include "core/persist/PropertyNumbers.h"
#include "core/text/String.h"

// Reads the keyed property text: a "Version=a.b.c.d" line, then properties
// (key=value), section starts (a line without '=') and section ends ("Fin").
// Each NextLine reads one line; the getters compare its key with their name
// (case and accents ignored) and decode the value, changing nothing when the
// key differs. The file's version decides how old layouts are read.
class PropertyInputStream : public TextInputStream
{
public:
    explicit PropertyInputStream(InputStream& stream);
    ~PropertyInputStream() override = default;

    // Reads the first line; false unless it is "Version=...". The text goes to out.
    [[nodiscard]] bool ReadVersion(String& out);
    bool IsVersionAtLeast(int a, int b, int c, int d) const;
    const int* GetVersionNumbers() const { return fileVersion; }

    // Reads the next line; true when it ends a section (or the input ended),
    // so a loop running while it is false walks one section.
    bool NextLine();
    bool IsSection(const String& name) const;
    // On a section start nobody took: passes over it to its closing "Fin",
    // nested sections included. On any other line: nothing.
    void SkipSection();

    const String& GetKey() const { return key; }
    const String& GetValue() const { return value; }
    bool HasValue() const { return hasValue; }
    bool IsSectionEnded() const { return sectionEnded; }
    bool IsKey(const String& name) const;

    bool GetString(const String& name, String& out) const;
    bool GetInt(const String& name, int& out) const;
    bool GetDouble(const String& name, double& out) const;
    bool GetIntAndText(const String& name, int& number, String& text) const;
    bool GetTwoStrings(const String& name, String& first, String& second) const;
    bool GetBytes(const String& name, unsigned char* buffer, int size) const;
    bool GetBasicFont(const String& name, FontDescription& font) const;
    // align, bkcolor and bkcolor2 are optional: null means the item is neither
    // expected nor read. False only for an old layout of fewer than five items.
    bool GetFont(const String& name, FontDescription& font, int* align, int& color, int* bkcolor = nullptr,
                 int* bkcolor2 = nullptr) const;
    bool GetPen(const String& name, PenDescription& pen) const;
    // Edges in the order left, top, right, bottom; converted from tenths of a
    // millimetre to screen pixels when convert is set.
    bool GetRect(const String& name, int& left, int& top, int& right, int& bottom, bool convert) const;
    template <class R>
    bool GetRect(const String& name, R& rect, bool convert) const
    {
        return GetRect(name, rect.left, rect.top, rect.right, rect.bottom, convert);
    }
    // Flat x y pairs, converted from tenths of a millimetre to screen pixels.
    bool GetCoordinates(const String& name, Array<int>& coordinates) const;
    // Any point type with members x and y.
    template <class P>
    bool GetPoints(const String& name, Array<P>& points) const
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
    bool GetNumbers(const String& name, NumberDestinations destinations) const;

private:
    // The next line that is not empty once its leading white space is
    // removed, into key; empty at the end of the input.
    void ReadKeyLine();
    int ReadOldColor(const String& item) const;

    int fileVersion[4];
    String key;
    String value;
    bool hasValue = false;
    bool sectionEnded = false;
};
