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

} // namespace quorin
