#pragma once

#include <memory>

namespace platform
{
class Bitmap;
}
class Sheet;

// The content rectangle of a page drawn into a bitmap as the exports and the
// page writers show it: window colour, reading frame, background, the mask
// objects on the page and every object that meets the rectangle.
std::shared_ptr<platform::Bitmap> DrawPageBitmap(Sheet& sheet, int observation, int page);

// Pictures above this size make the page writers show the "ImageTropGrande" tip.
inline constexpr long long LargePagePictureBytes = 51200;
