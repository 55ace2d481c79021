/*
 * Parses the keyed text one line at a time. NextLine loads key, value and the two state flags, and
 * each getter then tests the name against that one line and decodes its value without reading
 * further, so a caller can try name after name until one fits. ReadVersion belongs before the
 * properties, because the numbers it stores choose the escape form of later values, the font
 * layout and the way a pen colour is written. A section start that no caller wants goes to
 * SkipSection, which uses the same flags to find its end.
 */
#include "core/persist/PropertyInputStream.h"

#include "core/ProgramVersion.h"
#include "core/draw/ScreenUnits.h"
#include "core/persist/PropertyValues.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"

namespace
{
// GetFont raises smaller sizes to this in the current layout only; older layouts and GetBasicFont
// keep the size as read.
constexpr int SmallestFontSize = 6;

void StripLeading(String& line)
{
    int n = 0;
    while (n < line.GetLength() && IsWhiteSpace(line[n]))
        n++;
    if (n > 0)
        line = line.MidToEnd(n);
}

String OldLineBreaks(const String& value)
{
    String out(value);
    out.ReplaceChar('\x80', '\r');
    out.ReplaceChar('\x81', '\n');
    return out;
}

// Callers check index against the item count first.
int ItemInt(const Strings& items, int index)
{
    return Variant(*items[index]).ToInt();
}
} // namespace

PropertyInputStream::PropertyInputStream(InputStream& stream) : TextInputStream(stream)
{
    // These numbers apply until ReadVersion replaces them, so version checks work on text whose
    // version was not read.
    GetFileVersionNumbers(fileVersion[0], fileVersion[1], fileVersion[2], fileVersion[3]);
}

bool PropertyInputStream::ReadVersion(String& out)
{
    // The line is used up even when it is not a version line; its key and value stay readable, and
    // fileVersion and out are unchanged.
    if (NextLine() || !hasValue || !IsKey("Version"))
        return false;
    // NextLine decoded this line under the constructor's numbers; the parsed ones take effect from
    // the following line.
    ParseVersionNumbers(value, fileVersion);
    out = value;
    return true;
}

bool PropertyInputStream::IsVersionAtLeast(int a, int b, int c, int d) const
{
    return ::IsVersionAtLeast(fileVersion, a, b, c, d);
}

void PropertyInputStream::ReadKeyLine()
{
    key.Clear();
    // Blank lines must be passed over here, because NextLine takes an empty key for the end of the
    // input.
    while (key.IsEmpty())
    {
        if (!ReadLine(key))
        {
            key.Clear();
            return;
        }
        StripLeading(key);
    }
}

bool PropertyInputStream::NextLine()
{
    ReadKeyLine();
    // Only the first '=' separates, so "a=b=c" gives the key "a" and the value "b=c".
    int equals = key.FindChar('=');
    hasValue = equals >= 0;
    if (hasValue)
    {
        String raw = key.MidToEnd(equals + 1);
        value = IsVersionAtLeast(1, 3, 0, 20) ? raw.UnescapeCaret() : OldLineBreaks(raw);
        key = key.Left(equals);
        sectionEnded = false;
    }
    else
    {
        value.Clear();
        // Reached only without '=', so a property that happens to be named "Fin" does not close a
        // section. Counting the end of the input as a section end lets loops stop on a truncated
        // file.
        sectionEnded = key.IsEmpty() || key.Compare("Fin", false) == 0;
    }
    return sectionEnded;
}

bool PropertyInputStream::IsSection(const String& name) const
{
    return !hasValue && key.Compare(name, false) == 0;
}

void PropertyInputStream::SkipSection()
{
    // After a section is walked or skipped, the current line is its end, so calling this again
    // reads nothing.
    if (hasValue || sectionEnded)
        return;
    int count = 0;
    // count is the number of nested sections still open. With one nested section it goes 0, 1 at
    // the inner start, 0 at the inner "Fin" and -1 at the section's own. At the end of the input
    // NextLine keeps returning true, so count still runs down and the loop ends.
    while (count >= 0)
    {
        while (!NextLine())
            if (!hasValue)
                count++;
        count--;
    }
}

bool PropertyInputStream::IsKey(const String& name) const
{
    return hasValue && key.Compare(name, false) == 0;
}

bool PropertyInputStream::GetString(const String& name, String& out) const
{
    if (!IsKey(name))
        return false;
    out = value;
    return true;
}

bool PropertyInputStream::GetInt(const String& name, int& out) const
{
    if (!IsKey(name))
        return false;
    out = Variant(value).ToInt();
    return true;
}

bool PropertyInputStream::GetDouble(const String& name, double& out) const
{
    if (!IsKey(name))
        return false;
    out = Variant(value).ToDouble();
    return true;
}

bool PropertyInputStream::GetIntAndText(const String& name, int& number, String& text) const
{
    if (!IsKey(name))
        return false;
    PropertyValues::SplitIntAndText(value, number, text);
    return true;
}

bool PropertyInputStream::GetTwoStrings(const String& name, String& first, String& second) const
{
    if (!IsKey(name))
        return false;
    // Cut at the first blank only: "a b c" gives "a" and "b c".
    int blank = value.FindChar(' ');
    first = blank < 0 ? value : value.Left(blank);
    second = blank < 0 ? String() : value.MidToEnd(blank + 1);
    return true;
}

bool PropertyInputStream::GetBytes(const String& name, unsigned char* buffer, int size) const
{
    if (!IsKey(name))
        return false;
    PropertyValues::ReadBytes(value, buffer, size);
    return true;
}

bool PropertyInputStream::GetBasicFont(const String& name, FontDescription& font) const
{
    if (!IsKey(name))
        return false;
    Strings items = PropertyValues::SplitItems(value);
    // Item 0 exists even for an empty value, as SplitItems returns at least one item.
    font.face = PropertyValues::DecodeFaceName(*items[0]);
    if (items.GetCount() > 1)
        font.size = ItemInt(items, 1);
    if (items.GetCount() > 2)
        font.style = ItemInt(items, 2);
    return true;
}

// Colours of the oldest fonts and pens: hexadecimal, where 1 means none.
int PropertyInputStream::ReadOldColor(const String& item) const
{
    int color = Variant(item).ScanInt("%X");
    return color == 1 ? -1 : color;
}

bool PropertyInputStream::GetFont(const String& name, FontDescription& font, int* align, int& color, int* bkcolor,
                                  int* bkcolor2) const
{
    if (!IsKey(name))
        return false;
    Strings items = PropertyValues::SplitItems(value);
    int count = items.GetCount();
    bool current = IsVersionAtLeast(1, 3, 0, 7);
    // Refused before anything is assigned, so font and colours keep their values.
    if (!current && count < 5)
        return false;
    font.face = PropertyValues::DecodeFaceName(*items[0]);
    if (count > 1)
        font.size = ItemInt(items, 1);
    if (count > 2)
        font.style = ItemInt(items, 2);
    int next = 3;
    if (current)
    {
        // Items carry no labels: the pointers passed decide what each position means. After face,
        // size and style, the items "2 255" give align 2 and color 255, but without align the
        // colour would be 2. Pass the same optional items as the writer did.
        if (align && next < count)
            *align = ItemInt(items, next++);
        if (next < count)
            color = ItemInt(items, next++);
        if (bkcolor && next < count)
            *bkcolor = ItemInt(items, next++);
        if (font.size < SmallestFontSize)
            font.size = SmallestFontSize;
    }
    else if (count >= 6)
    {
        // Six or more old items hold hexadecimal text colour, background and then align; the
        // five-item layout below holds align and then a decimal colour.
        color = ReadOldColor(*items[3]);
        if (bkcolor)
            *bkcolor = ReadOldColor(*items[4]);
        if (align)
            *align = ItemInt(items, 5);
        next = count;
    }
    else
    {
        if (align)
            *align = ItemInt(items, 3);
        color = ItemInt(items, 4);
        next = count;
    }
    if (bkcolor2)
    {
        // Without an item of its own, the second background follows the first, whether that was
        // just read or kept from the caller.
        if (next < count)
            *bkcolor2 = ItemInt(items, next);
        else if (bkcolor)
            *bkcolor2 = *bkcolor;
    }
    return true;
}

bool PropertyInputStream::GetPen(const String& name, PenDescription& pen) const
{
    if (!IsKey(name))
        return false;
    Strings items = PropertyValues::SplitItems(value);
    if (items.GetCount() > 0)
        pen.style = ItemInt(items, 0);
    if (items.GetCount() > 1)
        pen.width = ItemInt(items, 1);
    if (items.GetCount() > 2)
    {
        const String& item = *items[2];
        if (IsVersionAtLeast(1, 3, 0, 0))
            pen.color = Variant(item).ToInt();
        else if (!PropertyValues::IsDecimalInteger(item))
            pen.color = ReadOldColor(item);
        else
            pen.color = Variant(item).ToInt() == 1 ? -1 : Variant(item).ToInt();
    }
    return true;
}

bool PropertyInputStream::GetRect(const String& name, int& left, int& top, int& right, int& bottom,
                                  bool convert) const
{
    if (!IsKey(name))
        return false;
    Strings items = PropertyValues::SplitItems(value);
    int* edges[4] = {&left, &top, &right, &bottom};
    // Only the edges the line holds change; an edge left out keeps its value.
    for (int i = 0; i < 4 && i < items.GetCount(); i++)
    {
        int edge = ItemInt(items, i);
        if (convert)
            edge = i % 2 == 0 ? ScreenMmTenthsToPixelsX(edge) : ScreenMmTenthsToPixelsY(edge);
        *edges[i] = edge;
    }
    return true;
}

bool PropertyInputStream::GetCoordinates(const String& name, Array<int>& coordinates) const
{
    if (!IsKey(name))
        return false;
    PropertyValues::ReadCoordinates(value, coordinates);
    for (int i = 0; i + 1 < coordinates.GetCount(); i += 2)
    {
        coordinates[i] = ScreenMmTenthsToPixelsX(coordinates[i]);
        coordinates[i + 1] = ScreenMmTenthsToPixelsY(coordinates[i + 1]);
    }
    return true;
}

bool PropertyInputStream::GetNumbers(const String& name, NumberDestinations destinations) const
{
    if (!IsKey(name))
        return false;
    PropertyValues::ReadNumbers(value, destinations);
    return true;
}
