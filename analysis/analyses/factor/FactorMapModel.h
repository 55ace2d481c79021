#pragma once

#include "analysis/analyses/factor/MapBlock.h"
#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// The rules of the factor map that need no window: the next axis, the fit of
// the map to the window, the label rectangles and their drags, and the text
// of the point information.
namespace quorin
{

// The scroll units of the map window.
inline constexpr int MapScrollX = 40;
inline constexpr int MapScrollY = 10;
// The client area assumed when the map window does not exist.
inline constexpr int MapDefaultClient = 300;

// pointScale fitted (when 0) to half the smaller client side, then rounded
// up to a multiple of the grid; the side of the map square.
int FitMapSquare(MapBlock& block, int clientWidth, int clientHeight, int widestCriterionTitle);

// A label's rectangle from its box: centred on x, bottom at y, top a line
// height less 4 above it, moved by the user's offset.
platform::Rect LabelRect(const LabelBox& box, int lineHeight);
// 1 when the label's bottom is not on the bottom edge of the map rectangle.
int GetLabelBox(platform::Rect& rect, const LabelBox& box, int lineHeight, const platform::Rect& map);
// The end of a drag: the moved focus rectangle's offset from the label's own
// rectangle is added to the label's offset.
void EndLabelDrag(LabelBox& box, const platform::Rect& labelRect, const platform::Rect& focus);
// A double click: an offset goes back to (0, 0); without one the label is
// parked on the map's bottom edge.
void ToggleLabelAtEdge(LabelBox& box, const platform::Rect& map);

// An observation under the mouse, as the point information describes it.
struct PickedObservation
{
    int number = 0; // from 1
    std::string category; // the colouring category's label, or empty
    double horizontal = 0.0;
    double vertical = 0.0;
};
// Two lines described, the numbers of the others listed after text 962
// (with the count less two), the list cut near 100 characters.
std::string PointInfoText(const std::vector<PickedObservation>& picked, int horizontalAxis, int verticalAxis,
                          int decimals);
// The same for the correlation map of two variables (text 1139 "N° # : # = #, # = #"):
// each line the first variable's name and value (horizontal) and the second's (vertical).
std::string CorrelationPointInfoText(const std::vector<PickedObservation>& picked, const std::string& firstName,
                                     const std::string& secondName, int decimals);

// The options dialog's threshold steps: "+" on threshold k (0-based) only
// while it stays below the one before (100 before the first), "-" only while
// it stays above the one after (0 after the third).
bool RaiseThreshold(std::array<std::int32_t, 3>& thresholds, int k, int step);
bool LowerThreshold(std::array<std::int32_t, 3>& thresholds, int k, int step);
// The options dialog's OK for the points and criteria boxes.
void ApplyShownBoxes(std::int32_t& displayFlags, bool criteria, bool points, std::int32_t pointsBit);

} // namespace quorin
