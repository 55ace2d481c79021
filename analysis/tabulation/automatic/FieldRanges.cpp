#include "analysis/tabulation/automatic/FieldRanges.h"

#include "analysis/tabulation/counting/CountingPass.h"
#include "core/Avx2Clones.h"
#include "survey/answers/FileByteOrder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Left out under AddressSanitizer and ThreadSanitizer (they see no load of
// a gather, and the target attributes do not mix with their checks) and off
// x86-64: the plain form then does all of the work.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define FIELD_RANGE_VECTORS 1
// GCC 12 takes the undefined sources inside the 512-bit intrinsics for
// uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#endif

namespace quorin::field_ranges
{

namespace
{

constexpr double Missing = 32767.0;
constexpr std::int32_t MissingInteger = 32767;

// A float read as a double is never NotCounted: only doubles are checked for it.
static_assert(static_cast<double>(static_cast<float>(NotCounted)) != NotCounted);

// The smallest and largest of n integers stored as T (the missing value
// left out), four at a time in lanes of 32 bits: no branch a value, and the
// loop takes the processor's vector form. False when every value is missing.
template <typename T>
inline __attribute__((always_inline)) bool IntegerRangeAs(const unsigned char* field, std::size_t stride, int n,
                                                          double& smallest, double& largest)
{
    using Lanes = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));
    const Lanes missing = Lanes{} + MissingInteger;
    Lanes low = Lanes{} + std::numeric_limits<std::int32_t>::max();
    Lanes high = Lanes{} + std::numeric_limits<std::int32_t>::min();
    Lanes found{};
    const std::size_t count = static_cast<std::size_t>(n);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const Lanes v = {filebytes::Load<T>(field + i * stride), filebytes::Load<T>(field + (i + 1) * stride),
                         filebytes::Load<T>(field + (i + 2) * stride), filebytes::Load<T>(field + (i + 3) * stride)};
        const Lanes answered = v != missing; // all ones where answered
        low = answered ? (v < low ? v : low) : low;
        high = answered ? (v > high ? v : high) : high;
        found |= answered;
    }
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    std::int32_t highest = std::numeric_limits<std::int32_t>::min();
    bool any = false;
    for (int k = 0; k < 4; k++)
        if (found[k] != 0)
        {
            lowest = std::min(lowest, low[k]);
            highest = std::max(highest, high[k]);
            any = true;
        }
    for (; i < count; i++)
    {
        const std::int32_t v = filebytes::Load<T>(field + i * stride);
        if (v == MissingInteger)
            continue;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        any = true;
    }
    smallest = lowest;
    largest = highest;
    return any;
}

// Kind 1 (16 bits) or 2 (32 bits); the AVX2 form is chosen at start where
// the processor has it.
AVX2_CLONES
bool IntegerRangeInLanes(const unsigned char* field, std::size_t stride, int n, int kind, double& smallest,
                         double& largest)
{
    return kind == 1 ? IntegerRangeAs<std::int16_t>(field, stride, n, smallest, largest)
                     : IntegerRangeAs<std::int32_t>(field, stride, n, smallest, largest);
}

// The smallest and largest of n decimals stored as T (float or double), the
// missing value left out, four at a time without a branch a value. The range
// is then the same as one widened value by value, in order, unless a value's
// place in it depends on that order: a NaN, or a value equal to NotCounted,
// sends the piece back (false); a zero at an end is the first zero met, whose
// sign the widening in order keeps.
template <typename T>
inline __attribute__((always_inline)) bool DecimalRangeAs(const unsigned char* field, std::size_t stride, int n,
                                                          bool& any, double& smallest, double& largest)
{
    using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
    using Mask = std::int64_t __attribute__((vector_size(4 * sizeof(std::int64_t))));
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const Lanes missing = Lanes{} + Missing;
    const Lanes unset = Lanes{} + NotCounted;
    Lanes low = Lanes{} + infinity;
    Lanes high = Lanes{} - infinity;
    Mask found{};
    Mask unordered{};
    const std::size_t count = static_cast<std::size_t>(n);
    auto at = [&](std::size_t i) { return static_cast<double>(filebytes::Load<T>(field + i * stride)); };
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const Lanes v = {at(i), at(i + 1), at(i + 2), at(i + 3)};
        const Mask answered = v != missing;
        unordered |= (v != v) | (v == unset);
        low = (answered & (v < low)) ? v : low;
        high = (answered & (v > high)) ? v : high;
        found |= answered;
    }
    if ((unordered[0] | unordered[1] | unordered[2] | unordered[3]) != 0)
        return false;
    any = false;
    smallest = infinity;
    largest = -infinity;
    for (int k = 0; k < 4; k++)
        if (found[k] != 0)
        {
            smallest = std::min(smallest, low[k]);
            largest = std::max(largest, high[k]);
            any = true;
        }
    for (; i < count; i++)
    {
        const double v = at(i);
        if (v != v || v == NotCounted)
            return false;
        if (v == Missing)
            continue;
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
        any = true;
    }
    if (any && (smallest == 0.0 || largest == 0.0))
    {
        std::size_t z = 0;
        while (at(z) != 0.0)
            z++;
        if (smallest == 0.0)
            smallest = at(z);
        if (largest == 0.0)
            largest = at(z);
    }
    return true;
}

// Kind 3 (float) or 4 (double); the AVX2 form is chosen at start where the
// processor has it.
AVX2_CLONES
bool DecimalRangeInLanes(const unsigned char* field, std::size_t stride, int n, int kind, bool& any, double& smallest,
                         double& largest)
{
    return kind == 3 ? DecimalRangeAs<float>(field, stride, n, any, smallest, largest)
                     : DecimalRangeAs<double>(field, stride, n, any, smallest, largest);
}

// Kinds 1 to 4 in the plain form.
PieceRange PlainRange(const unsigned char* field, std::size_t stride, int n, int kind)
{
    PieceRange range;
    if (kind <= 2)
        range.any = IntegerRangeInLanes(field, stride, n, kind, range.smallest, range.largest);
    else
        range.ordered = DecimalRangeInLanes(field, stride, n, kind, range.any, range.smallest, range.largest);
    return range;
}

#ifdef FIELD_RANGE_VECTORS
#define FIELD_RANGE_TARGET __attribute__((target("avx512f")))

// The first zero of the field (there is one when an end of the range is a
// zero): the widening in order keeps its sign at that end.
template <typename T>
void FirstZeroAtTheEnds(const unsigned char* field, std::size_t stride, PieceRange& range)
{
    if (!range.any || (range.smallest != 0.0 && range.largest != 0.0))
        return;
    std::size_t z = 0;
    while (static_cast<double>(filebytes::Load<T>(field + z * stride)) != 0.0)
        z++;
    const double zero = static_cast<double>(filebytes::Load<T>(field + z * stride));
    if (range.smallest == 0.0)
        range.smallest = zero;
    if (range.largest == 0.0)
        range.largest = zero;
}

// One lane a record, 16 records a gather; the tail's lanes past n are masked
// off, so that no byte past the piece is read.
constexpr int Lanes32 = 16;
constexpr int Lanes64 = 8;

FIELD_RANGE_TARGET inline __m512i RecordOffsets(std::size_t stride)
{
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm512_mullo_epi32(lane, _mm512_set1_epi32(static_cast<std::int32_t>(stride)));
}

FIELD_RANGE_TARGET inline __mmask16 FirstLanes(std::size_t k)
{
    return static_cast<__mmask16>((1u << k) - 1u);
}

struct IntegerLanes
{
    __m512i low;
    __m512i high;
    __mmask16 found;
};

// Integers compared as integers. A 16-bit value is read as the upper half
// of the 32 bits that end with it (High) or as the lower half of those that
// start with it, and widened with its sign.
template <int Kind, bool High>
FIELD_RANGE_TARGET inline __attribute__((always_inline)) void
WidenIntegers(IntegerLanes& lanes, const unsigned char* base, __m512i offsets, __mmask16 read)
{
    __m512i v = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), read, offsets, base, 1);
    if constexpr (Kind == 1)
        v = High ? _mm512_srai_epi32(v, 16) : _mm512_srai_epi32(_mm512_slli_epi32(v, 16), 16);
    const __mmask16 answered = _mm512_mask_cmpneq_epi32_mask(read, v, _mm512_set1_epi32(MissingInteger));
    lanes.low = _mm512_mask_min_epi32(lanes.low, answered, lanes.low, v);
    lanes.high = _mm512_mask_max_epi32(lanes.high, answered, lanes.high, v);
    lanes.found = static_cast<__mmask16>(lanes.found | answered);
}

template <int Kind, bool High>
FIELD_RANGE_TARGET PieceRange IntegerVectors(const unsigned char* base, std::size_t stride, int n)
{
    const __m512i offsets = RecordOffsets(stride);
    IntegerLanes lanes{_mm512_set1_epi32(std::numeric_limits<std::int32_t>::max()),
                       _mm512_set1_epi32(std::numeric_limits<std::int32_t>::min()), 0};
    const std::size_t count = static_cast<std::size_t>(n);
    std::size_t i = 0;
    for (; i + Lanes32 <= count; i += Lanes32)
        WidenIntegers<Kind, High>(lanes, base + i * stride, offsets, 0xFFFF);
    if (i < count)
        WidenIntegers<Kind, High>(lanes, base + i * stride, offsets, FirstLanes(count - i));
    if (lanes.found == 0)
        return {true, false};
    // Lanes that found nothing still hold the extremes they started from.
    return {true, true, static_cast<double>(_mm512_reduce_min_epi32(lanes.low)),
            static_cast<double>(_mm512_reduce_max_epi32(lanes.high))};
}

struct FloatLanes
{
    __m512 low;
    __m512 high;
    __mmask16 found;
    __mmask16 unordered;
};

struct DoubleLanes
{
    __m512d low;
    __m512d high;
    __mmask8 found;
    __mmask8 unordered;
};

// Floats compared as floats: their order is that of their doubles. A NaN
// marks the piece unordered; min and max keep the lane's value unless the
// new one is below or above it, as the widening in order does.
FIELD_RANGE_TARGET inline __attribute__((always_inline)) void WidenFloats(FloatLanes& lanes, const unsigned char* base,
                                                                          __m512i offsets, __mmask16 read)
{
    const __m512 v = _mm512_mask_i32gather_ps(_mm512_setzero_ps(), read, offsets, base, 1);
    lanes.unordered = static_cast<__mmask16>(lanes.unordered | _mm512_mask_cmp_ps_mask(read, v, v, _CMP_UNORD_Q));
    const __mmask16 answered = _mm512_mask_cmp_ps_mask(read, v, _mm512_set1_ps(32767.0f), _CMP_NEQ_UQ);
    lanes.low = _mm512_mask_min_ps(lanes.low, answered, v, lanes.low);
    lanes.high = _mm512_mask_max_ps(lanes.high, answered, v, lanes.high);
    lanes.found = static_cast<__mmask16>(lanes.found | answered);
}

FIELD_RANGE_TARGET inline __attribute__((always_inline)) void
WidenDoubles(DoubleLanes& lanes, const unsigned char* base, __m256i offsets, __mmask8 read)
{
    const __m512d v = _mm512_mask_i32gather_pd(_mm512_setzero_pd(), read, offsets, base, 1);
    const __mmask8 odd =
        static_cast<__mmask8>(_mm512_mask_cmp_pd_mask(read, v, v, _CMP_UNORD_Q) |
                              _mm512_mask_cmp_pd_mask(read, v, _mm512_set1_pd(NotCounted), _CMP_EQ_OQ));
    lanes.unordered = static_cast<__mmask8>(lanes.unordered | odd);
    const __mmask8 answered = _mm512_mask_cmp_pd_mask(read, v, _mm512_set1_pd(Missing), _CMP_NEQ_UQ);
    lanes.low = _mm512_mask_min_pd(lanes.low, answered, v, lanes.low);
    lanes.high = _mm512_mask_max_pd(lanes.high, answered, v, lanes.high);
    lanes.found = static_cast<__mmask8>(lanes.found | answered);
}

FIELD_RANGE_TARGET PieceRange FloatVectors(const unsigned char* field, std::size_t stride, int n)
{
    const __m512i offsets = RecordOffsets(stride);
    constexpr float infinity = std::numeric_limits<float>::infinity();
    FloatLanes lanes{_mm512_set1_ps(infinity), _mm512_set1_ps(-infinity), 0, 0};
    const std::size_t count = static_cast<std::size_t>(n);
    std::size_t i = 0;
    for (; i + Lanes32 <= count; i += Lanes32)
        WidenFloats(lanes, field + i * stride, offsets, 0xFFFF);
    if (i < count)
        WidenFloats(lanes, field + i * stride, offsets, FirstLanes(count - i));
    if (lanes.unordered != 0)
        return {false};
    if (lanes.found == 0)
        return {true, false};
    PieceRange range{true, true, static_cast<double>(_mm512_reduce_min_ps(lanes.low)),
                     static_cast<double>(_mm512_reduce_max_ps(lanes.high))};
    FirstZeroAtTheEnds<float>(field, stride, range);
    return range;
}

FIELD_RANGE_TARGET PieceRange DoubleVectors(const unsigned char* field, std::size_t stride, int n)
{
    const __m256i offsets = _mm512_castsi512_si256(RecordOffsets(stride));
    constexpr double infinity = std::numeric_limits<double>::infinity();
    DoubleLanes lanes{_mm512_set1_pd(infinity), _mm512_set1_pd(-infinity), 0, 0};
    const std::size_t count = static_cast<std::size_t>(n);
    std::size_t i = 0;
    for (; i + Lanes64 <= count; i += Lanes64)
        WidenDoubles(lanes, field + i * stride, offsets, 0xFF);
    if (i < count)
        WidenDoubles(lanes, field + i * stride, offsets, static_cast<__mmask8>(FirstLanes(count - i)));
    if (lanes.unordered != 0)
        return {false};
    if (lanes.found == 0)
        return {true, false};
    PieceRange range{true, true, _mm512_reduce_min_pd(lanes.low), _mm512_reduce_max_pd(lanes.high)};
    FirstZeroAtTheEnds<double>(field, stride, range);
    return range;
}
#endif

} // namespace

PieceRange FindPlain(const unsigned char* records, int recordSize, int offset, int n, int kind)
{
    return PlainRange(records + offset, static_cast<std::size_t>(recordSize), n, kind);
}

#ifdef FIELD_RANGE_VECTORS
bool VectorsAvailable()
{
    static const bool available = __builtin_cpu_supports("avx512f");
    return available;
}

PieceRange FindVectors(const unsigned char* records, int recordSize, int offset, int n, int kind)
{
    const std::size_t stride = static_cast<std::size_t>(recordSize);
    // The gathers' offsets are 32-bit.
    if (recordSize > std::numeric_limits<std::int32_t>::max() / Lanes32)
        return FindPlain(records, recordSize, offset, n, kind);
    const unsigned char* field = records + offset;
    switch (kind)
    {
    case 1:
        // 32 bits are read that end or start with the field, inside the record.
        if (offset >= 2)
            return IntegerVectors<1, true>(field - 2, stride, n);
        if (offset + 4 <= recordSize)
            return IntegerVectors<1, false>(field, stride, n);
        return FindPlain(records, recordSize, offset, n, kind);
    case 2:
        return IntegerVectors<2, false>(field, stride, n);
    case 3:
        return FloatVectors(field, stride, n);
    default:
        return DoubleVectors(field, stride, n);
    }
}
#pragma GCC diagnostic pop
#else
bool VectorsAvailable()
{
    return false;
}

PieceRange FindVectors(const unsigned char* records, int recordSize, int offset, int n, int kind)
{
    return FindPlain(records, recordSize, offset, n, kind);
}
#endif

PieceRange Find(const unsigned char* records, int recordSize, int offset, int n, int kind)
{
    return VectorsAvailable() ? FindVectors(records, recordSize, offset, n, kind)
                              : FindPlain(records, recordSize, offset, n, kind);
}

} // namespace quorin::field_ranges
