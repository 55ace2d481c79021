/*
 * Converts between value texts and numbers, bytes, face names and coordinates, with no knowledge
 * of keys, escapes or file versions. SplitItems is the base of the list readers, so the position
 * of an item is its only identity. Callers remove the escapes before and convert units afterwards.
 */
#include "core/persist/PropertyValues.h"

#include "core/MissingValue.h"
#include "core/text/HexDigits.h"
#include "core/text/Variant.h"

#include <algorithm>

namespace PropertyValues
{

// "a  b" with two blanks gives "a", an empty item and "b", so later items keep their positions. An
// empty value gives one empty item, never an empty list.
Strings SplitItems(const String& value)
{
    Strings items;
    int start = 0;
    for (;;)
    {
        int blank = value.FindChar(' ', start);
        if (blank < 0)
        {
            items.AddString(value.MidToEnd(start));
            return items;
        }
        items.AddString(value.Mid(start, blank - start));
        start = blank + 1;
    }
}

void SplitIntAndText(const String& value, int& number, String& text)
{
    // A blank wins over a ';' wherever they stand; "3;abc" has no blank and gives 3 and "abc".
    int cut = value.FindChar(' ');
    if (cut < 0)
        cut = value.FindChar(';');
    if (cut < 0)
    {
        number = Variant(value).ToInt();
        text.Clear();
        return;
    }
    number = Variant(value.Left(cut)).ToInt();
    text = value.MidToEnd(cut + 1);
}

void ReadNumbers(const String& value, NumberDestinations destinations)
{
    Strings items = SplitItems(value);
    int index = 0;
    for (const NumberDestination& destination : destinations)
    {
        // Destinations beyond the last item keep their earlier values, which lets callers preset
        // defaults.
        if (index >= items.GetCount())
            return;
        Variant item(*items[index++]);
        if (destination.integer)
            *destination.integer = item.ToInt();
        else if (destination.real)
            *destination.real = item.ToDouble();
    }
}

String WriteNumbers(NumberSources sources)
{
    String out;
    bool first = true;
    for (const NumberSource& source : sources)
    {
        if (!first)
            out.AppendChar(' ');
        first = false;
        if (source.isReal)
            out.AppendString(Variant(source.real).ToString());
        else
            out.AppendString(Variant(source.integer).ToString());
    }
    return out;
}

int ReadBytes(const String& value, unsigned char* buffer, int size)
{
    int stored = 0;
    // A character with a negative digit value counts as 0. "1F0" stores one byte, 1 * 16 + 15 =
    // 31, and the rest of buffer is left as it was.
    for (int i = 0; i + 1 < value.GetLength() && stored < size; i += 2)
        buffer[stored++] = static_cast<unsigned char>(std::max(0, HexDigitValue(value[i])) * 16 + std::max(0, HexDigitValue(value[i + 1])));
    return stored;
}

String WriteBytes(const unsigned char* bytes, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    String out;
    for (int i = 0; i < count; i++)
    {
        out.AppendChar(digits[bytes[i] >> 4]);
        out.AppendChar(digits[bytes[i] & 15]);
    }
    return out;
}

// A blank inside the name would split it into several items and shift the size and style after it.
String EncodeFaceName(const String& face)
{
    String out(face);
    out.ReplaceChar(' ', '_');
    return out;
}

String DecodeFaceName(const String& item)
{
    String out(item);
    out.ReplaceChar('_', ' ');
    return out;
}

void ReadCoordinates(const String& value, Array<int>& coordinates)
{
    (void)coordinates.SetCount(0);
    if (value.IsEmpty())
        return;
    Strings items = SplitItems(value);
    // Five items make two pairs, so four coordinates are stored.
    int pairs = items.GetCount() / 2;
    for (int i = 0; i < pairs * 2; i++)
        coordinates.Add(Variant(*items[i]).ToInt());
}

bool IsDecimalInteger(const String& item)
{
    int i = item[0] == '-' || item[0] == '+' ? 1 : 0;
    // Empty text and a lone sign have no digits and are not numbers.
    if (i >= item.GetLength())
        return false;
    for (; i < item.GetLength(); i++)
        if (item[i] < '0' || item[i] > '9')
            return false;
    return true;
}

} // namespace PropertyValues
