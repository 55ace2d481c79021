#pragma once

#include "platform/gdi/Color.h"

// Hue, luminosity and saturation as the colour chooser shows them: each in
// 0..240 (hue 0..239, red at 0, green at 80, blue at 160). A grey has no hue;
// it is given 160 so that the mixer's cross stays in one place.

namespace platform {

constexpr int HlsMax = 240;
constexpr int HlsUndefinedHue = HlsMax * 2 / 3;

struct HlsColor
{
    int hue = 0;
    int saturation = 0;
    int luminosity = 0;
    friend bool operator==(const HlsColor&, const HlsColor&) = default;
};

HlsColor HlsFromColorRef(ColorRef color);
// Values out of range are brought into it first.
ColorRef ColorRefFromHls(HlsColor hls);

} // namespace platform
