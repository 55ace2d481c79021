/*
 * Draws an object's shadow, handles, tracking ghost, frames and background on a small white bitmap
 * and reads single pixels back. A test either counts the pixels that are no longer white or probes
 * points inside and outside the object's rectangle. The fixture starts the drawing objects and
 * places the object with a margin on every side, so that what is drawn around it still lands on
 * the bitmap.
 */
#include "objects/Object.h"

#include "objects/RenderFlags.h"
#include "tests/objects/MeasuringDC.h"
#include "tests/objects/ObjectTestSupport.h"

#include "platform/image/Bitmap.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<DC> White()
{
    auto dc = std::make_unique<DC>(120, 100);
    dc->FillRectangle({0, 0, 120, 100}, 0xFFFFFF);
    return dc;
}

// The mask leaves out the top byte, so only the colour decides whether a pixel counts.
int CountNonWhite(DC& dc)
{
    const platform::Bitmap& b = *dc.GetBitmap();
    int count = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            count += (b.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return count;
}
} // namespace

class ObjectDrawingTest : public ObjectsDrawingTest
{
protected:
    // Declared before the object, which takes its address on construction.
    FakeSheet sheet;
    TestObject object{&sheet, KindTextBox};
    void SetUp() override
    {
        // The base has to run too, as it starts the drawing objects.
        ObjectsDrawingTest::SetUp();
        object.rect = {20, 20, 80, 60};
    }
};

TEST_F(ObjectDrawingTest, ShadowOfFrameStyleSevenIsStoredAsSixAndNotDrawn)
{
    auto dc = White();
    object.border.Copy({0, 7, 1});
    object.DrawShadow(*dc);
    EXPECT_EQ(object.border.style, FrameHidden);
    EXPECT_EQ(CountNonWhite(*dc), 0);
    // The same call with a style that has a shadow, to show that the empty bitmap above was due to
    // the style. The object ends at x = 80, so a shadow moved by 3 covers the pixel at 81.
    object.border.Copy({0, FrameRoundedShadow, 1});
    object.DrawShadow(*dc);
    EXPECT_GT(CountNonWhite(*dc), 0);
    EXPECT_NE(dc->GetBitmap()->GetPixel(81, 58) & 0xFFFFFF, 0xFFFFFFu); // the shadow, 3 pixels off
    EXPECT_EQ(dc->GetBitmap()->GetPixel(50, 40) & 0xFFFFFF, 0xFFFFFFu); // the object's own place
}

TEST_F(ObjectDrawingTest, HandlesOnlyWhenSelectedAndNotForOutput)
{
    auto dc = White();
    object.DrawHandles(*dc);
    EXPECT_EQ(CountNonWhite(*dc), 0);
    object.selected = 1;
    {
        // Output rendering lasts for this block only; the same call after it must draw.
        ScopedOutputRendering output;
        object.DrawHandles(*dc);
    }
    EXPECT_EQ(CountNonWhite(*dc), 0);
    object.DrawHandles(*dc);
    const platform::Bitmap& b = *dc->GetBitmap();
    // The handle is dark at its corner and white 3 pixels further in, so it is an outlined box and
    // not a solid one.
    const platform::Rect handle = object.GetHandleRect(8);
    EXPECT_LT(b.GetPixel(handle.left, handle.top) & 0xFF, 0x80u);
    EXPECT_EQ(b.GetPixel(handle.left + 3, handle.top + 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(b.GetPixel(50, 40) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ObjectDrawingTest, GhostOfTheTrackedRectangle)
{
    auto dc = White();
    // No tracked rectangle has been set yet, so nothing may appear.
    object.DrawTrackingGhost(*dc);
    EXPECT_EQ(CountNonWhite(*dc), 0);
    object.trackRect = {30, 30, 60, 50};
    object.DrawTrackingGhost(*dc);
    const std::uint32_t inside = dc->GetBitmap()->GetPixel(45, 40);
    EXPECT_GT(inside & 0xFF, (inside >> 16) & 0xFF); // bluish: more blue than red
    EXPECT_EQ(dc->GetBitmap()->GetPixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ObjectDrawingTest, FramesByStyle)
{
    for (int style : {FrameNone, FramePlain, FrameDotted, FrameShadowLine, FrameRounded, FrameHidden})
    {
        SCOPED_TRACE(style);
        auto dc = White();
        object.border.Copy({0, style, 1});
        object.DrawBorder(*dc, object.rect);
        // These two styles leave the bitmap untouched; the others must mark it, but never fill the
        // middle of the object.
        const bool drawn = style != FrameNone && style != FrameHidden;
        EXPECT_EQ(CountNonWhite(*dc) > 0, drawn);
        EXPECT_EQ(dc->GetBitmap()->GetPixel(50, 40) & 0xFFFFFF, 0xFFFFFFu);
    }
    auto dc = White();
    // A colour of -1 suppresses the frame even for a style that is otherwise drawn.
    object.border.Copy({-1, FramePlain, 1});
    object.DrawBorder(*dc, object.rect);
    EXPECT_EQ(CountNonWhite(*dc), 0);
}

TEST_F(ObjectDrawingTest, AVeiledObjectTakesTheSheetsOwnColourElseTheSystemWindowColour)
{
    // The system colour is shared by the whole process, so it is kept here and put back at the
    // end. The checks in between are EXPECTs, which don't leave the test early.
    const platform::ColorRef window = platform::GetSysColor(platform::COLOR_WINDOW);
    platform::SetSysColor(platform::COLOR_WINDOW, 0x30A060);
    // Colours are set with red in the low byte and read back with red in the high one: 0x30A060
    // becomes 0x60A030, and 0x2040C0 becomes 0xC04020.
    struct Case
    {
        bool own;
        std::uint32_t expected; // as the surface holds it: red in the high byte
    } cases[] = {{false, 0x60A030}, {true, 0xC04020}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.own);
        sheet.ownBackground = c.own;
        sheet.backgroundColour = 0x2040C0;
        auto dc = White();
        object.EraseBackground(*dc);
        // A 50-percent hatch: one of two neighbouring pixels carries the colour.
        const platform::Bitmap& b = *dc->GetBitmap();
        const bool first = (b.GetPixel(40, 40) & 0xFFFFFF) == c.expected;
        EXPECT_TRUE(first || (b.GetPixel(41, 40) & 0xFFFFFF) == c.expected)
            << std::hex << b.GetPixel(40, 40) << " " << b.GetPixel(41, 40);
        EXPECT_EQ(b.GetPixel(5, 5) & 0xFFFFFF, 0xFFFFFFu); // outside the object
    }
    platform::SetSysColor(platform::COLOR_WINDOW, window);
}
