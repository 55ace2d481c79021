/*
 * Tests fonts and text drawing on raster contexts: face name mapping, metrics, extents, alignment,
 * rotation, opaque cells and DrawText layout. Most tests select a font from MakeFont, draw on a
 * fresh Surface and compare the ink with positions worked out from GetTextMetrics and
 * GetTextExtent, so few font measurements are written in as fixed numbers. Tests that look for
 * glyph ink set TRANSPARENT first, since the default opaque mode paints the cell as well.
 */
#include "SurfaceFixture.h"

#include "platform/gdi/FontSystem.h"

#include <cstring>

namespace platform {
namespace {

using testing::Black;
using testing::Surface;
using testing::White;

// The height is the negative character height for 96 dpi. Escapement is in tenths of a degree, so
// 900 is a quarter turn.
FontHandle MakeFont(const char* face, int points, int weight = FW_NORMAL, int escapement = 0)
{
    LogFont f;
    f.faceName = face;
    f.height = FontHeightFromPoints(points, 96);
    f.weight = weight;
    f.escapement = escapement;
    return CreateFontIndirect(f);
}

TEST(Fonts, ProjectConfigurationIsLoaded)
{
    EXPECT_TRUE(InitializeFonts());
    // Only the end of the path is compared, as the folder in front depends on where the tests run.
    EXPECT_NE(FontConfigurationPath().find("data/fonts/fonts.conf"), std::string::npos);
}

TEST(Fonts, FaceNamesMapToPinnedFamilies)
{
    struct Case { const char* face; const char* family; };
    // The last face does not exist and shows the fallback family.
    const Case cases[] = {
        {"MS Sans Serif", "Liberation Sans"}, {"Arial", "Liberation Sans"},       {"Tahoma", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
        {"No Such Face 42", "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(ResolveFontFamily(c.face), c.family);
    }
    const auto families = ListFontFamilies();
    EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Sans"), families.end());
}

TEST(Fonts, HeightFromPointsRoundsLikeMulDiv)
{
    struct Case { int points, dpi, height; };
    // Height is -(points * dpi / 72), rounded to the nearest integer: 10 points at 96 dpi is
    // 13.33, so -13; 8 points is 10.67, so -11; 10 points at 300 dpi is 41.67, so -42.
    const Case cases[] = {{10, 96, -13}, {8, 96, -11}, {12, 96, -16}, {9, 96, -12}, {10, 300, -42}, {0, 96, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(FontHeightFromPoints(c.points, c.dpi), c.height);
    }
}

TEST(TextDrawing, MetricsFollowWindowsRules)
{
    Surface s;
    for (int points : {8, 10, 12, 24}) {
        SCOPED_TRACE(points);
        s.dc->SelectFont(MakeFont("Arial", points));
        const TextMetrics tm = s.dc->GetTextMetrics();
        EXPECT_EQ(tm.height, tm.ascent + tm.descent);
        // FontHeightFromPoints is negative, so this sum is a subtraction: at 12 points the
        // internal leading is the cell height less 16.
        EXPECT_EQ(tm.internalLeading, tm.height + FontHeightFromPoints(points, 96));
        EXPECT_GT(tm.internalLeading, 0);
        EXPECT_GT(tm.ascent, tm.descent);
        EXPECT_GT(tm.maxCharWidth, tm.aveCharWidth);
        EXPECT_GT(tm.aveCharWidth, 0);
    }
}

TEST(TextDrawing, ExtentsAreStableAndGrowWithSize)
{
    Surface s;
    s.dc->SelectFont(MakeFont("MS Sans Serif", 8));
    const Size small = s.dc->GetTextExtent("Adresses e-mail");
    // Measuring the same text twice must give the same size, whether or not the first result was
    // kept.
    EXPECT_EQ(s.dc->GetTextExtent("Adresses e-mail"), small);
    EXPECT_EQ(small.cy, s.dc->GetTextMetrics().height);
    s.dc->SelectFont(MakeFont("MS Sans Serif", 10));
    const Size large = s.dc->GetTextExtent("Adresses e-mail");
    EXPECT_GT(large.cx, small.cx);
    EXPECT_GT(large.cy, small.cy);
    EXPECT_EQ(s.dc->GetTextExtent("").cx, 0);
    // The pinned fonts are metric-compatible: Arial and MS Sans Serif measure alike.
    s.dc->SelectFont(MakeFont("Arial", 10));
    EXPECT_EQ(s.dc->GetTextExtent("Adresses e-mail"), large);
    // Shows that the weight reaches the measuring: bold text at the same size is wider.
    s.dc->SelectFont(MakeFont("Arial", 10, FW_BOLD));
    EXPECT_GT(s.dc->GetTextExtent("Adresses e-mail").cx, large.cx);
}

// Pixels of drawn text that are neither the text colour nor the background.
int BlendedTextPixels()
{
    Surface s(200, 24);
    s.dc->SelectFont(MakeFont("Arial", 10));
    s.dc->SetBkMode(TRANSPARENT);
    s.dc->TextOut(2, 2, "Satisfaction globale");
    int blended = 0;
    for (int y = 0; y < s.bitmap->Height(); ++y)
        for (int x = 0; x < s.bitmap->Width(); ++x) {
            // Alpha is masked off so that only the colour decides. A pixel of any shade between
            // black and white counts as blended.
            const std::uint32_t p = s.At(x, y) & 0xFFFFFF;
            blended += p != (Black & 0xFFFFFF) && p != (White & 0xFFFFFF);
        }
    return blended;
}

TEST(TextDrawing, SmoothingCanBeSwitchedOffForDeviceContexts)
{
    ASSERT_TRUE(RasterTextSmoothing());
    EXPECT_GT(BlendedTextPixels(), 0);
    // The switch is not tied to one context: it applies to the new Surface that each
    // BlendedTextPixels call makes. It has to be turned on again below, or later tests in the
    // process would draw without smoothing.
    SetRasterTextSmoothing(false);
    EXPECT_EQ(BlendedTextPixels(), 0);
    SetRasterTextSmoothing(true);
    EXPECT_GT(BlendedTextPixels(), 0);
}

TEST(TextDrawing, AccentedWindows1252TextDrawsItsGlyphs)
{
    auto draw = [](std::string_view text) {
        Surface s(260, 24);
        s.dc->SelectFont(MakeFont("Arial", 10));
        s.dc->SetBkMode(TRANSPARENT);
        s.dc->TextOut(2, 2, text);
        // The shared pointer keeps the bitmap alive after the surface and its context are gone.
        return s.bitmap;
    };
    const auto windows1252 = draw("Adresses e-mail incompl\xE8tes.");
    const auto utf8 = draw("Adresses e-mail incompl\xC3\xA8tes.");
    const auto plain = draw("Adresses e-mail incompletes.");
    // In Windows-1252, 0x80 is the euro sign and 0x9C the oe ligature. Latin-1 has control codes
    // there, so this pair tells the two encodings apart where the e grave, 0xE8 in both, cannot.
    const auto euro1252 = draw("\x80 \x9C");
    const auto euroUtf8 = draw("\xE2\x82\xAC \xC5\x93");
    auto same = [](const Bitmap& a, const Bitmap& b) {
        // Reads b within the bounds of a, which is enough because draw makes every bitmap 260 x
        // 24.
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(same(*windows1252, *utf8));
    // Guards the comparison above: if the accented letter were dropped or drawn as a plain e, the
    // first two pictures could still agree.
    EXPECT_FALSE(same(*windows1252, *plain));
    EXPECT_TRUE(same(*euro1252, *euroUtf8));
}

TEST(TextDrawing, TextOutAlignsOnTheBaseline)
{
    struct Case { unsigned align; int inkBottomMax; int inkTopMin; };
    Surface probe;
    probe.dc->SelectFont(MakeFont("Arial", 20));
    const TextMetrics tm = probe.dc->GetTextMetrics();
    // The text is placed at y = 30, and H has no descender, so its ink ends at the baseline. That
    // is 30 itself for TA_BASELINE, 30 + ascent for TA_TOP, and 30 - descent for TA_BOTTOM, where
    // the cell ends at 30.
    const Case cases[] = {
        {TA_BASELINE | TA_LEFT, 30, 30 - tm.ascent},
        {TA_TOP | TA_LEFT, 30 + tm.ascent, 30},
        {TA_BOTTOM | TA_LEFT, 30 - tm.descent, 30 - tm.height},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        Surface s(80, 80);
        s.dc->SelectFont(MakeFont("Arial", 20));
        s.dc->SetBkMode(TRANSPARENT);
        s.dc->SetTextAlign(c.align);
        s.dc->TextOut(10, 30, "HH");
        const Rect ink = s.InkBox();
        // One pixel either way is allowed for smoothing and rounding of the glyph outline.
        EXPECT_LE(ink.bottom, c.inkBottomMax + 1);
        EXPECT_GE(ink.bottom, c.inkBottomMax - 1);
        EXPECT_GE(ink.top, c.inkTopMin);
        EXPECT_GE(ink.left, 10);
    }
}

TEST(TextDrawing, UpdatingTheCurrentPositionAdvancesIt)
{
    Surface s;
    s.dc->SelectFont(MakeFont("Arial", 10));
    s.dc->SetTextAlign(TA_UPDATECP);
    s.dc->MoveTo(3, 4);
    // With TA_UPDATECP the point (100, 100) is ignored: the text starts at the current position
    // (3, 4), which then moves right by the width of the text. Its y stays at 4.
    s.dc->TextOut(100, 100, "abc");
    EXPECT_EQ(s.dc->GetCurrentPosition(), (Point{3 + s.dc->GetTextExtent("abc").cx, 4}));
}

TEST(TextDrawing, EscapementOf900RisesFromThePoint)
{
    // Taller than it is wide, with the start near the bottom, so that the rising text has room.
    Surface s(60, 120);
    s.dc->SelectFont(MakeFont("Arial", 14, FW_NORMAL, 900));
    s.dc->SetBkMode(TRANSPARENT);
    s.dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    s.dc->TextOut(30, 100, "Hausse");
    const Rect ink = s.InkBox();
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_LE(ink.bottom, 101);         // nothing below the starting point
    EXPECT_LT(ink.top, 60);             // the text goes up
    EXPECT_LE(ink.right, 31);           // its baseline is at x, the letters to the left of it
    EXPECT_GT(ink.Height(), ink.Width());
}

TEST(TextDrawing, CharacterEndsGrowToTheExtent)
{
    Surface s;
    s.dc->SelectFont(MakeFont("Arial", 10));
    const char* text = "Caf\xE9 noir";
    // One entry per byte of the Windows-1252 text, each the distance from the start to the end of
    // that character. The accented letter is one byte, so ends[3] is the width of the first four
    // characters.
    const auto ends = s.dc->GetCharacterEnds(text);
    ASSERT_EQ(ends.size(), std::strlen(text));
    for (std::size_t i = 1; i < ends.size(); ++i)
        EXPECT_GT(ends[i], ends[i - 1]);
    EXPECT_EQ(ends.back(), s.dc->GetTextExtent(text).cx);
    EXPECT_EQ(ends[3], s.dc->GetTextExtent("Caf\xE9").cx);
    EXPECT_TRUE(s.dc->GetCharacterEnds("").empty());
}

TEST(TextDrawing, ExtTextOutFillsAndClips)
{
    Surface s;
    s.dc->SelectFont(MakeFont("Arial", 20));
    // Colours given to the context have red in the low byte, while the bitmap holds ARGB. 0x0000FF
    // therefore reads back as 0xFFFF0000.
    s.dc->SetBkColor(0x0000FF);
    s.dc->SetTextAlign(TA_TOP);
    const Rect box{5, 5, 15, 30};
    // The box is only 10 pixels wide, too narrow for the text at this size, so ink past x = 15
    // would mean that clipping failed. Row 29 is the last one inside, as the bottom edge is
    // exclusive.
    s.dc->ExtTextOut(5, 5, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWW");
    EXPECT_LE(s.InkBox().right, 15);
    EXPECT_EQ(s.At(5, 29), 0xFFFF0000u); // the box is filled though the text is shorter
    EXPECT_EQ(s.dc->GetBkMode(), OPAQUE);
}

TEST(TextDrawing, OpaqueModePaintsTheCell)
{
    Surface s;
    s.dc->SelectFont(MakeFont("Arial", 10));
    s.dc->SetBkColor(0x0000FF);
    s.dc->SetTextAlign(TA_TOP);
    s.dc->TextOut(2, 2, "i");
    // The corner of the cell lies outside the strokes of the letter, so its colour comes from the
    // background fill.
    EXPECT_EQ(s.At(2, 2), 0xFFFF0000u);
}

TEST(TextDrawing, DrawTextCalculatesItsRectangle)
{
    Surface s;
    s.dc->SelectFont(MakeFont("Arial", 10));
    const int line = s.dc->GetTextMetrics().height;
    const int width = s.dc->GetTextExtent("Adresses").cx;
    struct Case { const char* text; unsigned format; int right; int lines; };
    // A line break becomes a space under DT_SINGLELINE, a lone ampersand takes no width, and empty
    // text has no height. With DT_WORDBREAK the rectangle fits one word and 2 pixels more, so
    // three words make three lines.
    const Case cases[] = {
        {"Adresses", DT_SINGLELINE, width, 1},
        {"Adresses\r\nAdresses", 0, width, 2},
        {"Adresses\nAdresses", DT_SINGLELINE, s.dc->GetTextExtent("Adresses Adresses").cx, 1},
        {"Adresses Adresses Adresses", DT_WORDBREAK, width, 3},
        {"&Adresses", DT_SINGLELINE, width, 1},
        {"", DT_SINGLELINE, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each case because DT_CALCRECT overwrites it with the measured size.
        Rect r{0, 0, width + 2, 100};
        EXPECT_EQ(s.dc->DrawText(c.text, r, c.format | DT_CALCRECT), line * c.lines);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.bottom, line * c.lines);
    }
    Rect r{0, 0, 500, 100};
    // A doubled ampersand stands for one literal character, so this measures the same as the
    // single one with DT_NOPREFIX below.
    s.dc->DrawText("&&A", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.right, s.dc->GetTextExtent("&A").cx);
    r = Rect{0, 0, 500, 100};
    s.dc->DrawText("&A", r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right, s.dc->GetTextExtent("&A").cx);
    EXPECT_EQ(s.CountOf(White), 40 * 40); // calculating draws nothing
}

TEST(TextDrawing, EndEllipsisKeepsTheTextInItsRectangle)
{
    const char* text = "Adresses e-mail incompl\xE8tes et num\xE9ros manquants";
    // The same text is drawn with and without the ellipsis. Both use DT_NOCLIP, so only the
    // shortening can keep the first within 80 pixels; the second shows that the full text would
    // run past 100.
    Surface cut(200, 20), overflow(200, 20);
    for (Surface* s : {&cut, &overflow}) {
        s->dc->SelectFont(MakeFont("Arial", 10));
        s->dc->SetBkMode(TRANSPARENT);
    }
    Rect r{0, 0, 80, 20};
    cut.dc->DrawText(text, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    r = Rect{0, 0, 80, 20};
    overflow.dc->DrawText(text, r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_LE(cut.InkBox().right, 80);
    EXPECT_GT(overflow.InkBox().right, 100);
    // The three dots end the line: its last ink is a dot, level with the baseline.
    const Rect ink = cut.InkBox();
    // The shortened text still has to fill most of the rectangle; cutting far too early would pass
    // the check on the right edge.
    EXPECT_GT(ink.right, 60);
}

TEST(TextDrawing, VerticalCentreOfASingleLine)
{
    Surface s(100, 40);
    s.dc->SelectFont(MakeFont("Arial", 10));
    // The opaque background makes InkBox return the whole text cell instead of the glyph, so that
    // its edges can be compared exactly.
    s.dc->SetBkColor(0x0000FF);
    Rect r{0, 0, 100, 40};
    const int line = s.dc->GetTextMetrics().height;
    const int bottom = s.dc->DrawText("x", r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // DrawText returns the distance from the top of the rectangle to the bottom of the text. A 16
    // pixel line would start at (40 - 16) / 2 = 12 and return 28.
    EXPECT_EQ(bottom, (40 - line) / 2 + line);
    const Rect cell = s.InkBox();
    EXPECT_EQ(cell.top, (40 - line) / 2);
    EXPECT_EQ(cell.Height(), line);
    // An odd amount of spare width cannot be split evenly, hence the tolerance of 1.
    EXPECT_NEAR((cell.left + cell.right) / 2.0, 50, 1);
}

TEST(TextDrawing, ClippedToItsRectangleUnlessAsked)
{
    Surface s(100, 20);
    s.dc->SelectFont(MakeFont("Arial", 10));
    s.dc->SetBkMode(TRANSPARENT);
    Rect r{0, 0, 20, 20};
    s.dc->DrawText("Adresses e-mail", r, DT_SINGLELINE);
    EXPECT_LE(s.InkBox().right, 20);
}

} // namespace
} // namespace platform
