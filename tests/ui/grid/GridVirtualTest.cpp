// A grid in virtual mode inside a window: the owner answers for every cell.
#include "tests/ui/grid/GridTestSupport.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

using namespace platform;

namespace
{

class GridVirtualTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        MakeGrid(100000, 20, 1, 1);
        grid->SetVirtualMode(true);
        for (int col = 0; col < 20; ++col)
            ASSERT_TRUE(grid->SetColumnWidth(col, 50));
        grid->UpdateScrollBars();
        grid->SetEditable(false);
        gridtest::Heard().clear();
    }
    void Paint()
    {
        auto bitmap = Bitmap::Create(300, 200);
        auto dc = DeviceContext::CreateForBitmap(bitmap);
        grid->OnDraw(*dc);
    }
    // The cache hints the owner heard: first and last row of each.
    std::vector<std::pair<int, int>> Hints() const
    {
        std::vector<std::pair<int, int>> hints;
        for (const gridtest::Notification& n : gridtest::Heard())
            if (n.code == GRIDN_CACHEHINT)
                hints.emplace_back(n.row, n.column);
        return hints;
    }
};

TEST_F(GridVirtualTest, TheOwnerGivesTheTexts)
{
    EXPECT_EQ(grid->GetRowCount(), 100000);
    EXPECT_EQ(grid->GetCellText(5, 3), "r5c3");
    EXPECT_EQ(grid->GetCellText(99999, 19), "r99999c19");
    EXPECT_EQ(grid->GetCellText(100000, 0), "");
    EXPECT_FALSE(grid->SetCellText(5, 3, "x"));
    EXPECT_EQ(grid->GetCellText(5, 3), "r5c3");
}

TEST_F(GridVirtualTest, PaintingHintsTheVisibleRowsThenClearsTheHint)
{
    Paint();
    const GridCellRange visible = grid->VisibleCellRange();
    auto hints = Hints();
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0], std::make_pair(1, visible.maxRow));
    EXPECT_EQ(hints[1], std::make_pair(-1, -1));

    // Far down the table the hint follows the view, and stays one screen long.
    gridtest::Heard().clear();
    const int height = grid->GetRowHeight(1);
    ASSERT_TRUE(grid->SetScrollPosition(SB_VERT, height * 50000));
    Paint();
    hints = Hints();
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0].first, 50001);
    EXPECT_EQ(hints[0].second - hints[0].first, visible.maxRow - 1);
}

TEST_F(GridVirtualTest, SelectionLivesInTheSelectionMap)
{
    // Row 2, column 3: x = 3 x 50 + 10, y inside the third row.
    const int height = grid->GetRowHeight(1);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 2 * height + 5));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(160, 2 * height + 5));
    EXPECT_EQ(grid->GetFocusCell(), GridCellID(2, 3));
    EXPECT_TRUE(grid->IsCellSelected(2, 3));
    EXPECT_FALSE(grid->IsCellSelected(2, 4));
    // The shared cell tells the state too.
    GridCellBase* cell = grid->GetCell(2, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->IsSelected());
    EXPECT_TRUE(cell->IsFocused());
    grid->ClearSelection();
    EXPECT_FALSE(grid->IsCellSelected(2, 3));
}

} // namespace
