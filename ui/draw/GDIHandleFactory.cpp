/*
 * Holds the character set for new fonts and the rounding division used for unit conversion.
 */
#include "ui/draw/GDIHandleFactory.h"

#include <cstdint>

namespace
{
int fontCharSet = 1;
} // namespace

void SetFontCharSet(int charSet) { fontCharSet = charSet; }
int GetFontCharSet() { return fontCharSet; }

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The 64-bit product cannot overflow; rounding works on magnitudes, so -936 / 96 becomes -(984
    // / 96) = -10. A result outside 32 bits gives -1.
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    bool negative = (product < 0) != (divisor < 0);
    std::int64_t magnitude = product < 0 ? -product : product;
    std::int64_t positiveDivisor = divisor < 0 ? -divisor : divisor;
    std::int64_t quotient = (magnitude + positiveDivisor / 2) / positiveDivisor;
    std::int64_t result = negative ? -quotient : quotient;
    if (result > INT32_MAX || result < INT32_MIN)
        return -1;
    return static_cast<int>(result);
}
