#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

// The 3D bar block shared by the bar, barometer and profile bar charts, and
// the colour shades of their faces and lightened bars (each part cut toward
// zero, as the charts' geometry is pinned to it).
namespace quorin
{

// Each of red, green and blue c becomes c + trunc((255 - c) x percent / 100).
platform::ColorRef LightenTowardsWhite(platform::ColorRef colour, int percent);
// Each part c becomes c - trunc(c x percent / 100).
platform::ColorRef DarkenByPercent(platform::ColorRef colour, int percent);

inline constexpr int HorizontalBlock = 1;
inline constexpr int VerticalBlock = 2;

// The depth of a block: 5 x its thickness / 12, the thickness being the
// height for horizontal bars and the width otherwise.
int BlockDepth(const platform::Rect& rect, int direction);
// The front face in the colour, the top and side faces 20 % darker, black
// outlines; nothing for an empty rectangle.
void DrawBarBlock3D(platform::DeviceContext& dc, const platform::Rect& rect, platform::ColorRef colour, int direction);
// The block of a palette colour; in black-and-white output every face is
// the colour's hatch.
void DrawPaletteBarBlock3D(platform::DeviceContext& dc, const platform::Rect& rect, int index, int direction);

} // namespace quorin
