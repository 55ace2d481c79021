#include "analysis/analyses/classify/NearestCentres.h"

#include "core/Avx2Clones.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#include <immintrin.h>
#endif

namespace quorin
{

namespace
{

// Four lanes of doubles, each rounding as a lone double would; the build
// forbids contracting a product and a sum into one rounding.
using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
using LaneMasks = decltype(Lanes{} < Lanes{});
using Lane = std::remove_cvref_t<decltype(LaneMasks{}[0])>;
using Classes = int __attribute__((vector_size(4 * sizeof(int))));
static_assert(NearestCentresRowGroup == 4 * 4, "four sums of four lanes");

} // namespace

AVX2_CLONES
void NearestCentres(const double* columns, std::size_t stride, std::size_t rows, std::size_t count,
                    const double* centres, std::size_t k, int* best, double* nearest)
{
    for (std::size_t r = 0; r < rows; r += NearestCentresRowGroup)
    {
        // Four named sums of four lanes: the compiler keeps them in
        // registers, and the adds of one never wait on another's.
        Lanes least0 = {}, least1 = {}, least2 = {}, least3 = {};
        LaneMasks chosen0 = {}, chosen1 = {}, chosen2 = {}, chosen3 = {};
        for (std::size_t c = 0; c < k; c++)
        {
            const double* centre = centres + c * count;
            Lanes sum0 = {}, sum1 = {}, sum2 = {}, sum3 = {};
            for (std::size_t v = 0; v < count; v++)
            {
                const double* column = columns + v * stride + r;
                Lanes x0, x1, x2, x3;
                std::memcpy(&x0, column, sizeof x0);
                std::memcpy(&x1, column + 4, sizeof x1);
                std::memcpy(&x2, column + 8, sizeof x2);
                std::memcpy(&x3, column + 12, sizeof x3);
                const Lanes d0 = centre[v] - x0, d1 = centre[v] - x1, d2 = centre[v] - x2, d3 = centre[v] - x3;
                sum0 += d0 * d0;
                sum1 += d1 * d1;
                sum2 += d2 * d2;
                sum3 += d3 * d3;
            }
            // The first centre is the nearest so far; a later one only when
            // strictly nearer, so that the lower class wins a tie.
            const LaneMasks all = LaneMasks{} - 1, index = LaneMasks{} + static_cast<Lane>(c);
            const LaneMasks nearer0 = c == 0 ? all : sum0 < least0, nearer1 = c == 0 ? all : sum1 < least1;
            const LaneMasks nearer2 = c == 0 ? all : sum2 < least2, nearer3 = c == 0 ? all : sum3 < least3;
            least0 = nearer0 ? sum0 : least0, chosen0 = nearer0 ? index : chosen0;
            least1 = nearer1 ? sum1 : least1, chosen1 = nearer1 ? index : chosen1;
            least2 = nearer2 ? sum2 : least2, chosen2 = nearer2 ? index : chosen2;
            least3 = nearer3 ? sum3 : least3, chosen3 = nearer3 ? index : chosen3;
        }
        const Lanes least[] = {least0, least1, least2, least3};
        const LaneMasks chosen[] = {chosen0, chosen1, chosen2, chosen3};
        if (r + NearestCentresRowGroup <= rows)
            for (std::size_t quarter = 0; quarter < 4; quarter++)
            {
                const Classes classes = __builtin_convertvector(chosen[quarter], Classes);
                std::memcpy(best + r + 4 * quarter, &classes, sizeof classes);
                std::memcpy(nearest + r + 4 * quarter, &least[quarter], sizeof least[quarter]);
            }
        else
            for (std::size_t lane = 0; r + lane < rows; lane++)
            {
                best[r + lane] = static_cast<int>(chosen[lane / 4][lane % 4]);
                nearest[r + lane] = least[lane / 4][lane % 4];
            }
    }
}

std::size_t ClassSumsWidth(std::size_t count)
{
    return (count + 3) / 4 * 4;
}

namespace
{

// The rows from `first` below `rows` of class c, in their order, written to
// list; their count returned.
std::size_t RowsOfClassPlain(const int* best, std::size_t first, std::size_t rows, int c, int* list)
{
    std::size_t n = 0;
    for (std::size_t r = first; r < rows; r++)
    {
        list[n] = static_cast<int>(r);
        n += best[r] == c ? 1 : 0;
    }
    return n;
}

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
// For each set of eight rows (a bit each), the positions of its rows.
struct alignas(32) RowPositions
{
    std::int32_t at[8];
};
constexpr std::array<RowPositions, 256> PositionsOfRows = []
{
    std::array<RowPositions, 256> table{};
    for (unsigned m = 0; m < 256; m++)
        for (unsigned bit = 0, n = 0; bit < 8; bit++)
            if (m & (1u << bit))
                table[m].at[n++] = static_cast<std::int32_t>(bit);
    return table;
}();

// Eight rows at a time: one comparison gives which are of the class, the
// table their positions.
__attribute__((target("avx2,popcnt"))) std::size_t RowsOfClassAvx2(const int* best, std::size_t rows, int c, int* list)
{
    std::size_t n = 0, r = 0;
    const __m256i wanted = _mm256_set1_epi32(c);
    for (; r + 8 <= rows; r += 8)
    {
        const __m256i classes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(best + r));
        const auto rowsOf = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(classes, wanted))));
        const __m256i positions = _mm256_load_si256(reinterpret_cast<const __m256i*>(PositionsOfRows[rowsOf].at));
        const __m256i at = _mm256_add_epi32(positions, _mm256_set1_epi32(static_cast<int>(r)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(list + n), at);
        n += static_cast<std::size_t>(__builtin_popcount(rowsOf));
    }
    return n + RowsOfClassPlain(best, r, rows, c, list + n);
}
#endif

std::size_t RowsOfClass(const int* best, std::size_t rows, int c, int* list)
{
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    if (wide)
        return RowsOfClassAvx2(best, rows, c, list);
#endif
    return RowsOfClassPlain(best, 0, rows, c, list);
}

// Four rows of the criteria in whole groups of four (`wide` of them), read
// column by column, written row after row (each row `wide` long).
[[gnu::always_inline]] inline void TransposeRows(const double* columns, std::size_t stride, std::size_t rows,
                                                 std::size_t wide, double* out)
{
    for (std::size_t r = 0; r < rows; r += 4)
        for (std::size_t v = 0; v < wide; v += 4)
        {
            Lanes a, b, c, d;
            std::memcpy(&a, columns + v * stride + r, sizeof a);
            std::memcpy(&b, columns + (v + 1) * stride + r, sizeof b);
            std::memcpy(&c, columns + (v + 2) * stride + r, sizeof c);
            std::memcpy(&d, columns + (v + 3) * stride + r, sizeof d);
            const Lanes ab0 = __builtin_shufflevector(a, b, 0, 4, 2, 6), ab1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
            const Lanes cd0 = __builtin_shufflevector(c, d, 0, 4, 2, 6), cd1 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
            const Lanes row0 = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5), row1 = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
            const Lanes row2 = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7), row3 = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
            double* at = out + r * wide + v;
            std::memcpy(at, &row0, sizeof row0);
            std::memcpy(at + wide, &row1, sizeof row1);
            std::memcpy(at + 2 * wide, &row2, sizeof row2);
            std::memcpy(at + 3 * wide, &row3, sizeof row3);
        }
}

// Where the listed rows of a class are read and added.
struct ListedRows
{
    const double* rows;    // the rows' groups of four criteria, row after row
    std::size_t wide;      // a row's length there
    const double* columns; // the criteria past the groups, column by column
    std::size_t stride;
    const int* list;
    std::size_t n;
};

// Groups (0 to 4) of four criteria of the listed rows, then Tail criteria
// (0 to 3) read from their columns, each row after the other, to one
// class's sums and squares: the sums stay in registers.
template <std::size_t Groups, std::size_t Tail>
[[gnu::always_inline]] inline void AddListedRows(const ListedRows& from, double* sums, double* squares)
{
    Lanes sum[Groups + 1], square[Groups + 1];
    double tailSum[Tail + 1], tailSquare[Tail + 1];
    for (std::size_t g = 0; g < Groups; g++)
    {
        std::memcpy(&sum[g], sums + 4 * g, sizeof sum[g]);
        std::memcpy(&square[g], squares + 4 * g, sizeof square[g]);
    }
    for (std::size_t t = 0; t < Tail; t++)
        tailSum[t] = sums[4 * Groups + t], tailSquare[t] = squares[4 * Groups + t];
    for (std::size_t j = 0; j < from.n; j++)
    {
        const auto i = static_cast<std::size_t>(from.list[j]);
        const double* row = from.rows + i * from.wide;
        for (std::size_t g = 0; g < Groups; g++)
        {
            Lanes x;
            std::memcpy(&x, row + 4 * g, sizeof x);
            sum[g] += x;
            square[g] += x * x;
        }
        for (std::size_t t = 0; t < Tail; t++)
        {
            const double x = from.columns[t * from.stride + i];
            tailSum[t] += x;
            tailSquare[t] += x * x;
        }
    }
    for (std::size_t g = 0; g < Groups; g++)
    {
        std::memcpy(sums + 4 * g, &sum[g], sizeof sum[g]);
        std::memcpy(squares + 4 * g, &square[g], sizeof square[g]);
    }
    for (std::size_t t = 0; t < Tail; t++)
        sums[4 * Groups + t] = tailSum[t], squares[4 * Groups + t] = tailSquare[t];
}

template <std::size_t Groups>
[[gnu::always_inline]] inline void AddListedRows(std::size_t tail, const ListedRows& from, double* sums, double* squares)
{
    switch (tail)
    {
    case 0: AddListedRows<Groups, 0>(from, sums, squares); break;
    case 1: AddListedRows<Groups, 1>(from, sums, squares); break;
    case 2: AddListedRows<Groups, 2>(from, sums, squares); break;
    default: AddListedRows<Groups, 3>(from, sums, squares); break;
    }
}

} // namespace

// The block's rows are turned row after row, then each class takes its rows
// in order with its sums held in registers: a class's sums are never stored
// and read back from one row to the next.
AVX2_CLONES
void AddToClassSums(const double* columns, std::size_t stride, std::size_t rows, std::size_t count, std::size_t k,
                    const int* best, double* sums, double* squares, int* members, double* rowRoom, int* listRoom)
{
    const std::size_t width = ClassSumsWidth(count), wide = count / 4 * 4;
    TransposeRows(columns, stride, rows, wide, rowRoom);
    for (std::size_t c = 0; c < k; c++)
    {
        const std::size_t n = RowsOfClass(best, rows, static_cast<int>(c), listRoom);
        members[c] += static_cast<int>(n);
        // Sixteen criteria at a time, the last ones with those past the groups.
        for (std::size_t v = 0; n > 0 && v < width; v += 16)
        {
            const bool last = v + 16 >= width;
            const ListedRows from{rowRoom + v, wide, columns + wide * stride, stride, listRoom, n};
            double* sum = sums + c * width + v;
            double* square = squares + c * width + v;
            const std::size_t tail = last ? count - wide : 0;
            switch (((last ? wide : v + 16) - v) / 4)
            {
            case 0: AddListedRows<0>(tail, from, sum, square); break;
            case 1: AddListedRows<1>(tail, from, sum, square); break;
            case 2: AddListedRows<2>(tail, from, sum, square); break;
            case 3: AddListedRows<3>(tail, from, sum, square); break;
            default: AddListedRows<4>(tail, from, sum, square); break;
            }
        }
    }
}

} // namespace quorin
