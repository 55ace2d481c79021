#include "stats/frequencies/ByteCounts.h"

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
    // Two rows at a time into two tables: a field's code repeated in the
    // next row does not wait on its own count.
    const std::size_t table = fields * 256;
    std::vector<std::uint32_t> second(table, 0);
    std::size_t r = 0;
    for (; r + 2 <= n; r += 2)
    {
        const std::uint8_t* a = rows + r * stride;
        const std::uint8_t* b = a + stride;
        for (std::size_t f = 0; f < fields; f++)
        {
            counts[f * 256 + a[offsets[f]]]++;
            second[f * 256 + b[offsets[f]]]++;
        }
    }
    for (; r < n; r++)
    {
        const std::uint8_t* a = rows + r * stride;
        for (std::size_t f = 0; f < fields; f++)
            counts[f * 256 + a[offsets[f]]]++;
    }
    for (std::size_t i = 0; i < table; i++)
        counts[i] += second[i];
}
