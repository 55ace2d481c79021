/*
 * Checks a bit array packed eight flags to a byte, lowest bit first: the byte count rounds up, and
 * changing one bit leaves its neighbour in the next byte alone.
 */
#include "core/containers/Bits.h"

#include <gtest/gtest.h>

TEST(Bits, ByteCountAndLeastSignificantFirst)
{
    struct Case
    {
        int bits;
        int bytes;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bits);
        Bits bits(c.bits);
        EXPECT_EQ(bits.GetBitCount(), c.bits);
        EXPECT_EQ(bits.GetCount(), c.bytes);
    }

    Bits bits(9);
    // Bit 8 is the lowest bit of byte 1, so bits[1] reads 1; bit 7 is the top of byte 0.
    bits.Set(8, true);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 1);
    bits.Set(7, true);
    EXPECT_EQ(static_cast<unsigned char>(bits[0]), 0x80);
    EXPECT_TRUE(bits.Get(7));
    EXPECT_TRUE(bits.Get(8));
    EXPECT_FALSE(bits.Get(0));
    bits.Set(7, false);
    EXPECT_FALSE(bits.Get(7));
    EXPECT_TRUE(bits.Get(8));
    EXPECT_FALSE(bits.SetBitCount(-3));
    EXPECT_EQ(bits.GetBitCount(), 9);
}
