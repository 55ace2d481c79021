#pragma once

#include <cstddef>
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

// The colour (0xRRGGBB) of a pixel; 0xFFFFFFFF outside the image.
unsigned long PixelAt(const ScreenImage& image, int x, int y);
// A PNG file's bytes decoded into pixels as above; false when they are not a PNG.
[[nodiscard]] bool ReadPng(const std::string& bytes, ScreenImage& image);
// Pixels as above written to a PNG file.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb);
// The root window of the display as it shows now.
[[nodiscard]] bool GrabScreen(const std::string& displayName, ScreenImage& image);
// The root window of the display as a PNG file.
[[nodiscard]] bool WriteScreenshot(const std::string& displayName, const std::string& pngPath);
// The pixels of that colour (0xRRGGBB) in a rectangle of the root window; -1
// when the display cannot be read.
int CountScreenPixels(const std::string& displayName, int x, int y, int width, int height, unsigned long rgb);
// A digest of the root window's pixels, to tell whether the screen changed
// between two readings; false when the display cannot be read.
[[nodiscard]] bool DigestScreen(const std::string& displayName, std::size_t& digest);

} // namespace roads
