#include "analysis/analyses/numeric/ValueOrder.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorin
{

namespace
{

// A radix sort on the values' bit patterns: a million values sort several
// times faster than by comparisons, and the study's values, often whole
// numbers of a small range, share most of their bytes, whose passes are
// skipped.
constexpr int DigitBits = 11;
constexpr int Digits = (64 + DigitBits - 1) / DigitBits;
constexpr std::size_t Buckets = std::size_t{1} << DigitBits;
constexpr std::uint64_t SignBit = std::uint64_t{1} << 63;

// Unsigned keys in the order of the doubles.
std::uint64_t KeyOf(double value)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value);
    return (bits & SignBit) != 0 ? ~bits : bits ^ SignBit;
}

double ValueOf(std::uint64_t key)
{
    return std::bit_cast<double>((key & SignBit) != 0 ? key ^ SignBit : ~key);
}

std::size_t DigitOf(std::uint64_t key, int d)
{
    return static_cast<std::size_t>((key >> (d * DigitBits)) & (Buckets - 1));
}

} // namespace

std::vector<double> OrderedValues(const std::vector<double>& values, const std::vector<int>& observations)
{
    const std::size_t n = observations.size();
    // The keys and their copy of each pass, left uninitialised: every
    // place is written before it is read.
    std::unique_ptr<std::uint64_t[]> from(new std::uint64_t[n]);
    std::unique_ptr<std::uint64_t[]> to(new std::uint64_t[n]);
    // On the heap: the tables are too large for a thread's stack.
    std::vector<std::array<std::size_t, Buckets>> counts(Digits);
    for (std::size_t i = 0; i < n; i++)
    {
        const std::uint64_t key = KeyOf(values[static_cast<std::size_t>(observations[i])]);
        from[i] = key;
        for (int d = 0; d < Digits; d++)
            counts[static_cast<std::size_t>(d)][DigitOf(key, d)]++;
    }
    for (int d = 0; d < Digits && n > 0; d++)
    {
        auto& count = counts[static_cast<std::size_t>(d)];
        // A digit every key shares leaves the order as it is.
        if (count[DigitOf(from[0], d)] == n)
            continue;
        std::size_t start = 0;
        for (std::size_t& c : count)
        {
            const std::size_t here = c;
            c = start;
            start += here;
        }
        for (std::size_t i = 0; i < n; i++)
            to[count[DigitOf(from[i], d)]++] = from[i];
        from.swap(to);
    }
    std::vector<double> ordered(n);
    for (std::size_t i = 0; i < n; i++)
        ordered[i] = ValueOf(from[i]);
    return ordered;
}

} // namespace quorin
