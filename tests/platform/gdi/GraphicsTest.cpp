/*
 * Draws shapes, text and images into small bitmaps and checks single pixels, ink extents or whole
 * areas of the result. A Canvas pairs a bitmap with a Graphics that draws on it; where a check
 * covers an area, the canvas's bitmap is handed to a Surface, which does the comparing and
 * counting. Later tests join Graphics to device contexts in both directions, and record a metafile
 * through a context before playing it back. RectF is given as left, top, width and height, but
 * Rect as left, top, right and bottom.
 */
#include "SurfaceFixture.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/Region.h"

#include <cmath>

namespace platform {
namespace {

using testing::Black;
using testing::Surface;
using testing::White;

// bitmap is declared before g because members are initialised in that order and g is built from
// it; on destruction g goes first.
struct Canvas {
    std::shared_ptr<Bitmap> bitmap;
    std::unique_ptr<Graphics> g;
    explicit Canvas(int w = 40, int h = 40, std::uint32_t background = White)
        : bitmap(Bitmap::Create(w, h)), g(Graphics::FromBitmap(bitmap))
    {
        bitmap->Fill(background);
    }
    std::uint32_t At(int x, int y) const { return bitmap->GetPixel(x, y); }
};

TEST(GraphicsDrawing, FillRectangleIsCrispOnWholePixels)
{
    Canvas c;
    c.g->FillRectangle(GraphicsBrush::Solid(0xFF000000), RectF{10, 10, 10, 10});
    Surface view;
    view.bitmap = c.bitmap;
    EXPECT_TRUE(view.Exactly(Rect{10, 10, 20, 20}, Black));
}

TEST(GraphicsDrawing, ThinOutlineLiesOnItsColumns)
{
    // The outline of (x, y, w - 1, h - 1) runs along columns x and x + w - 1.
    Canvas c;
    // Left 10 plus width 9 puts the right edge on column 19, and a pen of width 0 still paints one
    // pixel.
    c.g->DrawRectangle(GraphicsPen::FromColorRef(0, 0), RectF{10, 10, 9, 9});
    EXPECT_EQ(c.At(10, 15), Black);
    EXPECT_EQ(c.At(19, 15), Black);
    EXPECT_EQ(c.At(11, 15), White);
    EXPECT_EQ(c.At(9, 15), White);
    EXPECT_EQ(c.At(20, 15), White);
    EXPECT_EQ(c.At(15, 10), Black);
    EXPECT_EQ(c.At(15, 19), Black);
}

TEST(GraphicsDrawing, OpacityHalfGivesAlpha127)
{
    for (float opacity : {0.5f, 0.2f}) {
        SCOPED_TRACE(opacity);
        Canvas c(4, 4, 0);
        c.g->FillRectangle(GraphicsBrush::FromColorRef(0x0000FF, opacity), RectF{0, 0, 4, 4});
        // The cast truncates: 0.5 * 255 = 127.5 gives 127, and 0.2 gives 51. The canvas starts
        // fully transparent, so the alpha read back is the brush's own.
        const int expected = static_cast<int>(opacity * 255);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(int(c.At(i, i) >> 24), expected);
        // The same through an image drawn with that opacity.
        auto red = Bitmap::Create(4, 4);
        red->Fill(0xFFFF0000);
        Canvas d(4, 4, 0);
        d.g->DrawImage(*red, RectF{0, 0, 4, 4}, opacity);
        EXPECT_NEAR(int(d.At(1, 1) >> 24), opacity * 255, 1);
        EXPECT_EQ(d.At(1, 1) >> 24, d.At(2, 3) >> 24);
    }
}

TEST(GraphicsDrawing, HalfHatchPaintsEveryOtherPixel)
{
    Canvas c(10, 10, Black);
    c.g->TranslateTransform(0.3f, 0.6f); // the checker stays on device pixels
    // The hatch's second colour has zero alpha, so black shows through between the white pixels.
    c.g->FillRectangle(GraphicsBrush::Hatch50(0xFFFFFFFF, 0x00FFFFFF), RectF{0, 0, 10, 10});
    int white = 0;
    // Moved by (0.3, 0.6), the rectangle covers row 0 and column 0 only in part, so both are left
    // out. Of the 8 by 8 = 64 pixels visited, half must be white, which is 32.
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 9; ++x) {
            const bool isWhite = c.At(x, y) == White;
            white += isWhite;
            EXPECT_EQ(isWhite, c.At(x + 1, y) != White) << x << "," << y;
            EXPECT_EQ(isWhite, c.At(x, y + 1) != White) << x << "," << y;
        }
    EXPECT_EQ(white, 32);
}

TEST(GraphicsDrawing, ReservedColourPaintsNothing)
{
    Canvas c;
    c.g->FillRegion(GraphicsBrush::FromColorRef(0xFFFFFFFF), Region(Rect{0, 0, 40, 40}));
    c.g->DrawLine(GraphicsPen::FromColorRef(0xFFFFFFFF, 3), PointF{0, 0}, PointF{39, 39});
    c.g->DrawString("texte", GraphicsFont{"Arial", 10, 0, FontUnit::Point}, PointF{2, 2},
                    GraphicsBrush::FromColorRef(0xFFFFFFFF));
    Surface view;
    view.bitmap = c.bitmap;
    EXPECT_EQ(view.CountOf(White), 40 * 40);
    c.g->FillRegion(GraphicsBrush::FromColorRef(0), Region(Rect{5, 5, 6, 6}));
    EXPECT_EQ(view.CountOf(Black), 1);
}

TEST(GraphicsDrawing, SmoothingOffDrawsOnlyFullPixels)
{
    Canvas c;
    c.g->SetSmoothing(false);
    c.g->FillEllipse(GraphicsBrush::Solid(0xFF000000), RectF{5, 5, 30, 20});
    Surface view;
    view.bitmap = c.bitmap;
    EXPECT_EQ(view.CountOf(White) + view.CountOf(Black), 40 * 40);
    // With smoothing left at its default, edge pixels take greys, so pure white and pure black no
    // longer add up to 1600.
    Canvas smooth;
    smooth.g->FillEllipse(GraphicsBrush::Solid(0xFF000000), RectF{5, 5, 30, 20});
    Surface smoothView;
    smoothView.bitmap = smooth.bitmap;
    EXPECT_LT(smoothView.CountOf(White) + smoothView.CountOf(Black), 40 * 40);
}

TEST(GraphicsDrawing, WorldTransformsPrepend)
{
    Canvas c;
    c.g->TranslateTransform(10, 10);
    c.g->ScaleTransform(2, 2); // applied first: the square grows, then moves
    // The corner (5, 5) doubles to (10, 10) and then moves to (20, 20); moving first would put it
    // at (30, 30).
    c.g->FillRectangle(GraphicsBrush::Solid(0xFF000000), RectF{0, 0, 5, 5});
    Surface view;
    view.bitmap = c.bitmap;
    EXPECT_TRUE(view.Exactly(Rect{10, 10, 20, 20}, Black));
    const int state = c.g->Save();
    c.g->RotateTransform(90);
    c.g->Restore(state);
    const Matrix m = c.g->GetTransform();
    EXPECT_FLOAT_EQ(m.m11, 2);
    EXPECT_FLOAT_EQ(m.dx, 10);
}

TEST(GraphicsDrawing, DashesScaleWithTheWidth)
{
    Canvas c(60, 9);
    GraphicsPen pen = GraphicsPen::FromColorRef(0, 2);
    pen.dashes = {3, 2}; // 6 pixels on, 4 off
    c.g->SetSmoothing(false);
    c.g->DrawLine(pen, PointF{0, 4}, PointF{60, 4});
    std::string row;
    for (int x = 0; x < 20; ++x)
        row += c.At(x, 4) == Black ? '#' : '.';
    EXPECT_EQ(row, "######....######....");
}

TEST(GraphicsDrawing, VerticalGradientRunsTopToBottom)
{
    Canvas c(4, 40);
    c.g->FillRectangle(GraphicsBrush::Gradient(RectF{0, 0, 4, 40}, 0xFF000000, 0xFFFFFFFF), RectF{0, 0, 4, 40});
    // The colours are greys, so the low byte is enough. Sampled at its centre, row 20 of 40 is
    // 20.5 / 40 * 255, about 131, inside the tolerance of 8.
    const int top = c.At(1, 0) & 0xFF, middle = c.At(1, 20) & 0xFF, bottom = c.At(1, 39) & 0xFF;
    EXPECT_LT(top, 10);
    EXPECT_NEAR(middle, 128, 8);
    EXPECT_GT(bottom, 245);
}

TEST(GraphicsDrawing, PieFromThreeOClock)
{
    Canvas c;
    c.g->SetSmoothing(false);
    // Clockwise on screen from 3 o'clock through 6 o'clock: the lower right quarter.
    c.g->FillPie(GraphicsBrush::Solid(0xFF000000), RectF{0, 0, 40, 40}, 0, 90);
    // All three points lie about 14 from the centre (20, 20), inside the radius of 20, so only the
    // angle decides their colour.
    EXPECT_EQ(c.At(30, 30), Black);
    EXPECT_EQ(c.At(30, 10), White);
    EXPECT_EQ(c.At(10, 30), White);
}

TEST(GraphicsDrawing, RotatedTextRisesFromItsPoint)
{
    Canvas c(60, 120);
    c.g->TranslateTransform(30, 100);
    // After the turn a local point (x, y) lands on (30 + y, 100 - x): text advances upwards from
    // row 100, and its ascent extends left of column 30.
    c.g->RotateTransform(-90);
    const GraphicsFont font{"Arial", 14, 0, FontUnit::Point};
    const auto metrics = c.g->GetFontMetrics(font);
    // The baseline's left end at the point: the layout's top is one ascent above it.
    c.g->DrawString("Hausse", font, PointF{0, -metrics.ascent}, GraphicsBrush::Solid(0xFF000000));
    Surface view;
    view.bitmap = c.bitmap;
    const Rect ink = view.InkBox();
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_LE(ink.bottom, 101);
    EXPECT_LT(ink.top, 60);
    EXPECT_LE(ink.right, 32);
}

TEST(GraphicsDrawing, TrailingBlanksMeasureLikeLeadingOnes)
{
    Canvas c;
    const GraphicsFont font{"Arial", 10, 0, FontUnit::Point};
    EXPECT_FLOAT_EQ(c.g->MeasureString("ab  ", font).width, c.g->MeasureString("  ab", font).width);
    // Rules out an equality reached by dropping the blanks at both ends.
    EXPECT_GT(c.g->MeasureString("ab  ", font).width, c.g->MeasureString("ab", font).width);
    EXPECT_GT(c.g->MeasureString("ab", GraphicsFont{"Arial", 12, 0, FontUnit::Point}).width,
              c.g->MeasureString("ab", font).width);
}

TEST(GraphicsDrawing, ClipAndLentContext)
{
    Canvas c;
    c.g->SetClip(RectF{10, 10, 10, 10});
    Region clip;
    ASSERT_TRUE(c.g->GetClip(clip));
    EXPECT_EQ(clip.Box(), (Rect{10, 10, 20, 20}));
    DeviceContext* dc = c.g->GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(c.g->GetDC(), nullptr); // one at a time
    // The fill covers the whole canvas, yet only the clip may turn black, so the lent context must
    // carry the clip of the Graphics.
    dc->FillRect(Rect{0, 0, 40, 40}, ColorRef{0});
    c.g->ReleaseDC();
    Surface view;
    view.bitmap = c.bitmap;
    EXPECT_TRUE(view.Exactly(Rect{10, 10, 20, 20}, Black));
    c.g->ResetClip();
    EXPECT_FALSE(c.g->GetClip(clip));
}

TEST(GraphicsDrawing, GraphicsOnAContextSharesItsSurfaceAndClip)
{
    Surface s;
    s.dc->IntersectClipRect(Rect{0, 0, 20, 40});
    auto g = Graphics::FromDC(*s.dc);
    g->FillRectangle(GraphicsBrush::Solid(0xFF000000), RectF{0, 0, 40, 40});
    EXPECT_TRUE(s.Exactly(Rect{0, 0, 20, 40}, Black));
}

TEST(Metafiles, RecordAndPlayBack)
{
    auto picture = Metafile::Create(20, 10);
    ASSERT_TRUE(picture);
    {
        // The block ends the recording context's life before the picture is rendered.
        auto dc = DeviceContext::CreateForMetafile(picture);
        ASSERT_TRUE(dc);
        EXPECT_EQ(dc->GetDeviceCaps(TECHNOLOGY), DT_METAFILE);
        dc->FillRect(Rect{0, 0, 10, 10}, ColorRef{0});
    }
    auto rendered = picture->Render();
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->GetPixel(5, 5), Black);
    EXPECT_EQ(rendered->GetPixel(15, 5), 0u);
    Surface s;
    // Playing 20 by 10 into 40 by 20 doubles both axes, so the 10 by 10 black square becomes 20 by
    // 20.
    picture->Play(*s.dc, Rect{0, 0, 40, 20});
    EXPECT_TRUE(s.Exactly(Rect{0, 0, 20, 20}, Black));
    EXPECT_EQ(Metafile::Create(0, 10), nullptr);
}

} // namespace
} // namespace platform
