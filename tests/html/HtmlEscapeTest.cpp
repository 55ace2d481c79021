/*
 * Pins, byte for byte, the escaping of texts and attribute values, the decoding of entities and
 * the charset meta tag. Escaping follows the character set in force at the time of the call.
 * SetHtmlCharset changes state shared by the process, so the tests that call it put back the empty
 * name, which means windows-1252, while the table that covers both outputs uses a scope that ends
 * by itself.
 */
#include "html/HtmlEscape.h"

#include "core/io/OutputStream.h"
#include "html/HtmlCharset.h"

#include <gtest/gtest.h>

namespace
{

struct EscapeCase
{
    const char* input;
    bool breaks;
    const char* expected;
};

TEST(HtmlEscape, TextTable)
{
    // Spaces at either end become "&nbsp;" and inner ones stay. With breaks on, CR LF, a lone LF
    // and a lone CR each turn into one "&#13;&#10;"; with breaks off they pass unchanged.
    const EscapeCase cases[] = {
        {"  a<b ", true, "&nbsp;&nbsp;a&lt;b&nbsp;"},
        {"   ", true, "&nbsp;&nbsp;&nbsp;"},
        {"", true, ""},
        {"a \"q\" & b>c", true, "a &quot;q&quot; &amp; b&gt;c"},
        {"l1\r\nl2\nl3\rl4", true, "l1&#13;&#10;l2&#13;&#10;l3&#13;&#10;l4"},
        {"l1\r\nl2", false, "l1\r\nl2"},
        {" a b ", false, "&nbsp;a b&nbsp;"},
    };
    for (const EscapeCase& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(std::string(EscapeHtmlText(c.input, c.breaks).GetText()), c.expected);
    }
}

TEST(HtmlEscape, AttributeTable)
{
    // Unlike texts, attributes keep their ampersands and outer spaces, so a caller who needs
    // "&amp;" must write it beforehand. "\r\r\n<" holds two breaks: the first CR stands alone and
    // the second pairs with the LF.
    const EscapeCase cases[] = {
        {"a&b", false, "a&b"},
        {"say \"<hi>\"", false, "say &quot;&lt;hi&gt;&quot;"},
        {"x\r\ny\nz", false, "x&#13;&#10;y&#13;&#10;z"},
        {"  kept  ", false, "  kept  "},
        {"it's", false, "it's"},
        {"\"", false, "&quot;"},
        {"end\r", false, "end&#13;&#10;"},
        {"\r\r\n<", false, "&#13;&#10;&#13;&#10;&lt;"},
        {"\n\nx", false, "&#13;&#10;&#13;&#10;x"},
    };
    for (const EscapeCase& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(std::string(EscapeHtmlAttribute(c.input).GetText()), c.expected);
    }
}

// Appending escapes the same way after what the buffer holds, in UTF-8 too.
TEST(HtmlEscape, AttributeAppendedAfterExistingText)
{
    String out("v=\"");
    AppendEscapedHtmlAttribute(out, "a\"\xE9<");
    EXPECT_EQ(std::string(out.GetText()), "v=\"a&quot;\xE9&lt;");
    SetHtmlCharset("UTF-8");
    String utf8("w=");
    AppendEscapedHtmlAttribute(utf8, "\xE9\r\n>");
    // Has to run before the reset below, because the conversion happens during the call; the
    // string appended above is already filled and can be compared later.
    EXPECT_EQ(std::string(EscapeHtmlAttribute("\xE9\r\n>").GetText()), "\xC3\xA9&#13;&#10;&gt;");
    SetHtmlCharset("");
    EXPECT_EQ(std::string(utf8.GetText()), "w=\xC3\xA9&#13;&#10;&gt;");
}

// With UTF-8 output a text is converted before it is escaped, and the
// conversion stops at a zero byte; plain ASCII texts take a shorter road
// that must give the same bytes. Without UTF-8 every byte is kept.
TEST(HtmlEscape, Utf8OutputGivesTheSameBytesForPlainAndAccentedTexts)
{
    struct Case
    {
        String input;
        const char* text;      // EscapeHtmlText, breaks on, UTF-8 output
        const char* attribute; // EscapeHtmlAttribute, UTF-8 output
        std::string plain;     // EscapeHtmlAttribute, code page output
    };
    // FromBytes takes a length and so carries the zero byte into the input. For "ab\0<d" UTF-8
    // output stops at that byte and gives "ab", while code page output keeps all 5 bytes and
    // widens "<" to four, which makes 8.
    const Case cases[] = {
        {"plain <a> & b", "plain &lt;a&gt; &amp; b", "plain &lt;a&gt; & b", "plain &lt;a&gt; & b"},
        {String::FromBytes("ab\0<d", 5), "ab", "ab", std::string("ab\0&lt;d", 8)},
        {"\xE9t\xE9 \"x\"", "\xC3\xA9t\xC3\xA9 &quot;x&quot;", "\xC3\xA9t\xC3\xA9 &quot;x&quot;",
         "\xE9t\xE9 &quot;x&quot;"},
        {String::FromBytes("\xE9\0<", 3), "\xC3\xA9", "\xC3\xA9", std::string("\xE9\0&lt;", 6)},
        {" a\r\nb ", "&nbsp;a&#13;&#10;b&nbsp;", " a&#13;&#10;b ", " a&#13;&#10;b "},
        {"", "", "", ""},
    };
    // The attribute escaping returned and written to a stream, both as expected.
    const auto expectAttribute = [](const String& input, const std::string& expected) {
        const String attribute = EscapeHtmlAttribute(input);
        // Compared by length, since reading it as a C string would hide whatever follows a zero
        // byte.
        EXPECT_EQ(std::string(attribute.GetText(), attribute.GetLength()), expected);
        String streamed;
        BufferOutputStream stream(streamed);
        WriteEscapedHtmlAttribute(stream, input);
        EXPECT_EQ(std::string(streamed.GetText(), streamed.GetLength()), expected);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.input.GetText(), c.input.GetLength()));
        {
            ScopedHtmlCharset utf8("UTF-8");
            EXPECT_EQ(std::string(EscapeHtmlText(c.input, true).GetText()), c.text);
            expectAttribute(c.input, c.attribute);
        }
        // Runs after the scope has ended, so it relies on the process's own set not being UTF-8.
        expectAttribute(c.input, c.plain);
    }
}

TEST(HtmlEscape, DecodeTable)
{
    struct Case
    {
        const char* input;
        const char* expected;
    };
    // Entity names are matched by case: "&EACUTE;" is unknown and vanishes, while "&Eacute" works
    // even without its semicolon. A bare "&" and a "&#;" without digits stay as written, and
    // number 0 gives no byte. 321 is 0x141, whose low byte 0x41 is "A"; a number too long for an
    // integer ends as 0xFF.
    const Case cases[] = {
        {"&eacute;t&#233;", "\xE9t\xE9"},
        {"&nosuch;x", "x"},
        {"plain text", "plain text"},
        {"&lt;b&gt; &amp; &quot;", "<b> & \""},
        {"a&nbsp;b", "a b"},
        {"&#x41;&#X42;&#67", "ABC"},
        {"&#0;z", "z"},
        {"&#321;", "A"}, // low eight bits of 321
        {"&#;x", "&#;x"},
        {"a & b", "a & b"},
        {"&AElig;&yuml;&copy;&reg;", "\xC6\xFF\xA9\xAE"},
        {"&Eacute", "\xC9"},
        {"&EACUTE;", ""},
        {"&#99999999999999999999;", "\xFF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(std::string(DecodeHtmlEntities(c.input).GetText()), c.expected);
    }
}

TEST(HtmlCharset, MetaTagAndUtf8Output)
{
    SetHtmlCharset("UTF-8");
    EXPECT_TRUE(IsHtmlUtf8Output());
    EXPECT_EQ(std::string(GetHtmlCharsetMetaTag().GetText()),
              "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"/>\r\n");
    EXPECT_EQ(std::string(EscapeHtmlText("\xE9", true).GetText()), "\xC3\xA9");
    // Text already in UTF-8 is left as it is.
    EXPECT_EQ(std::string(EscapeHtmlText("\xC3\xA9", true).GetText()), "\xC3\xA9");
    // The name is matched without regard to case.
    SetHtmlCharset("utf-8");
    EXPECT_TRUE(IsHtmlUtf8Output());
    SetHtmlCharset("");
    EXPECT_FALSE(IsHtmlUtf8Output());
    EXPECT_EQ(std::string(GetHtmlCharset().GetText()), "windows-1252");
    EXPECT_EQ(std::string(EscapeHtmlText("\xE9", true).GetText()), "\xE9");
    // A hostile name cannot break out of the tag.
    SetHtmlCharset("x\"><script>");
    // The quote and the angle brackets are left out of the name, not escaped, so "xscript" is what
    // remains.
    EXPECT_EQ(std::string(GetHtmlCharsetMetaTag().GetText()),
              "<meta http-equiv=\"content-type\" content=\"text/html; charset=xscript\"/>\r\n");
    SetHtmlCharset("");
}

} // namespace
