#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObjects.h"

#include <array>

// The colour table of the analysis program: the user palette (indexes 0 to
// 255) and the fixed interface colours (negative indexes), as Windows colour
// values 0x00BBGGRR; and the brushes made from them.
namespace quorin
{

struct ColorTableState
{
    std::array<platform::ColorRef, 257> palette{};
    bool plainDisplay = false; // every interface colour and the text colour are black
    bool hatchMode = false;    // black-and-white output: palette fills are hatched
    platform::ColorRef currentTextColor = 0x000000;
};

ColorTableState& ColorTable();
// Entries 0 to 49 cycle through the 24 default colours, 50 to 255 repeat entry i - 50.
void InitColorTable();
platform::ColorRef GetPaletteColor(int index);
platform::ColorRef LightenColor(platform::ColorRef color, int percent);
platform::ColorRef DarkenColor(platform::ColorRef color, int percent);
// Hatched in HatchMode for an index from 0; above 1000 the palette colour of
// index - 1000 lightened by half; otherwise the plain palette colour.
platform::BrushHandle MakeFillBrush(int index);
// The background under a hatch of that index.
platform::ColorRef HatchBackColor(int index);
platform::ColorRef SetCurrentTextColor(platform::ColorRef color);

} // namespace quorin
