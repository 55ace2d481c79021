#pragma once

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/PassProgress.h"
#include "analysis/document/SurveyDocument.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The read of the engine's passes: the answers file block by block, opened
// for each block, every selected record handed on once. Kept in a header so
// that each pass's visitor inlines into its loop.
namespace quorin
{

// visitBlock(records, n, first) for the records of an answers file of count
// records of recordSize bytes, in file order, n whole records from
// observation first on at a time; progress (may be null) steps once a block.
// False when the user stopped the pass.
template <typename VisitBlock>
bool ForEachRecordBlockInFile(const std::string& path, int recordSize, int count, PassProgress* progress,
                              VisitBlock&& visitBlock)
{
    if (recordSize <= 0)
        return true;
    const int perBlock = std::max(1, SurveyDocument::AnswerBufferBytes / recordSize);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(perBlock) * static_cast<std::size_t>(recordSize));
    for (int next = 0; next < count;)
    {
        const int want = std::min(perBlock, count - next);
        const std::int64_t offset = answer_layout::HeaderSize + static_cast<std::int64_t>(next) * recordSize;
        FileHandle file;
        const int got = file.OpenRead(path.c_str()) && file.Seek(offset) == offset
                            ? file.Read(buffer.data(), want * recordSize)
                            : 0;
        const int n = got / recordSize;
        if (n <= 0)
            break;
        visitBlock(static_cast<const unsigned char*>(buffer.data()), n, next);
        next += n;
        if (progress && progress->Step(next - 1, count))
            return false;
    }
    return true;
}

// visit(record, observation) for every record of such a file, in file order.
template <typename Visit>
bool ForEachRecordInFile(const std::string& path, int recordSize, int count, PassProgress* progress, Visit&& visit)
{
    return ForEachRecordBlockInFile(path, recordSize, count, progress,
                                    [&](const unsigned char* records, int n, int first) {
                                        for (int r = 0; r < n; r++)
                                            visit(records + static_cast<std::size_t>(r) * recordSize, first + r);
                                    });
}

// piece(from, m) for records from..from+m-1 of a block of n records, in
// order, each piece small enough to stay in the first-level cache while a
// pass reads it once per question, column after column.
template <typename Piece>
void ForEachCachedPiece(int n, int recordSize, Piece&& piece)
{
    constexpr int PieceBytes = 32 * 1024;
    const int perPiece = std::max(1, PieceBytes / std::max(1, recordSize));
    for (int from = 0; from < n; from += perPiece)
        piece(from, std::min(perPiece, n - from));
}

// Whether every observation is selected (no filter, no stratum).
inline bool EveryObservationSelected(const SurveyDocument& doc)
{
    return !doc.selection.filterActive && doc.selection.currentStratum == 0;
}

// visit(record, observation) for every selected observation of the survey.
template <typename Visit>
bool ForEachSelectedRecord(SurveyDocument& doc, PassProgress* progress, Visit&& visit)
{
    const bool everyone = EveryObservationSelected(doc);
    return ForEachRecordInFile(doc.answersFileName, doc.recordSize, doc.observationCount, progress,
                               [&](const unsigned char* record, int observation) {
                                   if (everyone || IsObservationSelected(doc, observation))
                                       visit(record, observation);
                               });
}

} // namespace quorin
