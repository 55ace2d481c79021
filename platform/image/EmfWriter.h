#pragma once

#include "platform/image/ImageCodecs.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture file of enhanced-metafile records holding one rendered bitmap:
// the header, one stretched device-independent bitmap and the end record.
// The frame is the bitmap's size at the given resolution.

namespace platform {

class Bitmap;

[[nodiscard]] ImageError EncodeEmf(const Bitmap& image, int dpi, std::vector<std::uint8_t>& out);
[[nodiscard]] ImageError SaveEmf(const Bitmap& image, int dpi, const std::string& path);

} // namespace platform
