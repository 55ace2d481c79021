#pragma once

#include "analysis/tabulation/MapBlock.h"

#include <vector>

// The factor analyses' map block: the current one, its first values by
// result kind and the options remembered from one result to the next.
namespace quorin
{

// The map block of the current result table (a block made while no table
// exists stands alone), or null.
MapBlock* CurrentMapBlock();
// A new block with the first values of the result kind and the options
// remembered for it, given to the current table (the previous one freed).
MapBlock& NewMapBlock(int kind, int observationCount);
void FreeMapBlock();

// The label table of a kind: 1 rows, 2 columns, 5 category centroids; null for
// the others (their tables live with their analyses).
LabelBox* MapLabel(int kind, int index);
// The centroids of the colouring question's categories, 1-based.
std::vector<LabelBox>& CentroidLabels();

// A stored integer from a double: NaN gives 0, the rest is cut toward zero
// and kept inside the 32-bit range.
std::int32_t ToStoredInt(double value);

} // namespace quorin
