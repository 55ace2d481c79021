#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// An 8-bit image with a palette: what a GIF holds, and what the palette
// reduction of the program produces.

namespace platform {

class Bitmap;

struct IndexedBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette; // 0x..RRGGBB, at most 256 entries; the alpha byte is not used
                                        // (transparency is the transparent entry only)
    std::vector<std::uint8_t> indices;  // width * height, row by row
    int transparentIndex = -1;          // -1 = none

    bool IsValid() const;
    // As 32-bit ARGB; the transparent entry becomes transparent black. Null when invalid.
    std::shared_ptr<Bitmap> ToBitmap() const;
};

} // namespace platform
