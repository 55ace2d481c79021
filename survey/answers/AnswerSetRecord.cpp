// One record's rewrite in place, kept aside until it is on the disk.
#include "survey/answers/AnswerSet.h"

#include "core/io/DurableFile.h"
#include "core/text/String.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace answer_set
{

namespace
{

// The kept file: a mark, the answers file's length and the record's offset,
// the lengths of the two parts, the header, then the record as they were.
constexpr char Mark[8] = {'Q', 'V', 'R', 'E', 'C', 'O', 'R', 'D'};
constexpr std::size_t FixedSize = sizeof Mark + 2 * sizeof(std::int64_t) + 2 * sizeof(std::uint32_t);

struct KeptRecord
{
    std::int64_t length = 0;
    std::int64_t offset = 0;
    std::string header;
    std::string record;
};

bool ReadAt(int fd, std::string& bytes, std::int64_t at, std::int64_t length, std::size_t want)
{
    bytes.clear();
    if (at >= length)
        return true;
    bytes.resize(static_cast<std::size_t>(std::min<std::int64_t>(length - at, static_cast<std::int64_t>(want))));
    return pread(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
}

bool WriteAt(int fd, const std::string& bytes, std::int64_t at)
{
    return bytes.empty() || pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
}

std::string Encode(const KeptRecord& kept)
{
    std::string bytes(Mark, sizeof Mark);
    const std::uint32_t sizes[2] = {static_cast<std::uint32_t>(kept.header.size()),
                                    static_cast<std::uint32_t>(kept.record.size())};
    bytes.append(reinterpret_cast<const char*>(&kept.length), sizeof kept.length);
    bytes.append(reinterpret_cast<const char*>(&kept.offset), sizeof kept.offset);
    bytes.append(reinterpret_cast<const char*>(sizes), sizeof sizes);
    return bytes + kept.header + kept.record;
}

bool Decode(const std::string& bytes, KeptRecord& kept)
{
    if (bytes.size() < FixedSize || std::memcmp(bytes.data(), Mark, sizeof Mark) != 0)
        return false;
    std::uint32_t sizes[2] = {};
    const char* at = bytes.data() + sizeof Mark;
    std::memcpy(&kept.length, at, sizeof kept.length);
    std::memcpy(&kept.offset, at + 8, sizeof kept.offset);
    std::memcpy(sizes, at + 16, sizeof sizes);
    if (kept.length < 0 || kept.offset < 0 || sizes[0] > answer_layout::HeaderSize ||
        bytes.size() != FixedSize + static_cast<std::size_t>(sizes[0]) + sizes[1] ||
        kept.offset + static_cast<std::int64_t>(sizes[1]) > kept.length)
        return false;
    kept.header.assign(bytes, FixedSize, sizes[0]);
    kept.record.assign(bytes, FixedSize + sizes[0], sizes[1]);
    return true;
}

} // namespace

File KeptRecordPath(const File& answers)
{
    return File(String(answers.GetText()) + ".undo");
}

File KeptRecordTextsPath(const File& openAnswers)
{
    return File(String(openAnswers.GetText()) + ".undo");
}

bool KeepRecordAside(const File& answers, const File& openAnswers, std::int64_t offset, int recordSize)
{
    // The texts first: a kept record is never without the texts it goes with.
    if (!openAnswers.IsEmpty())
    {
        const File keptTexts = KeptRecordTextsPath(openAnswers);
        unlink(keptTexts.GetText());
        if (openAnswers.Exists())
            (void)link(openAnswers.GetText(), keptTexts.GetText());
        Reached(Step::KeptAside);
    }
    const int fd = open(answers.GetText(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info{};
    KeptRecord kept;
    bool read = fstat(fd, &info) == 0;
    kept.length = info.st_size;
    kept.offset = offset;
    read = read && ReadAt(fd, kept.header, 0, kept.length, answer_layout::HeaderSize) &&
           ReadAt(fd, kept.record, offset, kept.length, static_cast<std::size_t>(recordSize));
    close(fd);
    const std::string bytes = Encode(kept);
    if (!read || !WriteFileDurably(String(KeptRecordPath(answers).GetText()), bytes.data(), bytes.size()))
        return false;
    Reached(Step::RecordKept);
    return true;
}

bool DropKeptRecord(const File& answers, const File& openAnswers)
{
    Reached(Step::RecordWritten);
    const int fd = open(answers.GetText(), O_RDWR | O_CLOEXEC);
    const bool flushed = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    // Until the kept record is gone, opening takes the rewrite back: the
    // kept texts may go only after it, and kept texts alone are a leftover
    // of a rewrite that was done.
    if (!flushed || !RemoveFileDurably(String(KeptRecordPath(answers).GetText())))
        return false;
    Reached(Step::AnswersPlaced);
    if (!openAnswers.IsEmpty())
        unlink(KeptRecordTextsPath(openAnswers).GetText());
    return true;
}

namespace
{

// The texts kept with the record come back; a kept file of an older writer
// (beside the open answers as ".old") too.
void PutKeptTextsBack(const File& openAnswers)
{
    if (openAnswers.IsEmpty())
        return;
    const File kept = KeptRecordTextsPath(openAnswers);
    struct stat a{};
    struct stat b{};
    if (stat(kept.GetText(), &a) != 0)
        PutKeptOpenAnswersBack(openAnswers);
    // Still the same file (the texts were not replaced yet): a rename
    // would leave both names.
    else if (stat(openAnswers.GetText(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        unlink(kept.GetText());
    else
        (void)rename(kept.GetText(), openAnswers.GetText());
}

} // namespace

Settled TakeBackKeptRecord(const File& answers, const File& openAnswers)
{
    const File path = KeptRecordPath(answers);
    if (!path.Exists())
    {
        if (openAnswers.IsEmpty() || !KeptRecordTextsPath(openAnswers).Exists())
            return Settled::NothingKept;
        const File keptTexts = KeptRecordTextsPath(openAnswers);
        return RemoveFileDurably(String(keptTexts.GetText())) ? Settled::KeptDropped : Settled::Failed;
    }
    std::string bytes;
    KeptRecord kept;
    const int in = open(path.GetText(), O_RDONLY | O_CLOEXEC);
    if (in >= 0)
    {
        struct stat info{};
        if (fstat(in, &info) == 0 && info.st_size >= 0 && info.st_size < (1 << 24))
            (void)ReadAt(in, bytes, 0, info.st_size, static_cast<std::size_t>(info.st_size));
        close(in);
    }
    // A kept file that does not read as one (not this program's) takes
    // nothing back: it goes, and the set is judged as it stands.
    if (!Decode(bytes, kept))
    {
        if (!openAnswers.IsEmpty())
            unlink(KeptRecordTextsPath(openAnswers).GetText());
        return RemoveFileDurably(String(path.GetText())) ? Settled::KeptDropped : Settled::Failed;
    }
    const int fd = open(answers.GetText(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return Settled::Failed;
    const bool restored = ftruncate(fd, kept.length) == 0 && WriteAt(fd, kept.record, kept.offset) &&
                          WriteAt(fd, kept.header, 0) && fsync(fd) == 0;
    close(fd);
    if (!restored)
        return Settled::Failed;
    PutKeptTextsBack(openAnswers);
    return RemoveFileDurably(String(path.GetText())) ? Settled::TakenBack : Settled::Failed;
}

} // namespace answer_set
