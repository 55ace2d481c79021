#include "GridTestSupport.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/print/PrintJob.h"
#include "platform/win/Resources.h"
#include "platform/win/SystemMetrics.h"

#include <filesystem>

namespace
{

using namespace platform;

TEST(GridPrintTextTest, PageText)
{
    EXPECT_EQ(GridCtrl::PageText(1, 3), "Page 1 of 3");
    EXPECT_EQ(GridCtrl::PageText(12, 12), "Page 12 of 12");
}

class GridPrintTest : public gridtest::GridFixture
{
};

TEST_F(GridPrintTest, TallTablePrintsOnAsManyPagesAsItsRowsNeed)
{
    MakeGrid(81, 4, 1, 1);
    for (int row = 1; row < 81; ++row)
        for (int col = 1; col < 4; ++col)
            ASSERT_TRUE(grid->SetCellText(row, col, std::to_string(row * 10 + col)));
    const std::string folder = std::string(SUITE_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    PrintSettings settings;
    settings.documentName = "Grille";
    settings.outputFile = folder + "/grid-print.pdf";
    PrintJob job;
    ASSERT_EQ(job.StartDoc(settings), PrintError::None);
    GridPrintInfo info;
    grid->BeginPrinting(job.GetDeviceContext(), &info);
    ASSERT_GT(info.maxPage, 1);
    for (int page = 1; page <= info.maxPage; ++page)
    {
        DeviceContext* dc = job.StartPage();
        ASSERT_NE(dc, nullptr);
        info.currentPage = page;
        grid->PrintPage(dc, &info);
        ASSERT_EQ(job.EndPage(), PrintError::None);
    }
    grid->EndPrinting(job.GetDeviceContext(), &info);
    EXPECT_EQ(job.GetOutputPageCount(), info.maxPage);
    ASSERT_EQ(job.EndDoc(), PrintError::None);
    EXPECT_GT(std::filesystem::file_size(settings.outputFile), 1000u);

    // Fewer rows need fewer pages.
    ASSERT_TRUE(grid->SetRowCount(20));
    GridPrintInfo small;
    PrintJob second;
    settings.outputFile = folder + "/grid-print-small.pdf";
    ASSERT_EQ(second.StartDoc(settings), PrintError::None);
    grid->BeginPrinting(second.GetDeviceContext(), &small);
    EXPECT_EQ(small.maxPage, 1);
    second.AbortDoc();
}

// A page printed into a white picture of letter size at 100 dots per inch.
class GridPagePictureTest : public gridtest::GridFixture
{
protected:
    static constexpr int kWidth = 850;
    static constexpr int kHeight = 1100;
    std::shared_ptr<Bitmap> PrintPage(int page, int* pageCount = nullptr)
    {
        auto bitmap = Bitmap::Create(kWidth, kHeight);
        bitmap->Fill(0xFFFFFFFF);
        auto dc = DeviceContext::CreateForBitmap(bitmap, 100);
        GridPrintInfo info;
        grid->BeginPrinting(dc.get(), &info);
        if (pageCount)
            *pageCount = info.maxPage;
        info.currentPage = page;
        grid->PrintPage(dc.get(), &info);
        grid->EndPrinting(dc.get(), &info);
        dc->Flush();
        return bitmap;
    }
    struct Difference
    {
        int count = 0;
        Rect bounds{kWidth, kHeight, -1, -1};
    };
    // Where two pictures differ, within the rows [top, bottom).
    static Difference Compare(const Bitmap& a, const Bitmap& b, int top = 0, int bottom = kHeight)
    {
        Difference d;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y))
                {
                    ++d.count;
                    d.bounds = Rect{std::min(d.bounds.left, x), std::min(d.bounds.top, y),
                                    std::max(d.bounds.right, x), std::max(d.bounds.bottom, y)};
                }
        return d;
    }
};

TEST_F(GridPagePictureTest, HeaderShowsTheApplicationTitleOnTheRight)
{
    MakeGrid(30, 4, 1, 1);
    for (int row = 1; row < 30; ++row)
        ASSERT_TRUE(grid->SetCellText(row, 1, std::to_string(row)));
    // A later bundle wins: first one without a title, then one with it.
    static const StringResource none[] = {{AFX_IDS_APP_TITLE, ""}};
    static const StringResource named[] = {{AFX_IDS_APP_TITLE, "Quorin"}};
    ResourceBundle withoutTitle;
    withoutTitle.name = "grid-print-test-none";
    withoutTitle.strings = none;
    withoutTitle.stringCount = 1;
    ResourceBundle withTitle = withoutTitle;
    withTitle.name = "grid-print-test-named";
    withTitle.strings = named;
    RegisterResourceBundle(&withoutTitle);
    const auto plain = PrintPage(1);
    RegisterResourceBundle(&withTitle);
    const auto titled = PrintPage(1);
    UnregisterResourceBundle(&withTitle);
    UnregisterResourceBundle(&withoutTitle);

    // Only the right end of the header band changed (the footer's clock may
    // tick between the two prints, so it is left out).
    const Difference d = Compare(*plain, *titled, 0, kHeight / 10);
    ASSERT_GT(d.count, 20);
    EXPECT_GT(d.bounds.left, kWidth * 3 / 4);
    EXPECT_EQ(Compare(*plain, *titled, kHeight / 10, kHeight * 8 / 10).count, 0);
}

TEST_F(GridPagePictureTest, FooterNumbersThePages)
{
    MakeGrid(160, 3, 1, 1);
    int pages = 0;
    const auto first = PrintPage(1, &pages);
    ASSERT_GE(pages, 3); // pages 1 and 2 are full
    const auto second = PrintPage(2);
    // The empty cells print alike on both pages; the footer's page text on the left does not.
    const int footerTop = kHeight * 93 / 100;
    const Difference footer = Compare(*first, *second, footerTop, kHeight);
    ASSERT_GT(footer.count, 0);
    EXPECT_LT(footer.bounds.left, kWidth / 4);
    // The body above it is the same: empty cells, the same lines.
    EXPECT_EQ(Compare(*first, *second, kHeight / 10, kHeight * 8 / 10).count, 0);
}

TEST_F(GridPrintTest, PrintedFillsFollowTheCellsOwnBackground)
{
    MakeGrid(4, 4, 1, 1);
    const ColorRef paper = 0xFFFFFF;
    const ColorRef cream = 0xC0FFFF;
    const ColorRef red = 0x0000FF;
    grid->GetDefaultCell(false, false)->SetBackColour(cream);
    ASSERT_TRUE(grid->SetCellBackColour(1, 1, cream)); // the default's own colour
    ASSERT_TRUE(grid->SetCellBackColour(1, 3, red));
    ASSERT_TRUE(grid->SetCellBackColour(2, 3, red));
    grid->SelectRange(2, 2, 2, 3);
    grid->SetFocusCell(2, 2);
    struct Case
    {
        const char* what;
        int row;
        int col;
        bool colour;
        ColorRef expected;
    };
    const Case cases[] = {
        {"background equal to the default's", 1, 1, true, paper},
        {"default background", 1, 2, true, paper},
        {"own background", 1, 3, true, red},
        {"selected cell with its own background", 2, 3, true, red},
        {"selected focus cell", 2, 2, true, paper},
        {"fixed cell", 0, 1, true, GetSysColor(COLOR_BTNFACE)},
        {"own background, printing in black", 1, 3, false, paper},
        {"fixed cell, printing in black", 0, 1, false, paper},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        grid->SetPrintColour(c.colour);
        auto bitmap = Bitmap::Create(80, 30);
        bitmap->Fill(0xFFFFFFFF);
        auto dc = DeviceContext::CreateForBitmap(bitmap);
        GridCellBase* cell = grid->GetCell(c.row, c.col);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->PrintCell(dc.get(), c.row, c.col, Rect{0, 0, 60, 20}));
        dc->Flush();
        EXPECT_EQ(ColorRefFromArgb(bitmap->GetPixel(30, 10)), c.expected);
    }
}

TEST_F(GridPrintTest, NothingWithoutAContext)
{
    MakeGrid(5, 3, 1, 1);
    GridPrintInfo info;
    grid->BeginPrinting(nullptr, &info);
    EXPECT_EQ(info.maxPage, 0);
    grid->PrintPage(nullptr, &info);
}

} // namespace

namespace
{

using Part = GridCtrl::PrintedPart;
using Lines = std::vector<GridCtrl::PrintedLine>;

// The lines printed with one cell, in the order they are drawn: the bottom,
// the extra top, the right, the extra left.
TEST(GridPrintLinesTest, EachPartOfThePageDrawsItsOwnLines)
{
    const platform::Rect cell{10, 20, 50, 40};
    struct Case
    {
        const char* name;
        int mode;
        Part part;
        int row, col;
        bool first;
        Lines expected;
    };
    const Case cases[] = {
        {"no lines", GRIDLINES_NONE, Part::Body, 3, 2, true, {}},
        // Header columns: the very first cell gets a line one pixel above
        // it; vertical lines start a pixel higher except in row 0.
        {"header column, first cell", GRIDLINES_BOTH, Part::HeaderColumns, 4, 0, true,
         {{10, 40, 50, 40}, {10, 19, 50, 19}, {50, 19, 50, 40}, {10, 19, 10, 40}}},
        {"header column, later cell", GRIDLINES_BOTH, Part::HeaderColumns, 5, 1, false,
         {{9, 40, 50, 40}, {50, 19, 50, 40}}},
        {"header column, row 0", GRIDLINES_VERT, Part::HeaderColumns, 0, 1, false, {{50, 20, 50, 40}}},
        // A header row band: row 0 gets its top; the band's first cell a
        // line one pixel left of it.
        {"header row 0, first cell", GRIDLINES_BOTH, Part::HeaderRow, 0, 0, true,
         {{10, 40, 50, 40}, {10, 20, 50, 20}, {50, 20, 50, 40}, {9, 20, 9, 40}}},
        {"header row 1, later cell", GRIDLINES_BOTH, Part::HeaderRow, 1, 3, false,
         {{9, 40, 50, 40}, {50, 19, 50, 40}}},
        {"header row 1, first cell of a later page", GRIDLINES_VERT, Part::HeaderRow, 1, 3, true,
         {{50, 19, 50, 40}, {9, 19, 9, 40}}},
        // The body: vertical lines start a pixel higher except in the
        // page's first row; column 0 gets its left line.
        {"body, page's first row, column 0", GRIDLINES_BOTH, Part::Body, 7, 0, true,
         {{10, 40, 50, 40}, {50, 20, 50, 40}, {10, 20, 10, 40}}},
        {"body, later row", GRIDLINES_BOTH, Part::Body, 8, 2, false, {{9, 40, 50, 40}, {50, 19, 50, 40}}},
        {"body, horizontal only", GRIDLINES_HORZ, Part::Body, 8, 2, false, {{9, 40, 50, 40}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Lines lines = GridCtrl::PrintedCellLines(c.mode, c.part, cell, c.row, c.col, c.first);
        ASSERT_EQ(lines.size(), c.expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i], c.expected[i]) << lines[i].x1 << "," << lines[i].y1 << " " << lines[i].x2 << ","
                                               << lines[i].y2;
        }
    }
}

} // namespace
