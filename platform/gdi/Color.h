#pragma once

#include <cstdint>

// Colours. A ColorRef is the program's 0x00BBGGRR value (red in the low
// byte); the GDI side paints its low 24 bits, so the reserved -1 and -2 paint
// 0xFFFFFF and 0xFFFFFE. An Argb is the GDI+ side's 0xAARRGGBB.

namespace platform {

using ColorRef = std::uint32_t;
using Argb = std::uint32_t;

constexpr ColorRef MakeColorRef(int r, int g, int b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr Argb MakeArgb(int a, int r, int g, int b)
{
    return (static_cast<Argb>(a & 0xFF) << 24) | (static_cast<Argb>(r & 0xFF) << 16) |
           (static_cast<Argb>(g & 0xFF) << 8) | static_cast<Argb>(b & 0xFF);
}
constexpr int AlphaOfArgb(Argb c) { return static_cast<int>(c >> 24); }
constexpr int RedOfArgb(Argb c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int GreenOfArgb(Argb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOfArgb(Argb c) { return static_cast<int>(c & 0xFF); }

// The opaque GDI+ colour of a ColorRef (its low 24 bits).
constexpr Argb ArgbFromColorRef(ColorRef c, int alpha = 255)
{
    return MakeArgb(alpha, RedOf(c), GreenOf(c), BlueOf(c));
}
constexpr ColorRef ColorRefFromArgb(Argb c)
{
    return MakeColorRef(RedOfArgb(c), GreenOfArgb(c), BlueOfArgb(c));
}

} // namespace platform
