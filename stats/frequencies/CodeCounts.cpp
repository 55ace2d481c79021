/*
 * Counts first answers straight from a question's one-byte codes. Both counters get the codes and
 * stride from FirstCodes and return false, leaving counts untouched, when it gives null. They keep
 * codes beyond the categories; CountedCode turns those into 0.
 */
#include "stats/frequencies/CodeCounts.h"

#include "stats/frequencies/ByteCounts.h"

#include "survey/Question.h"

#include <cstddef>

namespace
{

const std::uint8_t* FirstCodes(const Question& q, int n, std::size_t& stride)
{
    if (!q.IsClosed() || n < 0 || q.GetValues().GetCount() < n || q.GetValues().GetWidth() < 1)
        return nullptr;
    // Each record spans width codes, so this step lands on first positions: with width 3, record 2
    // starts at index 6.
    stride = static_cast<std::size_t>(q.GetValues().GetWidth());
    return q.GetValues().GetNarrowCodes();
}

} // namespace

bool CountFirstCodes(const Question& question, int n, std::uint64_t counts[256])
{
    std::size_t stride = 1;
    const std::uint8_t* codes = FirstCodes(question, n, stride);
    if (!codes)
        return false;
    // CountByteFields adds to what it is given, so the tally starts at zero.
    std::uint32_t counted[256] = {};
    const std::size_t first = 0;
    CountByteFields(codes, static_cast<std::size_t>(n), stride, &first, 1, counted);
    for (int c = 0; c < 256; c++)
        counts[c] = counted[c];
    return true;
}

bool CountFirstCodePairs(const Question& a, const Question& b, int n, std::vector<std::uint32_t>& counts)
{
    std::size_t strideA = 1;
    std::size_t strideB = 1;
    const std::uint8_t* codesA = FirstCodes(a, n, strideA);
    const std::uint8_t* codesB = FirstCodes(b, n, strideB);
    if (!codesA || !codesB)
        return false;
    counts.assign(256 * 256, 0);
    const std::size_t records = static_cast<std::size_t>(n);
    // Codes 2 and 3 add to entry 2 * 256 + 3 = 515.
    for (std::size_t o = 0; o < records; o++)
        counts[static_cast<std::size_t>(codesA[o * strideA]) * 256 + codesB[o * strideB]]++;
    return true;
}

int CountedCode(const Question& question, int code)
{
    return code >= 1 && code <= question.GetModalityCount() ? code : 0;
}
