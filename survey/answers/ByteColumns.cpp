#include "survey/answers/ByteColumns.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{

void DecodeOneByOne(std::uint8_t* const* columns, int firstColumn, int endColumn, std::size_t at, int firstRecord,
                    int endRecord, const unsigned char* field, std::size_t stride)
{
    for (int c = firstColumn; c < endColumn; c++)
    {
        std::uint8_t* to = columns[c] + at;
        const unsigned char* from = field + static_cast<std::size_t>(c);
        for (int i = firstRecord; i < endRecord; i++)
            to[i] = from[static_cast<std::size_t>(i) * stride];
    }
}

#ifdef __SSE2__
// One step of the turn: registers paired, interleaved by the low and the
// high halves.
template <typename Low, typename High> void Interleave(const __m128i* from, __m128i* to, Low low, High high)
{
    for (int i = 0; i < 8; i++)
    {
        to[i] = low(from[2 * i], from[2 * i + 1]);
        to[i + 8] = high(from[2 * i], from[2 * i + 1]);
    }
}

// Rows of 16 bytes into columns: after it, register k holds the column whose
// number is k with its four bits in reverse order.
void Transpose(__m128i r[16])
{
    __m128i a[16];
    Interleave(r, a, [](__m128i x, __m128i y) { return _mm_unpacklo_epi8(x, y); },
               [](__m128i x, __m128i y) { return _mm_unpackhi_epi8(x, y); });
    Interleave(a, r, [](__m128i x, __m128i y) { return _mm_unpacklo_epi16(x, y); },
               [](__m128i x, __m128i y) { return _mm_unpackhi_epi16(x, y); });
    Interleave(r, a, [](__m128i x, __m128i y) { return _mm_unpacklo_epi32(x, y); },
               [](__m128i x, __m128i y) { return _mm_unpackhi_epi32(x, y); });
    Interleave(a, r, [](__m128i x, __m128i y) { return _mm_unpacklo_epi64(x, y); },
               [](__m128i x, __m128i y) { return _mm_unpackhi_epi64(x, y); });
}

constexpr int Reversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
#endif

} // namespace

void DecodeByteColumns(std::uint8_t* const* columns, int k, std::size_t at, int n, const unsigned char* field,
                       std::size_t stride, const unsigned char* end)
{
    int done = 0;
#ifdef __SSE2__
    for (; done + 16 <= n; done += 16)
    {
        const unsigned char* rows = field + static_cast<std::size_t>(done) * stride;
        for (int c = 0; c < k; c += 16)
        {
            // The loads take 16 bytes from each record: past the last field
            // they read the next ones, which must still be in the records.
            const int width = std::min(16, k - c);
            if (rows + 15 * stride + static_cast<std::size_t>(c) + 16 > end)
            {
                DecodeOneByOne(columns, c, k, at, done, done + 16, field, stride);
                break;
            }
            __m128i r[16];
            for (int i = 0; i < 16; i++)
                r[i] = _mm_loadu_si128(
                    reinterpret_cast<const __m128i*>(rows + static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(c)));
            Transpose(r);
            for (int j = 0; j < width; j++)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(columns[c + j] + at + static_cast<std::size_t>(done)),
                                 r[Reversed[j]]);
        }
    }
#else
    static_cast<void>(end);
#endif
    DecodeOneByOne(columns, 0, k, at, done, n, field, stride);
}
