#pragma once

#include <string>
#include <vector>

namespace roads
{

// The pixels of a screen, three bytes (red, green, blue) each, row after row.
struct ScreenImage
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// The root window of the display as it shows now.
[[nodiscard]] bool GrabScreen(const std::string& displayName, ScreenImage& image);
// The root window of the display as a PNG file.
[[nodiscard]] bool WriteScreenshot(const std::string& displayName, const std::string& pngPath);

} // namespace roads
