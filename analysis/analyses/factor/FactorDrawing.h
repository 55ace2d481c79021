#pragma once

#include "platform/gdi/Geometry.h"

#include <string>
#include <utility>
#include <vector>

namespace platform
{
class DeviceContext;
}

// The drawing of the principal components results into any device
// context: the correlation diagram or matrix, the contributions table and the
// factor map; and what the last drawing leaves for the map window (its
// rectangles, the scale's extent, the points' rectangles).
namespace quorin
{

struct MapBlock;

inline constexpr int FactorDrawingMargin = 10;

struct FactorMapDrawing
{
    // The whole drawing, as scrolling and printing take it.
    platform::Rect graphRect;
    // The result's commentary under it.
    platform::Rect commentRect;
    platform::Rect mapRect;
    platform::Point origin;
    int lineHeight = 16;
    // The largest coordinate the map's scale stands for.
    double extent = 1.0;
    // The vertical one when it differs (the correlation map's), 0 = extent.
    double extentY = 0.0;
    double VerticalExtent() const { return extentY != 0.0 ? extentY : extent; }
    // The point rectangle of each observation drawn one by one (empty: not drawn).
    std::vector<platform::Rect> pointRects;
};

FactorMapDrawing& LastFactorDrawing();

// By the map block's display mode; the client size fits the map when its
// scale is 0 (a 300 x 300 area when there is no window).
void DrawFactorialResult(platform::DeviceContext& dc, int clientWidth, int clientHeight);
void DrawFactorMap(platform::DeviceContext& dc, int clientWidth, int clientHeight);
// The observations of a map (centroids of the colouring question, points or
// grid) at origin o of the map square, extent e.
void DrawObservationLayer(platform::DeviceContext& dc, const MapBlock& block, const platform::Rect& map,
                          platform::Point o, double e);
// The commentary in a word-wrapped box at least 800 wide, 10 under the drawing.
void DrawCommentStrip(platform::DeviceContext& dc);
void DrawCorrelationMatrix(platform::DeviceContext& dc);
void DrawCorrelationDiagram(platform::DeviceContext& dc);
void DrawContributionsTable(platform::DeviceContext& dc);

// The pairs (i < j) of the correlation diagram, strongest first: those whose
// stored correlation in magnitude exceeds the third threshold, at most
// maxLinks, the first found winning a tie.
std::vector<std::pair<int, int>> CorrelationLinks(const MapBlock& block, int criteria);

// The text of a map (its copy as text): the title, then each criterion's
// coordinates on the two axes shown, with two decimals.
std::string MapExportText(const MapBlock& block);

// A point's offset from the map origin, halves away from zero.
int MapOffset(double value, double scale, double extent);
// The largest coordinate in magnitude of the points shown, over every computed factor (1 when none).
double MapExtent();
// The mean of criterion j, 32767.0 when unknown.
double CriterionMean(int j);

} // namespace quorin
