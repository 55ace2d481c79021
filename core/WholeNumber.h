#pragma once

#include <cmath>
#include <limits>

// A double read from a file (or typed) becomes an integer only through these:
// converting NaN, an infinity or a value beyond the integer type is undefined,
// and hostile files hold all three.

// True when value, cut toward zero, is a value of Int.
template <class Int> [[nodiscard]] bool FitsWhole(double value)
{
    static_assert(std::numeric_limits<Int>::is_integer);
    if (!std::isfinite(value))
        return false;
    const double cut = std::trunc(value);
    // 2^digits is exact in a double, unlike the type's highest value.
    const double above = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    const double lowest = std::numeric_limits<Int>::is_signed ? -above : 0.0;
    return cut >= lowest && cut < above;
}

// value cut toward zero into out; false (out unchanged) when it does not fit.
template <class Int> [[nodiscard]] bool ToWhole(double value, Int& out)
{
    if (!FitsWhole<Int>(value))
        return false;
    out = static_cast<Int>(std::trunc(value));
    return true;
}

// value cut toward zero, or fallback when it does not fit.
template <class Int> [[nodiscard]] Int WholeOr(double value, Int fallback)
{
    Int out = fallback;
    return ToWhole(value, out) ? out : fallback;
}
