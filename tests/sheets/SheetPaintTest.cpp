/*
 * Tests painting by reading back what lands on a real bitmap or in a recording drawing context.
 * The fixture gives the sheet pages of 756 by 1000 pixels and a white bitmap of two pages, so page
 * 1 starts at y 1000. Tests then paint one layer at a time, such as background, mask objects or
 * reading frame, and check pixels or the calls noted by the fake objects. The bitmap keeps what
 * was painted before, so tests clear it where old pixels would spoil a result. Link parameters and
 * page media are checked without pixels.
 */
#include "tests/sheets/SheetTestSupport.h"

#include "objects/RenderFlags.h"
#include "tests/objects/MeasuringDC.h"
#include "objects/media/Media.h"
#include "objects/media/MediaObject.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/SystemMetrics.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "tests/support/TestOutput.h"
#include "ui/draw/DC.h"

#include <filesystem>
#include <fstream>

using namespace sheettest;

// A custom page 756 pixels wide and 1000 high, painted on a bitmap of two pages.
class SheetPaintTest : public SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        sheet.paper = 74;
        // Sizes are in tenths of a millimetre: 2000 * 96 / 254 = 755.9, so 756 pixels, and 2646 *
        // 96 / 254 = 1000.06, so 1000.
        sheet.width = 2000;
        sheet.height = 2646;
        ASSERT_EQ(sheet.GetPageHeight(), 1000);
        dc.FillRectangle({0, 0, 756, 2000}, 0xFFFFFF);
    }
    // The mask drops the alpha byte. The result reads as 0xRRGGBB, whereas colours handed to the
    // sheet are 0xBBGGRR, so red goes in as 0x0000FF and comes back as 0xFF0000.
    std::uint32_t Pixel(int x, int y) { return dc.GetBitmap()->GetPixel(x, y) & 0xFFFFFF; }
    // Counts pure black pixels, the colour in which the fake objects fill their rectangles. Right
    // and bottom edges are excluded, so a 100 x 50 rectangle gives 5000.
    int CountDark(const platform::Rect& r)
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += Pixel(x, y) == 0 ? 1 : 0;
        return count;
    }
    int CountNonWhite(const platform::Rect& r)
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += Pixel(x, y) != 0xFFFFFF ? 1 : 0;
        return count;
    }
    DC dc{756, 2000};
};

TEST_F(SheetPaintTest, MaskObjectsAreDrawnOnEachPageAndPutBack)
{
    PageObject* mask = Add(KindTextBox, {50, 100, 150, 150}, true);
    sheet.PaintMaskObjects(dc, -1, 1, false);
    ASSERT_EQ(mask->paintedAt.size(), 1u);
    // The mask object is stored on page 0 only. For page 1 it is moved down by 1000, painted and
    // moved back, which the checks on rect and pageIndex below confirm.
    EXPECT_EQ(mask->paintedAt[0], (platform::Rect{50, 1100, 150, 1150}));
    EXPECT_EQ(mask->paintedPages[0], 1);
    EXPECT_TRUE(mask->paintedForOutput[0]); // later pages are drawn as for a picture
    EXPECT_EQ(mask->rect, (platform::Rect{50, 100, 150, 150}));
    EXPECT_EQ(mask->pageIndex, 0);
    EXPECT_FALSE(IsOutputRendering());
    EXPECT_EQ(Pixel(100, 1120), 0u);
    EXPECT_EQ(Pixel(100, 120), 0xFFFFFFu); // page 0 was not asked for

    sheet.PaintMaskObjects(dc, -1, 0, false);
    EXPECT_FALSE(mask->paintedForOutput[1]);
    EXPECT_EQ(Pixel(100, 120), 0u);
}

TEST_F(SheetPaintTest, TheVeilCoversMaskObjectsAfterTheFirstPageOnly)
{
    Add(KindTextBox, {50, 100, 150, 150}, true);
    PageObject* ordinary = Add(KindTextBox, {300, 1100, 400, 1150});
    sheet.pageCount = 2;
    sheet.backgroundMode = 0;
    sheet.PaintPages(dc, {0, 0, 756, 2000}, -1, true);
    const platform::Rect onFirst{50, 100, 150, 150};
    const platform::Rect onSecond{50, 1100, 150, 1150};
    EXPECT_EQ(CountDark(onFirst), 100 * 50);
    const int veiled = CountDark(onSecond);
    // The veil lets part of the object show through. Of its 5000 pixels, between 1250 and 3750
    // must stay black, a range wide enough not to fix the exact pattern.
    EXPECT_GT(veiled, 100 * 50 / 4);
    EXPECT_LT(veiled, 100 * 50 * 3 / 4);
    EXPECT_EQ(CountDark(ordinary->rect), 100 * 50); // ordinary objects are never veiled

    dc.FillRectangle({0, 0, 756, 2000}, 0xFFFFFF);
    sheet.PaintPages(dc, {0, 0, 756, 2000}, -1, false); // pictures: no veil
    EXPECT_EQ(CountDark(onSecond), 100 * 50);
}

// The veil takes the sheet's colour in colour mode, else the window colour
// of the system (a theme may make it other than white).
TEST_F(SheetPaintTest, TheVeilTakesTheWindowColourOutsideColourMode)
{
    // The system colour is shared beyond this test, so it is saved here and put back at the end.
    // The loop uses EXPECT, which does not leave the test early, so the restoring line is reached.
    const platform::ColorRef window = platform::GetSysColor(platform::COLOR_WINDOW);
    platform::SetSysColor(platform::COLOR_WINDOW, 0x808080);
    Add(KindTextBox, {50, 100, 150, 150}, true);
    struct Case
    {
        int mode;
        int colour;
        // Both veil colours read the same in 0xBBGGRR and 0xRRGGBB order, so pixels can be
        // compared without swapping bytes.
        std::uint32_t veil;
    } cases[] = {{0, 0x00FF00, 0x808080}, {2, 0x00FF00, 0x808080}, {1, 0x00FF00, 0x00FF00}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        sheet.backgroundMode = c.mode;
        sheet.backgroundColour = c.colour;
        dc.FillRectangle({0, 0, 756, 2000}, 0xFFFFFF);
        sheet.PaintMaskObjects(dc, -1, 1, true);
        int veiled = 0;
        int white = 0;
        for (int y = 1100; y < 1150; ++y)
            for (int x = 50; x < 150; ++x)
            {
                veiled += Pixel(x, y) == c.veil ? 1 : 0;
                white += Pixel(x, y) == 0xFFFFFF ? 1 : 0;
            }
        EXPECT_GT(veiled, 100 * 50 / 4);
        EXPECT_EQ(white, 0);
    }
    platform::SetSysColor(platform::COLOR_WINDOW, window);
}

TEST_F(SheetPaintTest, BackgroundFillsTheContentInColourMode)
{
    sheet.margins = {100, 100, 100, 100};
    sheet.backgroundColour = 0x0000FF;
    sheet.PaintBackground(dc, 1);
    const platform::Rect content = sheet.GetContentRect(1);
    EXPECT_EQ(Pixel(content.left, content.top), 0xFF0000u);
    EXPECT_EQ(Pixel(content.left - 1, content.top), 0xFFFFFFu);
    EXPECT_EQ(Pixel(content.left, 500), 0xFFFFFFu);
    sheet.backgroundMode = 0;
    dc.FillRectangle({0, 0, 756, 2000}, 0xFFFFFF);
    sheet.PaintBackground(dc, 1);
    EXPECT_EQ(CountNonWhite({0, 1000, 756, 2000}), 0);
}

TEST_F(SheetPaintTest, ReadingFrameOfPrintedForms)
{
    sheet.kind = 4;
    sheet.PaintReadingFrame(dc, -1, 0);
    EXPECT_EQ(CountNonWhite({0, 0, 756, 1000}), 0); // no scanner: no frame

    sheet.scanner = true;
    sheet.scannerCodes = false;
    sheet.PaintReadingFrame(dc, -1, 0);
    const platform::Rect area = sheet.GetPageAreaRect(0);
    EXPECT_EQ(Pixel(area.left, 500), 0u);
    EXPECT_EQ(Pixel((area.left + area.right) / 2, area.top), 0u);
    EXPECT_EQ(CountNonWhite({area.left + 3, area.top + 3, area.right - 3, area.bottom - 3}), 0);

    sheet.scannerCodes = true;
    // 5 is 101 in binary, with the lowest bit at the right. Each bit takes a square as wide as the
    // code is high, so the centres lie h/2, 3h/2 and 5h/2 from the right edge: black, white,
    // black.
    sheet.scannerId = 5; // squares 1 and 3 from the right
    sheet.PaintReadingFrame(dc, -1, 0);
    const platform::Rect form = sheet.GetCodeRect(2, 0);
    const int h = form.Height();
    EXPECT_EQ(Pixel(form.right - h / 2, form.top + h / 2), 0u);
    EXPECT_EQ(Pixel(form.right - h - h / 2, form.top + h / 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(form.right - 2 * h - h / 2, form.top + h / 2), 0u);
    EXPECT_GT(CountNonWhite({form.left, form.top - 20, form.right, form.top - 1}), 0); // the number's text

    sheet.kind = 5; // only printed forms have one
    // Clearing is needed here, as the frame and squares from the calls above are still on the
    // bitmap.
    dc.FillRectangle({0, 0, 756, 2000}, 0xFFFFFF);
    sheet.PaintReadingFrame(dc, -1, 0);
    EXPECT_EQ(CountNonWhite({0, 0, 756, 1000}), 0);
}

TEST_F(SheetPaintTest, ClipboardPassDrawsARelationOnlyWhenBothEndsAreSelected)
{
    PageObject* a = Add(KindVariableCard, {10, 10, 60, 60});
    PageObject* b = Add(KindVariableCard, {200, 10, 260, 60});
    PageObject* c = Add(KindVariableCard, {400, 10, 460, 60});
    PageObject* joined = Relate(a, b);
    PageObject* half = Relate(a, c);
    joined->rect = {60, 30, 200, 40};
    half->rect = {60, 40, 400, 50};
    // half is selected itself, so its absence from the clipboard pass comes from its end c, which
    // is not.
    for (PageObject* o : {a, b, joined, half})
        o->selected = 1;
    sheet.PaintObjects(dc, sheet.GetObjectsRect(0, true, false), -1, -1, true);
    EXPECT_EQ(joined->paintedAt.size(), 1u);
    EXPECT_TRUE(half->paintedAt.empty());
    EXPECT_EQ(a->paintedAt.size(), 1u);
    EXPECT_TRUE(c->paintedAt.empty());

    sheet.PaintObjects(dc, {0, 0, 756, 1000}, -1, -1, false);
    EXPECT_EQ(half->paintedAt.size(), 1u);
    EXPECT_EQ(c->paintedAt.size(), 1u);
}

TEST_F(SheetPaintTest, PageFilterAndClipAndNodeLinks)
{
    PageObject* first = Add(KindTextBox, {10, 10, 60, 60});
    PageObject* second = Add(KindTextBox, {10, 1010, 60, 1060});
    PageObject* node = Add(KindTreeNode, {100, 1010, 160, 1060});
    // The clip covers both pages, so it is the page filter 1 that keeps first out.
    sheet.PaintObjects(dc, {0, 0, 756, 2000}, -1, 1, false);
    EXPECT_TRUE(first->paintedAt.empty());
    EXPECT_EQ(second->paintedAt.size(), 1u);
    EXPECT_EQ(roles.linksPainted, (std::vector<Object*>{node}));
    // Now the clip does the work: it ends at 500, while second starts at 1010 and keeps its count
    // of 1 from the call before.
    sheet.PaintObjects(dc, {0, 0, 756, 500}, -1, -1, false);
    EXPECT_EQ(first->paintedAt.size(), 1u);
    EXPECT_EQ(second->paintedAt.size(), 1u);
}

namespace
{

struct RecordingSink : ParameterSink
{
    void Add(const String& name, const String& value) override
    {
        lines.push_back(Text(name) + "=" + Text(value));
    }
    std::vector<std::string> lines;
};

} // namespace

TEST_F(SheetPaintTest, ObjectParametersOfEveryPageWithTheMaskObjectsRepeated)
{
    sheet.pageCount = 2;
    PageObject* button = Add(KindTextBox, {10, 1010, 60, 1060});
    button->action = ActionPageNumber;
    PageObject* mask = Add(KindTextBox, {100, 20, 150, 40}, true);
    mask->action = ActionFinish;
    Add(KindTextBox, {10, 10, 60, 60}); // no action, no parameter
    RecordingSink sink;
    int counter = 0;
    sheet.WriteObjectParameters(sink, counter, -1, -1);
    EXPECT_EQ(counter, 3);
    ASSERT_EQ(sink.lines.size(), 3u);
    // A value starts with the one-based page, then x, y, width and height within that page: 1010 -
    // 1000 = 10 and 60 - 10 = 50. rfind at position 0 tests the beginning only; the rest of the
    // value is left open.
    EXPECT_EQ(sink.lines[0].rfind("link1=2;10;10;50;50;", 0), 0u) << sink.lines[0];
    // The mask object comes after the ordinary one and is written once per page with the same
    // coordinates.
    EXPECT_EQ(sink.lines[1].rfind("link2=1;100;20;50;20;", 0), 0u) << sink.lines[1];
    EXPECT_EQ(sink.lines[2].rfind("link3=2;100;20;50;20;", 0), 0u) << sink.lines[2];
    EXPECT_EQ(mask->rect, (platform::Rect{100, 20, 150, 40}));
    EXPECT_EQ(mask->pageIndex, 0);

    sink.lines.clear();
    counter = 0;
    // Page filter 0 drops the button on page 1 but keeps the mask object. Numbering starts at
    // link1 again because the caller reset the counter.
    sheet.WriteObjectParameters(sink, counter, -1, 0);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].rfind("link1=1;100;20;", 0), 0u) << sink.lines[0];
}

TEST_F(SheetPaintTest, CodeTextsStandAboveTheirCodes)
{
    MeasuringDC measuring; // 10 pixels a character, descent 3
    sheet.kind = 4;
    sheet.scanner = true;
    // With # the observation number itself is the identifier: index 6 is shown as 7, just as page
    // index 1 is shown as page 2.
    sheet.scannerVariable = "#";
    sheet.pageCount = 3;
    sheet.scannerId = 42;
    sheet.PaintReadingFrame(measuring, 6, 1);
    const platform::Rect form = sheet.GetCodeRect(2, 1);
    const platform::Rect identifier = sheet.GetCodeRect(1, 1);
    const platform::Rect page = sheet.GetCodeRect(3, 1);
    const int baseline = form.top - 2 - 3; // 5 tenths above, less the descent
    ASSERT_EQ(measuring.drawn.size(), 3u);
    EXPECT_EQ(measuring.drawn[0].text, "42");
    // Two characters of 10 pixels make the 20 that is centred over the form code. The page text
    // further down has ten characters, so it starts 100 before the right edge.
    EXPECT_EQ(measuring.drawn[0].x, form.left + (form.Width() - 20) / 2);
    EXPECT_EQ(measuring.drawn[0].y, baseline);
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the 7 would become part of the escape.
    EXPECT_EQ(measuring.drawn[1].text, "Observation n\xB0" "7");
    EXPECT_EQ(measuring.drawn[1].x, identifier.left);
    EXPECT_EQ(measuring.drawn[2].text, "Page 2 / 3");
    EXPECT_EQ(measuring.drawn[2].x, page.right - 100);
    EXPECT_EQ(measuring.drawn[2].y, baseline);

    measuring.drawn.clear();
    sheet.progress = 0; // no page text without the page-number progress
    sheet.PaintReadingFrame(measuring, 6, 1);
    EXPECT_EQ(measuring.drawn.size(), 2u);
}

TEST_F(SheetPaintTest, BackgroundPicturesAreTiledOrStretchedOverTheContent)
{
    // A 4 x 4 picture, red but for a blue top-left pixel.
    auto picture = platform::Bitmap::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture->SetPixel(x, y, x == 0 && y == 0 ? 0xFF0000FF : 0xFFFF0000);
    std::vector<std::uint8_t> png;
    ASSERT_EQ(platform::EncodePng(*picture, png), platform::ImageError::None);
    const std::filesystem::path folder = testsupport::PerTestOutput("sheet_background");
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "fond.png").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the sheet loads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    Study study;
    Sheet page(&study);
    page.paper = 74;
    page.width = 2000;
    page.height = 2646;
    page.margins = {100, 100, 100, 100};
    page.backgroundImage = File(file.c_str());
    const platform::Rect content = page.GetContentRect(0);

    page.backgroundMode = 2; // tiled at the picture's own size
    page.PaintBackground(dc, 0);
    EXPECT_EQ(Pixel(content.left, content.top), 0x0000FFu);
    EXPECT_EQ(Pixel(content.left + 4, content.top + 4), 0x0000FFu);
    EXPECT_EQ(Pixel(content.left + 1, content.top), 0xFF0000u);
    EXPECT_EQ(Pixel(content.left - 1, content.top), 0xFFFFFFu);

    // Stretched over the content: the blue pixel becomes the top-left quarter.
    DC stretched{756, 2000};
    stretched.FillRectangle({0, 0, 756, 2000}, 0xFFFFFF);
    page.backgroundMode = 3;
    page.PaintBackground(stretched, 0);
    const auto at = [&stretched](int x, int y) { return stretched.GetBitmap()->GetPixel(x, y) & 0xFFFFFF; };
    const int w = content.right - content.left;
    const int h = content.bottom - content.top;
    // The blue pixel covers a quarter of the width and of the height, so w/8 and h/8 hit its
    // middle, away from any blending at its edges.
    EXPECT_EQ(at(content.left + w / 8, content.top + h / 8), 0x0000FFu);
    EXPECT_EQ(at(content.left + w / 2, content.top + h / 2), 0xFF0000u);
    EXPECT_EQ(at(content.left - 1, content.top), 0xFFFFFFu);

    // A picture that is not there draws nothing.
    DC none{756, 2000};
    none.FillRectangle({0, 0, 756, 2000}, 0xFFFFFF);
    page.backgroundImage = File((folder / "absent.png").string().c_str());
    page.PaintBackground(none, 0);
    EXPECT_EQ(none.GetBitmap()->GetPixel(content.left + 10, content.top + 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(SheetPaintTest, PageMediaStartOnTheirPageOnly)
{
    struct Case
    {
        int filter;
        // Whether the media on page 0, the one on page 1 and the mask one should have a player.
        // The mask object gets none, even with filter -1.
        bool first, second, mask;
    };
    for (const Case& c : {Case{0, true, false, false}, Case{1, false, true, false}, Case{-1, true, true, false}})
    {
        SCOPED_TRACE(c.filter);
        Sheet page(nullptr);
        std::vector<MediaObject*> media;
        for (int i = 0; i < 3; ++i)
        {
            auto made = std::make_unique<MediaObject>(&page, File(String("absent.png")));
            made->BuildChildren();
            ASSERT_NE(made->media, nullptr);
            // The raw pointer is taken before the move; the sheet owns the object afterwards and
            // outlives the uses below.
            media.push_back(made.get());
            page.AttachObject(std::move(made));
        }
        media[1]->pageIndex = 1;
        media[2]->mask = 1;
        const auto window = reinterpret_cast<platform::HWND>(1);
        page.StartPageMedia(c.filter, window, 0, 0);
        EXPECT_EQ(media[0]->media->player != nullptr, c.first);
        EXPECT_EQ(media[1]->media->player != nullptr, c.second);
        EXPECT_EQ(media[2]->media->player != nullptr, c.mask);
        // Without a window they stop.
        page.StartPageMedia(-1, nullptr, 0, 0);
        EXPECT_EQ(media[0]->media->player, nullptr);
        EXPECT_EQ(media[1]->media->player, nullptr);
    }
}
