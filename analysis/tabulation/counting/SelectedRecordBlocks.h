#pragma once

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/PassProgress.h"
#include "analysis/document/SurveyDocument.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The read of the engine's passes: the answers file block by block, opened
// for each block, every selected record handed on once. Kept in a header so
// that each pass's visitor inlines into its loop.
namespace quorin
{

// visit(record, observation) for every selected observation; progress (may be
// null) steps once a block. False when the user stopped the pass.
template <typename Visit>
bool ForEachSelectedRecord(SurveyDocument& doc, PassProgress* progress, Visit&& visit)
{
    if (doc.recordSize <= 0)
        return true;
    const int perBlock = std::max(1, SurveyDocument::AnswerBufferBytes / doc.recordSize);
    const bool everyone = !doc.selection.filterActive && doc.selection.currentStratum == 0;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(perBlock) * static_cast<std::size_t>(doc.recordSize));
    for (int next = 0; next < doc.observationCount;)
    {
        const int want = std::min(perBlock, doc.observationCount - next);
        const std::int64_t offset = answer_layout::HeaderSize + static_cast<std::int64_t>(next) * doc.recordSize;
        FileHandle file;
        const int got = file.OpenRead(doc.answersFileName.c_str()) && file.Seek(offset) == offset
                            ? file.Read(buffer.data(), want * doc.recordSize)
                            : 0;
        const int n = got / doc.recordSize;
        if (n <= 0)
            break;
        for (int r = 0; r < n; r++)
        {
            const int observation = next + r;
            if (!everyone && !IsObservationSelected(doc, observation))
                continue;
            visit(static_cast<const unsigned char*>(buffer.data() + static_cast<std::size_t>(r) * doc.recordSize),
                  observation);
        }
        next += n;
        if (progress && progress->Step(next - 1, doc.observationCount))
            return false;
    }
    return true;
}

} // namespace quorin
