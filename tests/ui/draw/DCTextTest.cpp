/*
 * Checks where text lands, how wide it measures and how it is cut to fit an owner-drawn item, then
 * the item state and the unit and geometry helpers. Placement is judged from the bounding box of
 * dark pixels with a small tolerance, since exact glyph shapes depend on the font. Widths are
 * compared with each other or with the platform's own measure instead of fixed numbers.
 */
#include "DrawingTestSupport.h"

#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"
#include "ui/draw/ScreenDC.h"

#include "core/text/String.h"
#include "platform/gdi/DeviceContext.h"

#include <climits>

namespace
{
// The bounding box of the dark pixels.
struct Box
{
    // Starts inside out, so the first dark pixel sets all four sides. With no dark pixel left
    // stays greater than right, which the tests assert against before using the box.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
};

// All four sides are inclusive, unlike a platform::Rect: right and bottom are the last dark column
// and row. A pixel is dark when red, green and blue are each below 128; alpha is ignored.
Box DarkBox(const platform::Bitmap& b)
{
    Box box;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
        {
            const std::uint32_t p = b.GetPixel(x, y);
            if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128)
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}
} // namespace

TEST_F(DrawingTest, HorizontalTextSitsOnItsBaseline)
{
    for (bool gdiPlus : {true, false})
    {
        SCOPED_TRACE(gdiPlus ? "GDI+" : "GDI");
        auto dc = WhiteDC(120, 60, gdiPlus);
        Font font("Arial", 20, 0);
        dc->DrawText(font, 0, "HHH", 10, 40);
        const Box box = DarkBox(Pixels(*dc));
        ASSERT_LE(box.left, box.right);
        EXPECT_GE(box.left, 10);
        // The baseline is y = 40, so the last row of an H is about 39.
        EXPECT_NEAR(box.bottom, 39, 2);
        EXPECT_LT(box.top, 30);
        // DrawText must release the font as often as it acquires it.
        EXPECT_EQ(font.GetUseCount(), 0);
    }
}

TEST_F(DrawingTest, TextWithNoColourDrawsNothingInGdiPlusMode)
{
    auto dc = WhiteDC(60, 40, true);
    Font font("Arial", 12, 0);
    // Colour -1 means no colour; the same must hold for the fill when drawing through the SVG
    // interface below.
    dc->DrawText(font, -1, "HHH", 5, 30);
    EXPECT_EQ(CountPixels(Pixels(*dc), IsWhite), 60 * 40);
    SVG& svg = *dc;
    svg.SetFill(-1);
    svg.SetFont("Arial", 12, 0);
    svg.DrawText("HHH", 3, 5, 5);
    EXPECT_EQ(CountPixels(Pixels(*dc), IsWhite), 60 * 40);
}

TEST_F(DrawingTest, RotatedTextRisesFromItsOrigin)
{
    for (bool gdiPlus : {true, false})
    {
        SCOPED_TRACE(gdiPlus ? "GDI+" : "GDI");
        auto dc = WhiteDC(80, 120, gdiPlus);
        Font font("Arial", 20, 0);
        // The handle made with the angle is the one the drawing uses.
        font.AcquireWithEscapement(900);
        dc->DrawText(font, 0, "HHHH", 40, 100);
        font.Release();
        const Box box = DarkBox(Pixels(*dc));
        ASSERT_LE(box.left, box.right);
        // Rising: the text runs up from y = 100, glyphs standing left of the baseline x = 40.
        EXPECT_LE(box.bottom, 101);
        EXPECT_LT(box.top, 60);
        EXPECT_NEAR(box.right, 39, 2);
        EXPECT_LT(box.left, 30);
    }
}

TEST_F(DrawingTest, MeasureTextWidthCountsTrailingBlanks)
{
    auto dc = WhiteDC(10, 10, true);
    Font font("Arial", 10, 0);
    const int trailing = dc->MeasureTextWidth(font, "ab  ");
    // The same characters in another order: blanks at the end must count as much as blanks in
    // front.
    EXPECT_EQ(trailing, dc->MeasureTextWidth(font, "  ab"));
    EXPECT_GT(trailing, dc->MeasureTextWidth(font, "ab"));
    dc->SetGdiPlusMode(false);
    EXPECT_GT(dc->MeasureTextWidth(font, "abc"), dc->MeasureTextWidth(font, "ab"));
    EXPECT_EQ(dc->MeasureTextWidth(font, ""), 0);
}

TEST_F(DrawingTest, ScreenDCMeasuresAsTheScreen)
{
    ScreenDC screen;
    screen.SetGdiPlusMode(false);
    Font font("Arial", 10, 0);
    platform::DeviceContext* context = GetScreenDeviceContext();
    ASSERT_NE(context, nullptr);
    platform::FontHandle previous = context->SelectFont(PlatformFont(font.Acquire()));
    const int expected = context->GetTextExtent("Quorin").cx;
    // The old font goes back before the release, since the last release deletes the handle and the
    // context must not still have it selected.
    context->SelectFont(previous);
    font.Release();
    EXPECT_GT(expected, 0);
    EXPECT_EQ(screen.MeasureTextWidth(font, "Quorin"), expected);
}

TEST_F(DrawingTest, ItemTextTooWideEndsInDotsAndFits)
{
    auto surface = platform::Bitmap::Create(200, 20);
    auto context = platform::DeviceContext::CreateForBitmap(surface);
    OwnerDrawItem item{1, 2, 0, context.get(), {0, 0, 84, 20}};
    DC dc(item, false);
    Font font("Arial", 10, 0);
    const String text("Une question dont le texte est bien trop long");
    const int width = 80; // the item less 2 on each side
    const String shown = dc.FitItemText(text, font, width);
    ASSERT_GE(shown.GetLength(), 3);
    EXPECT_STREQ(shown.GetText() + shown.GetLength() - 3, "...");
    EXPECT_LE(dc.MeasureTextWidth(font, shown), width);
    EXPECT_STREQ(dc.FitItemText("Oui", font, width).GetText(), "Oui");

    // The fill is wider than the 84 pixel item, so text running past the item would show as dark
    // pixels against white.
    dc.FillRectangle({0, 0, 200, 20}, 0xFFFFFF);
    dc.DrawItemText(text, font, 0, 100, 0);
    const Box box = DarkBox(*surface);
    ASSERT_LE(box.left, box.right);
    EXPECT_GE(box.left, 2);
    // The item ends at 84, less the margin of 2.
    EXPECT_LE(box.right, 82);
}

TEST_F(DrawingTest, OwnerDrawnItemTakesStateFromItsRecord)
{
    auto context = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(10, 10));
    struct Case
    {
        unsigned state;
        bool selected, disabled, focus;
    };
    // State bits: 1 selected, 4 disabled, 16 focus. 21 = 16 + 4 + 1 sets all three.
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {4, false, true, false},
                          {16, false, false, true}, {21, true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        DC dc(OwnerDrawItem{7, 3, c.state, context.get(), {1, 2, 9, 8}}, true);
        EXPECT_EQ(dc.IsItemSelected(), c.selected);
        EXPECT_EQ(dc.IsItemDisabled(), c.disabled);
        EXPECT_EQ(dc.HasItemFocus(), c.focus);
        EXPECT_EQ(dc.GetItemRect(), (platform::Rect{1, 2, 9, 8}));
    }
}

TEST_F(DrawingTest, UnitsAndGeometryHelpers)
{
    auto context = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(4, 4), 96);
    // 254 tenths of a millimetre are one inch, so 96 pixels at 96 dpi.
    EXPECT_EQ(MmTenthsToPixelsX(254, *context), 96);
    EXPECT_EQ(MmTenthsToPixelsY(254, *context), 96);
    EXPECT_EQ(PixelsToMmTenthsX(96, *context), 254);
    EXPECT_EQ(PixelsToMmTenthsY(96, *context), 254);
    // Rounded to nearest: 1 * 96 / 254 = 0.38 gives 0, and 2 * 96 / 254 = 0.76 gives 1.
    EXPECT_EQ(MmTenthsToPixelsX(1, *context), 0);
    EXPECT_EQ(MmTenthsToPixelsX(2, *context), 1);

    const platform::Rect r{0, 0, 100, 50};
    // The centre is (50, 25) and the radii are 50 and 25. Angles run counterclockwise on screen,
    // so a quarter turn gives the top, y = 0. The last argument scales the radii: at half a turn
    // with 10, x = 50 - 10 * 50 = -450.
    EXPECT_EQ(PointOnEllipse(r, 0, 1), (platform::Point{100, 25}));
    EXPECT_EQ(PointOnEllipse(r, 3.14159265358979 / 2, 1), (platform::Point{50, 0}));
    EXPECT_EQ(PointOnEllipse(r, 3.14159265358979, 10), (platform::Point{-450, 25}));
    platform::Rect swapped{10, 20, 0, 5};
    // Each axis is put in order by itself: 10 and 0 swap, and so do 20 and 5.
    NormalizeRect(swapped);
    EXPECT_EQ(swapped, (platform::Rect{0, 5, 10, 20}));
    platform::Rect sized;
    SetRectFromSize(sized, 3, 4, 5, 6);
    EXPECT_EQ(sized, (platform::Rect{3, 4, 8, 10}));
    platform::Point p{1, 2};
    OffsetPoint(p, 3, -4);
    EXPECT_EQ(p, (platform::Point{4, -2}));
}
