#include "survey/answers/AnswersFingerprint.h"

#include "core/io/File.h"
#include "core/io/FileHandle.h"
#include "survey/Survey.h"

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

bool AnswersFingerprint::AddFile(const File& path)
{
    FileHandle in;
    if (!in.OpenRead(path))
        return in.GetLastError() == ENOENT;
    std::vector<char> chunk(Chunk);
    for (;;)
    {
        int n = in.Read(chunk.data(), Chunk);
        if (n > 0)
            Add(chunk.data(), static_cast<std::size_t>(n));
        if (n < Chunk)
            return !in.HasFailed();
    }
}

std::uint64_t AnswersFingerprint::Get() const
{
    return hash > Pending ? hash : hash + 2;
}
