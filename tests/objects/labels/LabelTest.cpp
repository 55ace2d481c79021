/*
 * Checks labels from their markup through line splitting, layout and drawing to the HTML they
 * write. A test sets a text, then either calls EnsureLines to read the lines and the font index of
 * each character, or calls LayOut to fit the label to a width before painting it. Paint leaves its
 * output in the measuring device's drawn list, while LabelHtml collects the HTML in memory. The
 * expected sizes rest on that device giving 10 pixels to a character and 13 to the height of a
 * line in the base font.
 */
#include "objects/labels/EscapementLabel.h"
#include "objects/labels/FixedLabel.h"
#include "objects/labels/Label.h"
#include "objects/labels/LabelMarkup.h"
#include "objects/labels/Legend.h"

#include "tests/objects/MeasuringDC.h"

#include "core/io/OutputStream.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlCharset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Turns the packed string of font indexes into numbers, one for each character. The cast to signed
// char matters where plain char is unsigned: the base font's -1 would otherwise read as 255.
std::vector<int> FontIndexes(const String& fonts)
{
    std::vector<int> indexes;
    for (int i = 0; i < fonts.GetLength(); ++i)
        indexes.push_back(static_cast<signed char>(fonts[i]));
    return indexes;
}

// Reads the lines as they stand and does no splitting itself, so EnsureLines or Layout has to come
// first.
std::vector<std::string> Lines(const Label& label)
{
    std::vector<std::string> lines;
    for (int i = 0; i < label.GetLineCount(); ++i)
        lines.push_back(label.GetLine(i).GetText());
    return lines;
}

// The target is read while both streams are still alive, so what the label writes must reach it
// without waiting for a destructor.
std::string LabelHtml(Label& label)
{
    String target;
    BufferOutputStream buffer(target);
    HTMLOutputStream html(buffer);
    label.WriteHTML(html, nullptr);
    return std::string(target.GetText(), static_cast<std::size_t>(target.GetLength()));
}

// The rectangle starts with no height; Layout sets it, and the tests read it back from rect.
void LayOut(Label& label, DC& dc, int width)
{
    label.rect = {0, 0, width, 0};
    label.Layout(dc);
}
} // namespace

// Each test gets a new device, so its list of drawn runs starts empty.
class LabelTest : public ObjectsDrawingTest
{
protected:
    MeasuringDC dc;
};

TEST_F(LabelTest, BoldSpanMakesOneExtraFontThatIsReused)
{
    Label label(0, true, false);
    label.SetText("a<b>b</b>c<b>d</b>", nullptr);
    label.EnsureLines();
    ASSERT_EQ(label.GetLineCount(), 1);
    EXPECT_EQ(label.GetLine(0), "abcd");
    // Index -1 is the base font and index 1 is extra font 0, so an extra font's index is one more
    // than its position. The second bold span gets index 1 again instead of a new font.
    EXPECT_EQ(FontIndexes(label.GetLineFonts(0)), (std::vector<int>{-1, 1, -1, 1}));
    ASSERT_EQ(label.GetExtraFontCount(), 1);
    EXPECT_EQ(label.GetExtraFont(0).style, FontStyleBold);
}

TEST_F(LabelTest, FontSizesAndColoursChangeTheRunFonts)
{
    struct Case
    {
        const char* text;
        int size;
        int colour;
    };
    // The base size is 8: +2 gives 10, -3 gives 5, and a number without a sign replaces it.
    // Colours are held with red in the low byte, so #FF0000 becomes 0x0000FF. In the last case a
    // closing tag of another colour still ends the red run.
    const Case cases[] = {
        {"<font size=+2>x</font>y", 10, 0},
        {"<font size=\"-3\">x</font>y", 5, 0},
        {"<font size=12>x</font>y", 12, 0},
        {"<font color=#FF0000>x</font>y", 8, 0x0000FF},
        {"<red>x</blue>y", 8, 0x0000FF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Label label(0, true, false);
        label.SetText(c.text, nullptr);
        label.EnsureLines();
        ASSERT_EQ(label.GetLineCount(), 1);
        EXPECT_EQ(FontIndexes(label.GetLineFonts(0)), (std::vector<int>{1, -1}));
        ASSERT_EQ(label.GetExtraFontCount(), 1);
        EXPECT_EQ(label.GetExtraFont(0).size, c.size);
        EXPECT_EQ(label.GetExtraFontColour(0), c.colour);
    }
}

TEST_F(LabelTest, UnknownTagsAndLoneBracketsAreHandled)
{
    struct Case
    {
        const char* text;
        const char* line;
    };
    // A complete tag vanishes even when it is unknown, but a bracket that opens no tag stays as
    // text. The last tag is removed from the line and still creates no extra font.
    const Case cases[] = {
        {"a<p>b</zz>c", "abc"},
        {"a < b", "a < b"},
        {"a<>b", "a<>b"},
        {"a<", "a<"},
        {"x<y without end", "x<y without end"},
        {"<font color=red size=3>z", "z"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Label label(0, true, false);
        label.SetText(c.text, nullptr);
        label.EnsureLines();
        ASSERT_EQ(label.GetLineCount(), 1);
        EXPECT_EQ(label.GetLine(0), c.line);
        EXPECT_EQ(label.GetExtraFontCount(), 0);
    }
}

TEST_F(LabelTest, LineBreaksOfTheMarkup)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> lines;
    };
    // CR LF, a lone CR and a lone LF each end a line. A break at the very end adds no empty line,
    // one in the middle of two does, and an empty text has no lines at all.
    const Case cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\n\r\ntwo", {"one", "", "two"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Label label(0, true, false);
        label.SetText(c.text, nullptr);
        label.EnsureLines();
        EXPECT_EQ(Lines(label), c.lines);
    }
}

TEST_F(LabelTest, HtmlTextsAreRecognisedOnlyWhenAccepted)
{
    struct Case
    {
        const char* text;
        bool html;
    };
    // A text counts as HTML only if it starts with a tag such as p or table. The tags of the
    // label's own markup (bold, italic, font, colour) do not count, nor does a paragraph tag
    // further on.
    const Case cases[] = {
        {"<p>x", true},      {"<table>", true},  {"<b>x", false},     {"</i>x", false},
        {"<font size=2>", false}, {"<red>x", false}, {"x<p>", false}, {"<\r\n", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsHtmlText(c.text), c.html);
        // The third constructor argument says whether the label accepts HTML; a label that refuses
        // it treats the same text as markup.
        Label accepting(0, true, true);
        accepting.SetText(c.text, nullptr);
        EXPECT_EQ(accepting.isHtml, c.html);
        Label refusing(0, true, false);
        refusing.SetText(c.text, nullptr);
        EXPECT_FALSE(refusing.isHtml);
    }
}

TEST_F(LabelTest, HtmlIsWrittenUnchangedAndDrawnAsItsSource)
{
    Label label(0, true, true);
    label.SetText("<p>x & y</p>", nullptr);
    // The ampersand is not escaped, since the text is already HTML.
    EXPECT_EQ(LabelHtml(label), "<p>x & y</p>");
    LayOut(label, dc, 500);
    label.Paint(dc);
    ASSERT_EQ(dc.drawn.size(), 1u);
    EXPECT_EQ(dc.drawn[0].text, "<p>x & y</p>");

    // A label that refuses HTML reads the paragraph tags as unknown markup and drops them.
    Label plain(0, true, false);
    plain.SetText("<p>x</p>", nullptr);
    EXPECT_EQ(LabelHtml(plain), "x");
}

TEST_F(LabelTest, ExpandedTextIsHtmlOnlyWhenTheAuthorsTextIs)
{
    Label label(0, true, true);
    // The second argument is the author's text before expansion, and it alone decides. A field
    // value that begins with a tag therefore cannot turn a plain label into HTML.
    label.SetExpandedText("<p>injected", "[Q1]", nullptr);
    EXPECT_FALSE(label.isHtml);
    label.SetExpandedText("<p>x</p>", "<p>[Q1]</p>", nullptr);
    EXPECT_TRUE(label.isHtml);
}

TEST_F(LabelTest, RunsAreWrittenWithTheirTags)
{
    struct Case
    {
        const char* text;
        const char* html;
    };
    // Bold goes outside italic whatever the order in the markup, and underline is not written for
    // a run that is also bold. A size is written in points after the base is added, 8 + 2 = 10. In
    // plain runs the lone bracket is escaped and a line break becomes a br tag.
    const Case cases[] = {
        {"<b><u>x</u></b>", "<b>x</b>"},
        {"<u>x</u>", "<u>x</u>"},
        {"<i><b>x</b></i>", "<b><i>x</i></b>"},
        {"a<font size=+2>b</font>", "a<span style=\"font-size: 10pt\">\r\nb</span>\r\n"},
        {"<font color=#00FF00>g</font>", "<font color=\"#00FF00\">g</font>\r\n"},
        {"1 < 2\r\nz", "1 &lt; 2<br/>\r\nz"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Label label(0, true, false);
        label.SetText(c.text, nullptr);
        EXPECT_EQ(LabelHtml(label), c.html);
    }
}

// A label writes the HTML of what it holds now: after any change of its text,
// base font, colour, orientation or the page's character set, the HTML is a
// new label's, never the one written before the change.
TEST_F(LabelTest, HtmlWrittenAgainFollowsEveryChange)
{
    struct Case
    {
        const char* name;
        void (*change)(EscapementLabel&);
    };
    // The first case is the control, in which the output must not change. The text of equal length
    // catches a comparison by length alone, and the base colour equal to the red run's catches one
    // that looks only at the runs.
    const Case cases[] = {
        {"nothing", [](EscapementLabel&) {}},
        {"text", [](EscapementLabel& l) { l.SetText("a<i>\xE9</i>", nullptr); }},
        {"text of the same length", [](EscapementLabel& l) { l.SetText("b<b>\xE9</b>", nullptr); }},
        {"font size", [](EscapementLabel& l) { l.font.size = 12; }},
        {"font style", [](EscapementLabel& l) { l.font.style = FontStyleItalic; }},
        {"colour: the red run's own", [](EscapementLabel& l) { l.colour = 0x0000FF; }},
        {"orientation", [](EscapementLabel& l) { l.angle = -900; }},
    };
    // The four runs cover the base font, bold, a relative size and a colour of their own. The
    // character \xE9 lies outside ASCII, so the output depends on the character set.
    auto prepare = [](EscapementLabel& label) {
        label.SetText("a<b>\xE9</b><font size=+2>c</font><font color=#FF0000>d</font>", nullptr);
        label.font.size = 8;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EscapementLabel label(0, 0);
        prepare(label);
        const std::string before = LabelHtml(label);
        c.change(label);
        // The reference label gets the same change before it has written anything, so nothing from
        // an earlier write can be in its HTML.
        EscapementLabel fresh(0, 0);
        prepare(fresh);
        c.change(fresh);
        const std::string expected = LabelHtml(fresh);
        EXPECT_EQ(LabelHtml(label), expected);
        EXPECT_EQ(LabelHtml(label), expected) << "written a third time";
        if (std::string(c.name) != "nothing")
        {
            EXPECT_NE(expected, before) << "the change shows in the HTML";
        }
    }
    EscapementLabel label(0, 0);
    prepare(label);
    const std::string plain = LabelHtml(label);
    std::string utf8;
    {
        // The character set holds only inside this block. The é, one byte in the code page, must
        // come out as the two bytes C3 A9, and the third write must match the first again.
        const ScopedHtmlCharset scope("UTF-8");
        utf8 = LabelHtml(label);
    }
    EXPECT_NE(utf8, plain);
    EXPECT_NE(utf8.find("\xC3\xA9"), std::string::npos) << utf8;
    EXPECT_EQ(LabelHtml(label), plain) << "back in the code page";
}

TEST_F(LabelTest, WritingHtmlKeepsTheLaidOutLines)
{
    Label label(0, true, false);
    label.SetText("aaaa bbbb", nullptr);
    LayOut(label, dc, 50);
    ASSERT_EQ(label.GetLineCount(), 2);
    // The nine characters need 90 pixels and were broken to fit 50. Writing the HTML must not join
    // the lines again, or a later Paint would draw a single line too wide for the label.
    LabelHtml(label);
    EXPECT_EQ(Lines(label), (std::vector<std::string>{"aaaa", "bbbb"}));
}

TEST_F(LabelTest, LinesAreBrokenAndCutToTheWidth)
{
    struct Case
    {
        const char* text;
        bool wrap;
        int width;
        std::vector<std::string> lines;
    };
    // A word too wide for the label is split when wrapping and cut when not. Seven characters
    // would fit in 70 pixels, yet the expected lines hold five and six, so do not count on full
    // lines. Spaces at a break are dropped. When not even one character fits, wrapping keeps one
    // and cutting leaves an empty line, which still takes 13 pixels of height.
    const Case cases[] = {
        {"abcdefghij", true, 70, {"abcde", "fghij"}},
        {"abcdefghij", false, 70, {"abcdef"}},
        {"aa bb cc dd", true, 50, {"aa bb", "cc dd"}},
        {"aa   bb", true, 40, {"aa", "bb"}},
        {"abc", false, 5, {""}},
        {"a", true, 5, {"a"}},
        {"short", true, 100, {"short"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Label label(0, c.wrap, false);
        label.SetText(c.text, nullptr);
        LayOut(label, dc, c.width);
        EXPECT_EQ(Lines(label), c.lines);
        EXPECT_EQ(label.rect.Height(), 13 * static_cast<int>(c.lines.size()));
    }
}

TEST_F(LabelTest, EmptyLabelIsOneLineHighAndDrawsNothing)
{
    Label label(0, true, false);
    LayOut(label, dc, 100);
    // There are no lines, but the label keeps the height of one.
    EXPECT_EQ(label.rect.Height(), 13);
    label.Paint(dc);
    EXPECT_TRUE(dc.drawn.empty());
    EXPECT_EQ(label.GetMinimumWidth(dc), 0);
}

TEST_F(LabelTest, WidthsForTheColumns)
{
    Label label(0, true, false);
    label.SetText("ab abcd\r\nabc", nullptr);
    // The minimum is the longest word, "abcd", 4 x 10; the preferred width is the longest line,
    // "ab abcd", 7 x 10.
    EXPECT_EQ(label.GetMinimumWidth(dc), 40);
    EXPECT_EQ(label.GetPreferredWidth(dc), 70);
    // Measuring the unbroken lines must leave the label's wrapping as it was.
    EXPECT_TRUE(label.wrap);
    EXPECT_EQ(label.GetMaximumWidth(dc), ComponentMaximumWidth);
}

TEST_F(LabelTest, RunsAreDrawnAlignedAtTheirTops)
{
    Label label(2, true, false);
    label.SetText("a<font size=12>b</font>", nullptr);
    LayOut(label, dc, 100);
    // The tallest run sets the line height, here 17 for size 12 against 13 for the base font. The
    // drawn y values, 14 and 10, differ by the same 4 pixels, which puts the tops level.
    EXPECT_EQ(label.rect.Height(), 17);
    label.Paint(dc);
    ASSERT_EQ(dc.drawn.size(), 2u);
    EXPECT_EQ(dc.drawn[0].x, 80); // right aligned: 100 - 20
    EXPECT_EQ(dc.drawn[0].y, 10);
    EXPECT_EQ(dc.drawn[1].x, 90);
    EXPECT_EQ(dc.drawn[1].y, 14);
    EXPECT_EQ(dc.drawn[1].size, 12);
}

TEST_F(LabelTest, FixedLabelKeepsItsWidth)
{
    FixedLabel label(254, 0, true); // one inch
    label.SetText("ab", nullptr);
    EXPECT_EQ(label.GetMinimumWidth(dc), 96);
    EXPECT_EQ(label.GetPreferredWidth(dc), 96);
    EXPECT_EQ(label.GetMaximumWidth(dc), 96);
    // Width 0 means no fixed width, so the label can grow like any other.
    FixedLabel free(0, 0, true);
    free.SetText("ab", nullptr);
    EXPECT_EQ(free.GetMaximumWidth(dc), ComponentMaximumWidth);
}

TEST_F(LabelTest, EscapementLabelBoxes)
{
    struct Case
    {
        int angle;
        int width;
        int height;
        bool vertical;
    };
    // Angles are in tenths of a degree. A quarter turn either way swaps the 30 x 13 box, but only
    // -900 counts as vertical.
    const Case cases[] = {
        {0, 30, 13, false},
        {900, 13, 30, false},
        {-900, 13, 30, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        EscapementLabel label(c.angle, 0);
        label.SetText("abc", nullptr);
        EXPECT_EQ(label.GetMinimumWidth(dc), c.width);
        LayOut(label, dc, 0);
        EXPECT_EQ(label.rect.Width(), c.width);
        EXPECT_EQ(label.rect.Height(), c.height);
        EXPECT_EQ(label.IsVertical(), c.vertical);
    }
}

TEST_F(LabelTest, VerticalLabelWritesTheWritingModeSpan)
{
    EscapementLabel vertical(-900, 0);
    vertical.SetText("ab", nullptr);
    EXPECT_EQ(LabelHtml(vertical), "<span style=\"writing-mode:tb-rl\">\r\nab</span>\r\n");
    // Any other angle has no counterpart in the HTML, and the text is written unturned.
    EscapementLabel turned(450, 0);
    turned.SetText("ab", nullptr);
    EXPECT_EQ(LabelHtml(turned), "ab");
}

TEST_F(LabelTest, LegendRowAndSwatch)
{
    Legends legends;
    Font font("Arial", 8, 0);
    Legend* first = legends.Add("one", font, 0x0000FF, nullptr);
    Legend* second = legends.Add("two", font, -1, nullptr);
    EXPECT_EQ(first->row, 0);
    EXPECT_EQ(second->row, 1);
    // The three characters take 30 pixels; the other 11 are for the swatch and the space around
    // it. Minimum and maximum agree, so a legend does not stretch.
    EXPECT_EQ(first->GetMinimumWidth(dc), 41);
    EXPECT_EQ(first->GetMaximumWidth(dc), 41);

    String target;
    BufferOutputStream buffer(target);
    HTMLOutputStream html(buffer);
    // Colour -1 means no swatch colour: the cell is written without a bgcolor but keeps its width.
    second->WriteHTMLRow(html, nullptr);
    EXPECT_EQ(std::string(target.GetText()),
              "<tr>\r\n<td  width=\"8\"></td>\r\n<td nowrap=\"nowrap\">&nbsp;two</td>\r\n</tr>\r\n");
}

TEST_F(LabelTest, TextUtilities)
{
    // The marks alternate between opening and closing, so a third one stays open.
    EXPECT_EQ(ConvertBoldToggles("a\\bb\\bc\\bd"), "a<B>b</B>c<B>d");
    Strings pieces;
    // Tags match in either case. A leading tag gives an empty first piece, which keeps the bold
    // pieces at odd positions; the trailing tag adds no piece.
    SplitAtBoldMarks("<B>x</b>y<b>", pieces);
    ASSERT_EQ(pieces.GetCount(), 3);
    EXPECT_EQ(pieces.GetAt(0), "");
    EXPECT_EQ(pieces.GetAt(1), "x");
    EXPECT_EQ(pieces.GetAt(2), "y");
    EXPECT_EQ(FormatBgColorAttribute(0x0000FF), "bgcolor=\"#FF0000\"");
    EXPECT_EQ(FormatBgColorAttribute(-1), "");
}
