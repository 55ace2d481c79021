#include "GridTestSupport.h"

#include "platform/print/PrintJob.h"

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
    const std::string folder = std::string(SUITE_SOURCE_DIR) + "/tests/output";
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

TEST_F(GridPrintTest, NothingWithoutAContext)
{
    MakeGrid(5, 3, 1, 1);
    GridPrintInfo info;
    grid->BeginPrinting(nullptr, &info);
    EXPECT_EQ(info.maxPage, 0);
    grid->PrintPage(nullptr, &info);
}

} // namespace
