/*
 * Checks that remembered text layouts never change what is drawn or measured. The same samples are
 * produced on fresh threads, repeatedly on one thread, after many other texts, and on several
 * threads at once, then compared pixel by pixel or width by width. The samples mix fonts,
 * underlines and prefixes, since a layout reused for the wrong combination would show up as
 * different pixels.
 */
#include "SurfaceFixture.h"

#include "platform/gdi/FontSystem.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Graphics.h"

#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testing::Surface;

FontHandle MakeCacheTestFont(int points, bool underline = false)
{
    LogFont f;
    f.faceName = "Arial";
    f.height = FontHeightFromPoints(points, 96);
    f.underline = underline;
    return CreateFontIndirect(f);
}

// The pixels of a few texts drawn on a new surface: raster text, a prefixed
// (underlined) menu text and smoothed vector text.
std::vector<std::uint32_t> DrawCacheSample()
{
    Surface s(160, 60);
    s.dc->SelectFont(MakeCacheTestFont(10));
    s.dc->SetBkMode(TRANSPARENT);
    s.dc->TextOut(2, 2, "R\xE9ponse 12");
    Rect menu{2, 20, 150, 36};
    s.dc->DrawText("&Fichier", menu, DT_SINGLELINE);
    s.dc->SelectFont(MakeCacheTestFont(10, true));
    s.dc->TextOut(80, 2, "Fichier");
    // Draws on the bitmap that the device context uses, so both kinds of text end up in one set of
    // pixels.
    auto g = Graphics::FromBitmap(s.bitmap);
    g->DrawString("Carte P12", GraphicsFont{"Arial", 9, 0, FontUnit::Point}, PointF{2.5f, 40.25f},
                  GraphicsBrush::Solid(0xFF000000));
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x)
            pixels.push_back(s.At(x, y));
    return pixels;
}

std::vector<std::uint32_t> DrawCacheSampleOnNewThread()
{
    std::vector<std::uint32_t> pixels;
    // Joining at once keeps the captured vector alive for the thread and ensures it is filled
    // before it is returned.
    std::thread([&pixels] { pixels = DrawCacheSample(); }).join();
    return pixels;
}

TEST(TextLayoutCache, TextDrawnAgainIsDrawnAsTheFirstTime)
{
    const auto fresh = DrawCacheSampleOnNewThread(); // a thread starts with nothing laid out
    EXPECT_EQ(DrawCacheSample(), fresh);
    EXPECT_EQ(DrawCacheSample(), fresh);
    // Enough other texts to push the sample's layouts out, then again.
    Surface other(40, 20);
    other.dc->SelectFont(MakeCacheTestFont(10));
    // Each number makes a different string, so each call needs a layout of its own.
    for (int i = 0; i < 2000; ++i)
        (void)other.dc->GetTextExtent("texte " + std::to_string(i));
    EXPECT_EQ(DrawCacheSample(), fresh);
}

std::vector<std::uint32_t> DrawMenuText(const char* text, unsigned format, bool underlinedFont)
{
    Surface s(80, 20);
    s.dc->SelectFont(MakeCacheTestFont(10, underlinedFont));
    s.dc->SetBkMode(TRANSPARENT);
    Rect r{2, 2, 78, 18};
    s.dc->DrawText(text, r, DT_SINGLELINE | format);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            pixels.push_back(s.At(x, y));
    return pixels;
}

TEST(TextLayoutCache, UnderlinesAndFontsAreNotMixedUp)
{
    // The same letters with an underlined prefix, without, and in an underlined font.
    const auto prefixed = DrawMenuText("&Fichier", 0, false);
    const auto plain = DrawMenuText("Fichier", DT_NOPREFIX, false);
    const auto underlined = DrawMenuText("Fichier", DT_NOPREFIX, true);
    EXPECT_NE(prefixed, plain);
    EXPECT_NE(underlined, plain);
    EXPECT_NE(underlined, prefixed);
    // Drawn again in another order, after the others have been laid out, so that a mix-up between
    // them would surface.
    EXPECT_EQ(DrawMenuText("Fichier", DT_NOPREFIX, true), underlined);
    EXPECT_EQ(DrawMenuText("Fichier", DT_NOPREFIX, false), plain);
    EXPECT_EQ(DrawMenuText("&Fichier", 0, false), prefixed);
}

TEST(TextLayoutCache, ThreadsMeasureAlike)
{
    auto measure = [] {
        Surface s(10, 10);
        s.dc->SelectFont(MakeCacheTestFont(12));
        std::vector<int> widths;
        // 700 calls cover 300 different strings, so those from i = 300 on repeat earlier ones and
        // must give the same widths.
        for (int i = 0; i < 700; ++i)
            widths.push_back(s.dc->GetTextExtent("Modalit\xE9 " + std::to_string(i % 300)).cx);
        return widths;
    };
    const auto expected = measure();
    // Sized before the threads start: each writes to its own element by reference, and growing the
    // vector would invalidate those references.
    std::vector<std::vector<int>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&r, &measure] { r = measure(); });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}

} // namespace
} // namespace platform
