/*
 * Tests the pens, brushes and fonts of the drawing code against the platform objects behind their
 * handles. A drawing object gets its handle on the first Acquire and gives it up when the last
 * Release balances it, and the tests look the handle up in between to compare the description.
 * DrawingTest supplies a started environment with a handle factory, while one test removes the
 * factory and draws without it. Every Acquire must be paired with a Release, or later counts of
 * live handles would be off.
 */
#include "DrawingTestSupport.h"

#include "ui/draw/Brush.h"
#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"
#include "ui/draw/ScreenDC.h"

TEST_F(DrawingTest, PlatformHandlesLiveWhileAcquired)
{
    PlatformHandleFactory* factory = GetPlatformHandleFactory();
    ASSERT_NE(factory, nullptr);
    // Handles are counted against this start value, so objects held elsewhere don't matter.
    const int before = factory->LiveHandleCount();
    Pen pen(0x0000FF, 0, 3);
    GDIHandle handle = pen.Acquire();
    // A second Acquire returns the same handle and raises only the use count, so two releases are
    // needed below.
    EXPECT_EQ(pen.Acquire(), handle);
    ASSERT_NE(PlatformPen(handle), nullptr);
    EXPECT_EQ(PlatformPen(handle)->Description().style, 6); // inside frame
    EXPECT_EQ(PlatformPen(handle)->Description().width, 3);
    // The description carries 0x02 in the top byte above the colour 0x0000FF.
    EXPECT_EQ(PlatformPen(handle)->Description().color, 0x020000FFu);
    EXPECT_EQ(factory->LiveHandleCount(), before + 1);
    // Release answers 0 while the object is still held and 1 when it gave up the handle. After
    // that, looking up the old handle yields null.
    EXPECT_EQ(pen.Release(), 0);
    EXPECT_EQ(pen.Release(), 1);
    EXPECT_EQ(factory->LiveHandleCount(), before);
    EXPECT_EQ(PlatformPen(handle), nullptr);
    // A handle of another kind is not taken for a pen.
    Brush brush(0x00FF00);
    GDIHandle brushHandle = brush.Acquire();
    EXPECT_EQ(PlatformPen(brushHandle), nullptr);
    ASSERT_NE(PlatformBrush(brushHandle), nullptr);
    EXPECT_EQ(PlatformBrush(brushHandle)->Description().color, 0x0200FF00u);
    brush.Release();
}

// Broken lines exist in GDI only for pens one pixel wide, so the width of 7 is replaced by 1 to
// keep the style.
TEST_F(DrawingTest, BrokenPenIsCreatedOnePixelWide)
{
    for (int style = 1; style <= 4; ++style)
    {
        SCOPED_TRACE(style);
        Pen pen(0, style, 7);
        platform::PenHandle object = PlatformPen(pen.Acquire());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Description().style, style);
        EXPECT_EQ(object->Description().width, 1);
        pen.Release();
    }
}

TEST_F(DrawingTest, FontOfTenPointsIsThirteenPixelsHigh)
{
    Font font("Arial", 10, FontStyleBold | FontStyleItalic);
    platform::FontHandle object = PlatformFont(font.Acquire());
    ASSERT_NE(object, nullptr);
    // 10 points at 96 dpi are 10 * 96 / 72 = 13.3 pixels, rounded to 13. The minus sign asks for
    // the character height without the internal leading.
    EXPECT_EQ(object->Description().height, -13);
    EXPECT_EQ(object->Description().weight, 700);
    EXPECT_TRUE(object->Description().italic);
    EXPECT_EQ(object->Description().faceName, "Arial");
    font.Release();
    EXPECT_EQ(font.GetHandle(), nullptr);
}

TEST_F(DrawingTest, FontReadBackFromAHandle)
{
    struct Case
    {
        int height;
        int weight;
        int size;
        int style;
    };
    // Heights convert back by 72 / 96 with the sign turned, so -16 gives 12 and 16 gives -12. A
    // weight of 600 isn't yet bold, but 700 is.
    const Case cases[] = {{-16, 400, 12, 0}, {-16, 600, 12, 0}, {-16, 700, 12, FontStyleBold}, {16, 400, -12, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height * 1000 + c.weight);
        FontCreation creation;
        creation.face = "Times New Roman";
        creation.height = c.height;
        creation.weight = c.weight;
        GDIHandle handle = GetPlatformHandleFactory()->CreateFont(creation);
        Font font = Font::FromHandle(handle);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.style, c.style);
        EXPECT_STREQ(font.face.GetText(), "Times New Roman");
        // The answer 1 shows that the handle still existed: reading a font from it neither deleted
        // it nor took it over.
        EXPECT_EQ(GetPlatformHandleFactory()->DeleteHandle(handle), 1);
    }
}

// The angle, in tenths of a degree, counts only when the handle is created. While the font is
// held, asking for 900 returns the existing upright handle. Both uses must be released before the
// angle can take effect.
TEST_F(DrawingTest, RotatedAcquireOnAHeldFontKeepsItsAngle)
{
    Font font("Arial", 10, 0);
    GDIHandle first = font.Acquire();
    GDIHandle second = font.AcquireWithEscapement(900);
    EXPECT_EQ(first, second);
    EXPECT_EQ(PlatformFont(second)->Description().escapement, 0);
    font.Release();
    font.Release();
    GDIHandle rotated = font.AcquireWithEscapement(900);
    EXPECT_EQ(PlatformFont(rotated)->Description().escapement, 900);
    font.Release();
}

TEST_F(DrawingTest, TextMetricsLeaveAFreeFontWithoutHandle)
{
    Font font("Arial", 10, 0);
    const platform::TextMetrics metrics = GetFontTextMetrics(font);
    EXPECT_GT(metrics.ascent, 0);
    EXPECT_GT(metrics.height, metrics.ascent);
    // Measuring may need a handle for a while, but a font that was free before must be free again
    // afterwards.
    EXPECT_EQ(font.GetHandle(), nullptr);
    EXPECT_EQ(font.GetUseCount(), 0);
    EXPECT_EQ(GetFontAscentAboveLeading(font), metrics.ascent - metrics.internalLeading);
}

TEST_F(DrawingTest, SharedObjectsExist)
{
    EXPECT_EQ(GetBlackPen().color, 0);
    EXPECT_EQ(GetBlackPen().width, 0);
    EXPECT_STREQ(GetUIFont().face.GetText(), "MS Sans Serif");
    EXPECT_EQ(GetUIFont().size, 8);
    EXPECT_EQ(GetUIBoldFont().style, FontStyleBold);
    EXPECT_NE(GetScreenDeviceContext(), nullptr);
}

TEST(DrawingWithoutStart, DescriptionsStillDraw)
{
    // No factory and no screen: the drawing code makes its objects itself.
    // (A test before this one may have left the program's factory installed.)
    struct Reinstall
    {
        GDIHandleFactory* factory;
        ~Reinstall() { Service<GDIHandleFactory>::Install(factory); }
    } reinstall{Service<GDIHandleFactory>::Install(nullptr)};
    DC dc(20, 20);
    dc.FillRectangle({0, 0, 20, 20}, 0xFFFFFF);
    dc.SetGdiPlusMode(false);
    Pen pen(0, 0, 1);
    dc.FillDrawRectangle({2, 2, 8, 8}, 0x0000FF, pen);
    Font font("Arial", 10, 0);
    dc.DrawText(font, 0, "Hi", 10, 18);
    const platform::Bitmap& b = *dc.GetBitmap();
    EXPECT_EQ(b.GetPixel(2, 5) & 0xFFFFFF, 0u);
    // The fill colour 0x0000FF is red with the red byte lowest, while bitmap pixels have red
    // highest, hence 0xFF0000.
    EXPECT_EQ(b.GetPixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pen.GetUseCount(), 0);
    EXPECT_EQ(font.GetUseCount(), 0);
    ScreenDC screen;
    EXPECT_GE(screen.MeasureTextWidth(font, "Hi"), 0);
}

// Equal brushes aren't shared, so deleting the first leaves the second usable. Deleting a handle
// twice answers 0 the second time.
TEST_F(DrawingTest, HollowBrushesAreDistinctHandles)
{
    PlatformHandleFactory* factory = GetPlatformHandleFactory();
    GDIHandle first = factory->CreateBrush(1, 0, 0);
    GDIHandle second = factory->CreateBrush(1, 0, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(factory->DeleteHandle(first), 1);
    EXPECT_NE(PlatformBrush(second), nullptr);
    EXPECT_EQ(factory->DeleteHandle(second), 1);
    EXPECT_EQ(factory->DeleteHandle(second), 0);
}
