#pragma once

#include "platform/image/ImageCodecs.h"

#include <cstdint>
#include <vector>

// A standard (16-bit) metafile holding one rendered bitmap: the placeable
// header, the window origin and extent, one stretched device-independent
// bitmap filling the window, and the end record. This is the byte image a
// rich-text picture group of the metafile kind carries.

namespace platform {

class Bitmap;

// The window is width × height logical units (at most 32,767 each);
// unitsPerInch gives the picture's size on paper.
[[nodiscard]] ImageError EncodeWmf(const Bitmap& image, int width, int height, int unitsPerInch,
                                   std::vector<std::uint8_t>& out);

} // namespace platform
