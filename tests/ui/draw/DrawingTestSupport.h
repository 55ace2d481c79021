#pragma once

#include "ui/draw/DC.h"
#include "ui/draw/PlatformObjects.h"

#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Drawing tests run on in-memory bitmaps with the drawing objects started at 96 dpi.
class DrawingTest : public ::testing::Test
{
protected:
    void SetUp() override { StartDrawingObjects(96); }
    void TearDown() override { StopDrawingObjects(); }

    // A white DC of the size in the mode asked for.
    static std::unique_ptr<DC> WhiteDC(int width, int height, bool gdiPlus)
    {
        auto dc = std::make_unique<DC>(width, height);
        dc->FillRectangle({0, 0, width, height}, 0xFFFFFF);
        dc->SetGdiPlusMode(gdiPlus);
        return dc;
    }

    // The pixels after drawing (the DC gives back any borrowed context first).
    static const platform::Bitmap& Pixels(DC& dc) { return *dc.GetBitmap(); }

    static bool IsDark(std::uint32_t argb)
    {
        return ((argb >> 16) & 0xFF) < 128 && ((argb >> 8) & 0xFF) < 128 && (argb & 0xFF) < 128;
    }
    static bool IsWhite(std::uint32_t argb) { return (argb & 0xFFFFFF) == 0xFFFFFF; }

    // One row as '#' (dark), '.' (white) and '+' (other), for failure messages.
    static std::string DescribeRow(const platform::Bitmap& b, int y)
    {
        std::string row;
        for (int x = 0; x < b.Width(); ++x)
            row += IsDark(b.GetPixel(x, y)) ? '#' : IsWhite(b.GetPixel(x, y)) ? '.' : '+';
        return row;
    }

    static int CountPixels(const platform::Bitmap& b, const std::function<bool(std::uint32_t)>& test)
    {
        int count = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                count += test(b.GetPixel(x, y)) ? 1 : 0;
        return count;
    }
};
