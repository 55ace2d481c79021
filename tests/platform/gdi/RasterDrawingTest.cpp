/*
 * Checks the device context pixel by pixel: each test draws on a small surface, usually white, and
 * compares the resulting bitmap with expected rectangles, counts or text patterns. Pens, brushes,
 * modes, mappings and clips are state of the context, so they are set before the drawing call they
 * should affect. Most expectations rest on half-open rectangles, where the right and bottom edges
 * are left out. Colours passed to the context hold red in the low byte, while pixels read back are
 * 0xAARRGGBB, so the same colour looks different on the two sides.
 */
#include "SurfaceFixture.h"

#include "platform/gdi/Region.h"

#include <vector>

namespace platform {
namespace {

using testing::Black;
using testing::Legend;
using testing::Surface;
using testing::White;

TEST(RasterDrawing, FilledRectangleExcludesRightAndBottom)
{
    Surface s;
    s.dc->FillRect(Rect{10, 10, 20, 20}, ColorRef{0});
    EXPECT_TRUE(s.Exactly(Rect{10, 10, 20, 20}, Black));

    // Without a pen, Rectangle fills one pixel less on the right and bottom.
    Surface t;
    t.dc->SelectPen(GetStockPen(NULL_PEN));
    t.dc->SelectBrush(CreateSolidBrush(0));
    // Right and bottom are 21 because the missing outline costs one pixel: the last filled row and
    // column are 19, the same area as FillRect up to 20.
    t.dc->Rectangle(10, 10, 21, 21);
    EXPECT_TRUE(t.Exactly(Rect{10, 10, 20, 20}, Black));
}

TEST(RasterDrawing, RectangleOutlineIsOnItsInnerEdges)
{
    // No pen is selected, so the outline comes from the context's default black one-pixel pen.
    Surface s(24, 24);
    s.dc->SelectBrush(GetStockBrush(NULL_BRUSH));
    s.dc->Rectangle(10, 10, 20, 20);
    const std::string expected = "##########\n"
                                 "#........#\n"
                                 "#........#\n"
                                 "#........#\n"
                                 "#........#\n"
                                 "#........#\n"
                                 "#........#\n"
                                 "#........#\n"
                                 "#........#\n"
                                 "##########\n";
    EXPECT_EQ(ComparePixelPattern(*s.bitmap, 10, 10, expected, Legend), "");
    // Four sides of 10 with shared corners make 4 * 10 - 4 = 36 pixels. Counting over the whole
    // surface also catches ink outside the compared square.
    EXPECT_EQ(s.CountOf(Black), 36);
}

TEST(RasterDrawing, LineToTheCurrentPointDrawsNothing)
{
    Surface s;
    s.dc->MoveTo(5, 5);
    s.dc->LineTo(5, 5);
    EXPECT_EQ(s.CountOf(Black), 0);
    EXPECT_EQ(s.dc->GetCurrentPosition(), (Point{5, 5}));
    // This line starts where the empty one ended and paints columns 5 to 8. The current point
    // still moves to the excluded end, so a following line would paint that pixel as its start.
    s.dc->LineTo(9, 5);
    EXPECT_TRUE(s.Exactly(Rect{5, 5, 9, 6}, Black)); // the end point is left out
    EXPECT_EQ(s.dc->GetCurrentPosition(), (Point{9, 5}));
}

TEST(RasterDrawing, BrokenPenPatterns)
{
    struct Case { int style; const char* row; };
    // The patterns are built from units of three pixels. A dash is 18 on and 6 off; dash-dot is 9
    // on, 6 off, 3 on, 6 off. The three longer patterns repeat after 24 pixels, so the last six
    // columns show the start of the next period.
    const Case cases[] = {
        {PS_SOLID, "##############################"},
        {PS_DOT, "###...###...###...###...###..."},
        {PS_DASH, "##################......######"},
        {PS_DASHDOT, "#########......###......######"},
        {PS_DASHDOTDOT, "#########...###...###...######"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Three rows are used so that the ones above and below the line can show that a broken pen
        // of width 5 still paints a single row.
        Surface s(32, 3);
        // A width does not widen a broken pen.
        s.dc->SelectPen(CreatePen(c.style, c.style == PS_SOLID ? 1 : 5, 0));
        // Transparent mode leaves the gaps unpainted; the next test covers the opaque mode, which
        // fills them.
        s.dc->SetBkMode(TRANSPARENT);
        s.dc->MoveTo(0, 1);
        s.dc->LineTo(30, 1);
        EXPECT_EQ(ComparePixelPattern(*s.bitmap, 0, 0, std::string(30, '.') + "\n" + c.row + "\n" +
                                                           std::string(30, '.'),
                                      Legend),
                  "");
    }
}

TEST(RasterDrawing, OpaqueBackgroundFillsDashGaps)
{
    Surface s(10, 1);
    s.dc->SelectPen(CreatePen(PS_DOT, 1, 0));
    s.dc->SetBkMode(OPAQUE);
    s.dc->SetBkColor(0x0000FF); // red
    s.dc->MoveTo(0, 0);
    s.dc->LineTo(9, 0);
    // The end point at column 9 is excluded, so the pattern covers nine pixels, and the last one
    // keeps the surface's white. The background colour fills just the gaps inside the line.
    EXPECT_EQ(ComparePixelPattern(*s.bitmap, 0, 0, "###rrr###.", Legend), "");
}

TEST(RasterDrawing, InsideFramePenStaysInsideTheRectangle)
{
    Surface s;
    s.dc->SelectPen(CreatePen(PS_INSIDEFRAME, 5, 0));
    s.dc->SelectBrush(GetStockBrush(NULL_BRUSH));
    s.dc->Rectangle(10, 10, 30, 30);
    // The whole width of 5 lies inside the rectangle: the left side covers columns 10 to 14 and
    // the right side 25 to 29. The pixels checked next sit on both sides of each inner border.
    EXPECT_EQ(s.InkBox(), (Rect{10, 10, 30, 30}));
    EXPECT_EQ(s.At(14, 20), Black);
    EXPECT_EQ(s.At(15, 20), White);
    EXPECT_EQ(s.At(25, 20), Black);
    EXPECT_EQ(s.At(24, 20), White);
}

TEST(RasterDrawing, PolygonFillRules)
{
    // A pentagram: its centre is inside for the winding rule only.
    const std::vector<Point> star{{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    struct Case { int mode; bool centreFilled; };
    // The outline visits every second tip and so runs around the centre twice. The winding rule
    // sees a count of two, which is not zero, and fills; the alternate rule sees an even number of
    // crossings and leaves a hole. The tips are circled once, so both rules fill them.
    for (const Case c : {Case{ALTERNATE, false}, Case{WINDING, true}}) {
        SCOPED_TRACE(c.mode);
        Surface s;
        s.dc->SelectPen(GetStockPen(NULL_PEN));
        s.dc->SelectBrush(CreateSolidBrush(0));
        s.dc->SetPolyFillMode(c.mode);
        s.dc->Polygon(star);
        EXPECT_EQ(s.At(20, 20) == Black, c.centreFilled);
        EXPECT_EQ(s.At(20, 6), Black); // a point of the star
        EXPECT_EQ(s.At(2, 30), White);
    }
}

TEST(RasterDrawing, PolygonOfASquareFillsLikeARectangle)
{
    Surface s;
    s.dc->SelectPen(GetStockPen(NULL_PEN));
    s.dc->SelectBrush(CreateSolidBrush(0));
    // The polygon fill is half-open by itself: corners at 20 fill up to 19. Rectangle without a
    // pen needs 21 for the same area.
    const std::vector<Point> square{{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    s.dc->Polygon(square);
    EXPECT_TRUE(s.Exactly(Rect{10, 10, 20, 20}, Black));
    Surface empty;
    // An empty point list is accepted and paints nothing.
    empty.dc->Polygon(std::vector<Point>{});
    EXPECT_EQ(empty.CountOf(White), 40 * 40);
}

TEST(RasterDrawing, OriginOffsetMovesLogicalZero)
{
    Surface s;
    s.dc->SetViewportOrg(5, 7);
    s.dc->FillRect(Rect{0, 0, 1, 1}, ColorRef{0});
    EXPECT_TRUE(s.Exactly(Rect{5, 7, 6, 8}, Black));

    Surface w;
    // The window origin works in the opposite direction to the viewport origin: the device
    // position is the logical one minus the window origin plus the viewport origin, so 0 - (-5)
    // gives 5.
    w.dc->SetWindowOrg(-5, -7);
    w.dc->FillRect(Rect{0, 0, 1, 1}, ColorRef{0});
    EXPECT_TRUE(w.Exactly(Rect{5, 7, 6, 8}, Black));
}

TEST(RasterDrawing, AnisotropicMappingScales)
{
    Surface s;
    // The mode is set before the extents, following GDI, where the fixed modes ignore them.
    s.dc->SetMapMode(MM_ANISOTROPIC);
    s.dc->SetWindowExt(200, 100);
    // The scale is 20 / 200 across and 20 / 100 down, so the logical point (100, 50) lands on (10,
    // 10). The values divide evenly, which lets the reverse mapping be exact.
    s.dc->SetViewportExt(20, 20);
    s.dc->FillRect(Rect{0, 0, 100, 50}, ColorRef{0});
    EXPECT_TRUE(s.Exactly(Rect{0, 0, 10, 10}, Black));
    EXPECT_EQ(s.dc->LogicalToDevice(Point{100, 50}), (Point{10, 10}));
    EXPECT_EQ(s.dc->DeviceToLogical(Point{10, 10}), (Point{100, 50}));
}

TEST(RasterDrawing, ClipRegions)
{
    struct Case {
        const char* name;
        void (*clip)(DeviceContext&);
        Rect painted;
    };
    // The regions passed in are locals of the lambdas and are gone before anything is painted, so
    // the context has to keep its own copy of the clip. In the "intersect" case the rectangle
    // reaches beyond the surface, and the expected box is also cut to the 40 by 40 bitmap.
    const Case cases[] = {
        {"select", [](DeviceContext& dc) { Region r(Rect{5, 5, 10, 12}); dc.SelectClipRegion(&r); }, {5, 5, 10, 12}},
        {"intersect", [](DeviceContext& dc) { dc.IntersectClipRect(Rect{-5, 30, 8, 50}); }, {0, 30, 8, 40}},
        {"select then intersect",
         [](DeviceContext& dc) {
             Region r(Rect{0, 0, 20, 20});
             dc.SelectClipRegion(&r);
             dc.IntersectClipRect(Rect{10, 10, 30, 30});
         },
         {10, 10, 20, 20}},
        {"removed", [](DeviceContext& dc) { dc.IntersectClipRect(Rect{1, 1, 2, 2}); dc.SelectClipRegion(nullptr); },
         {0, 0, 40, 40}},
        {"restored",
         [](DeviceContext& dc) {
             const int level = dc.SaveDC();
             dc.IntersectClipRect(Rect{1, 1, 2, 2});
             EXPECT_TRUE(dc.RestoreDC(level));
         },
         {0, 0, 40, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s;
        c.clip(*s.dc);
        s.dc->FillRect(Rect{0, 0, 40, 40}, ColorRef{0});
        EXPECT_TRUE(s.Exactly(c.painted, Black));
        // The reported clip box must agree with what was really painted, not with the rectangle
        // that was asked for.
        Rect box;
        EXPECT_NE(s.dc->GetClipBox(box), NULLREGION);
        EXPECT_EQ(box, c.painted);
    }
}

TEST(RasterDrawing, ExcludedRectangleStaysUntouched)
{
    Surface s;
    // A rectangle with a hole is no longer a simple region, hence the result. The 10 by 10 hole
    // leaves 100 white pixels.
    EXPECT_EQ(s.dc->ExcludeClipRect(Rect{10, 10, 20, 20}), COMPLEXREGION);
    s.dc->FillRect(Rect{0, 0, 40, 40}, ColorRef{0});
    EXPECT_EQ(s.CountOf(White), 100);
    EXPECT_EQ(s.At(15, 15), White);
    EXPECT_FALSE(s.dc->PtVisible(15, 15));
    EXPECT_TRUE(s.dc->PtVisible(25, 15));
}

TEST(RasterDrawing, RestoreDcRejectsUnknownLevels)
{
    Surface s;
    // With nothing saved, both an absolute level and the relative -1 have to fail.
    EXPECT_FALSE(s.dc->RestoreDC(1));
    EXPECT_FALSE(s.dc->RestoreDC(-1));
    const int first = s.dc->SaveDC();
    s.dc->SetTextColor(0x123456);
    s.dc->SaveDC();
    s.dc->SetTextColor(0x654321);
    // Neither a level above the two saved ones nor 0 is valid. These failed calls must not disturb
    // the stack, because the next restore still needs its first level.
    EXPECT_FALSE(s.dc->RestoreDC(3));
    EXPECT_FALSE(s.dc->RestoreDC(0));
    // Restoring the first level also discards the second, so the text colour returns to its
    // initial 0 and a further relative restore finds nothing.
    EXPECT_TRUE(s.dc->RestoreDC(first));
    EXPECT_EQ(s.dc->GetTextColor(), 0u);
    EXPECT_FALSE(s.dc->RestoreDC(-1));
}

TEST(RasterDrawing, ReservedColoursPaintTheirLow24Bits)
{
    // The surface starts black, so the white fill of the first pixel is visible.
    Surface s(4, 1, Black);
    s.dc->FillRect(Rect{0, 0, 1, 1}, ColorRef{0xFFFFFFFF});
    s.dc->FillRect(Rect{1, 0, 2, 1}, ColorRef{0xFFFFFFFE});
    s.dc->FillRect(Rect{2, 0, 3, 1}, ColorRef{0x02FF0000}); // the palette bit is ignored
    EXPECT_EQ(s.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s.At(1, 0), 0xFFFEFFFFu); // 0xFFFFFE is blue 255, green 255, red 254
    EXPECT_EQ(s.At(2, 0), 0xFF0000FFu);
}

TEST(RasterDrawing, WindowContextPaintsOnlyItsVisibleArea)
{
    auto buffer = Bitmap::Create(40, 40);
    buffer->Fill(White);
    // The visible region is given in buffer coordinates, while drawing goes through an origin of
    // (10, 10). The same area is therefore (0, 0) to (20, 10) for the caller, which is what the
    // clip box reports at the end.
    Region visible(Rect{10, 10, 30, 20});
    auto dc = DeviceContext::CreateForWindow(buffer, Point{10, 10}, &visible);
    ASSERT_TRUE(dc);
    dc->FillRect(Rect{-100, -100, 100, 100}, ColorRef{0});
    Surface check;
    // Pointing the helper at the shared buffer lets its pixel checks be reused; its own context
    // still draws elsewhere and is not used.
    check.bitmap = buffer;
    EXPECT_TRUE(check.Exactly(Rect{10, 10, 30, 20}, Black));
    // A selected clip cannot reach outside the visible area.
    Region everything(Rect{-50, -50, 50, 50});
    dc->SelectClipRegion(&everything);
    dc->FillRect(Rect{-100, -100, 100, 100}, ColorRef{0x0000FF});
    EXPECT_EQ(buffer->GetPixel(9, 9), White);
    EXPECT_EQ(buffer->GetPixel(10, 10), 0xFFFF0000u);
    Rect box;
    dc->GetClipBox(box);
    EXPECT_EQ(box, (Rect{0, 0, 20, 10}));
}

TEST(RasterDrawing, InvertingTwiceRestores)
{
    Surface s;
    s.dc->FillRect(Rect{0, 0, 20, 40}, ColorRef{0x0000FF});
    s.dc->InvertRect(Rect{10, 10, 30, 30});
    // Inverting flips the colour channels and leaves alpha at 255: red becomes cyan, and white
    // becomes black.
    EXPECT_EQ(s.At(15, 15), 0xFF00FFFFu);
    EXPECT_EQ(s.At(25, 15), Black);
    s.dc->InvertRect(Rect{10, 10, 30, 30});
    EXPECT_EQ(s.At(15, 15), 0xFFFF0000u);
    EXPECT_EQ(s.At(25, 15), White);

    // The focus rectangle is drawn by inverting pixels as well, so drawing it a second time at the
    // same place erases it. It lies on the white half, where inverted pixels are black and can be
    // counted.
    s.dc->DrawFocusRect(Rect{20, 20, 30, 30});
    EXPECT_NE(s.CountOf(Black), 0);
    EXPECT_EQ(s.At(25, 25), White);
    s.dc->DrawFocusRect(Rect{20, 20, 30, 30});
    EXPECT_EQ(s.CountOf(Black), 0);
}

TEST(RasterDrawing, BlockTransfers)
{
    Surface source(4, 4);
    source.dc->FillRect(Rect{0, 0, 2, 2}, ColorRef{0});
    Surface s(10, 10);
    EXPECT_TRUE(s.dc->BitBlt(3, 3, 4, 4, *source.dc, 0, 0));
    EXPECT_TRUE(s.Exactly(Rect{3, 3, 5, 5}, Black));
    // Beyond the source's pixels the destination stays as it was.
    EXPECT_TRUE(s.dc->BitBlt(2, 2, 8, 8, *source.dc, 0, 0));
    // The source's 4 by 4 pixels, white ones included, replace columns and rows 2 to 5. That wipes
    // the rest of the earlier black square, so the new one stands alone.
    EXPECT_TRUE(s.Exactly(Rect{2, 2, 4, 4}, Black));

    Surface t(10, 10);
    EXPECT_TRUE(t.dc->StretchBlt(0, 0, 8, 8, *source.dc, 0, 0, 4, 4));
    // Doubling the size turns the 2 by 2 black corner into 4 by 4.
    EXPECT_TRUE(t.Exactly(Rect{0, 0, 4, 4}, Black));

    // Copying within one surface.
    EXPECT_TRUE(t.dc->BitBlt(4, 4, 4, 4, *t.dc, 0, 0));
    EXPECT_EQ(t.At(5, 5), Black);
    EXPECT_EQ(t.At(3, 3), Black);

    Surface half(2, 2, Black);
    auto white = Bitmap::Create(2, 2);
    white->Fill(White);
    auto whiteDc = DeviceContext::CreateForBitmap(white);
    EXPECT_TRUE(half.dc->AlphaBlend(0, 0, 2, 2, *whiteDc, 0, 0, 2, 2, BlendFunction{128, true}));
    // White over black with a constant alpha of 128 gives about 255 * 128 / 255 = 128; a
    // difference of one is allowed for rounding.
    EXPECT_NEAR(int(half.At(0, 0) & 0xFF), 128, 1);
    // An alpha above 255 is refused rather than cut down to a byte.
    EXPECT_FALSE(half.dc->AlphaBlend(0, 0, 2, 2, *whiteDc, 0, 0, 2, 2, BlendFunction{300, true}));
}

TEST(RasterDrawing, PieWithOneRadialIsTheWholeEllipse)
{
    Surface full, pie;
    full.dc->SelectBrush(CreateSolidBrush(0));
    full.dc->Ellipse(0, 0, 40, 40);
    pie.dc->SelectBrush(CreateSolidBrush(0));
    // Both radials point to (40, 20). An angle of zero between them is taken as a full turn and
    // not as an empty slice.
    pie.dc->Pie(0, 0, 40, 40, 40, 20, 40, 20);
    EXPECT_EQ(pie.CountOf(Black), full.CountOf(Black));

    // The quarter counter-clockwise from 3 o'clock to 12 o'clock is the upper right one.
    Surface quarter;
    quarter.dc->SelectPen(GetStockPen(NULL_PEN));
    quarter.dc->SelectBrush(CreateSolidBrush(0));
    quarter.dc->Pie(0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(quarter.At(30, 10), Black);
    EXPECT_EQ(quarter.At(10, 10), White);
    EXPECT_EQ(quarter.At(30, 30), White);
}

TEST(RasterDrawing, EllipseOutlineStaysInItsBox)
{
    Surface s;
    s.dc->SelectBrush(GetStockBrush(NULL_BRUSH));
    s.dc->Ellipse(5, 5, 35, 25);
    // The ink box equals the rectangle passed in, so the outline touches all four sides and never
    // crosses them.
    EXPECT_EQ(s.InkBox(), (Rect{5, 5, 35, 25}));
    EXPECT_EQ(s.At(20, 15), White);
    EXPECT_EQ(s.At(20, 5), Black);
}

TEST(RasterDrawing, EdgesUseLightAndShadow)
{
    // On a black surface the light, shadow and dark shadow lines are all distinguishable, and the
    // untouched middle shows that nothing fills the interior.
    Surface s(10, 10, Black);
    Rect r{0, 0, 10, 10};
    s.dc->DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // BF_ADJUST shrinks the caller's rectangle by the two lines drawn on each side, leaving the
    // area for the content.
    EXPECT_EQ(r, (Rect{2, 2, 8, 8}));
    EXPECT_EQ(s.At(0, 5), 0xFF808080u); // outer top-left: shadow
    EXPECT_EQ(s.At(9, 5), White);       // outer bottom-right: highlight
    EXPECT_EQ(s.At(1, 5), 0xFF404040u); // inner top-left: dark shadow
    EXPECT_EQ(s.At(5, 5), Black);
}

TEST(RasterDrawing, DeviceCapabilities)
{
    Surface s(30, 20);
    EXPECT_EQ(s.dc->GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(s.dc->GetDeviceCaps(LOGPIXELSY), 96);
    // The resolution in pixels follows the selected bitmap, not a real screen. An index that is
    // not known gives 0.
    EXPECT_EQ(s.dc->GetDeviceCaps(HORZRES), 30);
    EXPECT_EQ(s.dc->GetDeviceCaps(VERTRES), 20);
    EXPECT_EQ(s.dc->GetDeviceCaps(PHYSICALWIDTH), 0);
    EXPECT_EQ(s.dc->GetDeviceCaps(12345), 0);
}

TEST(RasterDrawing, SelectingReturnsThePreviousObject)
{
    Surface s;
    auto red = CreatePen(PS_SOLID, 1, 0x0000FF);
    auto previous = s.dc->SelectPen(red);
    // Comparing handles works because asking for a stock pen again yields the same object.
    EXPECT_EQ(previous, GetStockPen(BLACK_PEN));
    EXPECT_EQ(s.dc->SelectPen(previous), red);
    EXPECT_EQ(s.dc->SelectPen(nullptr), nullptr); // a null handle changes nothing
    EXPECT_EQ(s.dc->CurrentPen(), GetStockPen(BLACK_PEN));
    auto other = Bitmap::Create(5, 5);
    EXPECT_EQ(s.dc->SelectBitmap(other), s.bitmap);
    // Selecting another bitmap changes the reported size at once.
    EXPECT_EQ(s.dc->GetDeviceCaps(HORZRES), 5);
    auto screen = DeviceContext::CreateScreen();
    // A screen context does not accept a bitmap; the null result is the refusal.
    EXPECT_EQ(screen->SelectBitmap(other), nullptr);
}

TEST(RasterDrawing, HatchedBrushRepeatsEveryEightPixels)
{
    Surface s(16, 16);
    s.dc->SetBkMode(TRANSPARENT);
    s.dc->FillRect(Rect{0, 0, 16, 16}, *CreateHatchBrush(HS_CROSS, 0));
    // The lines of the cross lie on row 3 and column 3 of an 8 by 8 cell, so the next ones follow
    // at 3 + 8 = 11.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(s.At(i, 3), Black);
        EXPECT_EQ(s.At(3, i), Black);
        EXPECT_EQ(s.At(i, 11), Black);
    }
    EXPECT_EQ(s.At(0, 0), White);
    // An unknown hatch style gives a null brush, so a caller has to check before dereferencing it
    // as done above.
    EXPECT_EQ(CreateHatchBrush(99, 0), nullptr);
}

} // namespace
} // namespace platform
