#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A helper for painting tests: compares an area of a bitmap with a picture
// written as text, one character per pixel and one line per row, and saves a
// bitmap as PNG to look at.

namespace platform {

class Bitmap;

struct PixelLegend {
    char symbol;
    std::uint32_t argb; // straight 0xAARRGGBB
};

// '?' in the pattern matches any pixel. Returns an empty text when every
// pixel matches, else the expected and actual pictures and the first mismatch.
std::string ComparePixelPattern(const Bitmap& bitmap, int left, int top, std::string_view pattern,
                                std::span<const PixelLegend> legend);
// The area as a picture; a pixel that is in no legend entry shows as '*'.
std::string DescribePixels(const Bitmap& bitmap, int left, int top, int width, int height,
                           std::span<const PixelLegend> legend);
// Saves as <name>.png in $SUITE_PIXEL_DUMP_DIR (or the temporary folder); returns the path, empty on failure.
std::string SavePixelsForInspection(const Bitmap& bitmap, const std::string& name);

} // namespace platform
