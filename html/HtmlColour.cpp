/*
 * Converts colours between Windows values and HTML text and builds CSS font texts from a face, a
 * size, flags and a colour. Parsing accepts a number or a table name, and both go through the same
 * swap from HTML byte order to Windows order; formatting picks the bytes out in the opposite
 * direction. Font styles pass through a small memo held per thread, so a repeated request is
 * answered without building the text again. The attribute form escapes the memo's result on each
 * call.
 */
#include "html/HtmlColour.h"

#include "core/text/HexDigits.h"
#include "core/text/NumberText.h"
#include "html/HtmlEscape.h"

#include <cstring>


namespace
{

struct NamedColour
{
    const char* name;
    std::uint32_t rgb; // written RRGGBB as in HTML
};

// In this order: the first name that matches is taken.
const NamedColour ColourTable[] = {
    {"AliceBlue", 0xF0F8FF}, {"AntiqueWhite", 0xFAEBD7}, {"Aqua", 0x00FFFF}, {"Aquamarine", 0x7FFFD4},
    {"Azure", 0xF0FFFF}, {"Beige", 0xF5F5DC}, {"Bisque", 0xFFE4C4}, {"Black", 0x000000},
    {"BlanchedAlmond", 0xFFEBCD}, {"Blue", 0x0000FF}, {"BlueViolet", 0x8A2BE2}, {"Brown", 0xA52A2A},
    {"BurlyWood", 0xDEB887}, {"CadetBlue", 0x5F9EA0}, {"Chartreuse", 0x7FFF00}, {"Chocolate", 0xD2691E},
    {"Coral", 0xFF7F50}, {"CornflowerBlue", 0x6495ED}, {"Cornsilk", 0xFFF8DC}, {"Crimson", 0xDC143C},
    {"Cyan", 0x00FFFF}, {"DarkBlue", 0x00008B}, {"DarkCyan", 0x008B8B}, {"DarkGoldenRod", 0xB8860B},
    {"DarkGray", 0xA9A9A9}, {"DarkGreen", 0x006400}, {"DarkKhaki", 0xBDB76B}, {"DarkMagenta", 0x8B008B},
    {"DarkOliveGreen", 0x556B2F}, {"Darkorange", 0xFF8C00}, {"DarkOrchid", 0x9932CC}, {"DarkRed", 0x8B0000},
    {"DarkSalmon", 0xE9967A}, {"DarkSeaGreen", 0x8FBC8F}, {"DarkSlateBlue", 0x483D8B},
    {"DarkSlateGray", 0x2F4F4F}, {"DarkTurquoise", 0x00CED1}, {"DarkViolet", 0x9400D3},
    {"DeepPink", 0xFF1493}, {"DeepSkyBlue", 0x00BFFF}, {"DimGray", 0x696969}, {"DodgerBlue", 0x1E90FF},
    {"FireBrick", 0xB22222}, {"FloralWhite", 0xFFFAF0}, {"ForestGreen", 0x228B22}, {"Fuchsia", 0xFF00FF},
    {"Gainsboro", 0xDCDCDC}, {"GhostWhite", 0xF8F8FF}, {"Gold", 0xFFD700}, {"GoldenRod", 0xDAA520},
    {"Gray", 0x808080}, {"Green", 0x008000}, {"GreenYellow", 0xADFF2F}, {"HoneyDew", 0xF0FFF0},
    {"HotPink", 0xFF69B4}, {"IndianRed", 0xCD5C5C}, {"Indigo", 0x4B0082}, {"Ivory", 0xFFFFF0},
    {"Khaki", 0xF0E68C}, {"Lavender", 0xE6E6FA}, {"LavenderBlush", 0xFFF0F5}, {"LawnGreen", 0x7CFC00},
    {"LemonChiffon", 0xFFFACD}, {"LightBlue", 0xADD8E6}, {"LightCoral", 0xF08080}, {"LightCyan", 0xE0FFFF},
    {"LightGoldenRodYellow", 0xFAFAD2}, {"LightGrey", 0xD3D3D3}, {"LightGreen", 0x90EE90},
    {"LightPink", 0xFFB6C1}, {"LightSalmon", 0xFFA07A}, {"LightSeaGreen", 0x20B2AA},
    {"LightSkyBlue", 0x87CEFA}, {"LightSlateGray", 0x778899}, {"LightSteelBlue", 0xB0C4DE},
    {"LightYellow", 0xFFFFE0}, {"Lime", 0x00FF00}, {"LimeGreen", 0x32CD32}, {"Linen", 0xFAF0E6},
    {"Magenta", 0xFF00FF}, {"Maroon", 0x800000}, {"MediumAquaMarine", 0x66CDAA}, {"MediumBlue", 0x0000CD},
    {"MediumOrchid", 0xBA55D3}, {"MediumPurple", 0x9370D8}, {"MediumSeaGreen", 0x3CB371},
    {"MediumSlateBlue", 0x7B68EE}, {"MediumSpringGreen", 0x00FA9A}, {"MediumTurquoise", 0x48D1CC},
    {"MediumVioletRed", 0xC71585}, {"MidnightBlue", 0x191970}, {"MintCream", 0xF5FFFA},
    {"MistyRose", 0xFFE4E1}, {"Moccasin", 0xFFE4B5}, {"NavajoWhite", 0xFFDEAD}, {"Navy", 0x000080},
    {"OldLace", 0xFDF5E6}, {"Olive", 0x808000}, {"OliveDrab", 0x6B8E23}, {"Orange", 0xFFA500},
    {"OrangeRed", 0xFF4500}, {"Orchid", 0xDA70D6}, {"PaleGoldenRod", 0xEEE8AA}, {"PaleGreen", 0x98FB98},
    {"PaleTurquoise", 0xAFEEEE}, {"PaleVioletRed", 0xD87093}, {"PapayaWhip", 0xFFEFD5},
    {"PeachPuff", 0xFFDAB9}, {"Peru", 0xCD853F}, {"Pink", 0xFFC0CB}, {"Plum", 0xDDA0DD},
    {"PowderBlue", 0xB0E0E6}, {"Purple", 0x800080}, {"Red", 0xFF0000}, {"RosyBrown", 0xBC8F8F},
    {"RoyalBlue", 0x4169E1}, {"SaddleBrown", 0x8B4513}, {"Salmon", 0xFA8072}, {"SandyBrown", 0xF4A460},
    {"SeaGreen", 0x2E8B57}, {"SeaShell", 0xFFF5EE}, {"Sienna", 0xA0522D}, {"Silver", 0xC0C0C0},
    {"SkyBlue", 0x87CEEB}, {"SlateBlue", 0x6A5ACD}, {"SlateGray", 0x708090}, {"Snow", 0xFFFAFA},
    {"SpringGreen", 0x00FF7F}, {"SteelBlue", 0x4682B4}, {"Tan", 0xD2B48C}, {"Teal", 0x008080},
    {"Thistle", 0xD8BFD8}, {"Tomato", 0xFF6347}, {"Turquoise", 0x40E0D0}, {"Violet", 0xEE82EE},
    {"Wheat", 0xF5DEB3}, {"White", 0xFFFFFF}, {"WhiteSmoke", 0xF5F5F5}, {"Yellow", 0xFFFF00},
    {"YellowGreen", 0x9ACD32},
};
// Adding or removing a colour means changing this count too, so an entry lost by accident stops
// the build.
static_assert(sizeof(ColourTable) / sizeof(ColourTable[0]) == 140);

// RRGGBB as written in HTML to the Windows order (red in the low byte).
std::uint32_t FromRgb(std::uint32_t rgb)
{
    // Red and blue change places and green stays: Darkorange, 0xFF8C00, becomes 0x008CFF.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

} // namespace

String FormatHtmlColour(std::uint32_t colour)
{
    // "#%02X%02X%02X" of red, green and blue, without printf: pages write many.
    static constexpr char digits[] = "0123456789ABCDEF";
    char text[8];
    text[0] = '#';
    for (int i = 0; i < 3; ++i)
    {
        // Red is the low byte and so comes out first: 0x008CFF gives FF, 8C, 00 and the text
        // "#FF8C00". The top byte of the value is ignored.
        const std::uint32_t byte = (colour >> (8 * i)) & 0xFF;
        text[1 + 2 * i] = digits[byte >> 4];
        text[2 + 2 * i] = digits[byte & 0xF];
    }
    text[7] = 0;
    return String::FromBytes(text, 7);
}

// The caller's colour is set only on success; after false it still holds what it held before.
bool ParseHtmlColor(const String& text, std::uint32_t& colour)
{
    if (text.GetLength() > 0 && text[0] == '#')
    {
        int n = text.GetLength() - 1;
        // A lone "#" is refused, and six digits at most keep the number within 24 bits.
        if (n < 1 || n > 6)
            return false;
        std::uint32_t rgb = 0;
        for (int i = 1; i <= n; i++)
        {
            int d = HexDigitValue(text[i]);
            if (d < 0)
                return false;
            // Fewer than six digits count as if zeros stood in front: "#FF" is 0x0000FF, which is
            // blue, and is returned as 0xFF0000.
            rgb = rgb * 16 + static_cast<std::uint32_t>(d);
        }
        colour = FromRgb(rgb);
        return true;
    }
    for (const NamedColour& c : ColourTable)
    {
        if (text.Compare(c.name, false) == 0)
        {
            colour = FromRgb(c.rgb);
            return true;
        }
    }
    return false;
}

namespace
{

// Builds the text from scratch, without the memo. Times New Roman, 12, CssBold and colour 0x0000FF
// give "font: bold 12pt 'Times New Roman'; color: #FF0000".
String MakeCssFontStyle(const String& face, int size, int flags, std::int32_t colour)
{
    String out;
    // One request for room covers the whole text: everything besides the face comes to at most 81
    // bytes, with an eleven-character size, both font flags, quotes, a colour and the longer
    // decoration.
    std::memcpy(out.GetBuffer(face.GetLength() + 96), "font:", 5);
    // The copy above goes straight into the buffer, so the length has to be set before the
    // appends, which continue from it.
    out.SetLength(5);
    if (flags & CssBold)
        out.AppendText(" bold");
    if (flags & CssItalic)
        out.AppendText(" italic");
    out.AppendChar(' ');
    out.AppendString(IntegerText(size));
    out.AppendText("pt ");
    const bool quoted = face.FindChar(' ') >= 0;
    if (quoted)
        out.AppendChar('\'');
    out.AppendString(face);
    if (quoted)
        out.AppendChar('\'');
    // No colour collides with -1: white, the highest 24-bit value, is 0x00FFFFFF.
    if (colour != -1)
    {
        out.AppendText("; color: ");
        out.AppendString(FormatHtmlColour(static_cast<std::uint32_t>(colour)));
    }
    // Only one decoration is written; with both flags set, underline wins.
    if (flags & CssUnderline)
        out.AppendText("; text-decoration: underline");
    else if (flags & CssStrikeOut)
        out.AppendText("; text-decoration: line-through");
    return out;
}

// The last styles a thread made, by their arguments: every cell of a form
// page asks for one, and a form has only a few.
struct CssFontStyleMemo
{
    struct Entry
    {
        String face;
        int size = 0;
        int flags = 0;
        std::int32_t colour = 0;
        String style;
    };
    static constexpr int Size = 8;
    Entry entries[Size];
    // Entries below this index are filled; it grows to Size and stays there.
    int used = 0;
    // The slot the next miss fills. Once all are in use it is the oldest one, as hits do not
    // change the order.
    int next = 0;

    // The reference points into an entry that a later miss may overwrite, so the caller has to
    // copy the text before asking again.
    const String& Get(const String& face, int size, int flags, std::int32_t colour)
    {
        for (int i = 0; i < used; ++i)
        {
            const Entry& e = entries[i];
            // The cheap number comparisons come first. The equal lengths checked before memcmp
            // keep it within both faces. Faces are compared byte for byte, so "Arial" and "arial"
            // take separate entries.
            if (e.size == size && e.flags == flags && e.colour == colour && e.face.GetLength() == face.GetLength() &&
                std::memcmp(e.face.GetText(), face.GetText(), static_cast<std::size_t>(face.GetLength())) == 0)
                return e.style;
        }
        Entry& e = entries[next];
        // Wraps from 7 to 0, so the ninth distinct style replaces the first.
        next = (next + 1) % Size;
        used = used < Size ? used + 1 : Size;
        e.face = face;
        e.size = size;
        e.flags = flags;
        e.colour = colour;
        e.style = MakeCssFontStyle(face, size, flags, colour);
        return e.style;
    }
};

} // namespace

String FormatCssFontStyle(const String& face, int size, int flags, std::int32_t colour)
{
    // One memo per thread needs no lock. Entries never go stale, because the style depends on
    // nothing but the arguments they are found by.
    thread_local CssFontStyleMemo memo;
    return memo.Get(face, size, flags, colour);
}

String FormatCssStyleAttribute(const String& face, int size, int flags, std::int32_t colour)
{
    // Escaping happens here and not in the memo because it depends on the thread's current
    // character set, which can change between calls. It also turns a double quote in the face into
    // &quot;, so the face cannot end the attribute early.
    return "style=\"" + EscapeHtmlAttribute(FormatCssFontStyle(face, size, flags, colour)) + "\"";
}
