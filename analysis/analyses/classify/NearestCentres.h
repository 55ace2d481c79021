#pragma once

#include <cstddef>

// The nearest centre of each row of criteria values held column by column:
// the distances of several rows to a centre are worked by one instruction
// stream, each row's sum still added criterion after criterion (the same
// result, to the bit, as a row worked alone). On processors that have it,
// the wider vector unit is used (chosen when the program starts).
namespace quorin
{

// Rows are worked in groups of this many.
inline constexpr std::size_t NearestCentresRowGroup = 16;

// columns: criterion v of row r at v * stride + r, the rows from `rows` up to
// the next multiple of NearestCentresRowGroup filled (with any value);
// centres: centre c's criteria at c * count. For each row r < rows: the
// lowest class whose squared distance is the least (best[r], from 0) and that
// distance (nearest[r]). k is at least 1.
void NearestCentres(const double* columns, std::size_t stride, std::size_t rows, std::size_t count,
                    const double* centres, std::size_t k, int* best, double* nearest);

// The row length of the class sums AddToClassSums adds to: the criteria
// count rounded up to a multiple of four (the lanes past the count stay 0).
std::size_t ClassSumsWidth(std::size_t count);

// Room for AddToClassSums: doubles for ClassSumsRows rows of
// ClassSumsWidth(count), and ints for as many rows.
inline constexpr std::size_t ClassSumsRows = 32 * NearestCentresRowGroup;

// Adds rows of the same columns (as many as NearestCentres takes, at most
// ClassSumsRows) to the sums of their classes (class best[r] from 0, below k):
// criterion v of row r to sums[best[r] * ClassSumsWidth(count) + v], its
// square to squares[...], and 1 to members[best[r]]; each sum taking its
// rows in their order, as one row after the other would.
void AddToClassSums(const double* columns, std::size_t stride, std::size_t rows, std::size_t count, std::size_t k,
                    const int* best, double* sums, double* squares, int* members, double* rowRoom, int* listRoom);

} // namespace quorin
