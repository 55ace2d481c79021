/*
 * Translates between X key symbols, virtual-key codes, Unicode characters and code-page bytes. A
 * key symbol can be taken two ways: to a virtual key through ranges and a table, or to a Unicode
 * character, which can then be turned into a code-page byte. A further lookup goes backwards, from
 * a byte to the key and Shift state that type it. The functions keep no state of their own, but
 * the byte conversions depend on the table GetCodePageTable returns at the time of the call.
 */
#include "platform/display/X11Keys.h"

#include "core/text/CodePages.h"
#include "platform/win/WinConstants.h"

namespace platform
{

namespace
{

// Several symbols may share one virtual key, as left and right Shift (0xFFE1, 0xFFE2) do, so the
// table can be read only from symbol to key.
struct KeyEntry
{
    unsigned long keySym;
    unsigned virtualKey;
};

// Key symbol values as the X protocol defines them.
constexpr KeyEntry keyTable[] = {
    {0xFF08, VK_BACK},     {0xFF09, VK_TAB},      {0xFE20, VK_TAB},      {0xFF0D, VK_RETURN},
    {0xFF8D, VK_RETURN},   {0xFF13, VK_PAUSE},    {0xFF14, VK_SCROLL},   {0xFF1B, VK_ESCAPE},
    {0xFFFF, VK_DELETE},   {0xFF9F, VK_DELETE},   {0xFF50, VK_HOME},     {0xFF95, VK_HOME},
    {0xFF51, VK_LEFT},     {0xFF96, VK_LEFT},     {0xFF52, VK_UP},       {0xFF97, VK_UP},
    {0xFF53, VK_RIGHT},    {0xFF98, VK_RIGHT},    {0xFF54, VK_DOWN},     {0xFF99, VK_DOWN},
    {0xFF55, VK_PRIOR},    {0xFF9A, VK_PRIOR},    {0xFF56, VK_NEXT},     {0xFF9B, VK_NEXT},
    {0xFF57, VK_END},      {0xFF9C, VK_END},      {0xFF63, VK_INSERT},   {0xFF9E, VK_INSERT},
    {0xFF61, VK_SNAPSHOT}, {0xFF67, VK_APPS},     {0xFF7F, VK_NUMLOCK},  {0xFFE5, VK_CAPITAL},
    {0xFFE1, VK_SHIFT},    {0xFFE2, VK_SHIFT},    {0xFFE3, VK_CONTROL},  {0xFFE4, VK_CONTROL},
    {0xFFE9, VK_MENU},     {0xFFEA, VK_MENU},     {0xFFE7, VK_MENU},     {0xFFE8, VK_MENU},
    {0xFF80, VK_SPACE},    {0x0020, VK_SPACE},    {0xFFAA, VK_MULTIPLY}, {0xFFAB, VK_ADD},
    {0xFFAD, VK_SUBTRACT}, {0xFFAE, VK_DECIMAL},  {0xFFAF, VK_DIVIDE},   {0xFFAC, VK_SEPARATOR},
};

} // namespace

unsigned VirtualKeyOfKeySym(unsigned long keySym)
{
    // Both cases of a letter give the upper-case code, so 'a' (0x61) and 'A' both return 0x41; the
    // Shift state is not part of the result.
    if (keySym >= 'a' && keySym <= 'z')
        return static_cast<unsigned>(keySym - 'a' + 'A');
    if ((keySym >= 'A' && keySym <= 'Z') || (keySym >= '0' && keySym <= '9'))
        return static_cast<unsigned>(keySym);
    if (keySym >= 0xFFBE && keySym <= 0xFFBE + 23) // F1 .. F24
        return static_cast<unsigned>(VK_F1 + (keySym - 0xFFBE));
    if (keySym >= 0xFFB0 && keySym <= 0xFFB9) // keypad digits
        return static_cast<unsigned>(VK_NUMPAD0 + (keySym - 0xFFB0));
    // Punctuation other than the space is not in the table and ends in 0.
    for (const KeyEntry& entry : keyTable)
        if (entry.keySym == keySym)
            return entry.virtualKey;
    return 0;
}

unsigned UnicodeOfKeySym(unsigned long keySym)
{
    if ((keySym >= 0x20 && keySym <= 0x7E) || (keySym >= 0xA0 && keySym <= 0xFF))
        return static_cast<unsigned>(keySym); // Latin-1 symbols are their characters
    // Symbols of the form 0x01000000 plus a code point carry the character in their low 24 bits:
    // 0x010020AC gives 0x20AC.
    if ((keySym & 0xFF000000ul) == 0x01000000ul)
        return static_cast<unsigned>(keySym & 0x00FFFFFFul);
    switch (keySym)
    {
    case 0x20AC: return 0x20AC; // EuroSign
    case 0x13BC: return 0x0152; // OE
    case 0x13BD: return 0x0153; // oe
    case 0x13BE: return 0x0178; // Ydiaeresis
    // Keypad digits type ordinary digits, so 0xFFB7 gives '7', although VirtualKeyOfKeySym keeps
    // them apart as VK_NUMPAD keys.
    case 0xFFB0: case 0xFFB1: case 0xFFB2: case 0xFFB3: case 0xFFB4:
    case 0xFFB5: case 0xFFB6: case 0xFFB7: case 0xFFB8: case 0xFFB9:
        return static_cast<unsigned>('0' + (keySym - 0xFFB0));
    default: return 0;
    }
}

unsigned char CodePageByteOf(unsigned codePoint)
{
    if (codePoint == 0)
        return 0;
    if (codePoint < 0x80)
        return static_cast<unsigned char>(codePoint);
    const std::uint16_t* table = GetCodePageTable();
    // The table is indexed by the byte itself, so the search starts at 0x80; if two bytes stood
    // for the same character, the lower one would be returned.
    for (int b = 0x80; b < 256; ++b)
        if (table[b] == codePoint)
            return static_cast<unsigned char>(b);
    return 0;
}

std::string CodePageToUtf8(const std::string& text)
{
    const std::uint16_t* table = GetCodePageTable();
    std::string utf8;
    for (unsigned char c : text)
    {
        const unsigned code = c < 0x80 ? c : table[c];
        // A zero entry marks an undefined byte, while a real NUL byte in the text is kept.
        if (code == 0 && c != 0)
            continue;
        if (code < 0x80)
            utf8.push_back(static_cast<char>(code));
        else if (code < 0x800)
        {
            utf8.push_back(static_cast<char>(0xC0 | (code >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
        else
        {
            // Table entries are 16 bits wide, so three bytes are enough: 0x20AC becomes E2 82 AC.
            utf8.push_back(static_cast<char>(0xE0 | (code >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return utf8;
}

unsigned FirstCodePoint(const std::string& utf8)
{
    if (utf8.empty())
        return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    if (s[0] < 0x80)
        return s[0];
    // The lead byte tells the sequence length; a continuation byte (0x80 to 0xBF) in first place
    // gives 0 and is refused, as is a sequence longer than the text.
    int length = s[0] >= 0xF0 ? 4 : s[0] >= 0xE0 ? 3 : s[0] >= 0xC0 ? 2 : 0;
    if (length == 0 || static_cast<std::size_t>(length) > n)
        return 0;
    // The shift leaves just the payload bits of the lead byte. For C3 A9 the mask is 0x1F, giving
    // 3, and the loop then makes (3 << 6) | 0x29 = 0xE9.
    unsigned code = s[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i)
    {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (s[i] & 0x3F);
    }
    return code;
}

// When no key is found, shift has been set to false but virtualKey is left untouched, so callers
// must check the result before using it.
bool ReferenceKeyOf(unsigned char c, unsigned* virtualKey, bool* shift)
{
    *shift = false;
    if (c >= 'a' && c <= 'z')
    {
        *virtualKey = c - 'a' + 'A';
        return true;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    {
        *virtualKey = c;
        *shift = c >= 'A' && c <= 'Z';
        return true;
    }
    struct Entry
    {
        char c;
        unsigned vk;
        bool shift;
    };
    // Digit keys have their character as key code, hence '!' is key '1' with Shift.
    static const Entry entries[] = {
        {' ', VK_SPACE, false},       {';', VK_OEM_1, false},       {':', VK_OEM_1, true},
        {'=', VK_OEM_PLUS, false},    {'+', VK_OEM_PLUS, true},     {',', VK_OEM_COMMA, false},
        {'<', VK_OEM_COMMA, true},    {'-', VK_OEM_MINUS, false},   {'_', VK_OEM_MINUS, true},
        {'.', VK_OEM_PERIOD, false},  {'>', VK_OEM_PERIOD, true},   {'/', VK_OEM_2, false},
        {'?', VK_OEM_2, true},        {')', '0', true},             {'!', '1', true},
        {'@', '2', true},             {'#', '3', true},             {'$', '4', true},
        {'%', '5', true},             {'^', '6', true},             {'&', '7', true},
        {'*', '8', true},             {'(', '9', true},
    };
    for (const Entry& e : entries)
        if (e.c == static_cast<char>(c))
        {
            *virtualKey = e.vk;
            *shift = e.shift;
            return true;
        }
    return false;
}

} // namespace platform
