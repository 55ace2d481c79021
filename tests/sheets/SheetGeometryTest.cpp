/*
 * Checks how a sheet turns its paper, margins and bands into pixel rectangles. Stored lengths are
 * tenths of a millimetre and become pixels at 96 dpi, so 2100 gives 2100 * 96 / 254 = 794 after
 * rounding. The rectangles nest: full page, page without the printer inset, page area without the
 * scanner insets, content without the margins, then header, body and trailer. Pages lie below one
 * another, page n of A4 starting at n * 1123. The tests set fields of the sheet and ask at once,
 * with no recalculation step between.
 */
#include "tests/sheets/SheetTestSupport.h"

using namespace sheettest;

using SheetGeometryTest = SheetTest;

TEST_F(SheetGeometryTest, NewSheetIsAnEmptyA4PortraitPage)
{
    EXPECT_EQ(sheet.paper, 9);
    EXPECT_EQ(sheet.width, 2100);
    EXPECT_EQ(sheet.height, 2970);
    EXPECT_EQ(sheet.orientation, 1);
    EXPECT_EQ(sheet.margins, platform::Rect{});
    EXPECT_EQ(sheet.backgroundMode, 1);
    EXPECT_EQ(sheet.backgroundColour, 0xFFFFFF);
    EXPECT_EQ(sheet.placementColumns, 3);
    EXPECT_EQ(sheet.placementSpacing[0], 50);
    EXPECT_EQ(sheet.placementSpacing[1], 50);
    EXPECT_EQ(sheet.tickMode, 2);
    EXPECT_EQ(sheet.GetPageCount(), 0);
    EXPECT_FALSE(sheet.identifier.IsEmpty());
    EXPECT_TRUE(sheet.GetObjects().empty());
}

TEST_F(SheetGeometryTest, PaperSizes)
{
    struct Case
    {
        int paper;
        int orientation;
        int width;
        int height;
    };
    const Case cases[] = {
        {9, 1, 2100, 2970},  {9, 2, 2970, 2100},  {1, 1, 2159, 2794},
        {70, 1, 1693, 1045}, // 640 x (480 - 85) pixels at 96 dpi
        {70, 2, 1693, 1045}, // screens do not turn
        {72, 1, 2709, 1807}, {74, 1, 1234, 567}, {68, 2, 1234, 567},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.paper);
        sheet.paper = c.paper;
        sheet.orientation = c.orientation;
        // Papers that come back as 1234 x 567 use the sheet's own fields; the others must ignore
        // them. Paper 72 follows the rule of 70: 1024 x (768 - 85) pixels.
        sheet.width = 1234;
        sheet.height = 567;
        int w = 0;
        int h = 0;
        sheet.GetPaperSize(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST_F(SheetGeometryTest, PageRectanglesOfA4)
{
    // 2100 x 2970 tenths at 96 dpi: 794 x 1123 pixels; printer paper loses 19 pixels each side.
    EXPECT_EQ(sheet.GetFullPageRect(0), (platform::Rect{0, 0, 794, 1123}));
    EXPECT_EQ(sheet.GetFullPageRect(2), (platform::Rect{0, 2246, 794, 3369}));
    EXPECT_EQ(sheet.GetPageRect(), (platform::Rect{19, 19, 775, 1104}));
    EXPECT_EQ(sheet.GetPageHeight(), 1123);
    EXPECT_EQ(sheet.GetContentRect(1), (platform::Rect{19, 1142, 775, 2227}));
    // The bottom edge is exclusive: page 0 has the rows 0 to 1122, so 1123 is the first row of
    // page 1.
    EXPECT_EQ(sheet.PageOfY(1122), 0);
    EXPECT_EQ(sheet.PageOfY(1123), 1);
    sheet.paper = 70;
    EXPECT_EQ(sheet.GetPageRect(), (platform::Rect{0, 0, 640, 395})); // screens have no printer inset
}

TEST_F(SheetGeometryTest, MarginsAndBands)
{
    sheet.margins = {100, 200, 100, 200}; // 38 and 76 pixels
    const platform::Rect content = sheet.GetContentRect(0);
    EXPECT_EQ(content, (platform::Rect{19 + 38, 19 + 76, 775 - 38, 1104 - 76}));
    sheet.headerHeight = 5000; // taller than a third of the content
    sheet.trailerHeight = 100;
    const platform::Rect header = sheet.GetHeaderRect(0);
    EXPECT_EQ(header.top, content.top);
    // The content runs from 95 to 1028, which is 933 pixels, so the header gets 311 of them
    // instead of the height asked for.
    EXPECT_EQ(header.bottom, content.top + content.Height() / 3);
    const platform::Rect body = sheet.GetBodyRect(0);
    EXPECT_EQ(body.top, header.bottom);
    EXPECT_EQ(body.bottom, content.bottom - 38);
    EXPECT_EQ(sheet.GetTrailerRect(0).top, body.bottom);
}

TEST_F(SheetGeometryTest, ScannerInsetsAndPageAreaAtTheOrigin)
{
    sheet.kind = 4;
    sheet.scanner = true;
    sheet.scannerMargins = {60, 0, 0, 0};
    const platform::Rect area = sheet.GetPageAreaRect(1);
    // 50 tenths of printer inset, then 40 more (100 on the left): 19 + 15 (38 on the left).
    EXPECT_EQ(area, (platform::Rect{19 + 38, 1123 + 19 + 15, 775 - 15, 1123 + 1104 - 15}));
    // Page -1 gives the same area moved to the corner 0, 0: 760 - 57 = 703 pixels wide.
    const platform::Rect origin = sheet.GetPageAreaRect(-1);
    EXPECT_EQ(origin.left, 0);
    EXPECT_EQ(origin.top, 0);
    EXPECT_EQ(origin.Width(), area.Width());
    // The code band (80 tenths, 30 pixels) and the reading frame (20 tenths, 8 pixels).
    const platform::Rect content = sheet.GetContentRect(1);
    EXPECT_EQ(content, (platform::Rect{area.left + 8, area.top + 8, area.right - 8, area.bottom - 30 - 8}));
    sheet.scannerCodes = false;
    EXPECT_EQ(sheet.GetContentRect(1).bottom, area.bottom - 8);
    sheet.kind = 5; // only printed forms are read
    EXPECT_EQ(sheet.GetPageAreaRect(0), sheet.GetPageRect());
}

TEST_F(SheetGeometryTest, SpacingPagesAndVisibleRect)
{
    int sx = 0;
    int sy = 0;
    // Spacing is cut off, not rounded like the paper size: 18.9 gives 18 and 37.8 gives 37.
    sheet.GetSpacing(50, 100, sx, sy);
    EXPECT_EQ(sx, 18);
    EXPECT_EQ(sy, 37);
    // The count leaves out the first page, so 2 stands for three pages.
    sheet.pageCount = 2;
    EXPECT_EQ(sheet.GetPagesRect(), (platform::Rect{0, 0, 794, 3 * 1123}));
    const platform::Rect next = sheet.GetNextPageBody(0, {100, 5, 300, 50});
    EXPECT_EQ(next.left, 100);
    EXPECT_EQ(next.right, 300);
    EXPECT_EQ(next.top, sheet.GetBodyRect(1).top);

    // Without a view: three quarters of the desktop, within the pages.
    const platform::Rect visible = sheet.GetVisibleRect();
    EXPECT_EQ(visible.left, 0);
    EXPECT_EQ(visible.top, 0);
    EXPECT_GT(visible.Width(), 0);
    EXPECT_LE(visible.right, 794);

    struct View : SheetView
    {
        platform::Rect GetVisibleRect() const override { return {50, 100, 2000, 9000}; }
        void Redraw() override {}
    } view;
    // The view reaches past the pages on the right and below; only those two edges are cut back,
    // to 794 and 3369.
    sheet.view = &view;
    EXPECT_EQ(sheet.GetVisibleRect(), (platform::Rect{50, 100, 794, 3369}));
    // The view is a local object and the fixture's sheet outlives it, so the pointer must not
    // stay.
    sheet.view = nullptr;
}
