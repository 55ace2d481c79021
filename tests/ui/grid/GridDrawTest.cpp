#include "GridTestSupport.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"

#include <filesystem>

namespace
{

using namespace platform;
using gridtest::GridFixture;

class GridDrawTest : public GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        MakeGrid(8, 4, 1, 1);
        for (int col = 0; col < 4; ++col)
            ASSERT_TRUE(grid->SetColumnWidth(col, 50));
        for (int row = 0; row < 8; ++row)
            ASSERT_TRUE(grid->SetRowHeight(row, 20));
    }
    // Paints the grid into a bitmap of its client size and answers the colour at a point.
    ColorRef PaintAndRead(Point point)
    {
        auto bitmap = Bitmap::Create(300, 200);
        auto dc = DeviceContext::CreateForBitmap(bitmap);
        grid->OnDraw(*dc);
        dc->Flush();
        return ColorRefFromArgb(bitmap->GetPixel(point.x, point.y));
    }
};

TEST_F(GridDrawTest, BackgroundsLinesAndSelection)
{
    struct Case
    {
        const char* what;
        Point point;
        ColorRef expected;
    };
    grid->SelectRange(2, 2, 2, 2);
    const Case cases[] = {
        {"body cell", {75, 30}, GetSysColor(COLOR_WINDOW)},
        {"fixed row cell", {75, 10}, GetSysColor(COLOR_BTNFACE)},
        {"vertical grid line", {99, 30}, 0xC0C0C0},
        {"horizontal grid line", {75, 39}, 0xC0C0C0},
        {"selected cell", {120, 50}, GetSysColor(COLOR_HIGHLIGHT)},
        {"right of the table", {250, 30}, GetSysColor(COLOR_BTNSHADOW)},
        {"below the table", {75, 180}, GetSysColor(COLOR_BTNSHADOW)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PaintAndRead(c.point), c.expected);
    }
}

TEST_F(GridDrawTest, OwnBackgroundWinsOverTheDefault)
{
    ASSERT_TRUE(grid->SetCellBackColour(1, 1, 0x0000FF));
    EXPECT_EQ(PaintAndRead(Point{60, 30}), 0x0000FFu);
    ASSERT_TRUE(grid->SetCellBackColour(1, 1, GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(PaintAndRead(Point{60, 30}), GetSysColor(COLOR_WINDOW));
    ASSERT_TRUE(grid->SetCellBackColour(1, 1, CLR_DEFAULT));
    EXPECT_EQ(PaintAndRead(Point{60, 30}), GetSysColor(COLOR_WINDOW));
}

TEST_F(GridDrawTest, SortArrowAppearsInTheSortHeader)
{
    ASSERT_TRUE(grid->SetCellText(0, 2, "Q1"));
    const auto countShadow = [&] {
        auto bitmap = Bitmap::Create(300, 200);
        auto dc = DeviceContext::CreateForBitmap(bitmap);
        grid->OnDraw(*dc);
        dc->Flush();
        int n = 0;
        for (int y = 1; y < 19; ++y)
            for (int x = 120; x < 148; ++x)
                n += ColorRefFromArgb(bitmap->GetPixel(x, y)) == GetSysColor(COLOR_BTNSHADOW);
        return n;
    };
    const int before = countShadow();
    grid->SetSortColumn(2);
    EXPECT_GT(countShadow(), before);
}

TEST_F(GridDrawTest, WindowPaintsAndSavesAPicture)
{
    for (int row = 1; row < 8; ++row)
        for (int col = 1; col < 4; ++col)
            ASSERT_TRUE(grid->SetCellText(row, col, std::to_string(row * col)));
    ASSERT_TRUE(grid->SetCellText(0, 1, "Question"));
    auto image = RenderWindowImage(parent);
    ASSERT_TRUE(image);
    const std::string folder = std::string(SUITE_SOURCE_DIR) + "/tests/output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(parent, folder + "/grid.png"));
}

} // namespace
