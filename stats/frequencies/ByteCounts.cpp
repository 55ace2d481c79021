#include "stats/frequencies/ByteCounts.h"

#include "core/Avx2Clones.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Rows r in [from, until) counted field after field into counts.
void CountRowsOneByOne(const std::uint8_t* rows, std::size_t from, std::size_t until, std::size_t stride,
                       const std::size_t* offsets, std::size_t fields, std::uint32_t* counts)
{
    for (std::size_t r = from; r < until; r++)
    {
        const std::uint8_t* row = rows + r * stride;
        for (std::size_t f = 0; f < fields; f++)
            counts[f * 256 + row[offsets[f]]]++;
    }
}

// Several fields, row by row. Two-byte counts for up to 65,535 rows at a
// time: the table of forty fields then stays in the first-level cache.
void CountFieldsByTable(const std::uint8_t* rows, std::size_t n, std::size_t stride, const std::size_t* offsets,
                        std::size_t fields, std::uint32_t* counts)
{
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

// 32 byte lanes: the bytes of one row from the first field's on.
using Lanes = std::int8_t __attribute__((vector_size(32)));
// A lane's count of rows in a block, which wraps as unsigned bytes do.
using LaneCounts = std::uint8_t __attribute__((vector_size(32)));
constexpr std::size_t LaneBytes = sizeof(Lanes);
// Fields within two vectors of one another are counted by lanes.
constexpr std::size_t MaxLaneVectors = 2; // as CountBlockInLanes holds them
// A block of rows small enough that a lane's count fits a byte and that the
// block stays in the first-level cache while it is read once per code.
constexpr std::size_t BlockRows = 240;

struct LaneRow
{
    Lanes part[MaxLaneVectors];
};

inline LaneRow LoadLanes(const std::uint8_t* at, std::size_t vectors)
{
    LaneRow row{};
    for (std::size_t v = 0; v < vectors; v++)
        std::memcpy(&row.part[v], at + v * LaneBytes, LaneBytes);
    return row;
}

// One vector of a row into its lanes' counts of the codes w0 to w3 (the
// first Codes of them). A lane equal to the code compares as all ones, 255
// as a count: taking it away adds one.
template <unsigned Codes>
inline __attribute__((always_inline)) void TallyCodes(const Lanes& part, const Lanes& w0, const Lanes& w1,
                                                      const Lanes& w2, const Lanes& w3, LaneCounts& c0,
                                                      LaneCounts& c1, LaneCounts& c2, LaneCounts& c3)
{
    c0 -= __builtin_convertvector(part == w0, LaneCounts);
    if constexpr (Codes > 1)
        c1 -= __builtin_convertvector(part == w1, LaneCounts);
    if constexpr (Codes > 2)
        c2 -= __builtin_convertvector(part == w2, LaneCounts);
    if constexpr (Codes > 3)
        c3 -= __builtin_convertvector(part == w3, LaneCounts);
}

// Each lane's rows of a block holding code, code + 1 ... code + Codes - 1
// (up to four), into found[k][v]. Codes need no table: each count is a
// compare and a subtraction.
template <std::size_t Vectors, unsigned Codes>
inline __attribute__((always_inline)) void CountCodes(const std::uint8_t* first, std::size_t n, std::size_t stride,
                                                      unsigned code, LaneCounts (&found)[4][2])
{
    const Lanes w0 = Lanes{} + static_cast<std::int8_t>(code), w1 = Lanes{} + static_cast<std::int8_t>(code + 1),
                w2 = Lanes{} + static_cast<std::int8_t>(code + 2), w3 = Lanes{} + static_cast<std::int8_t>(code + 3);
    // Named, so that the compiler keeps them in registers.
    LaneCounts a0{}, a1{}, a2{}, a3{}, b0{}, b1{}, b2{}, b3{};
    for (std::size_t r = 0; r < n; r++)
    {
        const LaneRow row = LoadLanes(first + r * stride, Vectors);
        TallyCodes<Codes>(row.part[0], w0, w1, w2, w3, a0, a1, a2, a3);
        if constexpr (Vectors == 2)
            TallyCodes<Codes>(row.part[1], w0, w1, w2, w3, b0, b1, b2, b3);
    }
    found[0][0] = a0, found[1][0] = a1, found[2][0] = a2, found[3][0] = a3;
    found[0][1] = b0, found[1][1] = b1, found[2][1] = b2, found[3][1] = b3;
}

// One block of rows, in Vectors vectors of lanes: the highest of the fields'
// codes first, then, for each code up to it, each lane's rows holding it,
// four codes a read of the block (the last read only the codes left). False,
// with nothing counted, when the codes run so high that reading the block
// once per four codes costs more than a table's increments.
template <std::size_t Vectors>
inline __attribute__((always_inline)) bool CountBlockInLanes(const std::uint8_t* first, std::size_t n,
                                                             std::size_t stride, const LaneRow& mask,
                                                             const std::size_t* lanes, std::size_t fields,
                                                             std::uint32_t* counts)
{
    // The highest code of each lane, outside the fields 0.
    LaneCounts highest[MaxLaneVectors] = {};
    for (std::size_t r = 0; r < n; r++)
    {
        const LaneRow row = LoadLanes(first + r * stride, Vectors);
        for (std::size_t v = 0; v < Vectors; v++)
        {
            const LaneCounts field = reinterpret_cast<LaneCounts>(row.part[v] & mask.part[v]);
            highest[v] = field > highest[v] ? field : highest[v];
        }
    }
    unsigned top = 0;
    for (std::size_t v = 0; v < Vectors; v++)
        for (std::size_t b = 0; b < LaneBytes; b++)
            top = std::max<unsigned>(top, highest[v][b]);
    if ((top / 4 + 1) * Vectors * 2 > fields)
        return false;
    LaneCounts found[4][2];
    for (unsigned code = 0; code <= top; code += 4)
    {
        switch (std::min(4u, top - code + 1))
        {
        case 1: CountCodes<Vectors, 1>(first, n, stride, code, found); break;
        case 2: CountCodes<Vectors, 2>(first, n, stride, code, found); break;
        case 3: CountCodes<Vectors, 3>(first, n, stride, code, found); break;
        default: CountCodes<Vectors, 4>(first, n, stride, code, found); break;
        }
        for (unsigned k = 0; k < 4 && code + k <= top; k++)
            for (std::size_t f = 0; f < fields; f++)
                counts[f * 256 + code + k] += found[k][lanes[f] / LaneBytes][lanes[f] % LaneBytes];
    }
    return true;
}

// The block in one or two vectors; the AVX2 form is chosen at start where
// the processor has it.
AVX2_CLONES
bool CountBlockByLanes(const std::uint8_t* first, std::size_t n, std::size_t stride, std::size_t vectors,
                       const LaneRow& mask, const std::size_t* lanes, std::size_t fields, std::uint32_t* counts)
{
    return vectors == 1 ? CountBlockInLanes<1>(first, n, stride, mask, lanes, fields, counts)
                        : CountBlockInLanes<2>(first, n, stride, mask, lanes, fields, counts);
}

// The lanes of one 64-byte vector, where the processor has them.
constexpr std::size_t WideLaneBytes = 64;

#if defined(__x86_64__)
#define WIDE_LANES_TARGET __attribute__((target("avx512f,avx512bw")))

bool WideLanesAvailable()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return available;
}

// Rows of a block holding code .. code + Codes - 1, each lane apart, in one
// 64-byte vector: a compare to a mask and an addition under it a code.
template <unsigned Codes>
WIDE_LANES_TARGET inline __attribute__((always_inline)) void CountWideCodes(const std::uint8_t* first, std::size_t n,
                                                                             std::size_t stride, unsigned code,
                                                                             std::uint8_t (&found)[4][WideLaneBytes])
{
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i w0 = _mm512_set1_epi8(static_cast<char>(code)), w1 = _mm512_set1_epi8(static_cast<char>(code + 1)),
                  w2 = _mm512_set1_epi8(static_cast<char>(code + 2)),
                  w3 = _mm512_set1_epi8(static_cast<char>(code + 3));
    __m512i c0 = _mm512_setzero_si512(), c1 = c0, c2 = c0, c3 = c0;
    for (std::size_t r = 0; r < n; r++)
    {
        const __m512i row = _mm512_loadu_si512(first + r * stride);
        c0 = _mm512_mask_add_epi8(c0, _mm512_cmpeq_epi8_mask(row, w0), c0, one);
        if constexpr (Codes > 1)
            c1 = _mm512_mask_add_epi8(c1, _mm512_cmpeq_epi8_mask(row, w1), c1, one);
        if constexpr (Codes > 2)
            c2 = _mm512_mask_add_epi8(c2, _mm512_cmpeq_epi8_mask(row, w2), c2, one);
        if constexpr (Codes > 3)
            c3 = _mm512_mask_add_epi8(c3, _mm512_cmpeq_epi8_mask(row, w3), c3, one);
    }
    _mm512_storeu_si512(found[0], c0);
    _mm512_storeu_si512(found[1], c1);
    _mm512_storeu_si512(found[2], c2);
    _mm512_storeu_si512(found[3], c3);
}

// CountBlockInLanes for fields up to 64 bytes apart, the row's lanes in one
// vector where the processor has 64-byte vectors: half the compares of two
// 32-byte ones.
WIDE_LANES_TARGET bool CountBlockInWideLanes(const std::uint8_t* first, std::size_t n, std::size_t stride,
                                             const std::uint8_t* maskBytes, const std::size_t* lanes,
                                             std::size_t fields, std::uint32_t* counts)
{
    const __m512i mask = _mm512_loadu_si512(maskBytes);
    __m512i highest = _mm512_setzero_si512();
    for (std::size_t r = 0; r < n; r++)
        highest = _mm512_max_epu8(highest, _mm512_and_si512(_mm512_loadu_si512(first + r * stride), mask));
    std::uint8_t high[WideLaneBytes];
    _mm512_storeu_si512(high, highest);
    const unsigned top = *std::max_element(high, high + WideLaneBytes);
    if ((top / 4 + 1) * 2 > fields)
        return false;
    std::uint8_t found[4][WideLaneBytes];
    for (unsigned code = 0; code <= top; code += 4)
    {
        switch (std::min(4u, top - code + 1))
        {
        case 1: CountWideCodes<1>(first, n, stride, code, found); break;
        case 2: CountWideCodes<2>(first, n, stride, code, found); break;
        case 3: CountWideCodes<3>(first, n, stride, code, found); break;
        default: CountWideCodes<4>(first, n, stride, code, found); break;
        }
        for (unsigned k = 0; k < 4 && code + k <= top; k++)
            for (std::size_t f = 0; f < fields; f++)
                counts[f * 256 + code + k] += found[k][lanes[f]];
    }
    return true;
}
#else
bool WideLanesAvailable() { return false; }
bool CountBlockInWideLanes(const std::uint8_t*, std::size_t, std::size_t, const std::uint8_t*, const std::size_t*,
                           std::size_t, std::uint32_t*)
{
    return false;
}
#endif

// Whether the fields lie within the lanes' reach of the first one; then
// where each field is among the lanes and which lanes hold a field.
bool LayOutLanes(const std::size_t* offsets, std::size_t fields, std::size_t& low, std::size_t& vectors,
                 std::vector<std::size_t>& lanes, LaneRow& mask)
{
    low = *std::min_element(offsets, offsets + fields);
    const std::size_t high = *std::max_element(offsets, offsets + fields);
    if (high - low >= MaxLaneVectors * LaneBytes)
        return false;
    vectors = (high - low) / LaneBytes + 1;
    lanes.resize(fields);
    mask = LaneRow{};
    for (std::size_t f = 0; f < fields; f++)
    {
        lanes[f] = offsets[f] - low;
        mask.part[lanes[f] / LaneBytes][lanes[f] % LaneBytes] = -1;
    }
    return true;
}

} // namespace

void CountByteFields(const std::uint8_t* rows, std::size_t n, std::size_t stride, const std::size_t* offsets,
                     std::size_t fields, std::uint32_t* counts)
{
    if (fields == 0 || n == 0)
        return;
    if (fields == 1)
        return CountOneField(rows + offsets[0], n, stride, counts);
    std::size_t low = 0, vectors = 0;
    std::vector<std::size_t> lanes;
    LaneRow mask;
    if (!LayOutLanes(offsets, fields, low, vectors, lanes, mask))
        return CountFieldsByTable(rows, n, stride, offsets, fields, counts);
    // Two vectors of 32 lanes are one of 64 where the processor has them.
    const bool wide = vectors == 2 && WideLanesAvailable();
    std::uint8_t wideMask[WideLaneBytes];
    static_assert(sizeof(LaneRow) == sizeof wideMask);
    std::memcpy(wideMask, &mask, sizeof wideMask);
    // The lanes of a row read past its last field: the rows whose lanes would
    // pass the end of the last row's fields are counted one by one.
    const std::size_t end = (n - 1) * stride + *std::max_element(offsets, offsets + fields) + 1;
    const std::size_t reach = vectors * LaneBytes;
    std::size_t whole = n;
    while (whole > 0 && (whole - 1) * stride + low + reach > end)
        whole--;
    for (std::size_t from = 0; from < whole; from += BlockRows)
    {
        const std::size_t until = std::min(whole, from + BlockRows);
        const std::uint8_t* first = rows + from * stride + low;
        const std::size_t m = until - from;
        const bool counted = wide ? CountBlockInWideLanes(first, m, stride, wideMask, lanes.data(), fields, counts)
                                  : CountBlockByLanes(first, m, stride, vectors, mask, lanes.data(), fields, counts);
        if (!counted)
            CountRowsOneByOne(rows, from, until, stride, offsets, fields, counts);
    }
    CountRowsOneByOne(rows, whole, n, stride, offsets, fields, counts);
}
