/*
 * Converts text between one-byte code pages, UTF-8 and UTF-16, and writes it in caret-escaped,
 * base-36 and base-64 forms. One current table, windows-1252 until SetCodePage picks another,
 * drives the conversions of String, and each conversion loads it once at its start. Literal
 * ignores that choice and uses windows-1252. SequenceLength recognises UTF-8 already present in
 * the input, so text may mix code-page bytes and UTF-8. The caret and base-36 methods come in
 * pairs that undo each other, while base-64 is only written.
 */
#include "core/text/CodePages.h"

#include "core/text/String.h"

#include <atomic>
#include <cstring>

namespace {

// Code points of the upper halves of the five code pages (the lower halves are
// ASCII); 0 where the code page leaves the byte undefined.

// windows-1250, bytes 0x80..0xFF
constexpr std::uint16_t Upper1250[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// windows-1251, bytes 0x80..0xFF
constexpr std::uint16_t Upper1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// windows-1252, bytes 0x80..0xFF
constexpr std::uint16_t Upper1252[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// windows-1253, bytes 0x80..0xFF
constexpr std::uint16_t Upper1253[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0000, 0x2039, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0000, 0x203A, 0x0000, 0x0000, 0x0000, 0x0000,
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x0000, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
    0x03A0, 0x03A1, 0x0000, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0x0000,
};

// windows-1257, bytes 0x80..0xFF
constexpr std::uint16_t Upper1257[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0000, 0x2039, 0x0000, 0x00A8, 0x02C7, 0x00B8,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0000, 0x203A, 0x0000, 0x00AF, 0x02DB, 0x0000,
    0x00A0, 0x0000, 0x00A2, 0x00A3, 0x00A4, 0x0000, 0x00A6, 0x00A7,
    0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,
    0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,
    0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,
    0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,
};

// Maps a byte, used directly as the index, to its 16-bit code point. Being a struct, it can be
// returned by value from a constexpr function, which a bare array cannot.
struct CodePageTable
{
    std::uint16_t points[256];
};

// Joins the 128 ASCII points, where byte and point are equal, to the given upper half, so lookups
// need no test for the half a byte lies in.
constexpr CodePageTable MakeTable(const std::uint16_t (&upper)[128])
{
    CodePageTable t{};
    for (int b = 0; b < 128; b++)
        t.points[b] = static_cast<std::uint16_t>(b);
    for (int b = 0; b < 128; b++)
        t.points[128 + b] = upper[b];
    return t;
}

// The tables are built at compile time, so they are ready before any static initialiser runs and
// are never written afterwards.
constexpr CodePageTable Table1250 = MakeTable(Upper1250);
constexpr CodePageTable Table1251 = MakeTable(Upper1251);
constexpr CodePageTable Table1252 = MakeTable(Upper1252);
constexpr CodePageTable Table1253 = MakeTable(Upper1253);
constexpr CodePageTable Table1257 = MakeTable(Upper1257);

struct NamedTable
{
    const char* name;
    const CodePageTable* table;
};

// The order matters: index 2, windows-1252, is used by position as the starting table and as the
// fallback in SetCodePage. A new entry must not shift it.
constexpr NamedTable NamedTables[] = {
    {"windows-1250", &Table1250}, {"windows-1251", &Table1251}, {"windows-1252", &Table1252},
    {"windows-1253", &Table1253}, {"windows-1257", &Table1257},
};

// Set from the user-interface thread when the languages change, read by every
// conversion; atomic so that a reader on another thread sees one whole table.
std::atomic<const NamedTable*> current{&NamedTables[2]};

// Relaxed order is enough because only the pointer changes; the tables behind it are constants.
// Callers keep the result in a local, so a change of code page in mid-conversion cannot mix two
// tables.
const std::uint16_t* CurrentTable() { return current.load(std::memory_order_relaxed)->table->points; }

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length (2 or 3) of the UTF-8 sequence of the two forms we read that
// starts at p, or 0. The terminator is never a continuation byte, so this
// never reads past it.
int SequenceLength(const unsigned char* p)
{
    // The tests run left to right and stop at the first failure, so p[2] is read only once p[1] is
    // known not to be the terminator.
    if ((p[0] & 0xE0) == 0xC0 && IsContinuation(p[1]))
        return 2;
    if ((p[0] & 0xF0) == 0xE0 && IsContinuation(p[1]) && IsContinuation(p[2]))
        return 3;
    // Lone continuation bytes, cut sequences and four-byte forms all end here, and the callers
    // then treat their bytes one at a time.
    return 0;
}

// Joins the payload bits of a sequence already accepted by SequenceLength; n must be its result, 2
// or 3. For example E2 82 AC gives 2 << 12 | 2 << 6 | 0x2C = 0x20AC, and C3 A9 gives 3 << 6 | 0x29
// = 0xE9.
unsigned SequencePoint(const unsigned char* p, int n)
{
    if (n == 2)
        return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
}

// Turns UTF-8 into bytes of the given table. Each step writes at most as many bytes as it reads,
// so a buffer of the input's length is enough. For empty input no buffer is requested and the loop
// does not run.
String DecodeUTF8(const char* text, const std::uint16_t* table)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int n = static_cast<int>(std::strlen(text));
    String out;
    char* w = n ? out.GetBuffer(n) : nullptr;
    int written = 0;
    while (*p)
    {
        int len = SequenceLength(p);
        if (!len)
        {
            // A byte that starts no readable sequence is kept as it is, so ASCII and text already
            // in a code page pass through.
            w[written++] = static_cast<char>(*p++);
            continue;
        }
        unsigned c = SequencePoint(p, len);
        int byte = -1;
        // Points below 0x100 become the byte of the same number without a search. Only higher
        // points are looked up, so the zeros that mark undefined bytes can never match. With
        // windows-1252, 0x20AC is found at index 0x80.
        if (c < 0x100)
            byte = static_cast<int>(c);
        else
            for (int b = 0; b < 256; b++)
                if (table[b] == c)
                {
                    byte = b;
                    break;
                }
        // A point the table lacks keeps its UTF-8 bytes instead of being lost; ToUTF8 later copies
        // such a sequence unchanged.
        if (byte >= 0)
            w[written++] = static_cast<char>(byte);
        else
            for (int i = 0; i < len; i++)
                w[written++] = static_cast<char>(p[i]);
        p += len;
    }
    out.SetLength(written);
    return out;
}

const char Base36Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

// Names must match exactly, including case. A null or unknown name selects windows-1252 rather
// than keeping the previous choice.
void SetCodePage(const char* name)
{
    const NamedTable* chosen = &NamedTables[2];
    for (const NamedTable& t : NamedTables)
        if (name && std::strcmp(name, t.name) == 0)
            chosen = &t;
    current.store(chosen, std::memory_order_relaxed);
}

const char* GetCodePageName() { return current.load(std::memory_order_relaxed)->name; }

const std::uint16_t* GetCodePageTable() { return CurrentTable(); }

// Looks a table up without changing the current one. Unlike SetCodePage it has no fallback: a null
// or unknown name gives null, which the caller must test. Otherwise the result has 256 entries and
// lives as long as the program.
const std::uint16_t* FindCodePageTable(const char* name)
{
    for (const NamedTable& t : NamedTables)
        if (name && std::strcmp(name, t.name) == 0)
            return t.table->points;
    return nullptr;
}

String String::ToUTF8() const
{
    const std::uint16_t* table = CurrentTable();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(characters);
    int n = static_cast<int>(std::strlen(characters));
    String out;
    if (!n)
        return out;
    // One code-page byte can grow to three, as 0x80 in windows-1252 becomes E2 82 AC, hence three
    // times the length.
    char* w = out.GetBuffer(3 * n);
    int written = 0;
    while (*p)
    {
        if (*p < 0x80)
        {
            w[written++] = static_cast<char>(*p++);
            continue;
        }
        // Bytes that already form a sequence are copied, so C3 A9 stays as it is instead of being
        // encoded a second time.
        if (int len = SequenceLength(p))
        {
            for (int i = 0; i < len; i++)
                w[written++] = static_cast<char>(*p++);
            continue;
        }
        unsigned c = table[*p++];
        // Points below 0x800 fit the two-byte form: byte E9 in windows-1251 is 0x0439 and becomes
        // D0 B9. The rest need three, and table entries are 16 bits wide, so no longer form
        // arises.
        if (c < 0x800)
        {
            w[written++] = static_cast<char>(0xC0 | (c >> 6));
            w[written++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            w[written++] = static_cast<char>(0xE0 | (c >> 12));
            w[written++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            w[written++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.SetLength(written);
    return out;
}

String String::FromUTF8() const { return DecodeUTF8(characters, CurrentTable()); }

// Decodes UTF-8 literals with windows-1252 whatever code page is current, so the resulting bytes
// do not depend on the selected language. Null is treated as empty text.
String Literal(const char* utf8) { return DecodeUTF8(utf8 ? utf8 : "", Table1252.points); }

// Stores UTF-16 code units in the String as raw bytes, low byte first, without a byte order mark:
// "A" becomes 41 00. The result contains zero bytes, so it must be used with its set length; the
// methods here that stop at the first zero would cut it.
String String::ToUTF16() const
{
    const std::uint16_t* table = CurrentTable();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(characters);
    int n = static_cast<int>(std::strlen(characters));
    String out;
    if (!n)
        return out;
    // Every step reads at least one byte and writes one two-byte unit. Sequences of two or three
    // bytes also give a single unit, since their points stay within 16 bits.
    char* w = out.GetBuffer(2 * n);
    int written = 0;
    while (*p)
    {
        unsigned unit;
        if (*p < 0x80)
            unit = *p++;
        else if (int len = SequenceLength(p))
        {
            unit = SequencePoint(p, len);
            p += len;
        }
        else
            unit = table[*p++];
        w[written++] = static_cast<char>(unit & 0xFF);
        w[written++] = static_cast<char>(unit >> 8);
    }
    out.SetLength(written);
    return out;
}

// Makes control characters visible, so that a CR LF b after a leading space becomes ^wa^pb. The
// caret itself is doubled, which lets UnescapeCaret tell a real caret from an escape.
String String::EscapeCaret() const
{
    String out;
    for (const char* p = characters; *p; p++)
    {
        switch (*p)
        {
        case '\t': out.AppendText("^t"); break;
        case '\n': out.AppendText("^n"); break;
        case '\r':
            // Looking one character ahead is possible even at the end, where the terminator is
            // read. The extra step skips the line feed, which would otherwise add ^n after ^p.
            if (p[1] == '\n')
            {
                out.AppendText("^p");
                p++;
            }
            else
                out.AppendText("^r");
            break;
        case ' ':
            // Only a space at the very start is escaped; later ones stay plain.
            if (p == characters)
                out.AppendText("^w");
            else
                out.AppendChar(' ');
            break;
        case '^': out.AppendText("^^"); break;
        default: out.AppendChar(*p); break;
        }
    }
    return out;
}

String String::UnescapeCaret() const
{
    if (!std::strchr(characters, '^'))
        return String(characters);
    String out;
    for (const char* p = characters; *p; p++)
    {
        if (*p != '^')
        {
            out.AppendChar(*p);
            continue;
        }
        char x = *++p;
        switch (x)
        {
        // A lone caret at the end is dropped. Returning here is required, since p is on the
        // terminator and the loop's increment would step past it.
        case 0: return out;
        case 'n': out.AppendChar('\n'); break;
        case 'p': out.AppendText("\r\n"); break;
        case 'r': out.AppendChar('\r'); break;
        case 't': out.AppendChar('\t'); break;
        case 'w': out.AppendChar(' '); break;
        // Covers the doubled caret, which gives one caret, and unknown escapes, which lose the
        // caret and keep the character.
        default: out.AppendChar(x); break;
        }
    }
    return out;
}

// Packs each four bytes into a 32-bit number and writes it in base 36, lowest digit first, with a
// hyphen between groups. "AB" is 0x4241 = 16961, whose remainders 5, 3 and 13 give "53D". The last
// group may hold fewer than four bytes.
String String::ToBase36Groups() const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(characters);
    int n = static_cast<int>(std::strlen(characters));
    String out;
    for (int start = 0; start < n; start += 4)
    {
        // Little-endian: the first byte of the group is the least significant.
        int end = start + 4 < n ? start + 4 : n;
        std::uint32_t v = 0;
        for (int i = end - 1; i >= start; i--)
            v = v << 8 | p[i];
        if (start)
            out.AppendChar('-');
        // No group is empty, because the text holds no zero bytes and v therefore starts above
        // zero. Leading zeros are not written.
        for (; v; v /= 36)
            out.AppendChar(Base36Digits[v % 36]);
    }
    return out;
}

// Reverses ToBase36Groups: "53D" gives 5 + 3 * 36 + 13 * 1296 = 16961 = 0x4241, whose bytes, low
// one first, are "AB".
String String::FromBase36Groups() const
{
    String out;
    const char* p = characters;
    while (true)
    {
        std::uint32_t value = 0;
        std::uint32_t weight = 1;
        for (; *p && *p != '-'; p++)
        {
            unsigned char c = static_cast<unsigned char>(*p);
            // Subtracting 55 maps 'A' (65) to 10 and 'Z' to 35, matching the upper-case digits the
            // writer uses.
            std::uint32_t digit = c >= '0' && c <= '9' ? c - '0' : static_cast<std::uint32_t>(c) - 55u;
            value += digit * weight;
            weight *= 36u;
        }
        // Stops when the remaining value is zero, so a short last group gives back just its own
        // bytes and an empty group adds nothing.
        for (; value; value >>= 8)
            out.AppendChar(static_cast<char>(value & 0xFF));
        if (!*p)
            break;
        p++;
    }
    return out;
}

// Writes three bytes as four characters of six bits each, without line breaks. Absent bytes count
// as zero bits and their places are filled with '=': "A" is 0x410000, giving indexes 16 and 16, so
// "QQ==".
String String::ToBase64() const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(characters);
    int n = static_cast<int>(std::strlen(characters));
    String out;
    for (int i = 0; i < n; i += 3)
    {
        std::uint32_t v = static_cast<std::uint32_t>(p[i]) << 16;
        if (i + 1 < n)
            v |= static_cast<std::uint32_t>(p[i + 1]) << 8;
        if (i + 2 < n)
            v |= p[i + 2];
        out.AppendChar(Base64Alphabet[(v >> 18) & 63]);
        out.AppendChar(Base64Alphabet[(v >> 12) & 63]);
        out.AppendChar(i + 1 < n ? Base64Alphabet[(v >> 6) & 63] : '=');
        out.AppendChar(i + 2 < n ? Base64Alphabet[v & 63] : '=');
    }
    return out;
}
