/*
 * Resolves colour indexes to colour values and brushes through one process-wide table. An index
 * from 0 reads the palette and a negative one the fixed interface colours; brushes go through the
 * same lookup unless hatch mode replaces them. The switches in the table are read at each call, so
 * a change affects the brushes made afterwards and not those already handed out.
 */
#include "analysis/shell/draw/Colors.h"

#include "platform/gdi/GdiConstants.h"

#include <cmath>

namespace quorin
{

namespace
{

// In the 0x00BBGGRR order the first entry, 0xFF8080, is a light blue: blue 255, green 128, red
// 128.
constexpr platform::ColorRef DefaultCycle[24] = {
    0xFF8080, 0x602080, 0xC0FFFF, 0xE0E0A0, 0x800060, 0x8080FF, 0xC08000, 0xFFC0C0,
    0x800000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x800080, 0x000080, 0x808000, 0xFF0000,
    0xFFCC00, 0xFFFF69, 0xCCFFCC, 0x99FFFF, 0xF0CAA6, 0xCC99CC, 0xFF99CC, 0xE3E3E3,
};

// Entry 0 answers index -1 and entry 12 answers index -13.
constexpr platform::ColorRef InterfaceColors[13] = {
    0xFF0000, 0x0000FF, 0x00FF00, 0x008000, 0xFF00FF, 0xFFFF00, 0x00FFFF,
    0x0080FF, 0x800080, 0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0,
};

// Hatch styles by index mod 6: backward diagonal, cross, forward diagonal,
// diagonal cross, vertical, horizontal.
constexpr int HatchStyles[6] = {platform::HS_BDIAGONAL, platform::HS_CROSS,    platform::HS_FDIAGONAL,
                                platform::HS_DIAGCROSS, platform::HS_VERTICAL, platform::HS_HORIZONTAL};
constexpr platform::ColorRef HatchBacks[4] = {0xC0C0C0, 0xA0A0A0, 0x808080, 0xFFFFFF};

// Applies the change to each of the three bytes in turn, so the byte order does not matter. The
// change must return 0 to 255, which a percent from 0 to 100 ensures; a larger result would spill
// into the next component.
platform::ColorRef MapComponents(platform::ColorRef color, int (*change)(int, int), int percent)
{
    platform::ColorRef out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= static_cast<platform::ColorRef>(change(static_cast<int>((color >> shift) & 0xFF), percent)) << shift;
    return out;
}

} // namespace

ColorTableState& ColorTable()
{
    // The palette is filled on the first call, so a lookup works even before InitColorTable has
    // run.
    static ColorTableState state = [] {
        ColorTableState fresh;
        for (int i = 0; i < 256; i++)
            fresh.palette[static_cast<std::size_t>(i)] = i < 50 ? DefaultCycle[i % 24] : 0;
        // The loop must ascend, because each entry copies one already filled: 120 copies 70, which
        // copied 20.
        for (int i = 50; i < 256; i++)
            fresh.palette[static_cast<std::size_t>(i)] = fresh.palette[static_cast<std::size_t>(i - 50)];
        return fresh;
    }();
    return state;
}

void InitColorTable()
{
    // Only the palette is reset; the two switches and the current text colour keep their values.
    ColorTableState& state = ColorTable();
    for (int i = 0; i < 256; i++)
        state.palette[static_cast<std::size_t>(i)] =
            i < 50 ? DefaultCycle[i % 24] : state.palette[static_cast<std::size_t>(i - 50)];
}

platform::ColorRef GetPaletteColor(int index)
{
    const ColorTableState& state = ColorTable();
    // Indexes past the palette wrap round: 300 reads entry 44.
    if (index >= 0)
        return state.palette[static_cast<std::size_t>(index % 256)];
    if (state.plainDisplay || index < -13)
        return 0x000000;
    return InterfaceColors[-index - 1];
}

platform::ColorRef LightenColor(platform::ColorRef color, int percent)
{
    // Each component moves by that percent of its distance to 255: 128 at 50 percent gains 64 and
    // becomes 192.
    return MapComponents(color, [](int c, int p) { return c + static_cast<int>(std::lround((255 - c) * p / 100.0)); }, percent);
}

platform::ColorRef DarkenColor(platform::ColorRef color, int percent)
{
    // Each component loses that percent of itself: 128 at 25 percent becomes 96.
    return MapComponents(color, [](int c, int p) { return c - static_cast<int>(std::lround(c * p / 100.0)); }, percent);
}

platform::BrushHandle MakeFillBrush(int index)
{
    // Hatch mode is tested first, so an index above 1000 is then hatched too and not lightened.
    if (ColorTable().hatchMode && index >= 0)
        return platform::CreateHatchBrush(HatchStyles[index % 6], 0x000000);
    if (index > 1000)
        return platform::CreateSolidBrush(LightenColor(GetPaletteColor(index - 1000), 50));
    return platform::CreateSolidBrush(GetPaletteColor(index));
}

platform::ColorRef HatchBackColor(int index)
{
    // The grey changes after each run of six hatch styles, giving 24 distinct pairs: index 7 is a
    // cross on 0xA0A0A0.
    if (index >= 0)
        return HatchBacks[(index / 6) % 4];
    // The remainder of a negative number is negative or zero in C++, so 256 is added and the
    // remainder taken again: -1 gives level 255, which is white.
    const auto level = static_cast<platform::ColorRef>(((index % 256) + 256) % 256);
    return level | (level << 8) | (level << 16);
}

platform::ColorRef SetCurrentTextColor(platform::ColorRef color)
{
    ColorTableState& state = ColorTable();
    const platform::ColorRef previous = state.currentTextColor;
    state.currentTextColor = state.plainDisplay ? 0x000000 : color;
    return previous;
}

} // namespace quorin
