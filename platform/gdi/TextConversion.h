#pragma once

#include <string>
#include <string_view>

// The program's texts are Windows-1252 bytes; drawing needs UTF-8.

namespace platform {

std::string TextToUtf8(std::string_view text);

} // namespace platform
