/*
 * Checks drawing through a DC onto a bitmap, a window buffer, a metafile, a PDF page and an
 * owner-drawn item. Several tests draw on one target in both GDI+ and GDI mode, so the two must
 * agree on origin, scale and current point. A DC laid over a context or metafile lives in an inner
 * block, so it is gone before the pixels, the picture or the file are read.
 */
#include "DrawingTestSupport.h"

#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/Region.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

TEST_F(DrawingTest, DrawsOnADeviceContextOfABitmap)
{
    auto surface = platform::Bitmap::Create(20, 20);
    surface->Fill(0xFFFFFFFF);
    auto context = platform::DeviceContext::CreateForBitmap(surface);
    {
        DC dc(*context);
        dc.FillRectangle({2, 2, 6, 6}, 0);
        dc.SetGdiPlusMode(false);
        dc.FillRectangle({10, 10, 14, 14}, 0);
    }
    // Right and bottom edges are left out, so each rectangle covers 4 by 4 pixels: 16 from GDI+
    // and 16 from GDI make 32.
    EXPECT_EQ(CountPixels(*surface, IsDark), 32);
    EXPECT_TRUE(IsDark(surface->GetPixel(13, 13)));
}

TEST_F(DrawingTest, DrawsOnAWindowBuffer)
{
    auto buffer = platform::Bitmap::Create(30, 30);
    buffer->Fill(0xFFFFFFFF);
    // The window's client area starts at (10, 10) of the buffer.
    auto context = platform::DeviceContext::CreateForWindow(buffer, {10, 10}, nullptr);
    ASSERT_NE(context, nullptr);
    {
        DC dc(*context);
        dc.SetGdiPlusMode(false);
        dc.FillRectangle({0, 0, 2, 2}, 0);
        dc.SetGdiPlusMode(true);
        dc.FillRectangle({5, 5, 7, 7}, 0);
    }
    // Client (0, 0) lands on buffer (10, 10), and the square from (5, 5) to (7, 7) covers buffer
    // pixels 15 and 16 both ways. Two squares of 2 by 2 make the 8 dark pixels counted below.
    EXPECT_TRUE(IsDark(buffer->GetPixel(10, 10)));
    EXPECT_TRUE(IsDark(buffer->GetPixel(16, 16)));
    EXPECT_TRUE(IsWhite(buffer->GetPixel(1, 1)));
    EXPECT_EQ(CountPixels(*buffer, IsDark), 8);
}

TEST_F(DrawingTest, RecordsIntoAMetafile)
{
    auto metafile = platform::Metafile::Create(20, 20);
    {
        DC dc(metafile);
        dc.FillRectangle({0, 0, 10, 10}, 0x0000FF);
        Pen pen(0, 0, 1);
        dc.SetGdiPlusMode(false);
        dc.MoveTo(0, 15);
        dc.LineTo(20, 15, pen);
    }
    auto picture = metafile->Render();
    ASSERT_NE(picture, nullptr);
    // Drawing colours hold red in the low byte, pixels are ARGB: 0x0000FF reads back as
    // 0xFFFF0000.
    EXPECT_EQ(picture->GetPixel(5, 5), 0xFFFF0000u);
    EXPECT_TRUE(IsDark(picture->GetPixel(10, 15)));
    // Nothing was drawn here, so the alpha must still be 0.
    EXPECT_EQ(picture->GetPixel(15, 5) >> 24, 0u);
}

TEST_F(DrawingTest, PrintsToAPdfPageInDocumentUnits)
{
    const std::string path = (std::filesystem::temp_directory_path() / "uidraw_page.pdf").string();
    // A file left by an earlier run could otherwise satisfy the header check.
    std::remove(path.c_str());
    platform::PrintPage page;
    auto printer = platform::DeviceContext::CreateForPdf(path, page);
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(printer->StartPage());
    {
        DC dc(*printer);
        EXPECT_FALSE(dc.IsDocumentUnits());
        dc.SetPageUnit(printer.get(), 96);
        EXPECT_TRUE(dc.IsDocumentUnits());
        Font font("Arial", 10, 0);
        Pen pen(0, 0, 1);
        dc.FillDrawRectangle({10, 10, 100, 50}, 0xCCCCCC, pen);
        dc.DrawText(font, 0, "Bonjour", 20, 40);
        dc.SetGdiPlusMode(false);
        dc.DrawText(font, 0, "Bonjour", 20, 80);
        // A null context ends document units.
        dc.SetPageUnit(nullptr, 96);
        EXPECT_FALSE(dc.IsDocumentUnits());
    }
    ASSERT_TRUE(printer->EndPage());
    ASSERT_TRUE(printer->EndDoc());
    std::ifstream in(path, std::ios::binary);
    // Four bytes are read into five zeroed ones, so the last stays as the terminator EXPECT_STREQ
    // needs.
    char head[5] = {};
    in.read(head, 4);
    EXPECT_STREQ(head, "%PDF");
    std::remove(path.c_str());
}

TEST_F(DrawingTest, PrinterPageScaleMakesAWorldUnitAScreenPixel)
{
    auto surface = platform::Bitmap::Create(40, 40);
    surface->Fill(0xFFFFFFFF);
    // A 192-dpi surface stands for paper: one screen pixel is two device pixels.
    auto context = platform::DeviceContext::CreateForBitmap(surface, 192);
    {
        DC dc(*context);
        // The scale is 192 / 96 = 2, so 5 units become 10 device pixels and the square covers 10
        // by 10 = 100.
        dc.SetPageUnit(192, 96);
        dc.FillRectangle({0, 0, 5, 5}, 0);
    }
    EXPECT_EQ(CountPixels(*surface, IsDark), 100);
}

TEST_F(DrawingTest, FocusRectangleAndPolylineInBothModes)
{
    for (bool gdiPlus : {true, false})
    {
        SCOPED_TRACE(gdiPlus ? "GDI+" : "GDI");
        auto dc = WhiteDC(30, 30, gdiPlus);
        dc->DrawFocusRectangle({2, 2, 12, 12});
        Pen pen(0x0000FF, 0, 1);
        std::vector<platform::Point> line{{15, 20}, {25, 20}, {25, 28}};
        dc->DrawPolyline(line, pen);
        const platform::Bitmap& b = Pixels(*dc);
        int marked = 0;
        for (int x = 2; x < 12; ++x)
            marked += IsWhite(b.GetPixel(x, 2)) ? 0 : 1;
        EXPECT_GT(marked, 0);
        EXPECT_LT(marked, 10); // dotted, not solid
        EXPECT_TRUE(IsWhite(b.GetPixel(7, 7)));
        EXPECT_EQ(b.GetPixel(20, 20) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(b.GetPixel(25, 24) & 0xFFFFFF, 0xFF0000u);
        // The midpoint of a straight line from the last point back to the first: white here means
        // the polyline was neither closed nor filled.
        EXPECT_TRUE(IsWhite(b.GetPixel(20, 24)));
    }
}

TEST_F(DrawingTest, ItemBackgroundAndFocus)
{
    auto surface = platform::Bitmap::Create(20, 20);
    surface->Fill(0xFF000000);
    auto context = platform::DeviceContext::CreateForBitmap(surface);
    {
        DC dc(OwnerDrawItem{1, 0, 0, context.get(), {2, 2, 18, 18}}, false);
        dc.FillItemBackground();
        dc.DrawItemFocus(); // no focus flag: nothing
    }
    EXPECT_EQ(CountPixels(*surface, [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; }), 256);
    {
        // State 16 is the focus flag. This DC draws over the background the first one left on the
        // same surface.
        DC dc(OwnerDrawItem{1, 0, 16, context.get(), {2, 2, 18, 18}}, false);
        dc.DrawItemFocus();
    }
    EXPECT_NE(surface->GetPixel(2, 2), 0xFFFFFFFFu);
}

TEST_F(DrawingTest, ModeSwitchesKeepTheCurrentPoint)
{
    auto dc = WhiteDC(30, 10, true);
    Pen pen(0, 0, 1);
    dc->MoveTo(0, 5);
    dc->LineTo(10, 5, pen);
    dc->SetGdiPlusMode(false);
    dc->LineTo(20, 5, pen);
    dc->SetGdiPlusMode(true);
    dc->LineTo(29, 5, pen);
    const platform::Bitmap& b = Pixels(*dc);
    // One sample from each segment. Had the GDI segment started at (0, 0), it would pass x = 15 at
    // about y = 4 and miss row 5.
    for (int x : {5, 15, 25})
        EXPECT_TRUE(IsDark(b.GetPixel(x, 5))) << DescribeRow(b, 5);
    EXPECT_TRUE(IsWhite(b.GetPixel(15, 2)));
}
