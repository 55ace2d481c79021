#pragma once

// Conversions between screen pixels and tenths of a millimetre, with the
// screen's pixels per inch. The platform sets the resolution once at start-up;
// until then (and in a build without a screen) it is 96 in both directions.
// Integer arithmetic throughout, as the stored files expect.

void SetScreenPixelsPerInch(int horizontal, int vertical);
int GetScreenPixelsPerInchX();
int GetScreenPixelsPerInchY();

int ScreenMmTenthsToPixelsX(int tenths);
int ScreenMmTenthsToPixelsY(int tenths);
int ScreenPixelsToMmTenthsX(int pixels);
int ScreenPixelsToMmTenthsY(int pixels);

// The same conversions at a given resolution.
int MmTenthsToPixels(int tenths, int pixelsPerInch);
int PixelsToMmTenths(int pixels, int pixelsPerInch);
