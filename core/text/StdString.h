#pragma once

#include "core/text/String.h"

#include <cstddef>
#include <string>
#include <string_view>

// The bridge between the program's String and the standard library's
// strings, byte for byte (zero bytes included, no code-page conversion):
// the platform layer and the tools speak std::string, the system's own code
// String. A text above 2 GiB does not fit a String and is cut there.

inline std::string ToStdString(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

inline String FromStdString(std::string_view bytes)
{
    constexpr std::size_t Largest = 0x7FFFFFFF;
    return String::FromBytes(bytes.data(), static_cast<int>(bytes.size() < Largest ? bytes.size() : Largest));
}
