/*
 * Keeps a narrow in-memory copy of the answer fields a counting pass reads record by record, so
 * that later passes need not read the file again. A read calls Begin, then Hold for its blocks,
 * then Finish, and the rows serve only once Finish has accepted them. Begin remembers the path and
 * stamp of the last read, and keeps rows only when the next read finds the same ones. Before the
 * rows are used, IsCurrentFor compares the questions' layout and a fresh stamp with those kept.
 */
#include "analysis/tabulation/counting/HeldAnswers.h"

#include "analysis/document/SurveyDocument.h"
#include "core/io/FileSystem.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/String.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace quorin
{

namespace
{

constexpr std::int64_t Billion = 1000000000;

std::size_t DefaultLimit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell; the limit is then 256 MiB.
    if (pages <= 0 || pageSize <= 0)
        return std::size_t{256} << 20;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize) / 8;
}

std::size_t& Limit()
{
    // Worked out on the first call only; the reference returned lets SetLimit replace it.
    static std::size_t limit = DefaultLimit();
    return limit;
}

std::int64_t& Settling()
{
    static std::int64_t settling = 2 * Billion;
    return settling;
}

// The bytes of a question's field that the counting pass reads record by
// record; numbers are read from the file.
int RowBytesOf(const QuestionRecord& q)
{
    // 0 keeps a question out of the rows. Types 2 and 3 take the smaller of the two sizes, but at
    // least one byte: MaxReponses 5 with fieldWidth 3 gives 3.
    switch (q.Type)
    {
    case 1:
    case 5: return 1;
    case 2:
    case 3: return std::max(1, std::min(q.MaxReponses, q.fieldWidth));
    case 8: return 8;
    default: return 0;
    }
}

// n fields of Bytes bytes, stride apart in the records and step apart in the rows.
template <std::size_t Bytes>
void CopyFields(std::uint8_t* to, std::size_t step, const unsigned char* from, std::size_t stride, std::size_t n)
{
    // With Bytes a constant, the compiler can turn each memcpy into a plain load and store.
    for (std::size_t r = 0; r < n; r++)
        std::memcpy(to + r * step, from + r * stride, Bytes);
}

// The same for a length known only here: two copies of a fixed length,
// overlapping in the middle.
template <std::size_t Half>
void CopyTwoHalves(std::uint8_t* to, std::size_t step, const unsigned char* from, std::size_t stride, std::size_t n,
                   std::size_t bytes)
{
    for (std::size_t r = 0; r < n; r++)
    {
        // Needs Half <= bytes <= 2 * Half. With Half 8 and bytes 11, the first copy writes bytes 0
        // to 7 and the second 3 to 10; bytes 3 to 7 are written twice with the same values.
        std::memcpy(to + r * step, from + r * stride, Half);
        std::memcpy(to + r * step + bytes - Half, from + r * stride + bytes - Half, Half);
    }
}

void CopyRun(std::uint8_t* to, std::size_t step, const unsigned char* from, std::size_t stride, std::size_t n,
             std::size_t bytes)
{
    switch (bytes)
    {
    case 1: return CopyFields<1>(to, step, from, stride, n);
    case 2: return CopyFields<2>(to, step, from, stride, n);
    case 4: return CopyFields<4>(to, step, from, stride, n);
    case 8: return CopyFields<8>(to, step, from, stride, n);
    default: break;
    }
    if (bytes > 8 && bytes <= 16)
        return CopyTwoHalves<8>(to, step, from, stride, n, bytes);
    if (bytes > 16 && bytes <= 32)
        return CopyTwoHalves<16>(to, step, from, stride, n, bytes);
    if (bytes > 32 && bytes <= 64)
        return CopyTwoHalves<32>(to, step, from, stride, n, bytes);
    // Lengths 3, 5, 6, 7 and those above 64 come here.
    for (std::size_t r = 0; r < n; r++)
        std::memcpy(to + r * step, from + r * stride, bytes);
}

} // namespace

bool StampAnswersFile(const std::string& path, AnswersFileStamp& stamp)
{
    struct stat info;
    if (stat(ToNativePath(String(path.c_str())).c_str(), &info) != 0)
        return false;
    // Device and inode tell apart a file put in place of another under the same path, even with
    // equal size and times.
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * Billion + info.st_mtim.tv_nsec;
    stamp.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * Billion + info.st_ctim.tv_nsec;
    return true;
}

std::int64_t FileClockNow()
{
    // The real-time clock counts from 1970 like the times stat gives, so the two can be compared.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * Billion + now.tv_nsec;
}

bool IsSettledBefore(const AnswersFileStamp& stamp, std::int64_t at, std::int64_t settling)
{
    // With at 10 s and settling 2 s, times of 8 s pass and 8.5 s does not.
    return stamp.modified <= at - settling && stamp.changed <= at - settling;
}

void HeldAnswers::SetLimit(std::size_t bytes) { Limit() = bytes; }

void HeldAnswers::SetSettling(std::int64_t nanoseconds) { Settling() = nanoseconds; }

std::vector<HeldAnswers::Field> HeldAnswers::LayOut(const SurveyDocument& doc, int& rowBytesOut)
{
    std::vector<Field> fields(static_cast<std::size_t>(doc.QuestionCount()));
    int next = 0;
    // The single choices first and together: the closed-code engine counts
    // fields close to one another in one read of the row.
    for (const bool singles : {true, false})
        for (int i = 0; i < doc.QuestionCount(); i++)
        {
            const QuestionRecord& q = doc.Question(i);
            Field& f = fields[static_cast<std::size_t>(i)];
            f.type = q.Type;
            f.offset = q.fieldOffset;
            f.bytes = RowBytesOf(q);
            // Fields skipped in both rounds keep rowOffset -1, but their type and offset stay
            // recorded for IsCurrentFor. Types 2 (3 bytes), 1, 8 and 5 in question order get row
            // offsets 2, 0, 5 and 1, in rows of 13 bytes.
            if (f.bytes == 0 || (q.Type == 1 || q.Type == 5) != singles)
                continue;
            f.rowOffset = next;
            next += f.bytes;
        }
    rowBytesOut = std::max(1, next);
    return fields;
}

// Fields next to one another in the record and in the row are copied as one.
void HeldAnswers::MakeRuns()
{
    runs.clear();
    std::vector<const Field*> inRows;
    for (const Field& f : layout)
        if (f.rowOffset >= 0)
            inRows.push_back(&f);
    // The layout is in question order, so it is sorted by place in the row to bring neighbours
    // together.
    std::sort(inRows.begin(), inRows.end(), [](const Field* a, const Field* b) { return a->rowOffset < b->rowOffset; });
    for (const Field* f : inRows)
    {
        const std::size_t to = static_cast<std::size_t>(f->rowOffset);
        // Both sides must follow on: record offsets 10 and 11 going to row offsets 0 and 1 make
        // one run of two bytes, but a gap on either side starts a new run.
        if (!runs.empty() && runs.back().offset + runs.back().bytes == f->offset &&
            runs.back().to + static_cast<std::size_t>(runs.back().bytes) == to)
            runs.back().bytes += f->bytes;
        else
            runs.push_back({to, f->offset, f->bytes});
    }
}

bool HeldAnswers::Begin(const SurveyDocument& doc, const AnswersFileStamp& fileStamp, std::int64_t readStart,
                        int recordCount)
{
    Drop();
    // Drop leaves lastPath and lastStamp alone, so they still describe the previous read here.
    // They are replaced before any early return, so that a refused read still counts as the
    // earlier one for the next.
    const bool readBefore = doc.answersFileName == lastPath && fileStamp == lastStamp;
    lastPath = doc.answersFileName;
    lastStamp = fileStamp;
    if (!readBefore || recordCount <= 0 || !IsSettledBefore(fileStamp, readStart, Settling()))
        return false;
    int width = 0;
    std::vector<Field> fields = LayOut(doc, width);
    // Hold copies without checking bounds, so a field reaching outside the record must be refused
    // here.
    for (const Field& f : fields)
        if (f.rowOffset >= 0 && (f.offset < 0 || f.offset + f.bytes > doc.recordSize))
            return false; // read by no pass from here
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(recordCount) > Limit())
        return false;
    try
    {
        rows.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(recordCount));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // The layout and keeping are set only after the allocation, so a refusal leaves Hold doing
    // nothing.
    layout = std::move(fields);
    rowBytes = width;
    path = doc.answersFileName;
    stamp = fileStamp;
    recordSize = doc.recordSize;
    observations = doc.observationCount;
    records = recordCount;
    MakeRuns();
    keeping = true;
    return true;
}

void HeldAnswers::Hold(const unsigned char* from, int n, int first)
{
    if (!keeping)
        return;
    // More records than the file had when stamped: nothing is kept.
    if (first < 0 || n < 0 || first + n > records)
        return Drop();
    const std::size_t size = static_cast<std::size_t>(recordSize);
    const std::size_t row = static_cast<std::size_t>(rowBytes);
    // Each run is copied for the whole block, and first gives the place in the rows.
    for (const Run& run : runs)
        CopyRun(rows.data() + static_cast<std::size_t>(first) * row + run.to, row, from + run.offset, size,
                static_cast<std::size_t>(n), static_cast<std::size_t>(run.bytes));
}

void HeldAnswers::Finish(int recordsRead)
{
    AnswersFileStamp now;
    // The second stamp shows a change made during the read. A read that ended early, or one Begin
    // refused, drops everything too.
    if (!keeping || recordsRead != records || !StampAnswersFile(path, now) || !(now == stamp))
        return Drop();
    // From here Hold no longer writes into the rows that serve.
    keeping = false;
    held = true;
}

void HeldAnswers::Drop()
{
    layout.clear();
    runs.clear();
    rows = ValueVector<std::uint8_t>(); // its memory goes back too
    path.clear();
    stamp = {};
    records = rowBytes = recordSize = observations = 0;
    keeping = held = false;
}

void HeldAnswers::Forget()
{
    // With the last stamp gone as well, the next read counts as a first one and keeps nothing.
    Drop();
    lastPath.clear();
    lastStamp = {};
}

bool HeldAnswers::IsCurrentFor(const SurveyDocument& doc) const
{
    if (!held || doc.answersFileName != path || doc.recordSize != recordSize ||
        doc.observationCount != observations || static_cast<std::size_t>(doc.QuestionCount()) != layout.size())
        return false;
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        const QuestionRecord& q = doc.Question(i);
        const Field& f = layout[static_cast<std::size_t>(i)];
        // The byte count is worked out again because it can change while type and offset stay: a
        // type 2 question with fieldWidth 5 whose MaxReponses goes from 3 to 4.
        if (q.Type != f.type || q.fieldOffset != f.offset || RowBytesOf(q) != f.bytes)
            return false;
    }
    // The file is looked at last, once the comparisons in memory have passed.
    AnswersFileStamp now;
    return StampAnswersFile(path, now) && now == stamp;
}

HeldAnswers& Held()
{
    static HeldAnswers held;
    return held;
}

} // namespace quorin
