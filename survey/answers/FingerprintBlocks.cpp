#include "survey/answers/FingerprintBlocks.h"

// Left out under AddressSanitizer (its checks and the target attributes do
// not mix) and off x86-64: the plain loop then does all of the work.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define FINGERPRINT_VECTORS 1
// GCC 12 takes the undefined upper halves inside the 512-bit intrinsics for
// uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <algorithm>
#endif

namespace fingerprint_blocks
{
#ifdef FINGERPRINT_VECTORS
namespace
{

// The weights P^(64 - k) of the bytes k of a block, each cut into four
// signed 16-bit limbs (w = sum of limb t * 2^(16 t), modulo 2^64), so that
// the dot product is taken by 16-bit multiplications summed in 32 bits.
struct Weights
{
    alignas(64) std::int16_t limbs[4][64];
    std::uint64_t blockPower; // P^64
};

constexpr Weights MakeWeights()
{
    Weights w{};
    std::uint64_t power = Prime;
    for (int k = 63; k >= 0; k--)
    {
        std::uint64_t v = power;
        for (int t = 0; t < 4; t++)
        {
            std::int64_t limb = static_cast<std::int64_t>(v & 0xFFFF);
            if (limb >= 32768)
                limb -= 65536;
            w.limbs[t][k] = static_cast<std::int16_t>(limb);
            v = (v - static_cast<std::uint64_t>(limb)) >> 16;
        }
        if (k == 0)
            w.blockPower = power;
        power *= Prime;
    }
    return w;
}

constexpr Weights weights = MakeWeights();

// Low bytes of y * P for y below 16 and for 16 times y below 16: the product
// of a byte below 128 is the sum of the two.
constexpr std::uint8_t LowPrime = Prime & 0xFF;
alignas(16) constexpr std::uint8_t lowProducts[16] = {
    0, LowPrime, 2 * LowPrime & 0xFF, 3 * LowPrime & 0xFF, 4 * LowPrime & 0xFF, 5 * LowPrime & 0xFF,
    6 * LowPrime & 0xFF, 7 * LowPrime & 0xFF, 8 * LowPrime & 0xFF, 9 * LowPrime & 0xFF, 10 * LowPrime & 0xFF,
    11 * LowPrime & 0xFF, 12 * LowPrime & 0xFF, 13 * LowPrime & 0xFF, 14 * LowPrime & 0xFF, 15 * LowPrime & 0xFF};
alignas(16) constexpr std::uint8_t highProducts[16] = {
    0, 16 * LowPrime & 0xFF, 32 * LowPrime & 0xFF, 48 * LowPrime & 0xFF, 64 * LowPrime & 0xFF,
    80 * LowPrime & 0xFF, 96 * LowPrime & 0xFF, 112 * LowPrime & 0xFF, 128 * LowPrime & 0xFF,
    144 * LowPrime & 0xFF, 160 * LowPrime & 0xFF, 176 * LowPrime & 0xFF, 192 * LowPrime & 0xFF,
    208 * LowPrime & 0xFF, 224 * LowPrime & 0xFF, 240 * LowPrime & 0xFF};

#define FINGERPRINT_TARGET __attribute__((target("avx512f,avx512bw,avx2,pclmul")))

// Bit k: the exclusive or of bits 0 to k (a carry-less product by ones).
FINGERPRINT_TARGET inline std::uint64_t PrefixXor(std::uint64_t bits)
{
    const __m128i product = _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(bits)),
                                                 _mm_set1_epi64x(-1), 0x00);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
}

// The sum of limb t times 2^(16 t) over the four 32-bit sums of parts[t],
// modulo 2^64.
FINGERPRINT_TARGET inline std::uint64_t SumLimbs(const __m512i parts[4])
{
    __m256i halves[4];
    for (int t = 0; t < 4; t++)
        halves[t] = _mm256_add_epi32(_mm512_castsi512_si256(parts[t]), _mm512_extracti64x4_epi64(parts[t], 1));
    // Pairwise sums down to one lane a limb: {0, 1, 2, 3} in each 128-bit half.
    const __m256i pairs = _mm256_hadd_epi32(_mm256_hadd_epi32(halves[0], halves[1]), _mm256_hadd_epi32(halves[2], halves[3]));
    const __m128i sums = _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
    const __m256i shifted = _mm256_sllv_epi64(_mm256_cvtepi32_epi64(sums), _mm256_setr_epi64x(0, 16, 32, 48));
    const __m128i two = _mm_add_epi64(_mm256_castsi256_si128(shifted), _mm256_extracti128_si256(shifted, 1));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(two)) + static_cast<std::uint64_t>(_mm_extract_epi64(two, 1));
}

// The blocks are taken in groups, bit by bit of the low bytes over the whole
// group: bit j of every block of the group needs only bits below j of that
// block and, once, a carry from the block before, so the blocks of a group
// do not wait for each other as the byte-by-byte chain does.
constexpr std::size_t GroupBlocks = 64;

// Bit j of the low byte before each byte of count blocks (chains holds the
// bits below j), from bit j of the low byte before the first (in low).
template <int j>
FINGERPRINT_TARGET inline void Level(const unsigned char* group, std::size_t count, __m512i* chains, unsigned low)
{
    const __m512i lowTable = _mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i*>(lowProducts)));
    const __m512i highTable = _mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i*>(highProducts)));
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i bit = _mm512_set1_epi8(static_cast<char>(1 << j));
    const __m512i mask = _mm512_set1_epi8(static_cast<char>((1 << j) - 1));
    // All ones while bit j of the low byte is 1.
    std::uint64_t carry = 0 - static_cast<std::uint64_t>(low >> j & 1);
    for (std::size_t i = 0; i < count; i++)
    {
        const __m512i in = _mm512_loadu_si512(group + 64 * i);
        __m512i flipped = in;
        if constexpr (j > 0)
        {
            // The bits below j of l ^ b, times P, give what flips bit j; below
            // 16 the first table alone does.
            const __m512i below = _mm512_and_si512(_mm512_xor_si512(chains[i], in), mask);
            __m512i product;
            if constexpr (j > 4)
                product = _mm512_add_epi8(
                    _mm512_shuffle_epi8(lowTable, _mm512_and_si512(below, nibble)),
                    _mm512_shuffle_epi8(highTable, _mm512_and_si512(_mm512_srli_epi16(below, 4), nibble)));
            else
                product = _mm512_shuffle_epi8(lowTable, below);
            flipped = _mm512_xor_si512(in, product);
        }
        const std::uint64_t through = PrefixXor(_mm512_test_epi8_mask(flipped, bit));
        const std::uint64_t before = (through << 1) ^ carry;
        carry ^= 0 - (through >> 63);
        if constexpr (j == 0)
            chains[i] = _mm512_maskz_mov_epi8(before, bit);
        else
            chains[i] = _mm512_mask_blend_epi8(before, chains[i], _mm512_or_si512(chains[i], bit));
    }
}

FINGERPRINT_TARGET std::uint64_t AddVectors(std::uint64_t hash, const unsigned char* bytes, std::size_t blocks)
{
    __m512i limbs[4][2];
    for (int t = 0; t < 4; t++)
        for (int half = 0; half < 2; half++)
            limbs[t][half] = _mm512_load_si512(weights.limbs[t] + 32 * half);
    // The low byte of the hash before each byte of the group's blocks.
    __m512i chains[GroupBlocks];
    for (std::size_t first = 0; first < blocks; first += GroupBlocks)
    {
        const std::size_t count = std::min(GroupBlocks, blocks - first);
        const unsigned char* group = bytes + first * 64;
        unsigned low = static_cast<unsigned>(hash & 0xFF);
        Level<0>(group, count, chains, low);
        Level<1>(group, count, chains, low);
        Level<2>(group, count, chains, low);
        Level<3>(group, count, chains, low);
        Level<4>(group, count, chains, low);
        Level<5>(group, count, chains, low);
        Level<6>(group, count, chains, low);
        Level<7>(group, count, chains, low);
        for (std::size_t i = 0; i < count; i++)
        {
            // c_k = (l_k ^ b_k) - l_k, in 16 bits, against the limbs of the weights.
            const __m512i in = _mm512_loadu_si512(group + 64 * i);
            const __m512i mixed = _mm512_xor_si512(chains[i], in);
            const __m512i c0 = _mm512_sub_epi16(_mm512_cvtepu8_epi16(_mm512_castsi512_si256(mixed)),
                                                _mm512_cvtepu8_epi16(_mm512_castsi512_si256(chains[i])));
            const __m512i c1 = _mm512_sub_epi16(_mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(mixed, 1)),
                                                _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(chains[i], 1)));
            __m512i parts[4];
            for (int t = 0; t < 4; t++)
                parts[t] = _mm512_add_epi32(_mm512_madd_epi16(c0, limbs[t][0]), _mm512_madd_epi16(c1, limbs[t][1]));
            hash = hash * weights.blockPower + SumLimbs(parts);
        }
    }
    return hash;
}

// The same with 256-bit vectors, for processors without the 512-bit ones:
// each block in two halves, the masks of a bit taken from the bytes' top
// bits and spread back to bytes by hand.
#define FINGERPRINT_TARGET_256 __attribute__((target("avx2,pclmul")))

FINGERPRINT_TARGET_256 inline std::uint64_t PrefixXor256(std::uint64_t bits)
{
    const __m128i product = _mm_clmulepi64_si128(_mm_cvtsi64_si128(static_cast<long long>(bits)),
                                                 _mm_set1_epi64x(-1), 0x00);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(product));
}

// Bit j of each of the 64 bytes, as bit k for byte k.
template <int j>
FINGERPRINT_TARGET_256 inline std::uint64_t BitOfBytes(__m256i low, __m256i high)
{
    // A 16-bit shift carries no bit of a byte into the top of its own.
    const auto first = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(low, 7 - j)));
    const auto second = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(high, 7 - j)));
    return first | static_cast<std::uint64_t>(second) << 32;
}

// 0xFF in byte k where bit k of mask is set.
FINGERPRINT_TARGET_256 inline __m256i SpreadMask(std::uint32_t mask)
{
    const __m256i byteOfBit = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
                                               3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i select = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(mask)), byteOfBit);
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, select), select);
}

template <int j>
FINGERPRINT_TARGET_256 inline __m256i Flipped256(__m256i in, __m256i chain)
{
    if constexpr (j == 0)
        return in;
    const __m256i lowTable = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(lowProducts)));
    const __m256i below = _mm256_and_si256(_mm256_xor_si256(chain, in), _mm256_set1_epi8(static_cast<char>((1 << j) - 1)));
    if constexpr (j > 4)
    {
        const __m256i highTable =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(highProducts)));
        const __m256i nibble = _mm256_set1_epi8(0x0F);
        return _mm256_xor_si256(
            in, _mm256_add_epi8(_mm256_shuffle_epi8(lowTable, _mm256_and_si256(below, nibble)),
                                _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(below, 4), nibble))));
    }
    return _mm256_xor_si256(in, _mm256_shuffle_epi8(lowTable, below));
}

template <int j>
FINGERPRINT_TARGET_256 inline void Level256(const unsigned char* group, std::size_t count, __m256i (*chains)[2],
                                            unsigned low)
{
    const __m256i bit = _mm256_set1_epi8(static_cast<char>(1 << j));
    std::uint64_t carry = 0 - static_cast<std::uint64_t>(low >> j & 1);
    for (std::size_t i = 0; i < count; i++)
    {
        const __m256i in0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + 64 * i));
        const __m256i in1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + 64 * i + 32));
        const std::uint64_t through =
            PrefixXor256(BitOfBytes<j>(Flipped256<j>(in0, chains[i][0]), Flipped256<j>(in1, chains[i][1])));
        const std::uint64_t before = (through << 1) ^ carry;
        carry ^= 0 - (through >> 63);
        const __m256i set0 = _mm256_and_si256(SpreadMask(static_cast<std::uint32_t>(before)), bit);
        const __m256i set1 = _mm256_and_si256(SpreadMask(static_cast<std::uint32_t>(before >> 32)), bit);
        if constexpr (j == 0)
        {
            chains[i][0] = set0;
            chains[i][1] = set1;
        }
        else
        {
            chains[i][0] = _mm256_or_si256(chains[i][0], set0);
            chains[i][1] = _mm256_or_si256(chains[i][1], set1);
        }
    }
}

// c_k = (l_k ^ b_k) - l_k of 16 bytes, in 16 bits.
FINGERPRINT_TARGET_256 inline __m256i Differences(__m128i mixed, __m128i chain)
{
    return _mm256_sub_epi16(_mm256_cvtepu8_epi16(mixed), _mm256_cvtepu8_epi16(chain));
}

FINGERPRINT_TARGET_256 std::uint64_t AddVectors256(std::uint64_t hash, const unsigned char* bytes, std::size_t blocks)
{
    __m256i limbs[4][4];
    for (int t = 0; t < 4; t++)
        for (int q = 0; q < 4; q++)
            limbs[t][q] = _mm256_load_si256(reinterpret_cast<const __m256i*>(weights.limbs[t] + 16 * q));
    __m256i chains[GroupBlocks][2];
    for (std::size_t first = 0; first < blocks; first += GroupBlocks)
    {
        const std::size_t count = std::min(GroupBlocks, blocks - first);
        const unsigned char* group = bytes + first * 64;
        const unsigned low = static_cast<unsigned>(hash & 0xFF);
        Level256<0>(group, count, chains, low);
        Level256<1>(group, count, chains, low);
        Level256<2>(group, count, chains, low);
        Level256<3>(group, count, chains, low);
        Level256<4>(group, count, chains, low);
        Level256<5>(group, count, chains, low);
        Level256<6>(group, count, chains, low);
        Level256<7>(group, count, chains, low);
        for (std::size_t i = 0; i < count; i++)
        {
            __m256i c[4];
            for (int h = 0; h < 2; h++)
            {
                const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + 64 * i + 32 * h));
                const __m256i mixed = _mm256_xor_si256(chains[i][h], in);
                c[2 * h] = Differences(_mm256_castsi256_si128(mixed), _mm256_castsi256_si128(chains[i][h]));
                c[2 * h + 1] =
                    Differences(_mm256_extracti128_si256(mixed, 1), _mm256_extracti128_si256(chains[i][h], 1));
            }
            __m256i parts[4];
            for (int t = 0; t < 4; t++)
                parts[t] = _mm256_add_epi32(
                    _mm256_add_epi32(_mm256_madd_epi16(c[0], limbs[t][0]), _mm256_madd_epi16(c[1], limbs[t][1])),
                    _mm256_add_epi32(_mm256_madd_epi16(c[2], limbs[t][2]), _mm256_madd_epi16(c[3], limbs[t][3])));
            // Each limb's sum, then the limbs at their places, modulo 2^64.
            const __m256i pairs =
                _mm256_hadd_epi32(_mm256_hadd_epi32(parts[0], parts[1]), _mm256_hadd_epi32(parts[2], parts[3]));
            const __m128i sums = _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
            std::uint64_t sum = 0;
            sum += static_cast<std::uint64_t>(static_cast<std::int64_t>(_mm_extract_epi32(sums, 0)));
            sum += static_cast<std::uint64_t>(static_cast<std::int64_t>(_mm_extract_epi32(sums, 1))) << 16;
            sum += static_cast<std::uint64_t>(static_cast<std::int64_t>(_mm_extract_epi32(sums, 2))) << 32;
            sum += static_cast<std::uint64_t>(static_cast<std::int64_t>(_mm_extract_epi32(sums, 3))) << 48;
            hash = hash * weights.blockPower + sum;
        }
    }
    return hash;
}

bool Has512()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("pclmul");
    return has;
}

} // namespace

bool Available()
{
    static const bool available =
        Has512() || (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul"));
    return available;
}

std::uint64_t Add(std::uint64_t hash, const unsigned char* bytes, std::size_t blocks)
{
    return Has512() ? AddVectors(hash, bytes, blocks) : AddVectors256(hash, bytes, blocks);
}
#pragma GCC diagnostic pop
#else
bool Available()
{
    return false;
}

std::uint64_t Add(std::uint64_t hash, const unsigned char*, std::size_t)
{
    return hash;
}
#endif
} // namespace fingerprint_blocks
