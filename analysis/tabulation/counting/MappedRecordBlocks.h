#pragma once

#include "analysis/document/PassProgress.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "core/io/MappedFile.h"
#include "core/text/String.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdint>
#include <string>

// The answers file read once through a read-only mapping: the passes read
// the records where the page cache holds them, with no copy into a buffer.
namespace quorin
{

enum class MappedRead
{
    Completed,
    Stopped,  // the user stopped the pass
    Cut,      // the file got shorter while it was read: what was visited is not to be trusted
    Unmapped  // the file could not be mapped: nothing was visited
};

// The records a file of fileSize bytes holds past its header, up to count.
inline int RecordsInFile(std::uint64_t fileSize, int recordSize, int count)
{
    const std::uint64_t header = static_cast<std::uint64_t>(answer_layout::HeaderSize);
    if (recordSize <= 0 || count <= 0 || fileSize <= header)
        return 0;
    return static_cast<int>(std::min<std::uint64_t>((fileSize - header) / static_cast<std::uint64_t>(recordSize),
                                                    static_cast<std::uint64_t>(count)));
}

// visitBlock(records, n, first) as ForEachRecordBlockInFile hands the blocks
// on, the same blocks and the same progress steps, from a mapping of the
// file. The records past the file's end when it was mapped are not visited.
template <typename VisitBlock>
MappedRead ForEachMappedRecordBlock(const std::string& path, int recordSize, int count, PassProgress* progress,
                                    VisitBlock&& visitBlock)
{
    if (recordSize <= 0 || count <= 0)
        return MappedRead::Completed;
    MappedFile file;
    if (file.Open(String(path.c_str())) != 0)
        return MappedRead::Unmapped;
    const std::size_t size = static_cast<std::size_t>(recordSize);
    const std::size_t header = static_cast<std::size_t>(answer_layout::HeaderSize);
    const int available = RecordsInFile(file.GetSize(), recordSize, count);
    const int perBlock = std::max(1, SurveyDocument::AnswerBufferBytes / recordSize);
    const std::uint8_t* records = file.GetData() + header;
    for (int next = 0; next < available;)
    {
        const int n = std::min(perBlock, available - next);
        const std::size_t from = static_cast<std::size_t>(next) * size;
        // No FaultIn ahead: the page cache's pages are mapped a few at each
        // fault, which costs less than asking for the block's pages one by one.
        visitBlock(static_cast<const unsigned char*>(records + from), n, next);
        if (file.IsCut())
            return MappedRead::Cut;
        next += n;
        if (progress && progress->Step(next - 1, count))
            return MappedRead::Stopped;
    }
    return file.IsCut() ? MappedRead::Cut : MappedRead::Completed;
}

// The blocks from the mapping; read again through a plain read of the file
// when it could not be mapped, or when it was cut while mapped, after
// restart() has undone what the cut read counted. False when the user
// stopped the pass.
template <typename Restart, typename VisitBlock>
bool ForEachRecordBlockOnce(const std::string& path, int recordSize, int count, PassProgress* progress,
                            Restart&& restart, VisitBlock&& visitBlock)
{
    switch (ForEachMappedRecordBlock(path, recordSize, count, progress, visitBlock))
    {
    case MappedRead::Completed: return true;
    case MappedRead::Stopped: return false;
    case MappedRead::Cut: restart(); break;
    case MappedRead::Unmapped: break;
    }
    return ForEachRecordBlockInFile(path, recordSize, count, progress, visitBlock);
}

} // namespace quorin
