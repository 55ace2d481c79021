/*
 * Checks a palette image and expands it to 32-bit ARGB; ToBitmap runs IsValid first, so its loop
 * can look up pixels and palette entries without further range checks.
 */
#include "platform/image/IndexedBitmap.h"

#include "platform/image/Bitmap.h"

namespace platform {

bool IndexedBitmap::IsValid() const
{
    if (width <= 0 || height <= 0 || width > Bitmap::MaxSide || height > Bitmap::MaxSide)
        return false;
    if (palette.empty() || palette.size() > 256)
        return false;
    if (indices.size() != static_cast<std::size_t>(width) * height)
        return false;
    // Negative values pass: they equal no index, so no pixel is transparent.
    if (transparentIndex >= static_cast<int>(palette.size()))
        return false;
    // A single index past the palette refuses the whole image: with 4 entries, index 4 fails.
    for (auto index : indices)
        if (index >= palette.size())
            return false;
    return true;
}

std::shared_ptr<Bitmap> IndexedBitmap::ToBitmap() const
{
    if (!IsValid())
        return nullptr;
    auto bitmap = Bitmap::Create(width, height);
    if (!bitmap)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap->Row(y);
        for (int x = 0; x < width; ++x) {
            const int index = indices[static_cast<std::size_t>(y) * width + x];
            row[x] = index == transparentIndex ? 0u : (palette[index] | 0xFF000000u);
        }
    }
    return bitmap;
}

} // namespace platform
