/*
 * Tests the contexts that are not plain bitmaps, a PDF printer and the screen, along with the
 * pixel pattern helpers that other drawing tests report with. The printer test follows the
 * document's life: create, start and end each page, end the document, and only then read the file
 * back.
 */
#include "SurfaceFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace platform {
namespace {

using testing::Black;
using testing::Legend;
using testing::Surface;

// An unset or empty TMPDIR falls back to /tmp. The process id keeps test processes running at the
// same time from writing the same file.
std::string SurfaceTempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/gdi-surface-" + std::to_string(::getpid()) + "-" + name;
}

TEST(PrinterSurface, WritesPagesOfPdf)
{
    const std::string path = SurfaceTempPath("out.pdf");
    PrintPage page;
    page.dpi = 300;
    page.offsetX = 50;
    page.offsetY = 60;
    auto dc = DeviceContext::CreateForPdf(path, page);
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc->GetDeviceCaps(PHYSICALWIDTH), 2480);   // 210 mm at 300 dpi
    // 297 mm at 300 dpi is 3507.9, rounded to the nearest pixel.
    EXPECT_EQ(dc->GetDeviceCaps(PHYSICALHEIGHT), 3508);
    EXPECT_EQ(dc->GetDeviceCaps(PHYSICALOFFSETX), 50);
    // The printable width loses the 50 pixel offset on both sides, leaving 2380.
    EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 2480 - 100);
    EXPECT_FALSE(dc->EndPage()); // no page started
    // Pages do not nest: a second StartPage fails while one is open, and the page must still end
    // normally afterwards. Two rounds give the page count looked for below.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(dc->StartPage());
        EXPECT_FALSE(dc->StartPage());
        dc->FillRect(Rect{0, 0, 300, 300}, ColorRef{0});
        dc->TextOut(10, 400, "Page");
        ASSERT_TRUE(dc->EndPage());
    }
    ASSERT_TRUE(dc->EndDoc());
    EXPECT_FALSE(dc->EndDoc());
    dc->FillRect(Rect{0, 0, 10, 10}, ColorRef{0}); // after the end: ignored, no crash
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Count 2"), std::string::npos);
    std::remove(path.c_str());
    EXPECT_EQ(DeviceContext::CreateForPdf("/nonexistent-folder/x.pdf", page), nullptr);
}

TEST(ScreenSurface, MeasuresAt96Dpi)
{
    auto screen = DeviceContext::CreateScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetDeviceCaps(LOGPIXELSY), 96);
    LogFont f;
    f.faceName = "MS Sans Serif";
    // 8 points at 96 dpi give -11; the negative sign asks for a character height. Flipping it to
    // 11 below asks for a cell of 11 pixels, leading included.
    f.height = FontHeightFromPoints(8, screen->Dpi());
    screen->SelectFont(CreateFontIndirect(f));
    EXPECT_GT(screen->GetTextExtent("Oui").cx, 0);
    // A cell height (positive) gives a smaller em than the same character height.
    const int charHeight = screen->GetTextMetrics().height;
    f.height = -f.height;
    screen->SelectFont(CreateFontIndirect(f));
    EXPECT_EQ(screen->GetTextMetrics().height, -FontHeightFromPoints(8, 96));
    EXPECT_LT(screen->GetTextMetrics().height, charHeight);
}

TEST(PixelPatterns, ReportMismatchesWithBothPictures)
{
    Surface s(3, 2);
    s.dc->SetPixel(1, 0, 0);
    EXPECT_EQ(ComparePixelPattern(*s.bitmap, 0, 0, ".#.\n...", Legend), "");
    // A question mark accepts the pixel whatever it is, and needs no legend entry.
    EXPECT_EQ(ComparePixelPattern(*s.bitmap, 0, 0, "?#?\n???", Legend), "");
    const std::string report = ComparePixelPattern(*s.bitmap, 0, 0, "...\n...", Legend);
    EXPECT_NE(report.find("(1, 0)"), std::string::npos);
    EXPECT_NE(report.find("actual:\n.#.\n...\n"), std::string::npos);
    EXPECT_NE(ComparePixelPattern(*s.bitmap, 0, 0, ".Z.", Legend).find("not in legend"), std::string::npos);
    const std::string saved = SavePixelsForInspection(*s.bitmap, "pattern test");
    ASSERT_FALSE(saved.empty());
    // The space in the given name becomes an underscore in the file name.
    EXPECT_NE(saved.find("pattern_test.png"), std::string::npos);
    std::remove(saved.c_str());
    // GetPixel on the context returns a colour without alpha, so black is 0 here. A point outside
    // the 3 x 2 bitmap gives 0xFFFFFFFF.
    EXPECT_EQ(s.dc->GetPixel(1, 0), 0u);
    EXPECT_EQ(s.dc->GetPixel(5, 5), 0xFFFFFFFFu);
}

} // namespace
} // namespace platform
