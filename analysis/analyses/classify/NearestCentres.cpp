#include "analysis/analyses/classify/NearestCentres.h"

#include <cstring>
#include <type_traits>

namespace quorin
{

namespace
{

// Four lanes of doubles, each rounding as a lone double would; the build
// forbids contracting a product and a sum into one rounding.
using Lanes = double __attribute__((vector_size(4 * sizeof(double))));
using LaneMasks = decltype(Lanes{} < Lanes{});
using Lane = std::remove_cvref_t<decltype(LaneMasks{}[0])>;
static_assert(NearestCentresRowGroup == 4 * 4, "four sums of four lanes");

} // namespace

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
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
        for (std::size_t lane = 0; lane < NearestCentresRowGroup && r + lane < rows; lane++)
        {
            best[r + lane] = static_cast<int>(chosen[lane / 4][lane % 4]);
            nearest[r + lane] = least[lane / 4][lane % 4];
        }
    }
}

// Four rows of four criteria read column by column give each row's four
// criteria in one vector: its adds to its class's sums then take one
// instruction for the four.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddToClassSums(const double* columns, std::size_t stride, std::size_t rows, std::size_t count, const int* best,
                    double* sums, double* squares, int* members)
{
    const std::size_t wide = count / 4 * 4;
    for (std::size_t r = 0; r < rows; r += 4)
    {
        const std::size_t lanes = rows - r < 4 ? rows - r : 4;
        for (std::size_t v = 0; v < wide; v += 4)
        {
            Lanes a, b, c, d;
            std::memcpy(&a, columns + v * stride + r, sizeof a);
            std::memcpy(&b, columns + (v + 1) * stride + r, sizeof b);
            std::memcpy(&c, columns + (v + 2) * stride + r, sizeof c);
            std::memcpy(&d, columns + (v + 3) * stride + r, sizeof d);
            const Lanes ab0 = __builtin_shufflevector(a, b, 0, 4, 2, 6), ab1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
            const Lanes cd0 = __builtin_shufflevector(c, d, 0, 4, 2, 6), cd1 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
            const Lanes row[] = {__builtin_shufflevector(ab0, cd0, 0, 1, 4, 5), __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5),
                                 __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7), __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7)};
            for (std::size_t lane = 0; lane < lanes; lane++)
            {
                const std::size_t at = static_cast<std::size_t>(best[r + lane]) * count + v;
                Lanes sum, square;
                std::memcpy(&sum, sums + at, sizeof sum);
                std::memcpy(&square, squares + at, sizeof square);
                sum += row[lane];
                square += row[lane] * row[lane];
                std::memcpy(sums + at, &sum, sizeof sum);
                std::memcpy(squares + at, &square, sizeof square);
            }
        }
        for (std::size_t lane = 0; lane < lanes; lane++)
        {
            const std::size_t at = static_cast<std::size_t>(best[r + lane]) * count;
            for (std::size_t v = wide; v < count; v++)
            {
                const double x = columns[v * stride + r + lane];
                sums[at + v] += x;
                squares[at + v] += x * x;
            }
            members[best[r + lane]]++;
        }
    }
}

} // namespace quorin
