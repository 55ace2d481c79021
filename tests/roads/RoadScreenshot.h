#pragma once

#include <string>

namespace roads
{

// The root window of the display as a PNG file.
[[nodiscard]] bool WriteScreenshot(const std::string& displayName, const std::string& pngPath);

} // namespace roads
