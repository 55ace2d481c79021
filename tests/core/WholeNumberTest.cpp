/*
 * Checks the conversion of a double to an integer type, which succeeds only if the value without
 * its fraction fits. WholeOr returns a fallback otherwise, and ToWhole returns false.
 */
#include "core/WholeNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{

// Each value cut toward zero, or the fallback -1 when the type cannot hold it.
TEST(WholeNumber, OnlyValuesOfTheTypeConvert)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rows lie on both sides of each limit: 32767.9 is cut to 32767 and fits 16 bits, 32768.0 does
    // not. 9223372036854775808.0 is one more than the largest 64-bit value.
    struct Case
    {
        double value;
        std::int64_t as16, as32, as64;
    } cases[] = {
        {0.0, 0, 0, 0},
        {-2.75, -2, -2, -2},
        {32767.9, 32767, 32767, 32767},
        {32768.0, -1, 32768, 32768},
        {-32768.5, -32768, -32768, -32768},
        {-32769.0, -1, -32769, -32769},
        {2147483647.5, -1, 2147483647, 2147483647},
        {2147483648.0, -1, -1, 2147483648},
        {-2147483648.0, -1, -2147483648LL, -2147483648LL},
        {-2147483649.0, -1, -1, -2147483649LL},
        {9223372036854775808.0, -1, -1, -1},
        {2e67, -1, -1, -1},
        {-1e300, -1, -1, -1},
        {nan, -1, -1, -1},
        {inf, -1, -1, -1},
        {-inf, -1, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // No row is cut to -1, so an expected -1 can only mean the fallback.
        EXPECT_EQ(WholeOr<std::int16_t>(c.value, -1), c.as16);
        EXPECT_EQ(WholeOr<std::int32_t>(c.value, -1), c.as32);
        EXPECT_EQ(WholeOr<std::int64_t>(c.value, -1), c.as64);
    }
    std::uint8_t byte = 7;
    EXPECT_FALSE(ToWhole(256.0, byte));
    EXPECT_FALSE(ToWhole(-1.0, byte));
    EXPECT_EQ(byte, 7) << "left as it was";
    EXPECT_TRUE(ToWhole(255.5, byte));
    EXPECT_EQ(byte, 255);
}

} // namespace
