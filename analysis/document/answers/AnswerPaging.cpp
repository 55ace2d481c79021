/*
 * Serves answers in three ways: records through a movable page in doc.page, open texts through a
 * copy of the whole text in doc.openAnswers, and full passes through a block buffer of their own.
 * The page and the text cache are filled on demand and not compared with the files afterwards, so
 * code that changes a file has to drop or replace them. An observation's texts are found by adding
 * up the lengths in doc.textLengths before it, so text and lengths must belong together.
 */
#include "analysis/document/answers/AnswerPaging.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/PassProgress.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/messages/Messages.h"
#include "core/Service.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstring>

namespace quorin
{

namespace
{

// The one pass kind that opens the answers file for writing, skips PrepareObservations and ignores
// a request to stop.
constexpr int ByteOrderPass = 9;

// Records a page holds: capacity - 1, never fewer than one.
int PageRecords(const SurveyDocument& doc)
{
    int capacity = SurveyDocument::AnswerBufferBytes / doc.recordSize;
    return capacity - 1 < 1 ? 1 : capacity - 1;
}

// Loads the records from page.first up to, not including, page.end. The bytes are zeroed first, so
// whatever a failed or short read leaves out stays zero.
void FillPage(SurveyDocument& doc)
{
    AnswerPage& page = doc.page;
    std::size_t want = static_cast<std::size_t>(page.end - page.first) * static_cast<std::size_t>(doc.recordSize);
    std::memset(page.bytes.data(), 0, want);
    FileHandle in;
    std::int64_t offset = answer_layout::HeaderSize + static_cast<std::int64_t>(page.first) * doc.recordSize;
    int got = 0;
    if (in.OpenRead(doc.answersFileName.c_str()) && in.Seek(offset) == offset)
        got = in.Read(page.bytes.data(), static_cast<int>(want));
    // A file shorter than its count: the missing records read as no answer.
    if (got < static_cast<int>(want))
        (void)DebugMessage("erreur de buffer");
    // Cleared after a failed read too, so the same page is not read again on each call.
    page.toFill = false;
}

} // namespace

const unsigned char* GetAnswerField(SurveyDocument& doc, int question, int observation)
{
    if (observation < 0 || observation >= doc.observationCount || question >= doc.QuestionCount())
        return nullptr;
    AnswerPage& page = doc.page;
    int records = PageRecords(doc);
    if (page.bytes.empty())
    {
        page.bytes.assign(static_cast<std::size_t>(records) * static_cast<std::size_t>(doc.recordSize), 0);
        page.first = 0;
        page.end = doc.observationCount < records ? doc.observationCount : records;
        page.toFill = true;
    }
    if (observation < page.first || observation >= page.end)
    {
        // The new page starts at the observation asked for, which suits reading forward. With 1000
        // observations and 300 records to a page, asking for 950 gives the page 950 to 999; asking
        // for 949 next moves it again.
        page.first = observation;
        page.end = doc.observationCount - observation < records ? doc.observationCount : observation + records;
        page.toFill = true;
    }
    if (page.toFill)
        FillPage(doc);
    const unsigned char* record =
        page.bytes.data() + static_cast<std::size_t>(observation - page.first) * static_cast<std::size_t>(doc.recordSize);
    // A negative question gives the start of the record.
    return question < 0 ? record : record + doc.Question(question).fieldOffset;
}

void DropAnswerPage(SurveyDocument& doc)
{
    // The empty buffer is what makes GetAnswerField size and fill a new page, which is needed when
    // the record size changes.
    doc.page.bytes.clear();
    doc.page.bytes.shrink_to_fit();
    doc.page.first = doc.page.end = 0;
    doc.page.toFill = false;
}

void DropOpenAnswersCache(SurveyDocument& doc)
{
    doc.openAnswers = OpenAnswersCache{};
}

// Lengths 5, 0 and 7 give the starts 0, 5 and 5 and a total of 12. A text of 9 bytes is then
// padded to 12 with end marks, so no start plus length reaches past the buffer.
void HoldOpenAnswers(SurveyDocument& doc, std::string text)
{
    OpenAnswersCache& cache = doc.openAnswers;
    cache.text = std::move(text);
    cache.starts.assign(doc.textLengths.size(), 0);
    std::int64_t at = 0;
    for (std::size_t i = 0; i < doc.textLengths.size(); i++)
    {
        cache.starts[i] = at;
        at += doc.textLengths[i];
    }
    // Lengths that run past the text (a file that shrank meanwhile) read empty.
    if (at > static_cast<std::int64_t>(cache.text.size()))
        cache.text.resize(static_cast<std::size_t>(at), answer_layout::ObservationEnd);
    cache.loaded = true;
}

bool EnsureOpenAnswersCache(SurveyDocument& doc)
{
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    // Tested after the preparation, because that step may already have filled the cache.
    if (doc.openAnswers.loaded)
        return true;
    std::string text;
    if (doc.textQuestionCount == 0 || !LoadOpenAnswers(doc, text))
        text.clear();
    // An empty text is held as well: the cache counts as loaded, texts read as empty, and the file
    // is not tried again until the cache is dropped.
    HoldOpenAnswers(doc, std::move(text));
    return true;
}

// The pointers lead into the caller's buffer and are valid only as long as it is; nothing is
// copied. With the texts "ab" and "cd" between separator and end mark, the first text question
// gets offset 0 and length 2, the second offset 3 and length 2.
void SplitOpenTexts(SurveyDocument& doc, const char* text, long long length)
{
    long long at = 0;
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        QuestionRuntime& runtime = doc.Runtime(i);
        if (doc.Question(i).Type != 6)
        {
            runtime.openText = nullptr;
            runtime.openTextLength = -1;
            continue;
        }
        long long end = at;
        while (end < length && text[end] != answer_layout::TextSeparator && text[end] != answer_layout::ObservationEnd)
            end++;
        runtime.openText = text + (at < length ? at : length);
        runtime.openTextLength = static_cast<int>(end - at > 0 ? end - at : 0);
        // Steps over a separator but stays on an end mark, so text questions beyond the last
        // stored text read as empty instead of running into the next observation.
        at = end < length && text[end] == answer_layout::TextSeparator ? end + 1 : end;
    }
}

long long GetOpenAnswerText(SurveyDocument& doc, int question, int observation)
{
    EnsureOpenAnswersCache(doc);
    OpenAnswersCache& cache = doc.openAnswers;
    if (observation < 0 || observation >= static_cast<int>(cache.starts.size()))
    {
        cache.current.clear();
        return question < 0 ? 0 : -1;
    }
    std::int64_t start = cache.starts[static_cast<std::size_t>(observation)];
    if (question < 0)
        return start;
    if (question >= doc.QuestionCount() || doc.Question(question).Type != 6)
    {
        cache.current.clear();
        return -1;
    }
    // Splits all the texts of this observation, so the runtime texts of the other text questions
    // change too.
    SplitOpenTexts(doc, cache.text.data() + start, doc.textLengths[static_cast<std::size_t>(observation)]);
    const QuestionRuntime& runtime = doc.Runtime(question);
    // Copied out so that the caller's text does not depend on the runtime pointers, which the next
    // split moves.
    cache.current.assign(runtime.openText, static_cast<std::size_t>(runtime.openTextLength));
    return runtime.openTextLength;
}

const char* PassCaption(int kind)
{
    switch (kind)
    {
    case 1:
    case 10: return "Calcul des corr\xE9lations...";
    case 2:
    case 4:
    // The literal is split because a hexadecimal escape takes in every hex digit after it, and the
    // following "e" is one.
    case 7: return "Calcul des coordonn\xE9" "es...";
    case 3: return "D\xE9termination des couleurs...";
    case 6: return "Calcul des correspondances...";
    case ByteOrderPass: return "Conversion MAC->PC";
    default: return "Traitement en cours...";
    }
}

// Hands the records to the accumulator in file order, a block at a time. The record pointer leads
// into the block buffer, which the next block overwrites, so an accumulator must copy what it
// wants to keep.
int ScanObservations(SurveyDocument& doc, int kind, const PassAccumulator& accumulator)
{
    int capacity = SurveyDocument::AnswerBufferBytes / doc.recordSize;
    if (capacity < 1)
        capacity = 1;
    if (kind != ByteOrderPass && !doc.answersLoaded)
        PrepareObservations(doc);
    PassProgress* progress = Service<PassProgress>::Find();
    // The byte-order conversion rewrites the file in place: stopping half-way
    // would leave it half converted, so it offers no stop.
    bool stoppable = kind != ByteOrderPass;
    if (progress)
        progress->Open(PassCaption(kind), stoppable);
    // Each return after this point goes through here, so the progress display is closed on every
    // way out.
    auto close = [&](int result) {
        if (progress)
            progress->Close();
        return result;
    };
    if (doc.observationCount == 0)
        return close(1);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(doc.recordSize));
    FileHandle file;
    bool opened = kind == ByteOrderPass
                      ? file.Open(doc.answersFileName.c_str(), FileHandle::AccessReadWrite, FileHandle::ShareNone,
                                  FileHandle::OpenExisting, 1)
                      : file.OpenRead(doc.answersFileName.c_str());
    if (!opened)
        return close(1);
    int next = 0;
    while (next < doc.observationCount)
    {
        std::int64_t offset = answer_layout::HeaderSize + static_cast<std::int64_t>(next) * doc.recordSize;
        int want = doc.observationCount - next < capacity ? doc.observationCount - next : capacity;
        int got = file.Seek(offset) == offset ? file.Read(buffer.data(), want * doc.recordSize) : 0;
        // Only whole records count. With records of 100 bytes, a read of 250 gives 2; the next
        // read starts at the third, gets 50 bytes, gives 0 and ends the loop.
        int n = got / doc.recordSize;
        if (n == 0)
            break;
        for (int r = 0; r < n; r++)
        {
            unsigned char* record = buffer.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(doc.recordSize);
            if (accumulator)
                accumulator(record, next + r);
            // Step comes before the stoppable test, so the display also advances during a pass
            // that cannot be stopped.
            if (progress && progress->Step(next + r, doc.observationCount) && stoppable)
                return close(0);
        }
        // Reading moved the file position, so it is set back to the start of the block before the
        // changed records are written over the old ones.
        if (kind == ByteOrderPass && (file.Seek(offset) != offset || !file.WriteAll(buffer.data(), static_cast<std::size_t>(n) * doc.recordSize)))
            break;
        next += n;
    }
    return close(1);
}

} // namespace quorin
