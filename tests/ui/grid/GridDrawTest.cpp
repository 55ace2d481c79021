/*
 * Paints a small grid into a bitmap and compares single pixels, or counts of pixels, with the
 * expected system colours. The fixture lays out cells of one known size, so the coordinates in the
 * tests follow from row and column. Most tests change the grid, paint it afresh and read the
 * result, without using a real screen. The last one goes through the parent window instead and
 * also saves a picture.
 */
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
    // The base class must be set up before a grid can be made. Eight rows and four columns of 50 x
    // 20 pixels cover 200 x 160, which leaves a strip to the right and one below in the 300 x 200
    // bitmap. Cell (row, col) starts at x = 50 * col, y = 20 * row.
    void SetUp() override
    {
        GridFixture::SetUp();
        MakeGrid(8, 4, 1, 1);
        ASSERT_TRUE(SizeCells(50, 20));
    }
    // Paints the grid into a bitmap of its client size and answers the colour at a point.
    ColorRef PaintAndRead(Point point)
    {
        auto bitmap = Bitmap::Create(300, 200);
        auto dc = DeviceContext::CreateForBitmap(bitmap);
        grid->OnDraw(*dc);
        // Drawing may still be pending in the context, so it is flushed before the bitmap is read.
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
    // Cell (1, 1) covers x 50 to 99 and y 20 to 39. Its grid lines lie in its own last column and
    // row, hence the points with 99 and 39. The selected cell (2, 2) covers x 100 to 149 and y 40
    // to 59.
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
    // A cell colour equal to the window colour can't be told apart from the default by eye, so
    // CLR_DEFAULT is tried separately to show that it restores the default.
    ASSERT_TRUE(grid->SetCellBackColour(1, 1, GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(PaintAndRead(Point{60, 30}), GetSysColor(COLOR_WINDOW));
    ASSERT_TRUE(grid->SetCellBackColour(1, 1, CLR_DEFAULT));
    EXPECT_EQ(PaintAndRead(Point{60, 30}), GetSysColor(COLOR_WINDOW));
}

TEST_F(GridDrawTest, SortArrowAppearsInTheSortHeader)
{
    ASSERT_TRUE(grid->SetCellText(0, 2, "Q1"));
    // Counts shadow-coloured pixels in the right part of header (0, 2), inside its border. Text
    // edges may have that colour too, so the test compares counts before and after instead of
    // expecting zero at first.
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

TEST_F(GridDrawTest, HeaderClicksFlipTheSortArrow)
{
    grid->SetHeaderSort(true);
    grid->SetEditable(false);
    // The header has no text, whose smoothed edges could take the shadow colour. The shadow pixels of each line of the sort header (0, 2), inside its border.
    const auto arrowLines = [&] {
        auto bitmap = Bitmap::Create(300, 200);
        auto dc = DeviceContext::CreateForBitmap(bitmap);
        grid->OnDraw(*dc);
        dc->Flush();
        // Lines without a shadow pixel are left out, so the first and last entries are the top and
        // bottom of the arrow itself, wherever it sits in the header.
        std::vector<int> lines;
        for (int y = 2; y < 18; ++y)
        {
            int n = 0;
            for (int x = 110; x < 148; ++x)
                n += ColorRefFromArgb(bitmap->GetPixel(x, y)) == GetSysColor(COLOR_BTNSHADOW);
            if (n > 0)
                lines.push_back(n);
        }
        return lines;
    };
    // A press and a release at the same point, the middle of header (0, 2), make one click. The
    // first click sorts ascending and the second turns the order round.
    const auto click = [&] {
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(125, 10));
        grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(125, 10));
    };
    EXPECT_TRUE(arrowLines().empty());
    click();
    ASSERT_TRUE(grid->GetSortAscending());
    const std::vector<int> up = arrowLines();
    ASSERT_GE(up.size(), 3u);
    EXPECT_GT(up.back(), up.front()); // the base of an upward triangle is at the bottom
    click();
    ASSERT_FALSE(grid->GetSortAscending());
    // The widest line is now the first, because the triangle points down.
    const std::vector<int> down = arrowLines();
    ASSERT_GE(down.size(), 3u);
    EXPECT_GT(down.front(), down.back());
}

TEST_F(GridDrawTest, WithoutGridLinesTheFocusFrameCoversTheWholeCell)
{
    grid->SetFocusCell(2, 2); // x 100 to 149, y 40 to 59
    const ColorRef text = GetSysColor(COLOR_WINDOWTEXT);
    const ColorRef window = GetSysColor(COLOR_WINDOW);
    struct Case
    {
        const char* what;
        int lines;
        Point point;
        ColorRef expected;
    };
    // Grid lines take the last column and row of a cell away from its content, so the focus frame
    // ends at x = 148 with lines and at 149 without. The last two cases probe the spot where the
    // missing kind of line would be.
    const Case cases[] = {
        {"lines: the last column of the focus cell is a line", GRIDLINES_BOTH, {149, 50}, 0xC0C0C0},
        {"lines: the frame lies inside", GRIDLINES_BOTH, {148, 50}, text},
        {"no lines: the frame takes the last column", GRIDLINES_NONE, {149, 50}, text},
        {"no lines: the frame takes the last row", GRIDLINES_NONE, {120, 59}, text},
        {"no lines between other cells", GRIDLINES_NONE, {99, 30}, window},
        {"no horizontal line either", GRIDLINES_NONE, {75, 39}, window},
        {"horizontal lines only", GRIDLINES_HORZ, {99, 30}, window},
        {"vertical lines only", GRIDLINES_VERT, {75, 39}, window},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set anew for every case, because the grid keeps the setting from the case before.
        grid->SetGridLines(c.lines);
        EXPECT_EQ(PaintAndRead(c.point), c.expected);
    }
}

TEST_F(GridDrawTest, WindowPaintsAndSavesAPicture)
{
    for (int row = 1; row < 8; ++row)
        for (int col = 1; col < 4; ++col)
            ASSERT_TRUE(grid->SetCellText(row, col, std::to_string(row * col)));
    ASSERT_TRUE(grid->SetCellText(0, 1, "Question"));
    // The image is made from the parent window, so the grid has to paint as a child window here
    // and not through a direct call of OnDraw.
    auto image = RenderWindowImage(parent);
    ASSERT_TRUE(image);
    const std::string folder = std::string(SUITE_OUTPUT_DIR);
    // The folder must exist before the picture is saved into it; creating it again does no harm.
    // The test checks that saving succeeds and leaves the picture there to be looked at.
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(parent, folder + "/grid.png"));
}

} // namespace
