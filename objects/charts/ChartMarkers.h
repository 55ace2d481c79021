#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Region.h"

#include <vector>

class DC;
namespace platform
{
class Bitmap;
}

// Marker shapes of the charts (taken modulo 4): 0 square, 1 triangle
// pointing up, 2 diamond, 3 circle.
std::vector<platform::Point> ChartMarkerOutline(int shape, const platform::Rect& area);
platform::Region ChartMarkerRegion(int shape, const platform::Rect& area);
// True for the square, whose region is its area itself.
bool ChartMarkerIsSquare(int shape);
// The size-by-size square around a point.
platform::Rect ChartMarkerSquare(int x, int y, int size);

// Lines through the point across the square around it plus one pixel.
void DrawCross(DC& dc, int colour, int x, int y, int size);
// The picture in the square around the point, its longer side filling it.
void DrawImageMarker(DC& dc, const platform::Bitmap& picture, int x, int y, int size);
// Opacity 100 fills without outline; any other is a global opacity with the
// thin black outline.
void DrawShapeMarker(DC& dc, int shape, int colour, int x, int y, int size, int opacity);
