/*
 * Checks a row-major table of cells and its pointer-holding variant: growth, removal of rows and
 * columns, copying and deletion of cells. The two helpers turn nested lists into a table and
 * compare a table with such lists, so a case can be written as a picture of its cells.
 */
#include "core/containers/Table.h"

#include <gtest/gtest.h>

namespace
{
using Rows = std::initializer_list<std::initializer_list<int>>;

// The first row sets the column count, so the rows must all have its length.
Table<int> MakeTable(Rows rows)
{
    int columns = rows.size() ? static_cast<int>(rows.begin()->size()) : 0;
    Table<int> table(static_cast<int>(rows.size()), columns);
    int r = 0;
    for (auto row : rows)
    {
        int c = 0;
        for (int v : row)
            table(r, c++) = v;
        r++;
    }
    return table;
}

void ExpectTable(const Table<int>& table, Rows expected)
{
    ASSERT_EQ(table.GetRowCount(), static_cast<int>(expected.size()));
    int r = 0;
    for (auto row : expected)
    {
        ASSERT_EQ(table.GetColumnCount(), static_cast<int>(row.size()));
        int c = 0;
        for (int v : row)
        {
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            EXPECT_EQ(table(r, c++), v);
        }
        r++;
    }
}
} // namespace

TEST(Table, RowMajorCellsAndGrowth)
{
    Table<int> table(2, 3);
    EXPECT_EQ(table.GetCapacity(), 32);
    table(1, 0) = 4;
    // Row 1, column 0 of three columns lies at 1 * 3 + 0 = 3; once there are ten columns, the same
    // position is cell (0, 3).
    EXPECT_EQ(table.GetData()[3], 4);
    ASSERT_TRUE(table.SetSize(10, 10));
    EXPECT_EQ(table.GetCapacity(), 100);
    EXPECT_EQ(table.GetData()[3], 4); // linear positions are kept
    ASSERT_TRUE(table.AddRow());
    EXPECT_EQ(table.GetRowCount(), 11);
    // 110 cells no longer fit in 100, and the capacity doubles.
    EXPECT_EQ(table.GetCapacity(), 200);
    EXPECT_FALSE(table.SetSize(-1, 2));
    // 70000 * 70000 is 4900000000, beyond a 32-bit int; the refusal leaves the size at 11 by 10.
    EXPECT_FALSE(table.SetSize(70000, 70000));
    EXPECT_EQ(table.GetRowCount(), 11);
    EXPECT_EQ(table.GetColumnCount(), 10);
}

TEST(Table, RemoveRowAndColumn)
{
    struct Case
    {
        const char* name;
        Rows start;
        int row;    // -1: remove a column
        int column;
        Rows expected;
    };
    const Case cases[] = {
        {"column 1 of 2x3", {{1, 2, 3}, {4, 5, 6}}, -1, 1, {{1, 3}, {4, 6}}},
        {"first column", {{1, 2, 3}, {4, 5, 6}}, -1, 0, {{2, 3}, {5, 6}}},
        {"last column", {{1, 2, 3}, {4, 5, 6}}, -1, 2, {{1, 2}, {4, 5}}},
        {"row 0", {{1, 2}, {3, 4}}, 0, -1, {{3, 4}}},
        {"last row", {{1, 2}, {3, 4}, {5, 6}}, 2, -1, {{1, 2}, {3, 4}}},
        {"middle row", {{1, 2}, {3, 4}, {5, 6}}, 1, -1, {{1, 2}, {5, 6}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Table<int> table = MakeTable(c.start);
        if (c.row >= 0)
            table.RemoveRow(c.row);
        else
            table.RemoveColumn(c.column);
        ExpectTable(table, c.expected);
    }
}

TEST(Table, CopyAndAssign)
{
    Table<int> table = MakeTable({{1, 2}, {3, 4}});
    Table<int> copy(table);
    copy(0, 0) = 9;
    ExpectTable(table, {{1, 2}, {3, 4}});
    ASSERT_TRUE(copy.Assign(table));
    ExpectTable(copy, {{1, 2}, {3, 4}});
}

TEST(TableOf, OwnerDeletesOnlyWhenTold)
{
    // Static, because the destructor of a local struct cannot use the function's automatic
    // variables.
    static int deaths;
    struct Cell
    {
        ~Cell() { deaths++; }
    };
    deaths = 0;
    Cell kept;
    {
        TableOf<Cell> table(2, 2);
        // kept lives on the stack, so the table's destructor must not delete it.
        table(0, 0) = &kept;
        EXPECT_EQ(table(1, 1), nullptr);
    }
    EXPECT_EQ(deaths, 0);
    TableOf<Cell> table(2, 2);
    table(0, 1) = new Cell;
    table(1, 0) = new Cell;
    table.RemoveAll();
    // Two of the four cells are null and add nothing to the count.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(table.GetRowCount(), 0);
}
