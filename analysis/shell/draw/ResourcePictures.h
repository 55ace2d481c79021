#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Forward.h"

#include <cstdint>
#include <vector>

namespace platform
{
class Bitmap;
struct DRAWITEMSTRUCT;
} // namespace platform

// The program's pictures drawn on a device: a bitmap at its size, a picture
// resource clipped, stretched and framed, the switch icons of owner-drawn
// items, and the palette of a packed bitmap.
namespace quorin
{

// Flags of DrawResourceBitmap.
inline constexpr int PictureClipRect = 1;
inline constexpr int PictureStretchProportion = 2;
inline constexpr int PictureFrame = 4;
inline constexpr int PictureStretch = 8;
inline constexpr int PictureClipEllipse = 16;
inline constexpr int PictureClipRounded = 32;
inline constexpr int PictureClipEllipseWider = 64;
inline constexpr int PictureFrameIsRect = 128;

void DrawBitmapAt(platform::DeviceContext& dc, const platform::Bitmap& bitmap, int x, int y);

// A logical palette: its version and the bitmap's colours.
struct LogicalPalette
{
    int version = 0x300;
    std::vector<platform::ColorRef> entries;
};
LogicalPalette CreateDibPalette(const std::vector<std::uint8_t>& dib);

// The area a picture of the size takes in the rectangle under the flags
// (stretched, stretched in proportion or at its size from the top-left corner).
platform::Rect PictureArea(int width, int height, const platform::Rect& rect, int flags);
// Draws the program's picture resource (its PNG form, else its bitmap form);
// false when the program has no such picture.
bool DrawResourceBitmap(platform::DeviceContext& dc, unsigned id, const platform::Rect& rect, int flags);

// The switch icon of an owner-drawn item: icon 4 when on, icon 3 when off, at
// the item's top-left corner; drawn only when the whole item is redrawn.
void DrawStateIcon(const platform::DRAWITEMSTRUCT& item, bool on);

} // namespace quorin
