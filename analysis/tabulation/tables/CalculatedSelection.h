#pragma once

#include <vector>

// Marking rows or columns of a result table by calculation, before they are
// deleted or regrouped: the elements whose count, or whose specificity (the
// largest departure of a cell from its expected share), is below a threshold.
namespace quorin
{

struct ResultTable;

// Stands for a count or a specificity the table's kind does not have.
inline constexpr int NoElementCount = 32767;
inline constexpr double NoSpecificity = 32767.0;

// The element's count rounded to the nearest integer: a row's in the column
// before the last (kind 1) or in the total column (kinds 2, 3, 15); a
// column's in the total row (kinds 2, 5, 6, 15). NoElementCount otherwise.
int ElementCount(const ResultTable& table, int row);
int ColumnElementCount(const ResultTable& table, int column);
// The largest q = (cell / element total) / (other total / grand total), a q
// below 1 counting as 1/q; columns (rows) whose product of totals is 0 are
// skipped, so an element of total 0 has 0. NoSpecificity for kinds other
// than 2, 15 and 20.
double RowSpecificity(const ResultTable& table, int row);
double ColumnSpecificity(const ResultTable& table, int column);

// What "Sélect." selects: the data rows (axis 1) or columns (axis 2),
// counted from 1, whose count is below countThreshold (when byCount) or
// whose specificity is strictly below specificityThreshold (when
// bySpecificity); either criterion selects.
struct CalculatedCriteria
{
    int axis = 1;
    bool byCount = true;
    int countThreshold = 1;
    bool bySpecificity = false;
    double specificityThreshold = 2.0;
};
std::vector<int> SelectElementsByCalculation(const ResultTable& table, const CalculatedCriteria& criteria);
// The data rows (axis 1) or columns (axis 2) offered, counted from 1.
int CalculatedElementCount(const ResultTable& table, int axis);

// OK of the selection: each chosen element is marked on its axis (marks
// already there stay); returns the number marked.
int MarkSelectedElements(ResultTable& table, int axis, const std::vector<int>& elements);

} // namespace quorin
