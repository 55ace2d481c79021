/*
 * Gives a map's record its first values by kind and remembers the display options of each kind in
 * one map that lasts as long as the program. Saving and restoring use the same member list, in
 * opposite directions. A new record needs ApplyKindDefaults before RestoreMapKindOptions, because
 * the defaults would otherwise overwrite remembered scales and flags.
 */
#include "analysis/tabulation/MapBlock.h"

#include <initializer_list>
#include <map>

namespace quorin
{

namespace
{

std::map<int, MapBlock>& RememberedOptions()
{
    static std::map<int, MapBlock> remembered;
    return remembered;
}

// An option missing from this list is neither saved nor restored, so a new display option has to
// be added here.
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

bool MapKindIn(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

} // namespace

// The vectors get their full size here because Factor and Correlation index them unchecked: factor
// 2, entry 517 is element 2 * 775 + 517 = 2067.
MapBlock::MapBlock()
    : factorResults(static_cast<std::size_t>(MapFactors * FactorBlockSize), 0),
      correlationMatrix(static_cast<std::size_t>(MapSlots * MapSlots), 0),
      rowLabels(static_cast<std::size_t>(MapSlots)), columnLabels(static_cast<std::size_t>(MapSlots))
{
}

void ApplyKindDefaults(MapBlock& b, int kind, int observationCount)
{
    b.pointScale = MapKindIn(kind, {2, 4, 5, 6, 15, 19, 21, 23}) ? 100 : MapKindIn(kind, {3, 11}) ? 20 : 0;
    b.criteriaScale = kind == 11 ? 400 : 200;
    b.displayFlags = kind == 3 ? 25 : kind == 8 ? 45 : kind == 9 ? 21 : kind == 11 ? 1 : 0;
    b.displayMode = kind == 11 ? 1 : 3;
    b.proportionalSquares = kind == 8 || kind == 9 ? 1 : 0;
    b.squareSize = MapKindIn(kind, {2, 4, 5, 6, 15, 19}) ? 100 : MapKindIn(kind, {21, 23}) ? 50 : 4;
    b.pointSize = observationCount <= 200 ? 2 : 1;
}

void SaveMapKindOptions(const MapBlock& block, int kind) { CopyMapOptions(block, RememberedOptions()[kind]); }

void ForgetMapKindOptions() { RememberedOptions().clear(); }

void RestoreMapKindOptions(MapBlock& block, int kind)
{
    // A lookup with [] would create an entry of plain initial values and copy it over the kind's
    // defaults; with find, an unknown kind leaves the block as it is.
    const auto remembered = RememberedOptions().find(kind);
    if (remembered != RememberedOptions().end())
        CopyMapOptions(remembered->second, block);
}

void PutLabelsBack(MapBlock& block)
{
    // Only the user's offsets are cleared; the anchor and the width stay.
    for (std::vector<LabelBox>* labels : {&block.rowLabels, &block.columnLabels})
        for (LabelBox& label : *labels)
            label.dx = label.dy = 0;
}

int NextAxis(int axis, int other, int factorCount)
{
    axis++;
    if (axis == other)
        axis++;
    if (axis >= factorCount)
        axis = 0;
    // Wrapping to 0 can land on the other axis, hence the second test: with 3 factors, axis 2 and
    // other 0 go 3, 0, then 1. At least two factors are needed for the result to stay below
    // factorCount.
    if (axis == other)
        axis++;
    return axis;
}

} // namespace quorin
