/*
 * Checks the windows code page tables against glibc's iconv, then the String conversions between
 * the current code page, UTF-8 and UTF-16, and last the caret, base-36 and base-64 text forms. The
 * current code page is process-wide state, so a test that selects another one relies on the
 * fixture to put windows-1252 back. Expected texts are compared as raw bytes, which keeps the
 * results apart from how a string would be displayed.
 */
#include "core/text/CodePages.h"

#include "core/text/String.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

namespace {

// Takes the length from the String, not from a terminator, so the zero bytes of UTF-16 text are
// compared too.
std::string Bytes(const String& s) { return std::string(s.GetText(), static_cast<std::size_t>(s.GetLength())); }

// Every test leaves the process on windows-1252, where the program starts.
class CodePages : public ::testing::Test
{
protected:
    void TearDown() override { SetCodePage("windows-1252"); }
};

// The code point glibc gives for one byte of a code page, or 0 when it refuses it.
unsigned IconvPoint(const char* iconvName, unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-32LE", iconvName);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0xFFFFFFFF;
    char in[1] = {static_cast<char>(byte)};
    // Room for two code points: exactly one was written when 4 of the 8 bytes are left.
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || outLeft != 4)
        return 0;
    // The top byte is widened to unsigned first, since shifting a promoted int by 24 could reach
    // the sign bit.
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<unsigned>(out[3]) << 24;
}

TEST_F(CodePages, TablesEqualTheSystemConverters)
{
    struct Case
    {
        const char* name;
        const char* iconvName;
    };
    const Case cases[] = {
        {"windows-1250", "CP1250"}, {"windows-1251", "CP1251"}, {"windows-1252", "CP1252"},
        {"windows-1253", "CP1253"}, {"windows-1257", "CP1257"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::uint16_t* table = FindCodePageTable(c.name);
        ASSERT_NE(table, nullptr);
        // Probing 'A' separates a converter iconv does not have from a byte it refuses, and stops
        // before 256 misleading mismatches.
        ASSERT_NE(IconvPoint(c.iconvName, 'A'), 0xFFFFFFFFu) << "iconv lacks " << c.iconvName;
        int defined = 0;
        for (int b = 0; b < 256; b++)
        {
            SCOPED_TRACE(b);
            unsigned expected = IconvPoint(c.iconvName, static_cast<unsigned char>(b));
            // Zero also marks an undefined byte, so byte 0 is not counted as defined and the count
            // can reach 255 at most.
            if (b == 0)
                expected = 0;
            EXPECT_EQ(table[b], expected);
            defined += expected != 0;
        }
        // Keeps an all-zero table from passing against a converter that refuses nearly everything.
        EXPECT_GT(defined, 230);
    }
}

TEST_F(CodePages, SelectionByExactName)
{
    EXPECT_STREQ(GetCodePageName(), "windows-1252");
    SetCodePage("windows-1251");
    EXPECT_STREQ(GetCodePageName(), "windows-1251");
    // windows-1251 is current here, so reading windows-1252 afterwards shows that an unknown name
    // falls back to the default instead of leaving the selection alone.
    SetCodePage("Windows-1251");
    EXPECT_STREQ(GetCodePageName(), "windows-1252") << "names are compared case included";
    SetCodePage("windows-1257");
    EXPECT_EQ(GetCodePageTable(), FindCodePageTable("windows-1257"));
    SetCodePage(nullptr);
    EXPECT_STREQ(GetCodePageName(), "windows-1252");
    // The lookup itself has no fallback: an unknown name gives null.
    EXPECT_EQ(FindCodePageTable("utf-8"), nullptr);
}

TEST_F(CodePages, UTF8RoundTripsUnderWindows1252)
{
    struct Case
    {
        const char* codePage;
        const char* utf8;
    };
    const Case cases[] = {
        {"\xE9", "\xC3\xA9"},
        {"\x80", "\xE2\x82\xAC"},
        {"\x9C", "\xC5\x93"},
        {"Libell\xE9 \xC0 l'\xE9t\xE9", "Libell\xC3\xA9 \xC3\x80 l'\xC3\xA9t\xC3\xA9"},
        {"abc", "abc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.codePage);
        String text(c.codePage);
        String utf8 = text.ToUTF8();
        EXPECT_EQ(Bytes(utf8), c.utf8);
        EXPECT_EQ(Bytes(utf8.ToUTF8()), c.utf8) << "converting twice changes nothing";
        EXPECT_EQ(Bytes(utf8.FromUTF8()), c.codePage);
    }
    // An undefined byte has no code point.
    EXPECT_EQ(Bytes(String("\x81").ToUTF8()), "\xC0\x80");
}

TEST_F(CodePages, InvalidUTF8StaysAsItsBytes)
{
    struct Case
    {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, // four-byte sequences are not read
        {"\xE2\x82", "\xE2\x82"},                 // truncated
        {"a\xC3", "a\xC3"},                       // lead byte at the end
        {"\xE2\x80\x94", "\x97"},                 // em dash is in windows-1252
        {"\xE2\x88\x9E", "\xE2\x88\x9E"},         // infinity is not
        {"\xC2\x81", "\x81"},                     // below 0x100 gives the byte itself
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Bytes(String(c.input).FromUTF8()), c.expected);
    }
}

TEST_F(CodePages, Windows1251)
{
    SetCodePage("windows-1251");
    // 0xC0 is U+0410 in this page, hence the two bytes D0 90.
    EXPECT_EQ(Bytes(String("\xC0").ToUTF8()), "\xD0\x90");
    EXPECT_EQ(Bytes(String("\xD0\x90").FromUTF8()), "\xC0");
    EXPECT_EQ(Bytes(String("\xC3\xA9").FromUTF8()), "\xE9") << "a code point below 0x100 gives that byte";
    EXPECT_EQ(Literal("é"), "\xE9") << "Literal always writes windows-1252";
}

TEST_F(CodePages, ToUTF16)
{
    String u = String("A\xE9\x80").ToUTF16();
    EXPECT_EQ(u.GetLength(), 6);
    // Little-endian units: U+20AC becomes AC 20. The explicit length 6 keeps the literal's
    // embedded zeros.
    EXPECT_EQ(Bytes(u), std::string("A\0\xE9\0\xAC\x20", 6));
    // Bytes that already form UTF-8 are read as such, not as five windows-1252 characters.
    String fromUtf8 = String("\xC3\xA9\xE2\x82\xAC").ToUTF16();
    EXPECT_EQ(Bytes(fromUtf8), std::string("\xE9\0\xAC\x20", 4));
    EXPECT_EQ(String().ToUTF16().GetLength(), 0);
}

TEST_F(CodePages, CaretEscapes)
{
    // A leading blank becomes ^w, CR LF together ^p, a lone CR ^r, a tab ^t and the caret itself
    // ^^.
    const char plain[] = " a\r\nb\rc\t^";
    String escaped = String(plain).EscapeCaret();
    EXPECT_EQ(escaped, "^wa^pb^rc^t^^");
    EXPECT_EQ(escaped.UnescapeCaret(), plain);
    EXPECT_EQ(String("a ").EscapeCaret(), "a ") << "a trailing blank stays";
    EXPECT_EQ(String("x\ny").EscapeCaret(), "x^ny");

    struct Case
    {
        const char* escaped;
        const char* expected;
    };
    // A caret before an unknown letter is dropped and the letter kept; a caret at the end
    // vanishes.
    const Case cases[] = {
        {"a^", "a"}, {"^x", "x"}, {"^^", "^"}, {"^n^p^r^t^w", "\n\r\n\r\t "}, {"plain", "plain"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(String(c.escaped).UnescapeCaret(), c.expected);
    }
}

TEST_F(CodePages, Base36Groups)
{
    struct Case
    {
        const char* text;
        const char* groups;
    };
    // Four bytes make one little-endian number, written in base 36 with the lowest digit first.
    // "abc" is 0x636261 = 6513249, whose digits from the lowest are 21, 23, 21, 31, 3, giving
    // LNLV3. In "hello" the fifth byte, 111 = 3*36 + 3, forms the second group, 33.
    const Case cases[] = {
        {"abc", "LNLV3"}, {"hello", "4PE03U-33"}, {"", ""}, {"\xFF\xFF\xFF\xFF", "3Z141Z1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        String groups = String(c.text).ToBase36Groups();
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(Bytes(groups.FromBase36Groups()), c.text);
    }
    String five("12345");
    String g = five.ToBase36Groups();
    // Five bytes make two groups, so the first dash is also the last.
    EXPECT_EQ(g.FindChar('-'), g.FindLastChar('-'));
    EXPECT_GE(g.FindChar('-'), 0);
}

TEST_F(CodePages, Base64)
{
    struct Case
    {
        const char* text;
        const char* base64;
    };
    // The last case has bytes above 0x7F: FF FE splits into 63, 63, 56, giving "//4" and one pad.
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(String(c.text).ToBase64(), c.base64);
    }
}

} // namespace
