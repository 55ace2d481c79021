/*
 * Sizes the work blocks' per-column and per-row lists to ResultSlots as the blocks are built, and
 * tells which table kinds carry a definition record.
 */
#include "analysis/tabulation/ResultWorkBlocks.h"

namespace quorin
{

MeanMatrices::MeanMatrices() : columnWord(ResultSlots, 0)
{
    for (std::vector<MeansColumnEntry>& table : columnTables)
        table.assign(ResultSlots, MeansColumnEntry{});
}

int& MeansDispersionWidth()
{
    static int width = 1;
    return width;
}

CharacteristicsBlock::CharacteristicsBlock() : perRow(ResultSlots, 0) {}

bool KindHasCompoundBlock(int kind)
{
    return (kind >= 4 && kind <= 6) || (kind >= 12 && kind <= 14) || kind == 19 || kind == 23;
}

} // namespace quorin
