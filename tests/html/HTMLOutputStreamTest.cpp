/*
 * Compares the exact bytes of the HTML writers, CR LF line ends included, with literal markup. A
 * table case holds a callback that gets a fresh HTMLOutputStream, and the loop runs it twice, once
 * straight over a string buffer and once through a filter in front of that buffer, expecting the
 * same bytes from both. Separate tests cover attribute text that lies inside the target, the
 * option values of a select, and UTF-8 output, which follows the character set shared by the
 * process.
 */
#include "html/HTMLOutputStream.h"

#include "html/HtmlCharset.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

// The target is read while both streams are still alive, so a writer's bytes must have reached the
// string without a close or flush. Pointer and length are used, so a zero byte would show in the
// comparison instead of ending it.
std::string Written(const std::function<void(HTMLOutputStream&)>& write)
{
    String target;
    BufferOutputStream buffer(target);
    HTMLOutputStream html(buffer);
    write(html);
    return std::string(target.GetText(), target.GetLength());
}

// The same writes through a stream the HTML stream cannot append to directly,
// after bytes already written.
std::string WrittenThroughFilter(const std::function<void(HTMLOutputStream&)>& write)
{
    String target;
    BufferOutputStream buffer(target);
    (void)buffer.Write("[before]", 8);
    FilterOutputStream filter(buffer);
    HTMLOutputStream html(filter);
    write(html);
    // Skips the 8 bytes of "[before]", so the rest can be held against the same expected text as
    // the direct road.
    return std::string(target.GetText() + 8, target.GetLength() - 8);
}

// The name only labels a failure. The callback runs twice per case, so it must not keep state from
// one run to the next.
struct Case
{
    const char* name;
    std::function<void(HTMLOutputStream&)> write;
    const char* expected;
};

// Line breaks are treated by where they land: WriteText turns a line feed into "&#13;&#10;", a
// param value turns it into a backslash and an "n", and a text area keeps its CR LF. HTML parsers
// drop one line break right after the opening textarea tag, so the one written there does not
// become part of the value.
TEST(HTMLOutputStream, WriterTable)
{
    // For checkboxes and radios the number before the click text places the label: 1 before, 2
    // after, 3 before with a "<br/>" between, 4 after with a "<br/>" between, and 0 writes no
    // label even when one is given. The id is value, hyphen and name, so "v" and "n" give "v-n",
    // which the label repeats in its "for". In the input and text area cases a size, length or
    // column count of 0 leaves its attribute out. Formatting flags 0x107 open b, i, u and center
    // in that order and close them in reverse.
    const Case cases[] = {
        {"tag", [](HTMLOutputStream& h) { h.WriteTag("/b", true); }, "</b>\r\n"},
        {"tag attrs", [](HTMLOutputStream& h) { h.WriteTagWithAttributes("td", "class=\"x\"", false); },
         "<td class=\"x\">"},
        {"tag empty attrs", [](HTMLOutputStream& h) { h.WriteTagWithAttributes("tr", "", true); }, "<tr>\r\n"},
        {"text", [](HTMLOutputStream& h) { h.WriteText("a<b\nc"); }, "a&lt;b&#13;&#10;c"},
        {"formatted", [](HTMLOutputStream& h) { h.WriteFormattedText("x", 0x107); },
         "<b><i><u><center>x</center></u></i></b>"},
        {"heading", [](HTMLOutputStream& h) { h.WriteHeading(2, "T", 1); }, "<h2><b>T</b></h2>\r\n"},
        {"page",
         [](HTMLOutputStream& h) {
             // The title is escaped, but the head markup and the body attributes go in as given,
             // so a caller must pass those as finished HTML.
             h.BeginPage("A&B", "<x/>\r\n", String("bgcolor=\"#FFFFFF\""), "");
             h.EndPage(true);
         },
         "<html>\r\n<head>\r\n<title>A&amp;B</title>\r\n<x/>\r\n</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n"
         "</body>\r\n</html>\r\n"},
        {"page no title no body",
         [](HTMLOutputStream& h) {
             // std::nullopt writes no body tag, while an empty String, as in the next page case,
             // writes a bare "<body>". The flag given to EndPage has to agree with this choice,
             // since it decides whether "</body>" is written.
             h.BeginPage("", "", std::nullopt, "lang=\"fr\"");
             h.EndPage(false);
         },
         "<html lang=\"fr\">\r\n<head>\r\n</head>\r\n</html>\r\n"},
        {"page empty body attrs", [](HTMLOutputStream& h) { h.BeginPage("", "", String(), ""); },
         "<html>\r\n<head>\r\n</head>\r\n<body>\r\n"},
        {"refresh", [](HTMLOutputStream& h) { h.WriteRefreshPage("/a?b=1", "", "", ""); },
         "<html>\r\n<head>\r\n<meta http-equiv=\"refresh\" content=\"0; url='/a?b=1'\"/>\r\n</head>\r\n"
         "</html>\r\n"},
        {"refresh body", [](HTMLOutputStream& h) { h.WriteRefreshPage("u", "", "", "wait"); },
         "<html>\r\n<head>\r\n<meta http-equiv=\"refresh\" content=\"0; url='u'\"/>\r\n</head>\r\n<body>\r\n"
         "wait</body>\r\n</html>\r\n"},
        {"image", [](HTMLOutputStream& h) { h.WriteImage("a.gif", "A", ""); }, "<img src=\"a.gif\" alt=\"A\"/>"},
        {"image attrs", [](HTMLOutputStream& h) { h.WriteImage("a.gif", "", "border=\"0\""); },
         "<img src=\"a.gif\" alt=\"\" border=\"0\"/>"},
        {"rule", [](HTMLOutputStream& h) { h.WriteRule(""); }, "<hr/>\r\n"},
        {"rule attrs", [](HTMLOutputStream& h) { h.WriteRule("size=\"1\""); }, "<hr size=\"1\"/>\r\n"},
        {"script", [](HTMLOutputStream& h) { h.WriteScriptLink("/s.js"); },
         "<script type=\"text/javascript\" src=\"/s.js\"></script>\r\n"},
        {"param", [](HTMLOutputStream& h) { h.WriteParam("p", "a\r\nb\nc"); },
         "<param name=\"p\" value=\"a\\nb\\nc\"/>\r\n"},
        {"hidden", [](HTMLOutputStream& h) { h.WriteHiddenInput("k", "v\"1"); },
         "<input type=\"hidden\" name=\"k\" value=\"v&quot;1\"/>\r\n"},
        {"button", [](HTMLOutputStream& h) { h.WriteButton("b", "OK", "go()", "class=\"c\""); },
         "<input type=\"button\" name=\"b\" value=\"OK\" onClick=\"go()\" class=\"c\"/>\r\n"},
        // A click that moves to an address writes its "&" as in a link.
        {"button to an address", [](HTMLOutputStream& h) { h.WriteButton("", "Go", "location='e.hyp?a=1&b=\"2'", ""); },
         "<input type=\"button\" name=\"\" value=\"Go\" onClick=\"location='e.hyp?a=1&amp;b=&quot;2'\"/>\r\n"},
        {"submit to an address", [](HTMLOutputStream& h) { h.WriteSubmit("", "Go", "location='?a=1&copy=2'", ""); },
         "<input type=\"submit\" name=\"\" value=\"Go\" onClick=\"location='?a=1&amp;copy=2'\"/>\r\n"},
        {"submit", [](HTMLOutputStream& h) { h.WriteSubmit("s", "Envoyer", "", ""); },
         "<input type=\"submit\" name=\"s\" value=\"Envoyer\"/>\r\n"},
        {"image button", [](HTMLOutputStream& h) { h.WriteImageButton("i", "1", "b.gif", 16, 20, "f()"); },
         "<input type=\"image\" name=\"i\" value=\"1\" src=\"b.gif\" width=\"16px\" height=\"20px\" border=\"0\" "
         "onClick=\"f()\"/>\r\n"},
        {"text input", [](HTMLOutputStream& h) { h.WriteTextInput("t", "", 10, 0, true, ""); },
         "<input type=\"text\" name=\"t\" size=\"10\" readonly=\"readonly\"/>\r\n"},
        {"text input full", [](HTMLOutputStream& h) { h.WriteTextInput("t", "v", 0, 5, false, "x=\"1\""); },
         "<input type=\"text\" name=\"t\" value=\"v\" maxlength=\"5\" x=\"1\"/>\r\n"},
        {"wide input", [](HTMLOutputStream& h) { h.WriteWideTextInput("w", "", 0, 0, false, "color: red", ""); },
         "<input type=\"text\" name=\"w\" style=\"color: red; width: 100%\"/>\r\n"},
        {"wide input no style", [](HTMLOutputStream& h) { h.WriteWideTextInput("w", "", 0, 0, false, "", ""); },
         "<input type=\"text\" name=\"w\" style=\"width: 100%\"/>\r\n"},
        {"password", [](HTMLOutputStream& h) { h.WritePasswordInput("p", "", 8, 0, ""); },
         "<input type=\"password\" name=\"p\" size=\"8\"/>\r\n"},
        {"textarea", [](HTMLOutputStream& h) { h.WriteTextArea("a", "x<\r\ny", 3, 40, "", ""); },
         "<textarea name=\"a\" rows=\"3\" cols=\"40\" wrap=\"soft\" style=\"width: 100%\">\r\nx&lt;\r\ny"
         "</textarea>\r\n"},
        {"textarea one row", [](HTMLOutputStream& h) { h.WriteTextArea("a", "", 1, 0, "", ""); },
         "<textarea name=\"a\" rows=\"1\" style=\"width: 100%\">\r\n</textarea>\r\n"},
        {"checkbox after", [](HTMLOutputStream& h) { h.WriteCheckbox("n", "v", "L", true, 2, ""); },
         "<input type=\"checkbox\" name=\"n\" value=\"v\" id=\"v-n\" checked/>\r\n<label for=\"v-n\">L</label>\r\n"},
        {"checkbox before", [](HTMLOutputStream& h) { h.WriteCheckbox("n", "v", "L", false, 1, "c()"); },
         "<label for=\"v-n\">L</label>\r\n<input type=\"checkbox\" name=\"n\" value=\"v\" id=\"v-n\" "
         "onClick=\"c()\"/>\r\n"},
        {"checkbox above", [](HTMLOutputStream& h) { h.WriteCheckbox("n", "v", "L", false, 3, ""); },
         "<label for=\"v-n\">L</label>\r\n<br/>\r\n<input type=\"checkbox\" name=\"n\" value=\"v\" id=\"v-n\"/>\r\n"},
        {"radio below", [](HTMLOutputStream& h) { h.WriteRadio("n", "2", "L", false, 4, ""); },
         "<input type=\"radio\" name=\"n\" value=\"2\" id=\"2-n\"/>\r\n<br/>\r\n<label for=\"2-n\">L</label>\r\n"},
        {"radio to an address", [](HTMLOutputStream& h) { h.WriteRadio("n", "2", "", false, 0, "go('?a=1&b=2')"); },
         "<input type=\"radio\" name=\"n\" value=\"2\" id=\"2-n\" onClick=\"go('?a=1&amp;b=2')\"/>\r\n"},
        {"radio no label", [](HTMLOutputStream& h) { h.WriteRadio("n", "2", "L", true, 0, ""); },
         "<input type=\"radio\" name=\"n\" value=\"2\" id=\"2-n\" checked/>\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.write), c.expected);
        // One expected text serves both roads, so neither can drift from the other unnoticed.
        EXPECT_EQ(WrittenThroughFilter(c.write), c.expected) << "not appended directly";
    }
}

// A tag whose attribute text lies in the very string written to, which the
// tag's growth may move: the attribute is copied as it was.
TEST(HTMLOutputStream, AttributesFromTheTargetItself)
{
    String target;
    BufferOutputStream buffer(target);
    HTMLOutputStream html(buffer);
    html.WriteRaw("class=\"x\"");
    std::string expected = "class=\"x\"";
    for (int i = 0; i < 8; ++i)
    {
        // The pointer goes into the string that is being appended to. Each round turns n bytes
        // into 2n + 5: the 9 bytes of class="x" become 9 + 4 + 9 + 1 = 23, then 51, and 3579 after
        // the eighth round, so the storage very likely has to move while a tag is being written.
        html.WriteTagWithAttributes("td", target.GetText(), false);
        // The right side is built in full from the old value before the append, which is the
        // result the stream has to match.
        expected += "<td " + expected + ">";
    }
    EXPECT_EQ(std::string(target.GetText(), target.GetLength()), expected);
}

TEST(HTMLOutputStream, SelectUsesIndicesOrGivenValues)
{
    Strings texts;
    texts.Add("A");
    texts.Add("B<");
    texts.Add("C");
    Strings noValues;
    // With no values given, the options take their indices 0, 1 and 2 as values. The single index
    // 0 and the list {2} are combined, so the first and the last option are selected.
    EXPECT_EQ(Written([&](HTMLOutputStream& h) { h.WriteSelect("s", noValues, texts, 3, true, 0, {2}, ""); }),
              "<select name=\"s\" size=\"3\" multiple>\r\n<option value=\"0\" selected>A</option>\r\n"
              "<option value=\"1\">B&lt;</option>\r\n<option value=\"2\" selected>C</option>\r\n</select>\r\n");
    Strings values;
    values.Add("10");
    values.Add("20");
    values.Add("30");
    // The same true is passed as in the call above, yet with a size of 1 neither "size" nor
    // "multiple" is written, and an empty name leaves out the name attribute. Index 1 selects the
    // option whose value is "20", so selection goes by position and not by value.
    EXPECT_EQ(Written([&](HTMLOutputStream& h) { h.WriteSelect("", values, texts, 1, true, 1, {}, "class=\"c\""); }),
              "<select class=\"c\">\r\n<option value=\"10\">A</option>\r\n"
              "<option value=\"20\" selected>B&lt;</option>\r\n<option value=\"30\">C</option>\r\n</select>\r\n");
}

TEST(HTMLOutputStream, Utf8CharsetConvertsTexts)
{
    SetHtmlCharset("UTF-8");
    std::string out = Written([](HTMLOutputStream& h) {
        h.WriteText("\xE9");
        h.WriteHiddenInput("n", "\xE9");
    });
    // The set belongs to the whole process; left at UTF-8 it would change the bytes that later
    // tests in the same run expect.
    SetHtmlCharset("");
    EXPECT_EQ(out, "\xC3\xA9<input type=\"hidden\" name=\"n\" value=\"\xC3\xA9\"/>\r\n");
}

} // namespace
