/*
 * Runs a 64-bit FNV-1a hash, seeded by the constructors and carried on by Add and AddFile. Order
 * of the bytes matters; how they are split between calls does not.
 */
#include "survey/answers/AnswersFingerprint.h"

#include "core/io/File.h"
#include "core/io/FileHandle.h"
#include "survey/Survey.h"
#include "survey/answers/FingerprintBlocks.h"

#include <cerrno>
#include <vector>

namespace
{
constexpr std::uint64_t OffsetBasis = 14695981039346656037ULL;
constexpr int Chunk = 65536;
} // namespace

AnswersFingerprint::AnswersFingerprint(const Survey& survey, std::int64_t recordCount) : hash(OffsetBasis)
{
    for (const Question* q : survey)
    {
        // Both numbers widen to 64 bits, so a question adds 16 bytes.
        std::int64_t field[2] = {static_cast<std::int64_t>(q->GetType()), q->GetValueSize()};
        Add(field, sizeof field);
    }
    std::int64_t count = recordCount;
    Add(&count, sizeof count);
}

AnswersFingerprint::AnswersFingerprint(std::int64_t recordCount) : hash(OffsetBasis)
{
    Add(&recordCount, sizeof recordCount);
}

void AnswersFingerprint::Add(const void* bytes, std::size_t size)
{
    const unsigned char* at = static_cast<const unsigned char*>(bytes);
    if (size >= 64 && fingerprint_blocks::Available())
    {
        // With 150 bytes, two blocks go here and the loop below takes the last 22.
        const std::size_t blocks = size / 64;
        hash = fingerprint_blocks::Add(hash, at, blocks);
        at += blocks * 64;
        size -= blocks * 64;
    }
    for (std::size_t i = 0; i < size; i++)
        hash = (hash ^ at[i]) * fingerprint_blocks::Prime;
}

bool AnswersFingerprint::AddFile(const File& path)
{
    FileHandle in;
    // A missing file counts as an empty one and leaves the hash unchanged.
    if (!in.OpenRead(path))
        return in.GetLastError() == ENOENT;
    std::vector<char> chunk(Chunk);
    for (;;)
    {
        int n = in.Read(chunk.data(), Chunk);
        if (n > 0)
            Add(chunk.data(), static_cast<std::size_t>(n));
        // A short read means the end or an error, which HasFailed tells apart.
        if (n < Chunk)
            return !in.HasFailed();
    }
}

std::uint64_t AnswersFingerprint::Get() const
{
    // Moves the reserved values away: 0 becomes 2, 1 becomes 3.
    return hash > Pending ? hash : hash + 2;
}
