/*
 * Plain values that name a cell or a block of cells by row and column, compared member by member.
 * Ranges are stored as given: minimum and maximum are never swapped.
 */
#pragma once

// Addresses of cells: one cell, or an inclusive block of cells. -1 names nothing.

struct GridCellID
{
    int row = -1;
    int col = -1;

    GridCellID() = default;
    GridCellID(int r, int c) : row(r), col(c) {}
    friend bool operator==(const GridCellID&, const GridCellID&) = default;
};

struct GridCellRange
{
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;

    GridCellRange() = default;
    GridCellRange(int r1, int c1, int r2, int c2) : minRow(r1), minCol(c1), maxRow(r2), maxCol(c2) {}

    bool IsValid() const
    {
        // Checks signs and order only; whether the range fits a table is for GridCtrl::IsValid.
        return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && maxRow >= minRow && maxCol >= minCol;
    }
    // Both ends belong to the block: rows 2 to 4 hold 2, 3 and 4.
    bool InRange(int row, int col) const { return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol; }
    bool InRange(const GridCellID& cell) const { return InRange(cell.row, cell.col); }
    friend bool operator==(const GridCellRange&, const GridCellRange&) = default;
};
