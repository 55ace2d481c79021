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
        for (int x = 0; x < read.width; ++x)
        {
            const std::uint32_t argb = bitmap->GetPixel(x, y);
            const unsigned alpha = argb >> 24;
            const unsigned r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            // Transparent parts count as paper.
            const unsigned grey = (r * 299 + g * 587 + b * 114) / 1000;
            read.pixels[static_cast<std::size_t>(y) * read.width + x] =
                static_cast<std::uint8_t>((grey * alpha + 255 * (255 - alpha)) / 255);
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
    std::reverse(page.pixels.begin(), page.pixels.end());
}

} // namespace platform
