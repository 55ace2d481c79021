#pragma once

#include <cstddef>
#include <vector>

// Answers that make a cross table: the records of cell (i, j) answer code i + 1
// to the row question and code j + 1 to the column question.
namespace testsupport {

struct CellCodes
{
    std::vector<int> rows;
    std::vector<int> columns;
};

inline CellCodes CodesOfCells(const std::vector<std::vector<int>>& cells)
{
    CellCodes codes;
    for (std::size_t i = 0; i < cells.size(); i++)
        for (std::size_t j = 0; j < cells[i].size(); j++)
        {
            codes.rows.insert(codes.rows.end(), static_cast<std::size_t>(cells[i][j]), static_cast<int>(i) + 1);
            codes.columns.insert(codes.columns.end(), static_cast<std::size_t>(cells[i][j]), static_cast<int>(j) + 1);
        }
    return codes;
}

} // namespace testsupport
