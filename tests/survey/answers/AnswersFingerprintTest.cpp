#include "survey/answers/AnswersFingerprint.h"

#include "survey/answers/FingerprintBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// The hash as its definition gives it, one byte after the other.
std::uint64_t ByteByByte(std::uint64_t hash, const std::string& bytes)
{
    for (unsigned char c : bytes)
        hash = (hash ^ c) * fingerprint_blocks::Prime;
    return hash;
}

std::string RandomBytes(std::size_t n, unsigned seed)
{
    std::string bytes(n, '\0');
    for (char& c : bytes)
    {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

} // namespace

// The vector form of the blocks must give the hash of the plain loop for
// every start (its low byte above all: it chains from block to block) and
// every byte; the whole fingerprint must not depend on how its bytes are cut.
TEST(AnswersFingerprint, BlocksHashAsByteByByte)
{
    if (!fingerprint_blocks::Available())
        GTEST_SKIP() << "no vector form on this processor";
    std::string every;
    for (int i = 0; i < 512; i++)
        every.push_back(static_cast<char>(i * 7));
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"one block of zeros", std::string(64, '\0')},
        {"ones", std::string(640, '\xFF')},
        {"every byte", every},
        {"separators", std::string(64 * 9, '|') + std::string(64 * 3, '*')},
        {"random", RandomBytes(64 * 4096, 7)},
    };
    const std::uint64_t starts[] = {14695981039346656037ULL, 0, ~0ULL, 0x80, 0x7F, 0x123456789ABCDEF0ULL};
    for (const Case& row : cases)
        for (std::uint64_t start : starts)
        {
            SCOPED_TRACE(std::string(row.name) + " from " + std::to_string(start));
            const auto* bytes = reinterpret_cast<const unsigned char*>(row.bytes.data());
            EXPECT_EQ(fingerprint_blocks::Add(start, bytes, row.bytes.size() / 64), ByteByByte(start, row.bytes));
        }
}

TEST(AnswersFingerprint, TheSameBytesInAnyPiecesGiveTheSameFingerprint)
{
    const std::string bytes = RandomBytes(100003, 11);
    AnswersFingerprint whole(5);
    whole.Add(bytes.data(), bytes.size());
    for (std::size_t piece : {std::size_t(1), std::size_t(63), std::size_t(64), std::size_t(65), std::size_t(4096 + 3)})
    {
        SCOPED_TRACE(piece);
        AnswersFingerprint cut(5);
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            cut.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(cut.Get(), whole.Get());
    }
    AnswersFingerprint other(5);
    std::string changed = bytes;
    changed[5000] ^= 1;
    other.Add(changed.data(), changed.size());
    EXPECT_NE(other.Get(), whole.Get());
}
