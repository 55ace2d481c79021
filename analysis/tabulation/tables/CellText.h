#pragma once

#include <string>

// The displayed text of one cell of a result table whose rows and columns
// carry their formatting flags (flat, cross and count tables).
namespace quorin
{

struct ResultTable;

std::string ResultCellText(const ResultTable& table, int row, int column);
// "#% < # < #%": lower, value and upper bound in percent; "-" when both
// bounds are 0.
std::string ConfidenceIntervalText(const ResultTable& table, int row, int column);
// The same on the current result table ("" when there is none).
std::string ResultCellText(int row, int column);

// Halves away from zero.
long long RoundHalfAway(double value);

} // namespace quorin
