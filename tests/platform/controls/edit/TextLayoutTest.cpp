/*
 * Checks how TextLayout splits a text into lines and how offsets, pixels and tab stops convert.
 * The line test measures with a font, so it asserts relations between neighbouring lines rather
 * than exact widths. The conversion tests use hand-written edges and stops and need no device
 * context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "platform/controls/edit/TextLayout.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

using namespace platform;
using namespace platform::controls;

namespace {

// A fixed font height and face give the cases the same measure. The caller owns the context and
// keeps it alive while layouts use it.
std::unique_ptr<DeviceContext> Measuring()
{
    auto dc = DeviceContext::CreateScreen();
    LogFont font;
    font.height = -13;
    font.faceName = "DejaVu Sans";
    dc->SelectFont(CreateFontIndirect(font));
    return dc;
}

ParagraphLook Plain(int) { return ParagraphLook{}; }

// Whatever the text and the width: the lines follow each other without gap
// or overlap, each moves forward, paragraphs count the hard breaks, and a
// wrapped line fits unless it is a single character.
TEST(TextLayout, LinesCoverTheTextInOrder)
{
    struct Case
    {
        const char* name;
        std::string text;
        int width;
    };
    const Case cases[] = {
        {"empty", "", 100},
        {"only breaks", "\r\n\n\r\n", 100},
        {"no wrap", "un deux trois quatre cinq six sept", 0},
        {"narrow", "un deux trois quatre cinq six sept", 40},
        {"one pixel", "abc def", 1},
        {"blanks only", std::string(200, ' '), 30},
        {"tabs", "a\tb\tc\td\te\tf\tg\th", 50},
        {"long word", std::string(300, 'w') + " fin", 70},
        {"lone line feeds", "un\ndeux trois quatre\ncinq", 45},
        {"carriage return alone", "un\rdeux", 45},
        {"trailing break", "fin\r\n", 45},
    };
    auto dc = Measuring();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextLayout layout(*dc, c.text, c.width, Plain);
        auto lines = layout.AllLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().start, 0);
        EXPECT_TRUE(lines.back().last);
        EXPECT_EQ(lines.back().next, static_cast<int>(c.text.size()));
        // Hard breaks passed so far. A wrapped line leaves the count alone, so its continuation
        // must report the same paragraph.
        int breaks = 0;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            SCOPED_TRACE(i);
            const TextLine& l = lines[i];
            EXPECT_LE(l.start, l.end);
            EXPECT_LE(l.end, l.next);
            EXPECT_EQ(l.paragraph, breaks);
            EXPECT_EQ(l.last, i + 1 == lines.size());
            if (i + 1 < lines.size())
            {
                EXPECT_EQ(lines[i + 1].start, l.next);
                EXPECT_GT(l.next, l.start);
            }
            if (l.wrapped)
            {
                EXPECT_EQ(l.end, l.next);
                // Its trailing blanks hang past the width; a single character may not fit at all.
                std::string shown = c.text.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.end - l.start));
                // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the
                // string is emptied and the width check skipped.
                shown.erase(shown.find_last_not_of(" \t") + 1);
                if (shown.size() > 1)
                {
                    EXPECT_LE(l.width, c.width);
                }
            }
            else if (!l.last)
            {
                // An unwrapped line before the last must end in a line feed, so the lone carriage
                // return in "un\rdeux" is no hard break.
                EXPECT_EQ(c.text[static_cast<size_t>(l.next) - 1], '\n');
                ++breaks;
            }
            std::vector<int> ends = layout.Ends(l);
            ASSERT_EQ(ends.size(), static_cast<size_t>(l.end - l.start));
            EXPECT_TRUE(std::is_sorted(ends.begin(), ends.end()));
        }
    }
}

TEST(TextLayout, OffsetsAndPixelsConvertBothWays)
{
    // Right edges of three characters; the middle of each decides the side. The last spans 20 to
    // 35, middle 27 in whole pixels: x 26 gives offset 2, x 27 gives 3.
    const std::vector<int> ends = {10, 20, 35};
    struct Case
    {
        int x;
        int offset;
    };
    const Case cases[] = {{-5, 0}, {4, 0}, {5, 1}, {14, 1}, {26, 2}, {27, 3}, {100, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(OffsetOfX(ends, c.x), c.offset);
    }
    EXPECT_EQ(XOfOffset(ends, 0), 0);
    EXPECT_EQ(XOfOffset(ends, 2), 20);
    // An offset past the last character is held to the last edge.
    EXPECT_EQ(XOfOffset(ends, 9), 35);
    EXPECT_EQ(XOfOffset({}, 3), 0);
}

TEST(TextLayout, TabStopsAfterTheLastGoByTheInterval)
{
    // A position on a stop moves to the next one. Past 70 the stops are multiples of 50 counted
    // from zero: 70 gives 100, not 120.
    TabStops tabs{{30, 70}, 50};
    const int xs[] = {0, 29, 30, 69, 70, 99, 100};
    const int next[] = {30, 30, 70, 70, 100, 100, 150};
    for (size_t i = 0; i < std::size(xs); ++i)
    {
        SCOPED_TRACE(xs[i]);
        EXPECT_EQ(tabs.Next(xs[i]), next[i]);
    }
}

} // namespace
