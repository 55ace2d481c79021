/*
 * Keeps the map block of the current result and finds the labels in it. The block belongs to the
 * current result table, or to a static slot while there is no table; CurrentMapBlock, NewMapBlock
 * and FreeMapBlock all make that same choice. Category centroid labels are held apart in one
 * static table that outlives the blocks and is blanked with each new one.
 */
#include "analysis/analyses/factor/MapBlock.h"

#include "analysis/tabulation/ResultTable.h"

#include <cmath>
#include <limits>
#include <memory>

namespace quorin
{

namespace
{

std::unique_ptr<MapBlock>& MapBlockSlot()
{
    static std::unique_ptr<MapBlock> block;
    return block;
}

} // namespace

// The current result table owns the block; a block made with no table
// stands alone until one is made.
MapBlock* CurrentMapBlock()
{
    // A table without a block gives null, even if the static slot holds one.
    if (ResultTable* t = CurrentResult())
        return t->mapBlock.get();
    return MapBlockSlot().get();
}

MapBlock& NewMapBlock(int kind, int observationCount)
{
    auto block = std::make_unique<MapBlock>();
    // The defaults come first so that the remembered options can replace them.
    ApplyKindDefaults(*block, kind, observationCount);
    RestoreMapKindOptions(*block, kind);
    CentroidLabels().assign(256, LabelBox{});
    ResultTable* t = CurrentResult();
    std::unique_ptr<MapBlock>& owner = t ? t->mapBlock : MapBlockSlot();
    // This frees the owner's previous block, so pointers to its labels must not be kept across the
    // call.
    owner = std::move(block);
    return *owner;
}

void FreeMapBlock()
{
    if (ResultTable* t = CurrentResult())
        t->mapBlock.reset();
    MapBlockSlot().reset();
}

LabelBox* MapLabel(int kind, int index)
{
    MapBlock* b = CurrentMapBlock();
    if (index < 1)
        return nullptr;
    if ((kind == 1 || kind == 2) && b != nullptr && index < MapSlots)
        return &(kind == 1 ? b->rowLabels : b->columnLabels)[static_cast<std::size_t>(index)];
    if (kind == 5 && index < static_cast<int>(CentroidLabels().size()))
        return &CentroidLabels()[static_cast<std::size_t>(index)];
    return nullptr;
}

std::vector<LabelBox>& CentroidLabels()
{
    static std::vector<LabelBox> labels(256);
    return labels;
}

std::int32_t ToStoredInt(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    // Otherwise 3000000000.0 gives 2147483647 and -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace quorin
