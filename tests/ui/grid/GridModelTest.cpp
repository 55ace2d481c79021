/*
 * Checks the grid's data: counts, sizes, cell states, texts, modified marks and the sort column.
 * Each test builds its own GridCtrl, changes it through direct calls and reads the result back, so
 * the tests share no state and can run in any order. A recurring rule is that positions outside
 * the grid are refused with false, null, -1 or an empty text. In virtual mode the texts come from
 * a callback instead of stored cells.
 */
#include "ui/grid/GridCtrl.h"

#include <gtest/gtest.h>

namespace
{

TEST(GridModelTest, ConstructionFillsEveryPosition)
{
    // The arguments are rows, columns, fixed rows and fixed columns.
    GridCtrl grid(4, 3, 1, 1);
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
        {
            SCOPED_TRACE(testing::Message() << row << "," << col);
            ASSERT_NE(grid.GetCell(row, col), nullptr);
            const int state = grid.GetCellState(row, col);
            // For example (0,0) has both bits, (0,2) has the row bit and (1,1) has neither;
            // GRIDSTATE_FIXED is set whenever at least one of the two is.
            EXPECT_EQ((state & GRIDSTATE_FIXEDROW) != 0, row < 1);
            EXPECT_EQ((state & GRIDSTATE_FIXEDCOL) != 0, col < 1);
            EXPECT_EQ((state & GRIDSTATE_FIXED) != 0, row < 1 || col < 1);
        }
    EXPECT_EQ(grid.GetCell(4, 0), nullptr);
    EXPECT_EQ(grid.GetCell(0, -1), nullptr);
}

TEST(GridModelTest, NewRowsAndColumnsTakeTheDefaultSizes)
{
    GridCtrl grid(2, 2, 0, 0);
    const GridDefaultCell* def = grid.GetDefaultCell(false, false);
    EXPECT_EQ(grid.GetRowHeight(1), def->GetHeight());
    // The default width is read from a different default cell than the default height.
    EXPECT_EQ(grid.GetColumnWidth(1), grid.GetDefaultCell(false, true)->GetWidth());
    EXPECT_EQ(grid.GetVirtualWidth(), 2 * grid.GetColumnWidth(0));
    // Row 2 is one past the last row; -1 cannot be mistaken for a size, since 0 is a valid one.
    EXPECT_EQ(grid.GetRowHeight(2), -1);
    EXPECT_EQ(grid.GetColumnWidth(-1), -1);
}

TEST(GridModelTest, CountChangesKeepFixedCountsAndFocusInStep)
{
    struct Case
    {
        const char* name;
        int rows, fixedRows;      // first the counts given
        int newRows, newFixed;    // then the changes, -1 for none
        int wantRows, wantFixed;
    };
    // The two counts pull each other along: cutting 5 rows to 2 lowers 3 fixed rows to 2, while
    // asking for 4 fixed rows raises 2 rows to 4.
    const Case cases[] = {
        {"row count below fixed", 5, 3, 2, -1, 2, 2},
        {"fixed above row count", 2, 0, -1, 4, 4, 4},
        {"to zero", 5, 1, 0, -1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridCtrl grid(c.rows, 3, c.fixedRows, 0);
        // The focus sits in the last row, which each case either removes or turns into a fixed
        // row, so the focus must be dropped every time.
        grid.SetFocusCell(c.rows - 1, 1);
        // Zero is a real count here, so the test is for -1 and not for zero.
        if (c.newRows >= 0)
        {
            EXPECT_TRUE(grid.SetRowCount(c.newRows));
        }
        if (c.newFixed >= 0)
        {
            EXPECT_TRUE(grid.SetFixedRowCount(c.newFixed));
        }
        EXPECT_EQ(grid.GetRowCount(), c.wantRows);
        EXPECT_EQ(grid.GetFixedRowCount(), c.wantFixed);
        EXPECT_FALSE(grid.IsValid(grid.GetFocusCell()));
        for (int row = 0; row < grid.GetRowCount(); ++row)
            for (int col = 0; col < 3; ++col)
                ASSERT_NE(grid.GetCell(row, col), nullptr);
    }
}

TEST(GridModelTest, FixedColumnsGainAndLoseTheirBits)
{
    GridCtrl grid(3, 3, 1, 0);
    grid.GetCell(1, 1)->SetBackColour(0x00FF00);
    ASSERT_TRUE(grid.SetFixedColumnCount(2));
    EXPECT_EQ(grid.GetCellState(1, 1) & (GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL), GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL);
    // A cell that becomes fixed also loses the background colour it was given before.
    EXPECT_EQ(grid.GetCell(1, 1)->GetBackColour(), CLR_DEFAULT);
    ASSERT_TRUE(grid.SetFixedColumnCount(0));
    EXPECT_EQ(grid.GetCellState(1, 1) & GRIDSTATE_FIXED, 0);
    // A fixed-row cell stays fixed when its column stops being fixed.
    EXPECT_EQ(grid.GetCellState(0, 1) & (GRIDSTATE_FIXED | GRIDSTATE_FIXEDCOL), GRIDSTATE_FIXED);
    EXPECT_FALSE(grid.SetFixedColumnCount(-1));
}

TEST(GridModelTest, TextsDataAndModifiedMarks)
{
    GridCtrl grid(3, 3, 1, 1);
    // Starting from a cleared mark ties the later true to the SetCellText call.
    grid.SetModified(false);
    EXPECT_FALSE(grid.IsModified());
    // The text is UTF-8, and its two-byte character must come back unchanged.
    EXPECT_TRUE(grid.SetCellText(1, 2, "caf\xC3\xA9"));
    EXPECT_EQ(grid.GetCellText(1, 2), "caf\xC3\xA9");
    EXPECT_TRUE(grid.IsModified());
    EXPECT_TRUE(grid.IsModified(1, 2));
    EXPECT_TRUE(grid.SetCellData(2, 2, 9));
    EXPECT_EQ(grid.GetCellData(2, 2), 9);
    EXPECT_FALSE(grid.SetCellText(3, 0, "x"));
    EXPECT_FALSE(grid.SetCellData(0, 3, 1));
    EXPECT_EQ(grid.GetCellText(7, 7), "");
    // Clearing the mark of the whole grid clears the marks of the single cells as well.
    grid.SetModified(false);
    EXPECT_FALSE(grid.IsModified(1, 2));
    EXPECT_FALSE(grid.IsModified());
}

TEST(GridModelTest, ModifyingTheSortColumnClearsIt)
{
    GridCtrl grid(3, 3, 1, 0);
    grid.SetSortColumn(2);
    ASSERT_TRUE(grid.SetCellText(1, 1, "a"));
    // A change in another column leaves the order of the sorted one intact, so the sort column
    // stays; -1 below means that none is set.
    EXPECT_EQ(grid.GetSortColumn(), 2);
    ASSERT_TRUE(grid.SetCellText(1, 2, "b"));
    EXPECT_EQ(grid.GetSortColumn(), -1);
}

TEST(GridModelTest, ReplaceCellClassKeepsTheContent)
{
    GridCtrl grid(2, 2, 1, 0);
    ASSERT_TRUE(grid.SetCellText(1, 1, "Non"));
    ASSERT_TRUE(grid.ReplaceCellClass(1, 1, &MakeGridCell<GridCellCombo>));
    auto* combo = dynamic_cast<GridCellCombo*>(grid.GetCell(1, 1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetText(), "Non");
    // The new cell must know its grid just as the replaced one did.
    EXPECT_EQ(combo->GetGrid(), &grid);
    EXPECT_FALSE(grid.ReplaceCellClass(2, 1, &MakeGridCell<GridCellCombo>));
    EXPECT_FALSE(grid.ReplaceCellClass(1, 1, nullptr));
    // A factory that returns no cell is refused like a missing factory, so a position never ends
    // up empty.
    EXPECT_FALSE(grid.ReplaceCellClass(1, 1, [] { return std::unique_ptr<GridCellBase>(); }));
}

TEST(GridModelTest, SizesRefuseNegativeAndOutside)
{
    GridCtrl grid(2, 2, 1, 1);
    // A width of zero is allowed and differs from a refused negative one.
    EXPECT_TRUE(grid.SetColumnWidth(1, 0));
    EXPECT_EQ(grid.GetColumnWidth(1), 0);
    EXPECT_FALSE(grid.SetColumnWidth(1, -1));
    EXPECT_FALSE(grid.SetColumnWidth(2, 10));
    EXPECT_TRUE(grid.SetRowHeight(0, 30));
    EXPECT_EQ(grid.GetFixedRowHeight(), 30);
    EXPECT_FALSE(grid.SetRowHeight(-1, 10));
}

TEST(GridModelTest, ReadOnlyCellsAndGridAreNotEditable)
{
    GridCtrl grid(2, 2, 0, 0);
    EXPECT_TRUE(grid.IsCellEditable(1, 1));
    grid.SetCellState(1, 1, GRIDSTATE_READONLY);
    EXPECT_FALSE(grid.IsCellEditable(1, 1));
    // Cell (0,0) has no read-only state of its own, so here the setting of the grid alone decides.
    grid.SetEditable(false);
    EXPECT_FALSE(grid.IsCellEditable(0, 0));
}

// Builds each text from its position: with a word of 100, row 5 and column 1 give 5 * 100 + 1 =
// "501".
bool Describe(GridDispInfo* info, platform::LPARAM word)
{
    info->text = std::to_string(info->row * static_cast<int>(word) + info->column);
    return true;
}

TEST(GridModelTest, VirtualModeSharesOneCellAndRefusesChanges)
{
    GridCtrl grid;
    // The mode is set before the counts, which would otherwise ask for 100000 * 50 = 5 million
    // stored cells.
    grid.SetVirtualMode(true);
    grid.SetCallbackFunc(&Describe, 100);
    ASSERT_TRUE(grid.SetRowCount(100000));
    ASSERT_TRUE(grid.SetColumnCount(50));
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    GridCellBase* first = grid.GetCell(5, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetText(), "501");
    GridCellBase* second = grid.GetCell(5, 2);
    EXPECT_EQ(first, second);
    // Fetching (5,2) refilled the one shared cell, so the earlier pointer now reads as (5,2). Take
    // what is needed from a cell before asking for the next.
    EXPECT_EQ(first->GetText(), "502");
    EXPECT_TRUE(grid.GetCell(0, 3)->IsFixedRow());
    // The shared cell is refilled for each position, so there is nowhere to keep a change and the
    // setters refuse it.
    EXPECT_FALSE(grid.SetCellText(5, 1, "x"));
    EXPECT_FALSE(grid.SetCellData(5, 1, 1));
    EXPECT_FALSE(grid.SetCellBackColour(5, 1, 0));
    EXPECT_FALSE(grid.ReplaceCellClass(5, 1, &MakeGridCell<GridCellCombo>));
    EXPECT_EQ(grid.GetCellText(99999, 49), "9999949");
    EXPECT_EQ(grid.GetCell(100000, 0), nullptr);
}

TEST(GridModelTest, RemoveAllEmptiesTheGrid)
{
    GridCtrl grid(5, 5, 1, 1);
    grid.SetFocusCell(2, 2);
    grid.RemoveAll();
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_FALSE(grid.IsValid(grid.GetFocusCell()));
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
}

} // namespace
