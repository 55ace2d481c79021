#include "survey/answers/AnswersFile.h"

#include "core/io/FileHandle.h"
#include "core/io/MappedFile.h"
#include "survey/answers/ByteColumns.h"
#include "core/io/IoSettings.h"
#include "survey/answers/ValueStore.h"
#include "survey/Survey.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sched.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// Below this many bytes of records one thread reads faster than several start.
constexpr std::int64_t SharedReadBytes = 16 << 20;
constexpr unsigned MaxReaders = 4;

// The records one reader decodes between reading their pages in and letting them go.
constexpr std::size_t RecordPiece = 4u << 20;

// At most this many threads set the texts, each for its own text questions.
constexpr int MaxTextReaders = 2;

// What decoding a question costs for each record, in bytes: a pass over the
// records costs about as much as eight bytes of each, whatever its width; a
// text question's field is left to the open answers.
int DecodingCost(const Question* q)
{
    return q->GetType() == TypeText ? 0 : 8 + q->GetValueSize();
}

// Contiguous runs of questions of about equal decoding cost, one per reader.
std::vector<int> ShareQuestions(const Survey& survey, unsigned readers)
{
    std::int64_t total = 0;
    for (const Question* q : survey)
        total += DecodingCost(q);
    std::vector<int> ends;
    std::int64_t sum = 0;
    for (int i = 0; i < survey.GetCount(); i++)
    {
        sum += DecodingCost(survey[i]);
        if (sum * readers >= total * static_cast<std::int64_t>(ends.size() + 1) && ends.size() + 1 < readers)
            ends.push_back(i + 1);
    }
    ends.push_back(survey.GetCount());
    return ends;
}

} // namespace

void Survey::DecodeRecords(int o, int n, const unsigned char* bytes)
{
    DecodeRecordFields(o, n, bytes, 0, GetCount(), true);
}

void Survey::DecodeRecordFields(int o, int n, const unsigned char* bytes, int first, int end, bool headers)
{
    std::size_t size = static_cast<std::size_t>(GetRecordSize());
    std::size_t start = AnswersRecordHeaderSize;
    for (int q = 0; q < first; q++)
        start += static_cast<std::size_t>((*this)[q]->GetValueSize());
    // Questions side by side whose fields are single-byte codes are decoded
    // together: their fields are next to each other in every record.
    struct Part
    {
        int first;
        int end;
        std::size_t offset;
        bool bytes;
    };
    std::vector<Part> parts;
    std::vector<std::uint8_t*> columns(static_cast<std::size_t>(std::max(0, end - first)));
    std::size_t offset = start;
    for (int q = first; q < end; q++)
    {
        columns[static_cast<std::size_t>(q - first)] = (*this)[q]->GetByteCodesForReading();
        const bool byte = columns[static_cast<std::size_t>(q - first)] != nullptr;
        if (parts.empty() || !byte || !parts.back().bytes)
            parts.push_back({q, q + 1, offset, byte});
        else
            parts.back().end = q + 1;
        offset += static_cast<std::size_t>((*this)[q]->GetValueSize());
    }
    const unsigned char* last = bytes + static_cast<std::size_t>(n) * size;
    // Question by question, each decoder in its own tight loop, over runs of
    // records that stay in the first-level cache: every question reads its
    // field of each record of the run, so a larger run would come from
    // memory again once per question.
    constexpr std::size_t RunBytes = 16u << 10;
    const int run = static_cast<int>(std::max<std::size_t>(1, RunBytes / size));
    for (int firstRecord = 0; firstRecord < n; firstRecord += run)
    {
        const int m = std::min(run, n - firstRecord);
        const unsigned char* records = bytes + static_cast<std::size_t>(firstRecord) * size;
        // The next run is asked of memory while this one is decoded: records
        // read from a mapping come from memory, not from a copy in the cache.
        const unsigned char* next = records + static_cast<std::size_t>(m) * size;
        const std::size_t ahead = static_cast<std::size_t>(std::min(run, n - firstRecord - m)) * size;
        for (std::size_t line = 0; line < ahead; line += 64)
            __builtin_prefetch(next + line);
        // The headers too, run by run: a pass of their own over all the
        // records would bring each record from memory twice.
        if (headers)
            for (int i = 0; i < m; i++)
            {
                const unsigned char* record = records + static_cast<std::size_t>(i) * size;
                recordHeaders.SetStatusAndFlag(o + firstRecord + i, record[0], static_cast<std::int8_t>(record[2]));
            }
        for (const Part& part : parts)
        {
            if (part.bytes && part.end - part.first > 1)
            {
                DecodeByteColumns(columns.data() + (part.first - first), part.end - part.first,
                                  static_cast<std::size_t>(o + firstRecord), m, records + part.offset, size, last);
                continue;
            }
            std::size_t at = part.offset;
            for (int q = part.first; q < part.end; q++)
            {
                Question* question = (*this)[q];
                question->DecodeValues(o + firstRecord, m, records + at, size);
                at += static_cast<std::size_t>(question->GetValueSize());
            }
        }
    }
}

unsigned UsableCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
}

bool IsReadInShares(long long recordBytes)
{
    return recordBytes >= SharedReadBytes && UsableCores() > 1;
}

void Survey::SizeStoresForReading(int count, int first, int end, bool headers)
{
    for (int q = first; q < end; q++)
        if ((*this)[q]->GetType() != TypeText)
            (*this)[q]->SetRecordCountForReading(count);
    if (headers)
        recordHeaders.Resize(count);
}

int Survey::ReadRecordFields(int fd, int count, int first, int end, bool headers)
{
    // Each reader faults in the stores it fills: the open waits for the
    // longest share, not for every store sized one after the other.
    SizeStoresForReading(count, first, end, headers);
    const int size = GetRecordSize();
    const int perChunk = std::max(1, GetWriteBufferSize() / size);
    // Value memory: faulted in at once, not zeroed first (the reads fill it).
    ValueVector<unsigned char> buffer(static_cast<std::size_t>(perChunk) * static_cast<std::size_t>(size));
    int o = 0;
    while (o < count)
    {
        const int want = std::min(count - o, perChunk);
        const std::size_t bytes = static_cast<std::size_t>(want) * static_cast<std::size_t>(size);
        std::size_t got = 0;
        while (got < bytes)
        {
            const off_t at = AnswersHeaderSize + static_cast<off_t>(o) * size + static_cast<off_t>(got);
            const ssize_t n = ::pread(fd, buffer.data() + got, bytes - got, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        const int whole = static_cast<int>(got / static_cast<std::size_t>(size));
        DecodeRecordFields(o, whole, buffer.data(), first, end, headers);
        o += whole;
        if (whole < want)
            break;
    }
    return o;
}

int Survey::ReadMappedRecords(int fd, int count)
{
    MappedFile map;
    const std::size_t size = static_cast<std::size_t>(GetRecordSize());
    if (map.Map(fd) != 0 || map.GetSize() < AnswersHeaderSize + static_cast<std::size_t>(count) * size)
        return ReadRecordFields(fd, count, 0, GetCount(), true);
    SizeStoresForReading(count, 0, GetCount(), true);
    // Records are decoded where the file's pages are, each piece read in
    // by one call before and let go after: no copy, and no more of the file
    // in memory than a piece.
    const int perPiece = static_cast<int>(std::max<std::size_t>(1, RecordPiece / size));
    int o = 0;
    while (o < count)
    {
        const int n = std::min(count - o, perPiece);
        const std::size_t at = AnswersHeaderSize + static_cast<std::size_t>(o) * size;
        const std::size_t length = static_cast<std::size_t>(n) * size;
        map.FaultIn(at, length);
        DecodeRecordFields(o, n, map.GetData() + at, 0, GetCount(), true);
        map.Release(at, length);
        if (map.IsCut())
        {
            // Past the cut the pages read as zeros: only the records still
            // whole in the file were read.
            struct stat info;
            const std::int64_t now = fstat(fd, &info) == 0 ? info.st_size : 0;
            const std::int64_t whole = now > AnswersHeaderSize ? (now - AnswersHeaderSize) / static_cast<std::int64_t>(size) : 0;
            return static_cast<int>(std::min<std::int64_t>(whole, o + n));
        }
        o += n;
    }
    return o;
}

int Survey::ReadRecords(FileHandle& in, int count, const File& file, OpenAnswersRead& texts,
                        const OpenAnswersSizes& sizes, AnswersFingerprint* fingerprint)
{
    const std::int64_t bytes = static_cast<std::int64_t>(count) * GetRecordSize();
    // The fingerprint takes the open answers in their order: one text reader.
    const unsigned readers = !fingerprint && IsReadInShares(bytes) && GetCount() > 1
                                 ? std::min(UsableCores(), MaxReaders)
                                 : 1u;
    Questions textQuestions;
    CollectQuestions(TypeText, textQuestions);
    // The texts of text questions first to end - 1, their stores sized first.
    auto readTexts = [&](int first, int end, AnswersFingerprint* with = nullptr) {
        for (int i = first; i < end; i++)
            textQuestions[i]->SetRecordCountForReading(count);
        return ReadOpenAnswerTexts(file, first, end, &sizes, with);
    };
    if (readers == 1)
    {
        const int read = ReadMappedRecords(in.GetDescriptor(), count);
        texts = readTexts(0, textQuestions.GetCount(), fingerprint);
        return read;
    }
    // Each reader takes a share of the questions and reads every record for
    // them: no store is written by two threads, and the records come from the
    // system's cache, cheap beside decoding them and faulting in their stores.
    // The texts go to the text questions, which the records leave alone, each
    // text reader its own of them.
    const std::vector<int> ends = ShareQuestions(*this, readers);
    std::vector<int> read(ends.size(), 0);
    const int textReaders = std::min(textQuestions.GetCount(), MaxTextReaders);
    std::vector<OpenAnswersRead> textsRead(static_cast<std::size_t>(std::max(textReaders, 1)));
    {
        std::vector<std::jthread> others;
        for (int t = 0; t < textReaders; t++)
            others.emplace_back([&, t] {
                const int n = textQuestions.GetCount();
                textsRead[static_cast<std::size_t>(t)] = readTexts(n * t / textReaders, n * (t + 1) / textReaders);
            });
        for (std::size_t r = 1; r < ends.size(); r++)
            others.emplace_back(
                [&, r] { read[r] = ReadRecordFields(in.GetDescriptor(), count, ends[r - 1], ends[r], false); });
        read[0] = ReadRecordFields(in.GetDescriptor(), count, 0, ends[0], true);
    }
    texts = textsRead[0];
    for (const OpenAnswersRead& t : textsRead)
        texts.unread = texts.unread || t.unread;
    return *std::min_element(read.begin(), read.end());
}
