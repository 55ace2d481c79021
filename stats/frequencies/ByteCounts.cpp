#include "stats/frequencies/ByteCounts.h"

#include <algorithm>
#include <vector>

namespace
{

void CountOneField(const std::uint8_t* codes, std::size_t n, std::size_t stride, std::uint32_t* counts)
{
    // Four tables, so that a run of one code does not wait on its own count.
    std::uint32_t part[4][256] = {};
    std::size_t r = 0;
    for (; r + 4 <= n; r += 4)
    {
        part[0][codes[r * stride]]++;
        part[1][codes[(r + 1) * stride]]++;
        part[2][codes[(r + 2) * stride]]++;
        part[3][codes[(r + 3) * stride]]++;
    }
    for (; r < n; r++)
        part[0][codes[r * stride]]++;
    for (int c = 0; c < 256; c++)
        counts[c] += part[0][c] + part[1][c] + part[2][c] + part[3][c];
}

} // namespace

void CountByteFields(const std::uint8_t* rows, std::size_t n, std::size_t stride, const std::size_t* offsets,
                     std::size_t fields, std::uint32_t* counts)
{
    if (fields == 1)
        return CountOneField(rows + offsets[0], n, stride, counts);
    // Two-byte counts for up to 65,535 rows at a time: the table of forty
    // fields then stays in the first-level cache, where each increment is cheap.
    constexpr std::size_t ChunkRows = 65535;
    const std::size_t table = fields * 256;
    std::vector<std::uint16_t> part(table);
    for (std::size_t from = 0; from < n; from += ChunkRows)
    {
        const std::size_t until = n - from < ChunkRows ? n : from + ChunkRows;
        std::fill(part.begin(), part.end(), std::uint16_t{0});
        std::uint16_t* tally = part.data();
        for (std::size_t r = from; r < until; r++)
        {
            const std::uint8_t* row = rows + r * stride;
            for (std::size_t f = 0; f < fields; f++)
                tally[f * 256 + row[offsets[f]]]++;
        }
        for (std::size_t i = 0; i < table; i++)
            counts[i] += part[i];
    }
}
