#pragma once

#include <string>

namespace roads
{

// The root window of the display as a PNG file.
[[nodiscard]] bool WriteScreenshot(const std::string& displayName, const std::string& pngPath);
// The pixels of that colour (0xRRGGBB) in a rectangle of the root window; -1
// when the display cannot be read.
int CountScreenPixels(const std::string& displayName, int x, int y, int width, int height, unsigned long rgb);

} // namespace roads
