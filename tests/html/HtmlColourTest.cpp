/*
 * Checks the conversion between colour numbers and their HTML text in both directions, and the CSS
 * font text built from face, size, flags and colour. A colour number holds red in its low byte and
 * blue in its third, the reverse of "#RRGGBB", so the tables have to be read with those bytes
 * swapped.
 */
#include "html/HtmlColour.h"

#include <gtest/gtest.h>

namespace
{

TEST(HtmlColour, FormatPutsRedFirst)
{
    // The low byte 0xCD is red and is written first, followed by 0x5C for green and 0x5C for blue.
    EXPECT_EQ(std::string(FormatHtmlColour(0x5C5CCD).GetText()), "#CD5C5C");
    EXPECT_EQ(std::string(FormatHtmlColour(0).GetText()), "#000000");
    EXPECT_EQ(std::string(FormatHtmlColour(0x0000FF).GetText()), "#FF0000");
}

TEST(HtmlColour, ParseTable)
{
    struct Case
    {
        const char* text;
        bool ok;
        std::uint32_t colour;
    };
    // Names match in any case. "#FF" is read as the number 0x0000FF, whose low digits are blue,
    // hence 0xFF0000; seven digits are refused.
    const Case cases[] = {
        {"indianred", true, 0x5C5CCD},
        {"#cd5c5c", true, 0x5C5CCD},
        {"#FF0000", true, 0x0000FF},
        {"IndianRed", true, 0x5C5CCD},
        {"Aqua", true, 0xFFFF00},
        {"cyan", true, 0xFFFF00},
        {"YellowGreen", true, 0x32CD9A},
        {"LightGoldenRodYellow", true, 0xD2FAFA},
        {"#FF", true, 0xFF0000},
        {"nosuchcolour", false, 0},
        {"#", false, 0},
        {"#12345G", false, 0},
        {"#1234567", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A marker that no case expects, to show that a failed parse leaves the caller's colour
        // untouched.
        std::uint32_t colour = 0xDEADBEEF;
        bool ok = ParseHtmlColor(c.text, colour);
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
            EXPECT_EQ(colour, c.colour);
        else
            EXPECT_EQ(colour, 0xDEADBEEFu);
    }
}

TEST(HtmlColour, CssFontTable)
{
    struct Case
    {
        const char* face;
        int size;
        int flags;
        std::int32_t colour;
        const char* expected;
    };
    // Flag bits add up: 1 bold, 2 italic, 4 underline, 8 line-through, and 12 gives the underline
    // alone. A colour of -1 writes no colour, while 0 is a real black.
    const Case cases[] = {
        {"Times New Roman", 12, 3, -1, "font: bold italic 12pt 'Times New Roman'"},
        {"Arial", 10, 0, -1, "font: 10pt Arial"},
        {"Arial", 9, 4, 0x0000FF, "font: 9pt Arial; color: #FF0000; text-decoration: underline"},
        {"Arial", 9, 8, -1, "font: 9pt Arial; text-decoration: line-through"},
        {"Arial", 9, 12, -1, "font: 9pt Arial; text-decoration: underline"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(std::string(FormatCssFontStyle(c.face, c.size, c.flags, c.colour).GetText()), c.expected);
    }
    // A thread keeps its last styles: asked again, in another order and more
    // often than it keeps (with faces that differ only in length or case),
    // each still gets its own.
    const Case more[] = {
        {"Arial Black", 10, 0, -1, "font: 10pt 'Arial Black'"}, {"arial", 10, 0, -1, "font: 10pt arial"},
        {"Ari", 10, 0, -1, "font: 10pt Ari"},                   {"Arial", 10, 0, 0, "font: 10pt Arial; color: #000000"},
        {"Arial", 10, 1, -1, "font: bold 10pt Arial"},          {"Arial", 11, 0, -1, "font: 11pt Arial"},
    };
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 11; ++i)
        {
            // Alternates between the tables with strides that share no factor with their lengths:
            // round 0 asks for cases 0, more 5, cases 1, more 3, so neighbouring requests differ.
            const Case& c = (i + round) % 2 == 0 ? cases[(i * 3 + round) % 5] : more[(i * 5 + round) % 6];
            SCOPED_TRACE(c.expected);
            EXPECT_EQ(std::string(FormatCssFontStyle(c.face, c.size, c.flags, c.colour).GetText()), c.expected);
        }
    EXPECT_EQ(std::string(FormatCssStyleAttribute("Arial", 10, 1, -1).GetText()), "style=\"font: bold 10pt Arial\"");
}

} // namespace
