#include "core/draw/ScreenUnits.h"

#include <cstdint>

namespace
{
// Set at start-up on the user-interface thread, read-only afterwards.
int screenPixelsPerInchX = 96;
int screenPixelsPerInchY = 96;

// Products are taken in 64 bits and brought back into int, so that a damaged
// file's huge coordinate cannot overflow.
int ClampToInt(std::int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(value);
}
} // namespace

void SetScreenPixelsPerInch(int horizontal, int vertical)
{
    if (horizontal > 0)
        screenPixelsPerInchX = horizontal;
    if (vertical > 0)
        screenPixelsPerInchY = vertical;
}

int GetScreenPixelsPerInchX() { return screenPixelsPerInchX; }
int GetScreenPixelsPerInchY() { return screenPixelsPerInchY; }

int MmTenthsToPixels(int tenths, int pixelsPerInch)
{
    return ClampToInt((static_cast<std::int64_t>(tenths) * pixelsPerInch + 127) / 254);
}

int PixelsToMmTenths(int pixels, int pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        return 0;
    return ClampToInt((static_cast<std::int64_t>(pixels) * 254 + pixelsPerInch / 2) / pixelsPerInch);
}

int ScreenMmTenthsToPixelsX(int tenths) { return MmTenthsToPixels(tenths, screenPixelsPerInchX); }
int ScreenMmTenthsToPixelsY(int tenths) { return MmTenthsToPixels(tenths, screenPixelsPerInchY); }
int ScreenPixelsToMmTenthsX(int pixels) { return PixelsToMmTenths(pixels, screenPixelsPerInchX); }
int ScreenPixelsToMmTenthsY(int pixels) { return PixelsToMmTenths(pixels, screenPixelsPerInchY); }
