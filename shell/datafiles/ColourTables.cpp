/*
 * Converts colour tables to and from hexadecimal text and picks colours from them by index.
 * Parsing starts from a copy of the built-in table and overwrites the entries it can read, so the
 * result has the full size whatever the text holds. Lookups wrap round, so callers may pass an
 * index beyond the table.
 */
#include "shell/datafiles/ColourTables.h"

#include "core/text/Strings.h"

#include <cstdio>
#include <cstdlib>

namespace
{

bool ParseHexColour(const String& entry, ColourValue& colour)
{
    String text = entry;
    text.Trim();
    if (text.IsEmpty())
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.GetText(), &end, 16);
    // The parse must reach the end of the text, so "12G" is refused rather than read as 0x12.
    // Signs are refused because strtoul accepts them and would wrap a negative number round.
    if (end == nullptr || *end != '\0' || text[0] == '-' || text[0] == '+' || value > 0xFFFFFFFFul)
        return false;
    colour = static_cast<ColourValue>(value);
    return true;
}

} // namespace

const ColourTable& GetBuiltInColours()
{
    // The position of an entry matters and values may repeat: 0xFF0000 stands at both 15 and 44.
    static const ColourTable colours = {
        0xFF8080, 0x602080, 0xC0FFFF, 0xE0E0A0, 0x800060, 0x8080FF, 0xC08000, 0xFFC0C0, 0x800000, 0xFF00FF,
        0x00FFFF, 0xFFFF00, 0x800080, 0x000080, 0x808000, 0xFF0000, 0xFFCC00, 0xFFFFCC, 0xCCFFCC, 0x99FFFF,
        0xFFCC99, 0xCC99FF, 0xFF99CC, 0x99CCFF, 0xFF6633, 0xCCCC33, 0x00CC99, 0x00CCFF, 0x0099FF, 0x0066FF,
        0x996666, 0x969696, 0x663300, 0x669933, 0x003300, 0x003333, 0x003399, 0x663399, 0x993333, 0x333333,
        0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000080, 0x008000,
        0x800000, 0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x808080,
    };
    return colours;
}

ColourTable ParseColourTable(const String& text)
{
    ColourTable colours = GetBuiltInColours();
    Strings entries;
    entries.Split(text.GetText(), ',');
    for (int i = 0; i < entries.GetCount() && i < ColourTableSize; ++i)
    {
        ColourValue colour = 0;
        // "FF,ZZ" sets entry 0 to 0x0000FF and leaves entry 1 at its built-in 0x602080.
        if (ParseHexColour(*entries[i], colour))
            colours[static_cast<std::size_t>(i)] = colour;
    }
    return colours;
}

String FormatColourTable(const ColourTable& colours)
{
    String text;
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        // The longest entry is a comma, eight digits and the terminator, 10 bytes.
        char entry[16];
        std::snprintf(entry, sizeof entry, "%s%06X", i > 0 ? "," : "", static_cast<unsigned>(colours[i]));
        text += entry;
    }
    return text;
}

ColourValue GetCycledEntry(const ColourTable& colours, std::int64_t index)
{
    const std::int64_t n = static_cast<std::int64_t>(colours.size());
    if (n == 0)
        return 0;
    if (n < 2)
        return colours[0];
    const std::int64_t i = index < 0 ? -index : index; // 64 bits: INT_MIN has no 32-bit opposite
    if (i < n)
        return colours[static_cast<std::size_t>(i)];
    // With 56 entries, index 56 gives 55 % 55 + 1 = 1, index 110 gives entry 55 and index 111
    // entry 1 again.
    return colours[static_cast<std::size_t>((i - 1) % (n - 1) + 1)];
}

ColourValue GetFixedColour(int index)
{
    static const ColourTable colours = {0xC0FFFF, 0xE0E0A0, 0x8080FF, 0xFFC0C0, 0xFFCC00, 0xFFFFCC,
                                        0xCCFFCC, 0x99FFFF, 0xFFCC99, 0xCC99FF, 0xFF99CC, 0x99CCFF,
                                        0xCCCC33, 0x00CC99, 0x00CCFF, 0xC0C0C0};
    return GetCycledEntry(colours, index);
}
