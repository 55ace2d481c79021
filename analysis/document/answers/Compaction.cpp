// Compaction of the answer files: deleted observations removed.
#include "analysis/document/answers/AnswerFiles.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswersFingerprint.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstdio>

namespace quorin
{

namespace
{

bool IsDeleted(const SurveyDocument& doc, int i) { return doc.deletedFlags[static_cast<std::size_t>(i)] != 0; }

// With no observation left, the files are removed rather than rewritten, and the document's count
// and buffers are reset to match.
void ClearAllAnswers(SurveyDocument& doc)
{
    std::remove(doc.answersFileName.c_str());
    if (!doc.openAnswersFileName.empty())
        std::remove(doc.openAnswersFileName.c_str());
    ReleaseObservationArrays(doc);
    doc.observationCount = 0;
    doc.deletedCount = 0;
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
}

// The two new files, built in full before either replaces its old one.
struct Replacement
{
    FileReplacement answers;
    FileReplacement texts;
    bool withAnswers = false;
    bool withTexts = false;
};

bool CopyRecords(FileHandle& in, SurveyDocument& doc, int first, int count, FileReplacement& out,
                 std::vector<unsigned char>& buffer)
{
    std::size_t size = static_cast<std::size_t>(doc.recordSize);
    // Whole records per pass, at least one: a 1000-byte buffer and 300-byte records copy 10
    // records as 3, 3, 3 and 1. A record larger than the buffer makes it grow below.
    std::size_t per = buffer.size() / size > 0 ? buffer.size() / size : 1;
    for (int at = first; at < first + count;)
    {
        int n = static_cast<int>(per < static_cast<std::size_t>(first + count - at) ? per : first + count - at);
        if (buffer.size() < n * size)
            buffer.resize(n * size);
        // Widened before multiplying, so offsets past 2 GB do not overflow an int.
        std::int64_t offset = answer_layout::HeaderSize + static_cast<std::int64_t>(at) * doc.recordSize;
        if (in.Seek(offset) != offset || in.Read(buffer.data(), static_cast<int>(n * size)) != static_cast<int>(n * size) ||
            !out.Write(buffer.data(), n * size))
            return false;
        at += n;
    }
    return true;
}

// Walks the observations in file order, copying each run of kept ones in one go. The header
// written first is the document's, which the caller has already filled with the kept count, while
// observationCount must still be the old one because it bounds the walk.
bool BuildReplacement(SurveyDocument& doc, Replacement& r)
{
    FileHandle in;
    if (r.withAnswers && !in.OpenRead(doc.answersFileName.c_str()))
        return false;
    std::string oldTexts;
    if (r.withTexts && !LoadOpenAnswers(doc, oldTexts))
        return false;
    if (r.withAnswers && !r.answers.Write(doc.answersHeader.data(), doc.answersHeader.size()))
        return false;
    std::vector<unsigned char> buffer(SurveyDocument::CompactionBufferBytes);
    std::string texts;
    std::int64_t textAt = 0;
    int i = 0;
    while (i < doc.observationCount)
    {
        // A run of kept observations whose texts stay where they are.
        int run = i;
        std::int64_t runText = textAt;
        // textAt is the running sum of text lengths, deleted ones included. With lengths 5, 7, 4,
        // 6 and observation 1 deleted, the first run takes text 0 to 5, the deletion moves on to
        // 12, and the last run takes 12 to 22.
        while (run < doc.observationCount && !IsDeleted(doc, run))
            textAt += doc.textLengths[static_cast<std::size_t>(run++)];
        if (r.withAnswers && run > i && !CopyRecords(in, doc, i, run - i, r.answers, buffer))
            return false;
        if (r.withTexts && run > i)
            texts.append(oldTexts, static_cast<std::size_t>(runText), static_cast<std::size_t>(textAt - runText));
        i = run;
        if (i >= doc.observationCount)
            break;
        // A deleted observation: neither its record nor its texts are kept.
        textAt += doc.textLengths[static_cast<std::size_t>(i++)];
    }
    if (r.withTexts && r.withAnswers)
    {
        // The header went first; the fingerprint of the set goes in once the texts are known.
        const std::uint64_t fingerprint = AnswerSetFingerprint(doc.observationCount - doc.deletedCount, texts);
        if (!r.answers.WriteAt(AnswersFingerprintOffset, &fingerprint, sizeof fingerprint))
            return false;
    }
    return !r.withTexts || r.texts.Write(texts.data(), texts.size());
}

// The new files are built while the old ones still exist, so room is needed for all that is kept:
// three kept records of 200 bytes with texts of 10, 0 and 25 need 635.
long long NeededSpace(const SurveyDocument& doc)
{
    long long needed = 0;
    for (int i = 0; i < doc.observationCount; i++)
    {
        if (IsDeleted(doc, i))
            continue;
        if (doc.deletedCount > 0)
            needed += doc.recordSize;
        needed += doc.textLengths[static_cast<std::size_t>(i)];
    }
    return needed;
}

// Both files or neither; a single file is one rename.
bool Commit(SurveyDocument& doc, Replacement& r)
{
    // The last point at which the caller's check can refuse with both old files still in place.
    if (doc.replacementCheck && !doc.replacementCheck())
        return false;
    if (!r.withTexts)
        return r.answers.Commit();
    return CommitAnswerSet(doc, r.texts, r.answers);
}

} // namespace

bool CompactAnswers(SurveyDocument& doc)
{
    // The deleted flags and text lengths are indexed by observation from here on, so they have to
    // be prepared first.
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    // The test for more than 0 keeps an empty survey out: 0 deleted of 0 would otherwise remove
    // its files.
    if (doc.observationCount > 0 && doc.deletedCount >= doc.observationCount)
    {
        ClearAllAnswers(doc);
        return true;
    }
    Replacement r;
    r.withAnswers = doc.deletedCount > 0;
    r.withTexts = doc.textQuestionCount > 0 && doc.deletedCount > 0;
    // Nothing deleted counts as success, and no file is touched.
    if (!r.withAnswers)
        return true;
    // Without a freeSpace callback the room counts as 0, so the compaction is refused as soon as
    // anything has to be kept.
    long long free = doc.freeSpace ? doc.freeSpace(FolderOf(doc.answersFileName)) : 0;
    if (free < NeededSpace(doc))
    {
        ShowShellMessage(20,
                         "Il n'y a pas assez de place sur le disque pour effectuer ces modifications (des fichiers "
                         "temporaires doivent \xEAtre cr\xE9\xE9s).",
                         {}, MessageIcon::Warning);
        ReleaseObservationArrays(doc);
        return false;
    }
    int kept = doc.observationCount - doc.deletedCount;
    // Filled before the build, which copies this header into the new file; observationCount itself
    // changes only after the commit.
    answer_layout::FillAnswersHeader(doc.answersHeader.data(), doc.signature, kept, doc.version);
    // Evaluated left to right and stopped at the first failure, so the commit is reached only when
    // both replacements are open and fully built.
    if ((r.withAnswers && !r.answers.Open(doc.answersFileName)) ||
        (r.withTexts && !r.texts.Open(doc.openAnswersFileName)) || !BuildReplacement(doc, r) ||
        !Commit(doc, r))
    {
        // Both files stay as they were, and so does what is known of them.
        answer_layout::FillAnswersHeader(doc.answersHeader.data(), doc.signature, doc.observationCount, doc.version);
        return false;
    }
    doc.observationCount = kept;
    doc.deletedCount = 0;
    // The arrays still follow the old numbering: with observation 1 of 4 deleted, old 2 is now 1.
    // They are released and prepared again under the new count.
    ReleaseObservationArrays(doc);
    PrepareObservations(doc);
    // The buffered page holds records at their old positions.
    DropAnswerPage(doc);
    return true;
}

} // namespace quorin
