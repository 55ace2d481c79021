/*
 * Converts between a colour of three 0..255 channels and the chooser's hue, luminosity and
 * saturation, in whole numbers with half the divisor added for rounding. Going to HLS works from
 * the largest and smallest channel; coming back builds two levels and lets HueToChannel place each
 * channel between them, a third of the hue circle apart. Rounding to 240 steps loses detail, so a
 * round trip can shift a channel slightly.
 */
#include "platform/controls/dialogs/HlsColor.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int RgbMax = 255;

// One channel from the two magic values, by integer arithmetic with rounding.
int HueToChannel(int n1, int n2, int hue)
{
    // One turn is enough, as callers pass a hue of 0..239 moved by 80 at most: 239 + 80 becomes
    // 79, 0 - 80 becomes 160.
    if (hue < 0)
        hue += HlsMax;
    if (hue > HlsMax)
        hue -= HlsMax;
    if (hue < HlsMax / 6)
        return n1 + (((n2 - n1) * hue + HlsMax / 12) / (HlsMax / 6));
    if (hue < HlsMax / 2)
        return n2;
    if (hue < HlsMax * 2 / 3)
        return n1 + (((n2 - n1) * (HlsMax * 2 / 3 - hue) + HlsMax / 12) / (HlsMax / 6));
    return n1;
}

int ToRgb(int channel) { return std::clamp((channel * RgbMax + HlsMax / 2) / HlsMax, 0, RgbMax); }

} // namespace

HlsColor HlsFromColorRef(ColorRef color)
{
    const int r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    HlsColor hls;
    hls.luminosity = ((high + low) * HlsMax + RgbMax) / (2 * RgbMax);
    // Greys leave here because span would be 0 and divide below.
    if (high == low)
    {
        hls.saturation = 0;
        hls.hue = HlsUndefinedHue;
        return hls;
    }
    const int span = high - low;
    if (hls.luminosity <= HlsMax / 2)
        hls.saturation = (span * HlsMax + (high + low) / 2) / (high + low);
    else
        hls.saturation = (span * HlsMax + (2 * RgbMax - high - low) / 2) / (2 * RgbMax - high - low);
    const int rDelta = ((high - r) * (HlsMax / 6) + span / 2) / span;
    const int gDelta = ((high - g) * (HlsMax / 6) + span / 2) / span;
    const int bDelta = ((high - b) * (HlsMax / 6) + span / 2) / span;
    int hue;
    if (r == high)
        hue = bDelta - gDelta;
    else if (g == high)
        hue = HlsMax / 3 + rDelta - bDelta;
    else
        hue = HlsMax * 2 / 3 + gDelta - rDelta;
    // Reds that lean to blue come out negative: for (255, 0, 128) the deltas give 20 - 40 = -20,
    // stored as 220.
    if (hue < 0)
        hue += HlsMax;
    if (hue >= HlsMax)
        hue -= HlsMax;
    hls.hue = hue;
    hls.saturation = std::min(hls.saturation, HlsMax);
    return hls;
}

ColorRef ColorRefFromHls(HlsColor hls)
{
    const int hue = std::clamp(hls.hue, 0, HlsMax - 1);
    const int sat = std::clamp(hls.saturation, 0, HlsMax);
    const int lum = std::clamp(hls.luminosity, 0, HlsMax);
    if (sat == 0)
    {
        const int grey = ToRgb(lum);
        return MakeColorRef(grey, grey, grey);
    }
    const int magic2 = lum <= HlsMax / 2 ? (lum * (HlsMax + sat) + HlsMax / 2) / HlsMax
                                         : lum + sat - (lum * sat + HlsMax / 2) / HlsMax;
    // Pure red (hue 0, saturation 240, luminosity 120) gives magic2 240 and magic1 0, hence 255,
    // 0, 0.
    const int magic1 = 2 * lum - magic2;
    return MakeColorRef(ToRgb(HueToChannel(magic1, magic2, hue + HlsMax / 3)), ToRgb(HueToChannel(magic1, magic2, hue)),
                        ToRgb(HueToChannel(magic1, magic2, hue - HlsMax / 3)));
}

} // namespace platform
