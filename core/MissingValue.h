#pragma once

#include <bit>
#include <cstdint>

// The missing or undefined number of statistics, cells, charts and number texts.
// It is the double nearest to the decimal 3.402823466e38, which is slightly below
// the single-precision maximum converted to double (that one is 0x47EFFFFFE0000000
// and does not compare equal). Recognised by exact equality only.
inline constexpr double MissingValue = 3.402823466e38;

static_assert(std::bit_cast<std::uint64_t>(MissingValue) == 0x47EFFFFFDFF07036ull,
              "the missing value must keep its stored bit pattern");

inline constexpr bool IsMissingValue(double value) { return value == MissingValue; }
