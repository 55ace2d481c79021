/*
 * Gives drawing tests a bitmap with a device context on it, and ways to read the result back. A
 * test draws through dc, then inspects the same pixels through At, CountOf, InkBox or Exactly,
 * which read the bitmap as 32-bit ARGB. Legend turns colours into characters for the picture that
 * a failed Exactly prints.
 */
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/PixelPattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::testing {

constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;
constexpr PixelLegend Legend[] = {{'.', White}, {'#', Black}, {'r', 0xFFFF0000}, {'g', 0xFF00FF00},
                                  {'b', 0xFF0000FF}, {' ', 0x00000000}};

// A small white bitmap with a raster context on it.
struct Surface {
    // Must stay declared before dc: members are initialised in this order, and the context is
    // created from the bitmap.
    std::shared_ptr<Bitmap> bitmap;
    std::unique_ptr<DeviceContext> dc;

    explicit Surface(int width = 40, int height = 40, std::uint32_t background = White)
        : bitmap(Bitmap::Create(width, height)), dc(DeviceContext::CreateForBitmap(bitmap))
    {
        bitmap->Fill(background);
    }

    std::uint32_t At(int x, int y) const { return bitmap->GetPixel(x, y); }

    // Pixels different from the colour, as a count, within the whole bitmap.
    int CountOf(std::uint32_t argb) const
    {
        // Adds one for each pixel whose full value, alpha included, equals argb; an untouched 40 x
        // 40 surface gives 1600 for White.
        int n = 0;
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x)
                n += At(x, y) == argb;
        return n;
    }

    // The bounding box of pixels that differ from the background.
    Rect InkBox(std::uint32_t background = White) const
    {
        // Starts inside out, so the first ink pixel sets all four edges: ink at (3, 4) alone gives
        // {3, 4, 4, 5}. Without ink the box stays inverted and the default Rect is returned.
        Rect box{bitmap->Width(), bitmap->Height(), 0, 0};
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x)
                if (At(x, y) != background) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box.IsEmpty() ? Rect{} : box;
    }

    // Every pixel inside `inside` is `in`, every other one `out`.
    ::testing::AssertionResult Exactly(const Rect& inside, std::uint32_t in, std::uint32_t out = White) const
    {
        // Goes row by row and stops at the first wrong pixel, so the message names the topmost
        // one.
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x) {
                const std::uint32_t expected = inside.Contains(Point{x, y}) ? in : out;
                if (At(x, y) != expected)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << std::hex << At(x, y) << ", expected "
                           << expected << "\n"
                           << DescribePixels(*bitmap, 0, 0, bitmap->Width(), bitmap->Height(), Legend)
                           << "saved: " << SavePixelsForInspection(*bitmap, "mismatch");
            }
        return ::testing::AssertionSuccess();
    }
};

} // namespace platform::testing
