/*
 * Reads properties from XML elements instead of lines. The property getters first have
 * ReadElementValue take the named element and return false, with the outputs untouched, when it
 * does not. Plain values then come from the element's text through PropertyValues, while fonts,
 * pens and rectangles come from its attributes. GetColor and ReadVersion look only at the
 * attributes of the current element, so the reader must already stand on it.
 */
#include "core/persist/XMLPropertyReader.h"

#include "core/ProgramVersion.h"
#include "core/draw/ScreenUnits.h"
#include "core/persist/PropertyValues.h"
#include "core/text/Variant.h"

namespace
{
constexpr int MinimumFontSize = 6;

// A damaged file's huge width must not overflow the edge it is added to.
int Clamp(long long sum)
{
    // For example, 2147483600 + 100 gives 2147483647 instead of wrapping to a negative edge.
    if (sum > 2147483647LL)
        return 2147483647;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    if (sum < -2147483647LL - 1)
        return -2147483647 - 1;
    return static_cast<int>(sum);
}

// The widening comes before the addition, so the sum itself cannot overflow.
int AddClamped(int a, int b) { return Clamp(static_cast<long long>(a) + b); }
int SubtractClamped(int a, int b) { return Clamp(static_cast<long long>(a) - b); }
} // namespace

XMLPropertyReader::XMLPropertyReader(InputStream& input) : XMLReader(input)
{
    GetFileVersionNumbers(fileVersion[0], fileVersion[1], fileVersion[2], fileVersion[3]);
}

bool XMLPropertyReader::ReadVersion(String& out)
{
    String text;
    GetAttributeString("version", text);
    // Empty text counts as no version: the constructor's numbers stay in force and out is not
    // changed.
    if (text.IsEmpty())
        return false;
    ParseVersionNumbers(text, fileVersion);
    out = text;
    return true;
}

bool XMLPropertyReader::IsVersionAtLeast(int a, int b, int c, int d) const
{
    return ::IsVersionAtLeast(fileVersion, a, b, c, d);
}

void XMLPropertyReader::GetColor(const String& name, int& color) const
{
    const Variant* attribute = GetAttributes().Find(name);
    // A missing attribute keeps the caller's colour, whereas one present but empty sets -1. Other
    // text is hexadecimal, so "FF" gives 255.
    if (!attribute)
        return;
    String text = attribute->ToString();
    color = text.IsEmpty() ? -1 : Variant(text).ScanInt("%X");
}

bool XMLPropertyReader::GetText(const String& name, String& out)
{
    if (!ReadElementValue(name))
        return false;
    // GetIntAndText, GetNumbers and GetBytes read through here and so split text whose escapes are
    // already resolved.
    out = GetValue().ToString().UnescapeCaret();
    return true;
}

bool XMLPropertyReader::GetInt(const String& name, int& out)
{
    if (!ReadElementValue(name))
        return false;
    out = Variant(GetValue().ToString()).ToInt();
    return true;
}

bool XMLPropertyReader::GetIntAndText(const String& name, int& number, String& text)
{
    String value;
    if (!GetText(name, value))
        return false;
    PropertyValues::SplitIntAndText(value, number, text);
    return true;
}

bool XMLPropertyReader::GetNumbers(const String& name, NumberDestinations destinations)
{
    String value;
    if (!GetText(name, value))
        return false;
    PropertyValues::ReadNumbers(value, destinations);
    return true;
}

bool XMLPropertyReader::GetBytes(const String& name, unsigned char* buffer, int size)
{
    String value;
    if (!GetText(name, value))
        return false;
    PropertyValues::ReadBytes(value, buffer, size);
    return true;
}

bool XMLPropertyReader::GetCoordinates(const String& name, Array<int>& coordinates)
{
    if (!ReadElementValue(name))
        return false;
    PropertyValues::ReadCoordinates(GetValue().ToString(), coordinates);
    for (int i = 0; i + 1 < coordinates.GetCount(); i += 2)
    {
        coordinates[i] = ScreenMmTenthsToPixelsX(coordinates[i]);
        coordinates[i + 1] = ScreenMmTenthsToPixelsY(coordinates[i + 1]);
    }
    return true;
}

bool XMLPropertyReader::GetFont(const String& name, FontDescription& font, int* align, int& color, int* bkcolor,
                                int* bkcolor2)
{
    if (!ReadElementValue(name))
        return false;
    GetAttributeString("name", font.face);
    GetAttributeInt("size", font.size);
    GetAttributeInt("style", font.style);
    if (align)
        GetAttributeInt("align", *align);
    GetColor("color", color);
    if (bkcolor)
        GetColor("bkcolor", *bkcolor);
    if (bkcolor2)
        GetColor("bkcolor2", *bkcolor2);
    // Applied whether or not the element gave a size, so a smaller preset from the caller is
    // raised as well.
    if (font.size < MinimumFontSize)
        font.size = MinimumFontSize;
    return true;
}

bool XMLPropertyReader::GetPen(const String& name, PenDescription& pen)
{
    if (!ReadElementValue(name))
        return false;
    GetAttributeInt("style", pen.style);
    // The pen's width is stored under the attribute name "size".
    GetAttributeInt("size", pen.width);
    GetColor("color", pen.color);
    return true;
}

bool XMLPropertyReader::GetRect(const String& name, int& left, int& top, int& right, int& bottom, bool convert)
{
    if (!ReadElementValue(name))
        return false;
    // Taken from the incoming edges before x and y replace them, so a missing w or h keeps the old
    // extent. With left 10, right 30 and only x="50", width stays 20 and right becomes 70.
    int width = SubtractClamped(right, left);
    int height = SubtractClamped(bottom, top);
    GetAttributeInt("x", left);
    GetAttributeInt("y", top);
    GetAttributeInt("w", width);
    GetAttributeInt("h", height);
    right = AddClamped(left, width);
    bottom = AddClamped(top, height);
    // All four edges are converted, including those no attribute set, so with convert the incoming
    // edges must be in tenths of a millimetre too. It follows the additions because w and h are in
    // file units.
    if (convert)
    {
        left = ScreenMmTenthsToPixelsX(left);
        right = ScreenMmTenthsToPixelsX(right);
        top = ScreenMmTenthsToPixelsY(top);
        bottom = ScreenMmTenthsToPixelsY(bottom);
    }
    return true;
}
