#include "analysis/analyses/factor/MapBlock.h"

#include <cmath>
#include <limits>
#include <map>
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

std::map<int, MapBlock>& RememberedOptions()
{
    static std::map<int, MapBlock> remembered;
    return remembered;
}

void CopyMapOptions(const MapBlock& from, MapBlock& to)
{
    to.pointScale = from.pointScale;
    to.criteriaScale = from.criteriaScale;
    to.columnWidth = from.columnWidth;
    to.observationDisplay = from.observationDisplay;
    to.linkThresholds = from.linkThresholds;
    to.maxLinks = from.maxLinks;
    to.displayFlags = from.displayFlags;
    to.displayMode = from.displayMode;
    to.correlationCircle = from.correlationCircle;
    to.projectionThresholdOn = from.projectionThresholdOn;
    to.proportionalSquares = from.proportionalSquares;
    to.shortCategoryNames = from.shortCategoryNames;
    to.projectionAngle = from.projectionAngle;
    to.colourQuestion = from.colourQuestion;
    to.labelQuestion = from.labelQuestion;
    to.squareSize = from.squareSize;
    to.pointSize = from.pointSize;
    to.gridSize = from.gridSize;
    to.criteriaMarkerSize = from.criteriaMarkerSize;
    to.twoCriteriaOptions = from.twoCriteriaOptions;
}

bool KindIn(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

} // namespace

MapBlock* CurrentMapBlock() { return MapBlockSlot().get(); }

MapBlock& NewMapBlock(int kind, int observationCount)
{
    MapBlockSlot() = std::make_unique<MapBlock>();
    ApplyKindDefaults(*MapBlockSlot(), kind, observationCount);
    const auto remembered = RememberedOptions().find(kind);
    if (remembered != RememberedOptions().end())
        CopyMapOptions(remembered->second, *MapBlockSlot());
    CentroidLabels().assign(256, LabelBox{});
    return *MapBlockSlot();
}

void FreeMapBlock() { MapBlockSlot().reset(); }

void SaveMapKindOptions(const MapBlock& block, int kind) { CopyMapOptions(block, RememberedOptions()[kind]); }

void ForgetMapKindOptions() { RememberedOptions().clear(); }

void ApplyKindDefaults(MapBlock& b, int kind, int observationCount)
{
    b.pointScale = KindIn(kind, {2, 4, 5, 6, 15, 19, 21, 23}) ? 100 : KindIn(kind, {3, 11}) ? 20 : 0;
    b.criteriaScale = kind == 11 ? 400 : 200;
    b.displayFlags = kind == 3 ? 25 : kind == 8 ? 45 : kind == 9 ? 21 : kind == 11 ? 1 : 0;
    b.displayMode = kind == 11 ? 1 : 3;
    b.proportionalSquares = kind == 8 || kind == 9 ? 1 : 0;
    b.squareSize = KindIn(kind, {2, 4, 5, 6, 15, 19}) ? 100 : KindIn(kind, {21, 23}) ? 50 : 4;
    b.pointSize = observationCount <= 200 ? 2 : 1;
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
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace quorin
