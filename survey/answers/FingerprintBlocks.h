#pragma once

#include <cstddef>
#include <cstdint>

// The fingerprint's byte-by-byte hash, h = (h ^ byte) * P for each byte,
// over 64-byte blocks with vector instructions, where the processor has
// them. Each step of the plain loop waits for the step before (four cycles
// a byte); the same value is reached with far less waiting:
// writing l for the low byte of h, h ^ b = h - l + (l ^ b), so that
// h' = P * (h + c) with c = (l ^ b) - l. Over a block, h grows by P^64 and
// the sum of P^(64 - k) * c_k: a dot product. Only the low bytes l_k chain
// from byte to byte, and bit j of the next one is bit j of l ^ b flipped by
// a function of the bits below j, so each bit is a running exclusive or of
// terms known from the bits below: eight prefix sums per block.
namespace fingerprint_blocks
{
inline constexpr std::uint64_t Prime = 1099511628211ULL;

// Whether the vector form runs on this processor.
bool Available();
// The hash after the given number of 64-byte blocks; Available() must hold.
std::uint64_t Add(std::uint64_t hash, const unsigned char* bytes, std::size_t blocks);
} // namespace fingerprint_blocks
