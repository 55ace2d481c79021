/*
 * Checks where cells lie, how the view scrolls and how column widths are fitted, by comparing the
 * grid's answers with pixel values worked out by hand. Most scrolling and position tests use
 * uniform cells, so column c starts at x = 40c and row r at y = 20r while nothing is scrolled.
 * Tests that scroll call UpdateScrollBars after sizing the cells and before sending messages. The
 * width tests build their own grids, since the client width decides their results.
 */
#include "GridTestSupport.h"

#include "platform/win/ScrollBars.h"

namespace
{

using namespace platform;
using gridtest::GridFixture;

class GridLayoutTest : public GridFixture
{
protected:
    // Columns of 40 and rows of 20 pixels, so positions are easy to reason about.
    void Uniform(int rows, int cols, int fixedRows, int fixedCols)
    {
        MakeGrid(rows, cols, fixedRows, fixedCols);
        ASSERT_TRUE(SizeCells(40, 20));
    }
};

TEST_F(GridLayoutTest, CellRectanglesAreInclusive)
{
    Uniform(5, 5, 1, 1);
    Rect rect;
    ASSERT_TRUE(grid->GetCellRect(2, 3, &rect));
    // Column 3 covers x = 120 to 159 and row 2 covers y = 40 to 59; right and bottom are the last
    // pixels inside the cell.
    EXPECT_EQ(rect, (Rect{120, 40, 159, 59}));
    // Row 5 is one past the last row.
    EXPECT_FALSE(grid->GetCellRect(5, 0, &rect));
}

TEST_F(GridLayoutTest, CellFromPoint)
{
    Uniform(5, 5, 1, 1);
    struct Case
    {
        Point point;
        bool allowFixed;
        GridCellID expected;
    };
    // The pairs sit on either side of an edge: (39, 19) is the last pixel of the corner cell and
    // (40, 20) the first of (1, 1). The table ends at x = 199, so 200 hits nothing and gives the
    // default id, as does a fixed cell when those are not allowed.
    const Case cases[] = {
        {{-1, 5}, true, GridCellID()},
        {{5, 5}, true, GridCellID(0, 0)},
        {{5, 5}, false, GridCellID()},
        {{45, 25}, false, GridCellID(1, 1)},
        {{39, 19}, true, GridCellID(0, 0)},
        {{40, 20}, true, GridCellID(1, 1)},
        {{199, 99}, true, GridCellID(4, 4)},
        {{200, 50}, true, GridCellID()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " fixed " << c.allowFixed);
        const GridCellID got = grid->CellFromPoint(c.point, c.allowFixed);
        EXPECT_EQ(got.row, c.expected.row);
        EXPECT_EQ(got.col, c.expected.col);
    }
    // Cell (2, 2) starts at (80, 40), which leaves (5, 7).
    EXPECT_EQ(grid->PointInCell(2, 2, Point{85, 47}), (Point{5, 7}));
}

TEST_F(GridLayoutTest, SmallTableHidesBothBars)
{
    // The whole table is 120 by 60 pixels and fits the client area.
    Uniform(3, 3, 1, 1);
    grid->UpdateScrollBars();
    EXPECT_EQ(grid->GetScrollMax(SB_HORZ), 0);
    EXPECT_EQ(grid->GetScrollMax(SB_VERT), 0);
    EXPECT_EQ(grid->GetShownScrollBars(), 0);
}

TEST_F(GridLayoutTest, LargeTableScrollsAndMovesTheFirstVisibleCell)
{
    Uniform(50, 20, 1, 1);
    grid->UpdateScrollBars();
    EXPECT_EQ(grid->GetShownScrollBars(), 3);
    // The range leaves out the fixed row and column: 49 rows of 20 are 980 pixels, numbered 0 to
    // 979.
    EXPECT_EQ(grid->GetScrollMax(SB_VERT), 49 * 20 - 1);
    EXPECT_EQ(grid->GetScrollMax(SB_HORZ), 19 * 40 - 1);
    EXPECT_EQ(grid->FirstVisibleCell(), GridCellID(1, 1));
    // One line is one row or column, so the position becomes 20 and the first visible cell (2, 2).
    grid->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    grid->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 20);
    EXPECT_EQ(grid->FirstVisibleCell(), GridCellID(2, 2));
    Rect rect;
    EXPECT_FALSE(grid->GetCellRect(1, 1, &rect)); // scrolled off
    EXPECT_TRUE(grid->GetCellRect(0, 0, &rect)); // fixed cells stay
    grid->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    const GridCellRange visible = grid->VisibleCellRange();
    EXPECT_EQ(visible.maxRow, 49);
    grid->SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(grid->FirstVisibleCell().row, 1);
    // Each of the four scroll messages above has to notify the owner; more notifications are
    // accepted.
    EXPECT_TRUE(std::count_if(gridtest::Heard().begin(), gridtest::Heard().end(),
                              [](const gridtest::Notification& n) { return n.code == GRIDN_SCROLLED; }) >= 4);
}

TEST_F(GridLayoutTest, EnsureVisibleScrollsToTheCell)
{
    Uniform(50, 20, 1, 1);
    grid->UpdateScrollBars();
    grid->EnsureVisible(30, 12);
    EXPECT_TRUE(grid->IsCellVisible(30, 12));
    Rect rect;
    ASSERT_TRUE(grid->GetCellRect(30, 12, &rect));
    // The cell must be visible up to its right edge, not just in part.
    EXPECT_LE(rect.right, grid->GetClientArea().right);
}

TEST_F(GridLayoutTest, WheelNotchPostsThreeLines)
{
    Uniform(50, 3, 1, 0);
    grid->UpdateScrollBars();
    // A notch is 120, negative towards the user. The cast keeps the low 16 bits, from which the
    // sign is read back.
    grid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<unsigned>(-120)), 0);
    // The wheel handler posts its line scrolls, so the position changes only once the queue has
    // run. Three lines of 20 give 60, and the first row goes from 1 to 4.
    gridtest::Pump();
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 60);
    EXPECT_EQ(grid->FirstVisibleCell().row, 4);
    grid->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    gridtest::Pump();
    EXPECT_EQ(grid->GetScrollPosition(SB_VERT), 0);
}

TEST_F(GridLayoutTest, FitColumnsToWidthSpreadsTheRemainder)
{
    struct Case
    {
        std::vector<int> widths;
        int extra;
        std::vector<int> expected;
    };
    // Each visible column takes an equal share and the first takes one pixel of remainder: 7 over
    // three is 2 each with 1 left, giving 53, 52, 52. A negative extra works the same way, and a
    // column of width 0 gets no share.
    const Case cases[] = {
        {{50, 50, 50}, 7, {53, 52, 52}},
        {{50, 50, 50}, -7, {47, 48, 48}},
        {{50, 0, 50}, 5, {53, 0, 52}},
        {{60, 60, 60}, 0, {60, 60, 60}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "extra " << c.extra);
        int total = 0;
        for (int w : c.widths)
            total += w;
        MakeGrid(2, static_cast<int>(c.widths.size()), 0, 0, total + c.extra, 100);
        for (size_t i = 0; i < c.widths.size(); ++i)
            ASSERT_TRUE(grid->SetColumnWidth(static_cast<int>(i), c.widths[i]));
        // The expected widths hold only if the client is exactly as wide as planned.
        ASSERT_EQ(grid->GetClientArea().Width(), total + c.extra);
        grid->FitColumnsToWidth();
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(grid->GetColumnWidth(static_cast<int>(i)), c.expected[i]) << "column " << i;
    }
}

TEST_F(GridLayoutTest, StretchLastColumnFillsTheClient)
{
    MakeGrid(2, 3, 0, 0, 200, 100);
    for (int col = 0; col < 3; ++col)
        ASSERT_TRUE(grid->SetColumnWidth(col, 30));
    // Width 0 hides the column, so column 1 is now the last visible one and takes what column 0
    // leaves, 170.
    ASSERT_TRUE(grid->SetColumnWidth(2, 0));
    grid->StretchLastColumn();
    EXPECT_EQ(grid->GetColumnWidth(1), 200 - 30);
    EXPECT_EQ(grid->GetColumnWidth(2), 0);
}

TEST_F(GridLayoutTest, AutoSizeKeepsHiddenColumnsHidden)
{
    MakeGrid(3, 3, 1, 0);
    ASSERT_TRUE(grid->SetCellText(1, 0, "Une r\xC3\xA9ponse assez longue"));
    ASSERT_TRUE(grid->SetCellText(1, 1, "x"));
    ASSERT_TRUE(grid->SetColumnWidth(2, 0));
    // A hidden column is refused, since sizing it to its text would make it appear again.
    EXPECT_FALSE(grid->AutoSizeColumn(2));
    EXPECT_EQ(grid->GetColumnWidth(2), 0);
    ASSERT_TRUE(grid->AutoSizeColumn(0));
    const int wide = grid->GetColumnWidth(0);
    ASSERT_TRUE(grid->AutoSizeColumn(1));
    EXPECT_GT(wide, grid->GetColumnWidth(1));
    grid->AutoSize();
    EXPECT_EQ(grid->GetColumnWidth(2), 0);
    // Sizing all columns must reach the same width as sizing this one alone.
    EXPECT_EQ(grid->GetColumnWidth(0), wide);
    EXPECT_FALSE(grid->AutoSizeColumn(5));
}

} // namespace
