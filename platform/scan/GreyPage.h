#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{

// A scanned page as the reading engine sees it: 8-bit grey, 0 black, 255
// white, rows without padding, and the resolution it was scanned at.
struct GreyPage
{
    int width = 0;
    int height = 0;
    int dpi = 200;
    std::vector<std::uint8_t> pixels;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // A pixel is dark below half grey; outside the page nothing is dark.
    bool IsDark(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && At(x, y) < 128;
    }
    void Reset(int w, int h, std::uint8_t value)
    {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * h, value);
    }
};

// Reads a TIFF, BMP or PNG file into a grey page of that resolution; false
// (and the page unchanged) when the file does not read.
[[nodiscard]] bool LoadGreyPage(const std::string& path, int dpi, GreyPage& page);
// Writes BMP, or TIFF for a name ending in ".tif" or ".tiff"; false on failure.
[[nodiscard]] bool SaveGreyPage(const GreyPage& page, const std::string& path);
// The page turned by 180 degrees, in place.
void TurnGreyPage(GreyPage& page);

} // namespace platform
