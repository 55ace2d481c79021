/*
 * Pins the bits of the missing value, slightly below FLT_MAX, so that a genuine single-precision
 * maximum still counts as a number.
 */
#include "core/MissingValue.h"

#include <cfloat>
#include <cstring>
#include <gtest/gtest.h>

TEST(MissingValue, IsNotTheSinglePrecisionMaximum)
{
    double fromFloat = static_cast<double>(FLT_MAX);
    EXPECT_FALSE(IsMissingValue(fromFloat));
    EXPECT_TRUE(IsMissingValue(3.402823466e38));
    std::uint64_t bits = 0;
    double value = MissingValue;
    std::memcpy(&bits, &value, sizeof bits);
    EXPECT_EQ(bits, 0x47EFFFFFDFF07036ull);
}
