/*
 * Checks the bitmap's basic contract: which sizes are accepted, what a written pixel reads back
 * as, and where a pixel lands after one, two or three quarter turns.
 */
#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Bitmap, RejectsBadSizes)
{
    struct Case { int w, h; bool ok; };
    const Case cases[] = {{1, 1, true}, {0, 5, false}, {5, -1, false}, {Bitmap::MaxSide + 1, 1, false},
                          {Bitmap::MaxSide, Bitmap::MaxSide, false}, {100, 50, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(Bitmap::Create(c.w, c.h) != nullptr, c.ok);
    }
}

TEST(Bitmap, PixelsRoundTripStraightAlpha)
{
    auto b = Bitmap::Create(4, 3);
    ASSERT_TRUE(b);
    const std::uint32_t values[] = {0xFF123456, 0x80FF0000, 0x00000000, 0x40204060, 0xFFFFFFFF};
    for (auto v : values) {
        b->SetPixel(1, 2, v);
        const std::uint32_t back = b->GetPixel(1, 2);
        EXPECT_EQ(back >> 24, v >> 24);
        // The channel tolerance widens at low alpha: 0x40204060 has alpha 64, below 128, so a
        // colour may be 4 off, while alpha itself must match exactly.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((back >> shift) & 0xFF), int((v >> shift) & 0xFF), (v >> 24) < 128 ? 4 : 1);
    }
    EXPECT_EQ(b->GetPixel(-1, 0), 0u);
    EXPECT_EQ(b->GetPixel(4, 0), 0u);
    b->SetPixel(10, 10, 0xFFFFFFFF); // ignored
}

TEST(Bitmap, RotatesClockwise)
{
    auto b = Bitmap::Create(3, 2);
    ASSERT_TRUE(b);
    b->SetPixel(0, 0, 0xFFFF0000);
    auto r = b->Rotated(1);
    ASSERT_EQ(r->Width(), 2);
    ASSERT_EQ(r->Height(), 3);
    // One turn sends (x, y) to (height - 1 - y, x), so (0, 0) in a bitmap 2 high lands on (1, 0).
    EXPECT_EQ(r->GetPixel(1, 0), 0xFFFF0000u);
    auto r2 = b->Rotated(2);
    EXPECT_EQ(r2->GetPixel(2, 1), 0xFFFF0000u);
    auto r3 = b->Rotated(3);
    EXPECT_EQ(r3->GetPixel(0, 2), 0xFFFF0000u);
}

} // namespace
} // namespace platform
