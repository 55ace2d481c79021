#include "html/HtmlEscape.h"

#include "core/text/HexDigits.h"
#include "core/io/OutputStream.h"
#include "html/HtmlCharset.h"

#include <array>
#include <cstring>

namespace
{

// What a byte is to the escaping routines, looked up once per byte: most
// bytes of a page's texts are none of these.
enum ByteRole : unsigned char
{
    RolePlain = 0,
    RoleMarkup = 1,    // < > "
    RoleAmpersand = 2, // &
    RoleBreak = 4,     // CR, LF
};

constexpr std::array<unsigned char, 256> MakeByteRoles()
{
    std::array<unsigned char, 256> roles{};
    roles['<'] = roles['>'] = roles['"'] = RoleMarkup;
    roles['&'] = RoleAmpersand;
    roles['\r'] = roles['\n'] = RoleBreak;
    return roles;
}
constexpr std::array<unsigned char, 256> ByteRoles = MakeByteRoles();

// The first position from i whose byte has one of the roles, else n.
int SkipPlain(const char* bytes, int i, int n, unsigned roles)
{
    while (i < n && (ByteRoles[static_cast<unsigned char>(bytes[i])] & roles) == 0)
        ++i;
    return i;
}

// The length of the text up to its first zero byte when every byte before it
// is ASCII, else -1. Such a text is its own UTF-8 form in every code page.
int PlainAsciiLength(const String& text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.GetText());
    const unsigned char* start = p;
    while (*p != 0)
    {
        if (*p >= 0x80)
            return -1;
        ++p;
    }
    return static_cast<int>(p - start);
}

// The text in the output charset, converted into scratch only when it has to be.
struct OutputBytes
{
    OutputBytes(const String& text)
    {
        if (!IsHtmlUtf8Output())
        {
            bytes = text.GetText();
            length = text.GetLength();
            return;
        }
        length = PlainAsciiLength(text);
        if (length >= 0)
        {
            bytes = text.GetText();
            return;
        }
        converted = text.ToUTF8();
        bytes = converted.GetText();
        length = converted.GetLength();
    }
    char operator[](int i) const { return bytes[i]; }

    String converted;
    const char* bytes = nullptr;
    int length = 0;
};

// Appends the line break at position i (CR, LF or CR LF) and answers the
// position after it.
int AppendBreak(String& out, const OutputBytes& text, int i)
{
    out.AppendText("&#13;&#10;");
    if (text[i] == '\r' && i + 1 < text.length && text[i + 1] == '\n')
        return i + 2;
    return i + 1;
}

struct Entity
{
    const char* name;
    unsigned char byte;
};

// Latin-1 letters give their windows-1252 bytes, which are the same values.
const Entity EntityTable[] = {
    {"nbsp", ' '},     {"lt", '<'},       {"gt", '>'},       {"amp", '&'},      {"quot", '"'},
    {"reg", 0xAE},     {"copy", 0xA9},    {"Aacute", 0xC1},  {"Agrave", 0xC0},  {"Acirc", 0xC2},
    {"Atilde", 0xC3},  {"Aring", 0xC5},   {"Auml", 0xC4},    {"AElig", 0xC6},   {"Ccedil", 0xC7},
    {"Eacute", 0xC9},  {"Egrave", 0xC8},  {"Ecirc", 0xCA},   {"Euml", 0xCB},    {"Iacute", 0xCD},
    {"Igrave", 0xCC},  {"Icirc", 0xCE},   {"Iuml", 0xCF},    {"Ntilde", 0xD1},  {"Oacute", 0xD3},
    {"Ograve", 0xD2},  {"Ocirc", 0xD4},   {"Otilde", 0xD5},  {"Ouml", 0xD6},    {"Oslash", 0xD8},
    {"Uacute", 0xDA},  {"Ugrave", 0xD9},  {"Ucirc", 0xDB},   {"Uuml", 0xDC},    {"Yacute", 0xDD},
    {"aacute", 0xE1},  {"agrave", 0xE0},  {"acirc", 0xE2},   {"atilde", 0xE3},  {"aring", 0xE5},
    {"auml", 0xE4},    {"aelig", 0xE6},   {"ccedil", 0xE7},  {"eacute", 0xE9},  {"egrave", 0xE8},
    {"ecirc", 0xEA},   {"euml", 0xEB},    {"iacute", 0xED},  {"igrave", 0xEC},  {"icirc", 0xEE},
    {"iuml", 0xEF},    {"ntilde", 0xF1},  {"oacute", 0xF3},  {"ograve", 0xF2},  {"ocirc", 0xF4},
    {"otilde", 0xF5},  {"ouml", 0xF6},    {"oslash", 0xF8},  {"uacute", 0xFA},  {"ugrave", 0xF9},
    {"ucirc", 0xFB},   {"uuml", 0xFC},    {"yacute", 0xFD},  {"yuml", 0xFF},
};
static_assert(sizeof(EntityTable) / sizeof(EntityTable[0]) == 64);

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A numeric reference at text[i] == '&', text[i + 1] == '#'. Answers the
// position after it, or -1 when no digits follow (the "&" then stays).
int DecodeNumber(const String& text, int i, String& out)
{
    int n = text.GetLength();
    int p = i + 2;
    bool hex = p < n && (text[p] == 'x' || text[p] == 'X');
    if (hex)
        p++;
    unsigned value = 0;
    int digits = 0;
    for (; p < n; p++, digits++)
    {
        int d = hex ? HexDigitValue(text[p]) : (IsAsciiDigit(text[p]) ? text[p] - '0' : -1);
        if (d < 0)
            break;
        // Only the low eight bits count, so reduce as we go and never overflow.
        value = (value * (hex ? 16 : 10) + static_cast<unsigned>(d)) & 0xFF;
    }
    if (!digits)
        return -1;
    if (p < n && text[p] == ';')
        p++;
    if (value)
        out.AppendChar(static_cast<char>(value));
    return p;
}

// A named reference at text[i] == '&'; -1 when no name follows.
int DecodeName(const String& text, int i, String& out)
{
    int n = text.GetLength();
    int p = i + 1;
    while (p < n && IsAsciiAlnum(text[p]))
        p++;
    int length = p - i - 1;
    if (!length)
        return -1;
    for (const Entity& e : EntityTable)
    {
        if (static_cast<int>(std::strlen(e.name)) == length && std::memcmp(e.name, text.GetText() + i + 1, length) == 0)
        {
            out.AppendChar(static_cast<char>(e.byte));
            break;
        }
    }
    if (p < n && text[p] == ';')
        p++;
    return p;
}

} // namespace

void AppendEscapedHtmlText(String& out, const String& source, bool breaks)
{
    const OutputBytes text(source);
    int n = text.length;
    int first = 0;
    while (first < n && text[first] == ' ')
        first++;
    int last = n;
    while (last > first && text[last - 1] == ' ')
        last--;
    for (int i = 0; i < first; i++)
        out.AppendText("&nbsp;");
    const unsigned roles = RoleMarkup | RoleAmpersand | (breaks ? RoleBreak : RolePlain);
    int run = first;
    for (int i = SkipPlain(text.bytes, first, last, roles); i < last; i = SkipPlain(text.bytes, i, last, roles))
    {
        const char c = text[i];
        out.AppendBytes(text.bytes + run, i - run);
        if (c == '\r' || c == '\n')
            i = AppendBreak(out, text, i);
        else
        {
            out.AppendText(c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : "&amp;");
            ++i;
        }
        run = i;
    }
    out.AppendBytes(text.bytes + run, last - run);
    for (int i = last; i < n; i++)
        out.AppendText("&nbsp;");
}

String EscapeHtmlText(const String& source, bool breaks)
{
    String out;
    AppendEscapedHtmlText(out, source, breaks);
    return out;
}

namespace
{

// Attribute escaping of bytes already in the output charset; runs without a
// byte to replace go to the sink whole.
template <class Sink>
void EscapeAttributeBytes(Sink&& sink, const char* text, int n, bool ampersands)
{
    const unsigned roles = RoleMarkup | RoleBreak | (ampersands ? RoleAmpersand : RolePlain);
    int run = 0;
    for (int i = SkipPlain(text, 0, n, roles); i < n; i = SkipPlain(text, i, n, roles))
    {
        const char c = text[i];
        sink(text + run, i - run);
        if (c == '\r' || c == '\n')
        {
            sink("&#13;&#10;", 10);
            i += c == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
        }
        else
        {
            const char* entity = c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : "&amp;";
            sink(entity, static_cast<int>(std::strlen(entity)));
            ++i;
        }
        run = i;
    }
    sink(text + run, n - run);
}

void AppendEscapedAttribute(String& out, const String& source, bool ampersands)
{
    const OutputBytes text(source);
    EscapeAttributeBytes([&out](const char* bytes, int n) { out.AppendBytes(bytes, n); }, text.bytes, text.length,
                         ampersands);
}

} // namespace

void AppendEscapedHtmlAttribute(String& out, const String& source) { AppendEscapedAttribute(out, source, false); }

void WriteEscapedHtmlAttribute(OutputStream& out, const String& source)
{
    const OutputBytes text(source);
    EscapeAttributeBytes(
        [&out](const char* bytes, int n) {
            if (n > 0)
                out.Write(bytes, n);
        },
        text.bytes, text.length, false);
}

String EscapeHtmlLink(const String& address)
{
    String out;
    AppendEscapedAttribute(out, address, true);
    return out;
}

String EscapeHtmlAttribute(const String& source)
{
    String out;
    AppendEscapedHtmlAttribute(out, source);
    return out;
}

String DecodeHtmlEntities(const String& text)
{
    if (text.FindChar('&') < 0)
        return text;
    String out;
    int n = text.GetLength();
    for (int i = 0; i < n;)
    {
        if (text[i] == '&')
        {
            int next = (i + 1 < n && text[i + 1] == '#') ? DecodeNumber(text, i, out) : DecodeName(text, i, out);
            if (next >= 0)
            {
                i = next;
                continue;
            }
        }
        out.AppendChar(text[i]);
        i++;
    }
    return out;
}
