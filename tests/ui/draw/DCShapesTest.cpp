/*
 * Checks the shape drawing of DC by painting on small bitmaps and reading back single pixels or
 * pixel counts. Many tests run the same drawing in GDI+ mode and in GDI mode, with SCOPED_TRACE
 * naming the mode in a failure; others look at one mode alone or at a point where the two differ.
 * Filled rectangles leave out their right and bottom edges. Colours go in as 0x00BBGGRR but pixels
 * are read as 0xAARRGGBB, so a red of 0x0000FF comes back as 0xFF0000.
 */
#include "DrawingTestSupport.h"

#include "ui/draw/Pen.h"

#include "platform/gdi/Region.h"

#include <numbers>
#include <vector>

namespace
{
// One drawing mode: the flag is handed to WhiteDC and the name goes into failure messages.
struct ModeCase
{
    const char* name;
    bool gdiPlus;
};
const ModeCase bothModes[] = {{"GDI+", true}, {"GDI", false}};
} // namespace

TEST_F(DrawingTest, FillRectangleCoversLeftToRightMinusOne)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(40, 40, mode.gdiPlus);
        dc->FillRectangle({10, 10, 20, 20}, 0);
        const platform::Bitmap& b = Pixels(*dc);
        for (int i = 0; i < 40; ++i)
        {
            // The rectangle is square and in the same place on both axes, so one test serves the
            // row and the column through 15 and finds all four edges.
            const bool inside = i >= 10 && i <= 19;
            EXPECT_EQ(IsDark(b.GetPixel(i, 15)), inside) << "x " << i;
            EXPECT_EQ(IsDark(b.GetPixel(15, i)), inside) << "y " << i;
        }
    }
}

TEST_F(DrawingTest, DrawRectangleOutlinesFirstAndLastColumns)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(40, 40, mode.gdiPlus);
        Pen pen(0);
        dc->DrawRectangle({10, 10, 20, 20}, pen);
        const platform::Bitmap& b = Pixels(*dc);
        // Asks only that the outline is not white, so a partly covered pixel also passes.
        EXPECT_FALSE(IsWhite(b.GetPixel(10, 15)));
        EXPECT_FALSE(IsWhite(b.GetPixel(19, 15)));
        EXPECT_FALSE(IsWhite(b.GetPixel(15, 10)));
        EXPECT_FALSE(IsWhite(b.GetPixel(15, 19)));
        EXPECT_TRUE(IsWhite(b.GetPixel(15, 15)));
        // Columns 21 and 8 are tested rather than 20 and 9, which leaves the outline one pixel of
        // freedom outside the rectangle.
        EXPECT_TRUE(IsWhite(b.GetPixel(21, 15)));
        EXPECT_TRUE(IsWhite(b.GetPixel(8, 15)));
        // The DC must let go of the pen once the shape is drawn: no use is still counted and no
        // native handle is kept.
        EXPECT_EQ(pen.GetUseCount(), 0);
        EXPECT_EQ(pen.GetHandle(), nullptr);
    }
}

TEST_F(DrawingTest, EmptyPolygonDrawsNothingInAnySlot)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(20, 20, mode.gdiPlus);
        Pen pen(0, 0, 3);
        // An empty list has no first point to start from, so filling, outlining and doing both
        // must each cope with it.
        std::vector<platform::Point> none;
        dc->FillPolygon(none, 0);
        dc->DrawPolygon(none, pen);
        dc->FillDrawPolygon(none, 0, pen);
        // 20 by 20 pixels, all still white.
        EXPECT_EQ(CountPixels(Pixels(*dc), IsWhite), 400);
    }
}

TEST_F(DrawingTest, PolygonFillsTheTriangle)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(20, 20, mode.gdiPlus);
        // The long side runs along x + y = 20. (5, 5) adds up to 10 and is inside; (16, 16) adds
        // up to 32 and is outside.
        std::vector<platform::Point> triangle{{2, 2}, {18, 2}, {2, 18}};
        dc->FillPolygon(triangle, 0);
        const platform::Bitmap& b = Pixels(*dc);
        EXPECT_TRUE(IsDark(b.GetPixel(5, 5)));
        EXPECT_TRUE(IsWhite(b.GetPixel(16, 16)));
    }
}

TEST_F(DrawingTest, SetOriginMovesLogicalZero)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(20, 20, mode.gdiPlus);
        dc->SetOrigin(5, 7);
        // A single logical pixel at zero must land on device (5, 7) and leave the other 399 of 400
        // white.
        dc->FillRectangle({0, 0, 1, 1}, 0);
        const platform::Bitmap& b = Pixels(*dc);
        EXPECT_TRUE(IsDark(b.GetPixel(5, 7)));
        EXPECT_EQ(CountPixels(b, IsWhite), 399);
    }
}

TEST_F(DrawingTest, MappingScalesInBothModes)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(40, 40, mode.gdiPlus);
        // Logical 0..10 onto device 0..20: one logical unit is two pixels.
        dc->SetMapping({0, 0, 10, 10}, {0, 0, 20, 20});
        // Logical 2 to 4 becomes device 4 to 8, so pixels 4 to 7 are dark while 3 and 9 stay
        // white.
        dc->FillRectangle({2, 2, 4, 4}, 0);
        const platform::Bitmap& b = Pixels(*dc);
        EXPECT_TRUE(IsDark(b.GetPixel(4, 4)));
        EXPECT_TRUE(IsDark(b.GetPixel(7, 7)));
        EXPECT_TRUE(IsWhite(b.GetPixel(9, 9)));
        EXPECT_TRUE(IsWhite(b.GetPixel(3, 3)));
    }
}

TEST_F(DrawingTest, LineToTheCurrentPointDrawsNothingAndKeepsIt)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(20, 20, mode.gdiPlus);
        Pen pen(0, 0, 1);
        dc->MoveTo(5, 5);
        // A line of no length must not leave even a dot behind.
        dc->LineTo(5, 5, pen);
        EXPECT_EQ(dc->GetCurrentPoint(), (platform::Point{5, 5}));
        EXPECT_EQ(CountPixels(Pixels(*dc), IsWhite), 400);
        // Shows that the same pen does draw, and that the line starts from the point kept at (5,
        // 5).
        dc->LineTo(15, 5, pen);
        EXPECT_EQ(dc->GetCurrentPoint(), (platform::Point{15, 5}));
        EXPECT_FALSE(IsWhite(Pixels(*dc).GetPixel(10, 5)));
    }
}

TEST_F(DrawingTest, FillRegionWithNoColourFillsNothingInGdiPlusMode)
{
    auto dc = WhiteDC(20, 20, true);
    platform::Region region(platform::Rect{2, 2, 10, 10});
    // A colour of -1 means no fill in this mode. The fill with 0 that follows shows that the
    // region itself would have been visible.
    dc->FillRegion(region, -1);
    EXPECT_EQ(CountPixels(Pixels(*dc), IsWhite), 400);
    dc->FillRegion(region, 0);
    EXPECT_TRUE(IsDark(Pixels(*dc).GetPixel(5, 5)));
    // In GDI mode every colour is drawn: -1 paints white there.
    auto raster = WhiteDC(20, 20, false);
    // Blackened first, because white painted on white would prove nothing.
    raster->FillRectangle({0, 0, 20, 20}, 0);
    raster->FillRegion(region, -1);
    EXPECT_TRUE(IsWhite(Pixels(*raster).GetPixel(5, 5)));
}

TEST_F(DrawingTest, RegionsFollowTheOriginInBothModes)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(20, 20, mode.gdiPlus);
        dc->SetOrigin(5, 5);
        // Two by three pixels make the 6 counted below. Moved by (5, 5) it covers x 5 to 6 and y 5
        // to 7, so (6, 7) is its last pixel.
        platform::Region region(platform::Rect{0, 0, 2, 3});
        dc->FillRegion(region, 0);
        const platform::Bitmap& b = Pixels(*dc);
        EXPECT_EQ(CountPixels(b, IsDark), 6);
        EXPECT_TRUE(IsDark(b.GetPixel(5, 5)));
        EXPECT_TRUE(IsDark(b.GetPixel(6, 7)));
    }
}

TEST_F(DrawingTest, OpacityHalfGivesAlpha127)
{
    // A plain DC rather than a white one, since an opaque ground would hide the alpha of the fill.
    DC dc(10, 10);
    dc.SetOpacity(0.5);
    dc.FillRectangle({0, 0, 10, 10}, 0x0000FF);
    const std::uint32_t pixel = dc.GetBitmap()->GetPixel(5, 5);
    // Half of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(pixel >> 24, 127u);
    // Red may lose one step to rounding, so 0xFE is accepted as well as 0xFF.
    EXPECT_GE((pixel >> 16) & 0xFF, 0xFEu);
}

TEST_F(DrawingTest, HatchedFillPaintsEveryOtherPixel)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(10, 10, mode.gdiPlus);
        dc->FillHatchedRectangle({0, 0, 10, 10}, 0);
        const platform::Bitmap& b = Pixels(*dc);
        // Half of the 100 pixels. Together with the next three checks, where side neighbours
        // differ and diagonal ones match, this describes a chessboard.
        EXPECT_EQ(CountPixels(b, IsDark), 50);
        EXPECT_NE(IsDark(b.GetPixel(4, 4)), IsDark(b.GetPixel(5, 4)));
        EXPECT_NE(IsDark(b.GetPixel(4, 4)), IsDark(b.GetPixel(4, 5)));
        EXPECT_EQ(IsDark(b.GetPixel(4, 4)), IsDark(b.GetPixel(5, 5)));
    }
}

TEST_F(DrawingTest, GradientRunsFromTopToBottom)
{
    auto dc = WhiteDC(10, 40, true);
    // The second colour is red, so the red byte alone shows how far the gradient has run. The
    // limits of 20 and 230 leave room for the first and last rows not being the exact end colours.
    dc->FillGradientRectangle({0, 0, 10, 40}, 0x000000, 0x0000FF);
    const platform::Bitmap& b = Pixels(*dc);
    EXPECT_LT((b.GetPixel(5, 0) >> 16) & 0xFF, 20u);
    EXPECT_GT((b.GetPixel(5, 39) >> 16) & 0xFF, 230u);
    // In GDI mode the first colour fills alone.
    auto raster = WhiteDC(10, 40, false);
    raster->FillGradientRectangle({0, 0, 10, 40}, 0x000000, 0x0000FF);
    EXPECT_TRUE(IsDark(Pixels(*raster).GetPixel(5, 39)));
}

TEST_F(DrawingTest, BrokenPensAreOnePixelWideInGdiMode)
{
    for (int style = 1; style <= 4; ++style)
    {
        SCOPED_TRACE(style);
        auto dc = WhiteDC(60, 20, false);
        // A width of 5 is asked for, but rows 9 and 11 must stay white, so just row 10 is drawn.
        Pen pen(0, style, 5);
        dc->MoveTo(0, 10);
        dc->LineTo(60, 10, pen);
        const platform::Bitmap& b = Pixels(*dc);
        int dark = 0;
        for (int x = 0; x < 60; ++x)
        {
            dark += IsDark(b.GetPixel(x, 10)) ? 1 : 0;
            EXPECT_TRUE(IsWhite(b.GetPixel(x, 9)));
            EXPECT_TRUE(IsWhite(b.GetPixel(x, 11)));
        }
        // Some of the 60 pixels are dark but not all of them, so the line is there and has gaps.
        EXPECT_GT(dark, 0);
        EXPECT_LT(dark, 60);
    }
}

TEST_F(DrawingTest, WideSolidPenStaysInsideTheRectangleInGdiMode)
{
    auto dc = WhiteDC(40, 40, false);
    // The left side fills columns 10 to 14 and the right side ends at 29. A pen centred on the
    // edge would reach out to column 8 instead.
    Pen pen(0, 0, 5);
    dc->DrawRectangle({10, 10, 30, 30}, pen);
    const platform::Bitmap& b = Pixels(*dc);
    EXPECT_TRUE(IsWhite(b.GetPixel(9, 20)));
    EXPECT_TRUE(IsDark(b.GetPixel(10, 20)));
    EXPECT_TRUE(IsDark(b.GetPixel(14, 20)));
    EXPECT_TRUE(IsWhite(b.GetPixel(15, 20)));
    EXPECT_TRUE(IsDark(b.GetPixel(29, 20)));
    EXPECT_TRUE(IsWhite(b.GetPixel(30, 20)));
}

TEST_F(DrawingTest, DashPatternsScaleWithTheWidthInGdiPlusMode)
{
    struct Case
    {
        int style;
        int onLength; // first dash, in multiples of the width
        int offLength;
    };
    // With a width of 2, style 1 has a dash up to 20 * 2 = 40 and a gap up to 40 + 5 * 2 = 50, so
    // pixel 20 is dark and pixel 45 white. Style 2 has a dash up to 2 and a gap up to 6, so pixels
    // 1 and 4 are read.
    const Case cases[] = {{1, 20, 5}, {2, 1, 2}, {3, 10, 5}, {4, 10, 4}};
    const int width = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        auto dc = WhiteDC(120, 20, true);
        Pen pen(0, c.style, width);
        dc->MoveTo(0, 10);
        dc->LineTo(120, 10, pen);
        const platform::Bitmap& b = Pixels(*dc);
        const int dashEnd = c.onLength * width;
        const int gapEnd = dashEnd + c.offLength * width;
        // The middle of the first dash is drawn, the middle of the first gap is not.
        EXPECT_TRUE(IsDark(b.GetPixel(dashEnd / 2, 10))) << DescribeRow(b, 10);
        EXPECT_TRUE(IsWhite(b.GetPixel((dashEnd + gapEnd) / 2, 10))) << DescribeRow(b, 10);
    }
}

TEST_F(DrawingTest, RoundRectangleWithLargeRadiiHasNoStraightTop)
{
    auto dc = WhiteDC(40, 40, true);
    // Radii of 200 cannot fit a rectangle of 30 by 20, so the arcs take up its sides completely.
    dc->FillRoundRectangle({5, 5, 35, 25}, 200, 200, 0);
    const platform::Bitmap& b = Pixels(*dc);
    EXPECT_TRUE(IsDark(b.GetPixel(20, 15)));
    // The top row is dark only near the middle: the arcs meet there.
    EXPECT_TRUE(IsWhite(b.GetPixel(8, 5)));
    EXPECT_TRUE(IsWhite(b.GetPixel(32, 5)));
    EXPECT_TRUE(IsWhite(b.GetPixel(5, 8)));
    // Small radii keep the straight edges.
    auto square = WhiteDC(40, 40, true);
    square->FillRoundRectangle({5, 5, 35, 25}, 4, 4, 0);
    // The corner is over by x 9, so (10, 5) is on the straight top edge; y 24 is the last row
    // before the exclusive bottom of 25.
    EXPECT_TRUE(IsDark(Pixels(*square).GetPixel(10, 5)));
    EXPECT_TRUE(IsDark(Pixels(*square).GetPixel(20, 24)));
}

TEST_F(DrawingTest, RoundRectanglesInGdiMode)
{
    auto dc = WhiteDC(40, 40, false);
    Pen pen(0);
    dc->FillDrawRoundRectangle({5, 5, 35, 25}, 10, 10, 0x0000FF, pen);
    const platform::Bitmap& b = Pixels(*dc);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(b.GetPixel(20, 15) & 0xFFFFFF, 0xFF0000u);
    // The rectangle's own corner lies outside the arc and stays white, while (20, 5) is on the
    // straight part of the outline.
    EXPECT_TRUE(IsWhite(b.GetPixel(5, 5)));
    EXPECT_TRUE(IsDark(b.GetPixel(20, 5)));
}

TEST_F(DrawingTest, PieWithEqualEndPointsDrawsNothingInGdiMode)
{
    auto dc = WhiteDC(40, 40, false);
    Pen pen(0);
    // GDI takes a pie whose two end points coincide as the whole ellipse. Here the angles, in
    // radians, differ by so little that both ends fall on the same pixel at a radius of 20, and
    // yet all 1600 pixels must stay white.
    dc->FillDrawPie({0, 0, 40, 40}, 0.5, 0.5 + 1e-6, 0, pen);
    EXPECT_EQ(CountPixels(Pixels(*dc), IsWhite), 1600);
    dc->FillDrawPie({0, 0, 40, 40}, 0, std::numbers::pi / 2, 0, pen);
    const platform::Bitmap& b = Pixels(*dc);
    // The first quarter (up and right of the centre) is filled.
    EXPECT_TRUE(IsDark(b.GetPixel(28, 12)));
    // The quarter opposite the filled one: 8 left and 8 down from the centre, where (28, 12) is 8
    // right and 8 up.
    EXPECT_TRUE(IsWhite(b.GetPixel(12, 28)));
}

TEST_F(DrawingTest, PieInGdiPlusModeFillsTheSameQuarter)
{
    auto dc = WhiteDC(40, 40, true);
    Pen pen(-1);
    dc->FillDrawPie({0, 0, 40, 40}, 0, std::numbers::pi / 2, 0, pen);
    const platform::Bitmap& b = Pixels(*dc);
    EXPECT_TRUE(IsDark(b.GetPixel(28, 12)));
    EXPECT_TRUE(IsWhite(b.GetPixel(12, 28)));
    // The upper left quarter is checked too, which catches a sweep that runs on past a quarter
    // turn.
    EXPECT_TRUE(IsWhite(b.GetPixel(12, 12)));
}

TEST_F(DrawingTest, ClipRectIsSavedAndRestored)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(20, 20, mode.gdiPlus);
        dc->SetClipRect({0, 0, 10, 10});
        std::unique_ptr<platform::Region> saved = dc->GetClipRegion();
        // Narrows the clip that is already set instead of replacing it: 0 to 10 and 5 to 20 share
        // 5 to 10 on each axis, hence the 25 pixels.
        dc->SetClipRect({5, 5, 20, 20});
        dc->FillRectangle({0, 0, 20, 20}, 0);
        EXPECT_EQ(CountPixels(Pixels(*dc), IsDark), 25);
        // Gives back the clip saved before the narrowing, so the same fill now reaches 10 by 10
        // pixels. The region is moved in and saved is empty afterwards.
        dc->SetClipRegion(std::move(saved));
        dc->FillRectangle({0, 0, 20, 20}, 0);
        EXPECT_EQ(CountPixels(Pixels(*dc), IsDark), 100);
        // Null takes the clip away altogether, and the fill covers the full 400 pixels.
        dc->SetClipRegion(nullptr);
        dc->FillRectangle({0, 0, 20, 20}, 0);
        EXPECT_EQ(CountPixels(Pixels(*dc), IsDark), 400);
    }
}

// A paint that clips for a while and then gives back the clip it found,
// on a surface that had none: what it draws afterwards shows.
TEST_F(DrawingTest, NoClipIsGivenBackAsNoClip)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(20, 20, mode.gdiPlus);
        // Taken while no clip is set. Giving it back must lift the later clip, not set an empty
        // region that would hide everything drawn.
        std::unique_ptr<platform::Region> saved = dc->GetClipRegion();
        dc->SetClipRect({5, 5, 10, 10});
        dc->FillRectangle({0, 0, 20, 20}, 0);
        EXPECT_EQ(CountPixels(Pixels(*dc), IsDark), 25);
        dc->SetClipRegion(std::move(saved));
        dc->FillRectangle({0, 0, 20, 20}, 0);
        // The earlier 25 pixels are among these 400, since the surface is not wiped between the
        // two fills.
        EXPECT_EQ(CountPixels(Pixels(*dc), IsDark), 400);
    }
}

TEST_F(DrawingTest, EllipsesStayInTheirRectangle)
{
    for (const ModeCase& mode : bothModes)
    {
        SCOPED_TRACE(mode.name);
        auto dc = WhiteDC(40, 40, mode.gdiPlus);
        Pen pen(0);
        dc->FillDrawEllipse({10, 10, 30, 30}, 0x0000FF, pen);
        const platform::Bitmap& b = Pixels(*dc);
        EXPECT_EQ(b.GetPixel(20, 20) & 0xFFFFFF, 0xFF0000u);
        // Inside the bounding rectangle but in its corner, beyond the curve.
        EXPECT_TRUE(IsWhite(b.GetPixel(11, 11)));
        // The rectangle ends at 30. Testing column 31 rather than 30 leaves the outline one pixel
        // of freedom.
        EXPECT_TRUE(IsWhite(b.GetPixel(31, 20)));
    }
}

TEST_F(DrawingTest, DottedLineDrawsEveryOtherPixelInGdiMode)
{
    auto dc = WhiteDC(30, 10, false);
    dc->MoveTo(0, 5);
    // Pixels 0, 2, 4 and so on up to 18 are drawn, which makes 10. The end point itself is not
    // drawn but becomes the current point.
    dc->DottedLineTo(20, 5, 0);
    EXPECT_EQ(dc->GetCurrentPoint(), (platform::Point{20, 5}));
    const platform::Bitmap& b = Pixels(*dc);
    EXPECT_EQ(CountPixels(b, IsDark), 10);
    EXPECT_TRUE(IsDark(b.GetPixel(0, 5)));
    EXPECT_TRUE(IsWhite(b.GetPixel(1, 5)));
    EXPECT_TRUE(IsDark(b.GetPixel(2, 5)));
}

TEST_F(DrawingTest, Frame3DSunkenIsGreyAtTopLeftAndWhiteAtBottomRight)
{
    auto dc = WhiteDC(20, 20, false);
    // A grey ground, because the white edges of the frame would not show on a white one.
    dc->FillRectangle({0, 0, 20, 20}, 0xC0C0C0);
    dc->DrawFrame3D({2, 2, 18, 18}, true);
    const platform::Bitmap& b = Pixels(*dc);
    EXPECT_EQ(b.GetPixel(2, 10) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(b.GetPixel(10, 2) & 0xFFFFFF, 0x808080u);
    // The frame's right and bottom of 18 are exclusive, so these edges lie in column 17 and row
    // 17.
    EXPECT_EQ(b.GetPixel(17, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(b.GetPixel(10, 17) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(DrawingTest, ImagesAreDrawnAtTheirSizeAndStretched)
{
    auto image = platform::Bitmap::Create(2, 2);
    // Opaque black; the top byte is the alpha.
    image->Fill(0xFF000000);
    auto dc = WhiteDC(20, 20, false);
    dc->DrawImage(*image, 3, 3);
    dc->DrawImageRect(*image, {10, 10, 18, 18});
    const platform::Bitmap& b = Pixels(*dc);
    // The 2 by 2 image covers 4 pixels at its own size and 8 * 8 = 64 when stretched. The two
    // places do not overlap, so the counts add up.
    EXPECT_EQ(CountPixels(b, IsDark), 4 + 64);
    EXPECT_TRUE(IsDark(b.GetPixel(4, 4)));
    EXPECT_TRUE(IsDark(b.GetPixel(17, 17)));
}
