#pragma once

#include "platform/gdi/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

// The shared record of every factor map: the factors' results stored as
// integers (x 100), the axes shown, the scales, the display options and the
// label positions. The result table owns one; the computations, the drawings,
// the option dialogs, the function keys and the 3D export read and write its
// members directly. Its columnWidth and displayFlags are the map's own, not
// the result table's.
namespace quorin
{


inline constexpr int MapSlots = 258;
inline constexpr int MapFactors = 5;
// Entries of one factor's block.
inline constexpr int FactorRowEntry = 0;
inline constexpr int FactorLoadingEntry = 258;
inline constexpr int FactorShareEntry = 516;
inline constexpr int FactorContributionEntry = 517;
inline constexpr int FactorBlockSize = 775;

// displayFlags bits.
enum MapDisplayBit : std::int32_t
{
    ShowCorrelationMatrix = 1,
    ShowCorrelationDiagram = 2,
    ShowObservations = 4,
    ShowCriteria = 8,
    ShowCategories = 16,
};

// observationDisplay bits.
enum ObservationDisplayBit : std::int32_t
{
    OnePointEach = 1,
    RegroupOnGrid = 2,
    SizeByCellCount = 4,
    PrintCellCount = 8,
    ColourByQuestion = 16,
    LabelByQuestion = 32,
};

// A label's place: the user's offset, its anchor (centre x, bottom y) and
// its width in pixels.
struct LabelBox
{
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
};

struct MapBlock
{
    MapBlock();

    std::int32_t& Factor(int factor, int entry) { return factorResults[static_cast<std::size_t>(factor * FactorBlockSize + entry)]; }
    std::int32_t Factor(int factor, int entry) const { return factorResults[static_cast<std::size_t>(factor * FactorBlockSize + entry)]; }
    std::int32_t& Correlation(int i, int j) { return correlationMatrix[static_cast<std::size_t>(i * MapSlots + j)]; }
    std::int32_t Correlation(int i, int j) const { return correlationMatrix[static_cast<std::size_t>(i * MapSlots + j)]; }

    std::vector<std::int32_t> factorResults;
    std::int32_t horizontalAxis = 0;
    std::int32_t verticalAxis = 1;
    std::int32_t factorCount = 3;
    std::int32_t pointScale = 0;
    std::int32_t criteriaScale = 200;
    std::int32_t columnWidth = 70;
    std::int32_t observationDisplay = 9;
    std::array<std::int32_t, 3> linkThresholds = {85, 70, 50};
    std::int32_t maxLinks = 10;
    std::int32_t displayFlags = 0;
    std::int32_t displayMode = 3;
    std::int32_t correlationCircle = 1;
    std::int32_t projectionThresholdOn = 0;
    std::int32_t proportionalSquares = 0;
    std::int32_t shortCategoryNames = 0;
    std::int32_t percentOnAxes = 1;
    std::int32_t twoCriteriaOptions = 0;
    std::int32_t projectionAngle = 0;
    std::int32_t colourQuestion = -1;
    std::vector<std::int32_t> correlationMatrix;
    std::int32_t labelQuestion = -1;
    std::int32_t squareSize = 4;
    std::int32_t pointSize = 1;
    std::int32_t gridSize = 30;
    std::int32_t criteriaMarkerSize = 3;
    // 1-based: entry 0 is never used.
    std::vector<LabelBox> rowLabels;
    std::vector<LabelBox> columnLabels;
};

// The axis after this one: never the other axis, back to 0 after factorCount.
int NextAxis(int axis, int other, int factorCount);
// Every row and column label the user moved back in its place.
void PutLabelsBack(MapBlock& block);

// The first values of a kind's members.
void ApplyKindDefaults(MapBlock& block, int kind, int observationCount);
// The display options of a kind remembered from one result to the next (not
// the axes, the factor count or the percentages on the axes): a new result
// table gets them back, a freed one leaves its own.
void SaveMapKindOptions(const MapBlock& block, int kind);
void RestoreMapKindOptions(MapBlock& block, int kind);
void ForgetMapKindOptions();

} // namespace quorin
