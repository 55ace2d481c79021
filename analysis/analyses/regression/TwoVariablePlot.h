#pragma once

#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

#include <array>

// The scatter plot of the correlation of two variables: each observation a
// marker (or the observations counted in the cells of a grid), the axes
// through the origin, a unit mark on each, and the regression line clipped
// to the plot square.
namespace quorin
{

// Draws the plot in a drawing window of that client size (0 x 0: none);
// the drawn rectangle.
platform::Rect DrawTwoVariablePlot(platform::DeviceContext& dc, platform::Point origin, platform::Size client);

// The plot square: its half-size D (plotScale, or fitted to the client
// area when 0, rounded up to a whole number of cells), its side, and the
// origin's offset from its top-left corner: one quadrant with the origin
// at the bottom left when no value is negative, else four about the centre.
struct ScatterSquare
{
    int D = 0;
    int side = 0;
    platform::Point origin;
};
ScatterSquare LayOutScatterSquare(bool nonNegative, platform::Size client, int cell, int plotScale);

// The half-size factor of a grid cell's square: 1 for a single observation,
// else by the cell's share of the observations.
int ScatterGridLevel(int count, double share);
// The segment of the line y = slope x + intercept (pixels, y upwards) inside
// the rectangle [left, right] x [bottom, top]: of its four crossings with the
// sides' lines, the two of middle abscissa.
std::array<platform::Point, 2> ClipRegressionLine(double slope, double intercept, int left, int right, int bottom, int top);

} // namespace quorin
