/*
 * Converts between image files and 8-bit grey pages, and turns pages upside down. Loading flattens
 * each bitmap pixel onto white and keeps only its brightness; saving writes that grey back as
 * opaque colour with equal channels. The resolution comes from the caller when loading and is not
 * passed on when saving.
 */
#include "platform/scan/GreyPage.h"

#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform
{

namespace
{

// The name is lowered first, so "SCAN.TIF" counts too; the length test in endsWith keeps the
// subtraction from wrapping on short names.
bool GreyPageIsTiffName(const std::string& path)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto endsWith = [&](const char* end) {
        const std::string e(end);
        return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".tif") || endsWith(".tiff");
}

} // namespace

bool LoadGreyPage(const std::string& path, int dpi, GreyPage& page)
{
    std::shared_ptr<Bitmap> bitmap;
    if (LoadImageFile(path, bitmap) != ImageError::None || !bitmap)
        return false;
    GreyPage read;
    read.dpi = dpi > 0 ? dpi : 200;
    read.Reset(bitmap->Width(), bitmap->Height(), 255);
    for (int y = 0; y < read.height; ++y)
    {
        // Premultiplied pixels: over white paper, grey + (255 - alpha).
        const std::uint32_t* row = bitmap->Row(y);
        std::uint8_t* out = &read.pixels[static_cast<std::size_t>(y) * read.width];
        for (int x = 0; x < read.width; ++x)
        {
            const std::uint32_t p = row[x];
            const unsigned alpha = p >> 24;
            const unsigned grey = (((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000;
            // Half-transparent black (alpha 128, grey 0) becomes 127, and a fully transparent
            // pixel becomes 255. The cap keeps the sum within a byte.
            out[x] = static_cast<std::uint8_t>(std::min(255u, grey + 255 - alpha));
        }
    }
    page = std::move(read);
    return true;
}

bool SaveGreyPage(const GreyPage& page, const std::string& path)
{
    if (page.IsEmpty())
        return false;
    std::shared_ptr<Bitmap> bitmap = Bitmap::Create(page.width, page.height);
    if (!bitmap)
        return false;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
        {
            const std::uint32_t v = page.At(x, y);
            bitmap->SetPixel(x, y, 0xFF000000u | (v << 16) | (v << 8) | v);
        }
    const ImageError error = GreyPageIsTiffName(path) ? SaveTiff(*bitmap, path) : SaveBmp(*bitmap, path);
    return error == ImageError::None;
}

void TurnGreyPage(GreyPage& page)
{
    // Reversing the whole array swaps rows and columns at once, which works because rows have no
    // padding: on a 3 by 2 page, index 0 at (0,0) goes to index 5 at (2,1).
    std::reverse(page.pixels.begin(), page.pixels.end());
}

} // namespace platform
