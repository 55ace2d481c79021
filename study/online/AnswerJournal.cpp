/*
 * Keeps a journal of answer records, so that answers given since the last Reset can be recovered
 * after a crash. Append frames a record with its size and checksum, writes it and returns a
 * ticket; WhenDurable and WaitDurable tell when that ticket is on disk, one flush by the thread in
 * Run serving many tickets. Reset cuts the file back to its head once the answers are saved
 * elsewhere, and Replay puts the entries into a survey of the same layout. One mutex guards the
 * descriptor, the counters and the waiting list.
 */
#include "study/online/AnswerJournal.h"

#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char JournalMagic[4] = {'Q', 'V', 'N', 'J'};
// An entry longer than this is no entry of ours: the replay stops there.
constexpr std::uint32_t MaxEntryBytes = 64u * 1024 * 1024;
// An entry this far past the answers' end is no entry of these answers.
constexpr int MaxGap = 100000;

std::uint64_t Checksum(std::string_view bytes)
{
    // FNV-1a: finds a torn or scrambled entry; it authenticates nothing.
    std::uint64_t hash = 14695981039346656037ull;
    // The unsigned type matters: a signed char above 0x7F would be sign-extended and change the
    // upper bits of the hash.
    for (unsigned char c : bytes)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Lowest byte first whatever the machine: 258 becomes 02 01 00 00.
void PutU32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutPart(std::string& out, std::string_view part)
{
    PutU32(out, static_cast<std::uint32_t>(part.size()));
    out.append(part);
}

// Reads from a byte range; every read fails once the range is short.
class JournalReader
{
public:
    explicit JournalReader(std::string_view bytes) : bytes(bytes) {}

    bool U32(std::uint32_t& value)
    {
        if (bytes.size() < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)])) << (8 * i);
        bytes.remove_prefix(4);
        return true;
    }
    bool U64(std::uint64_t& value)
    {
        if (bytes.size() < 8)
            return false;
        value = 0;
        for (int i = 0; i < 8; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)])) << (8 * i);
        bytes.remove_prefix(8);
        return true;
    }
    bool Take(std::size_t size, std::string_view& part)
    {
        if (bytes.size() < size)
            return false;
        part = bytes.substr(0, size);
        bytes.remove_prefix(size);
        return true;
    }
    // When the bytes are too short for the size, the size itself is already consumed, so a failed
    // read cannot be tried again.
    bool Part(std::string_view& part)
    {
        std::uint32_t size = 0;
        return U32(size) && Take(size, part);
    }
    bool AtEnd() const { return bytes.empty(); }

private:
    std::string_view bytes;
};

std::string LayoutText(const Survey& survey)
{
    const String text = survey.GetRecordFingerprint(true, true);
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

// Entries hold text answers without naming their questions; EntryOf and ApplyEntry match them by
// this survey order.
std::vector<Question*> TextQuestions(const Survey& survey)
{
    std::vector<Question*> texts;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
        if (Question* question = survey.GetQuestion(q); question->GetType() == TypeText)
            texts.push_back(question);
    return texts;
}

// An entry is the observation number, the raw record header, the record, the number of texts and
// then the texts; record and texts each have their length in front.
std::string EntryOf(const Survey& survey, int o)
{
    std::string entry;
    PutU32(entry, static_cast<std::uint32_t>(o));
    // The cast is for a getter that is not const; the header is only read. Its bytes go out as
    // they lie in memory, so writer and replayer must share the same RecordHeader layout.
    const Survey::RecordHeader& header = const_cast<Survey&>(survey).GetRecordHeader(o);
    entry.append(reinterpret_cast<const char*>(&header), sizeof header);
    std::string record;
    survey.WriteRecord(record, o);
    PutPart(entry, record);
    const std::vector<Question*> texts = TextQuestions(survey);
    PutU32(entry, static_cast<std::uint32_t>(texts.size()));
    for (const Question* text : texts)
    {
        const String value = text->GetValueText(o, -1);
        PutPart(entry, std::string_view(value.GetText(), static_cast<std::size_t>(value.GetLength())));
    }
    return entry;
}

// One entry into the survey; false (the survey unchanged) when it does not
// fit the survey's layout.
bool ApplyEntry(std::string_view entry, Survey& survey)
{
    JournalReader in(entry);
    std::uint32_t observation = 0;
    std::string_view header;
    std::string_view record;
    std::uint32_t textCount = 0;
    const std::vector<Question*> texts = TextQuestions(survey);
    if (!in.U32(observation) || !in.Take(sizeof(Survey::RecordHeader), header) || !in.Part(record) ||
        !in.U32(textCount))
        return false;
    // A number above the int range turns negative here and is refused. With 10 records, 100010
    // still passes the gap test and 100011 does not.
    const int o = static_cast<int>(observation);
    if (o < 0 || o - survey.GetRecordCount() > MaxGap ||
        record.size() != static_cast<std::size_t>(survey.GetRecordSize()) || textCount != texts.size())
        return false;
    // All texts are read before the survey is touched; a short entry noticed later would leave a
    // record half replaced.
    std::vector<std::string_view> values(texts.size());
    for (std::string_view& value : values)
        if (!in.Part(value))
            return false;
    if (!in.AtEnd())
        return false;
    // Past the answers' end: the observations between (none, unless a store
    // went by the journal) come empty rather than the entry being lost.
    if (o >= survey.GetRecordCount())
        survey.SetRecordCount(o + 1);
    survey.DecodeRecord(o, reinterpret_cast<const unsigned char*>(record.data()));
    // Copied after decoding, so the entry's header replaces whatever DecodeRecord left there.
    std::memcpy(&survey.GetRecordHeader(o), header.data(), sizeof(Survey::RecordHeader));
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i]->SetValueText(o, String::FromBytes(values[i].data(), static_cast<int>(values[i].size())), -1);
    return true;
}

// A write may take only part of the bytes, so the rest is offered again. An interrupting signal is
// no failure; a result of 0 is, or the loop might not end.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ReadWhole(const std::string& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ::close(fd);
            return n == 0;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// A lock on the whole file for the journal's open file description: it
// tells a program that opens the study whether the journal is in use.
struct flock WholeFile(short type)
{
    // Start and length stay 0, which with SEEK_SET means to the end of the file however far it
    // grows; open file description locks also require l_pid to be 0.
    struct flock whole = {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return whole;
}

bool SyncFolderOf(const std::string& path)
{
    // For a/b.jnl the folder is a, for /b.jnl it is /, and for b.jnl the current one.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

AnswerJournal::AnswerJournal(std::string journalPath) : path(std::move(journalPath)) {}

AnswerJournal::~AnswerJournal()
{
    {
        // Set under the lock, so Run cannot miss it between testing its condition and going to
        // sleep.
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable())
        thread.join();
    // Whoever still waits hears the truth of one last flush.
    const bool ok = fd >= 0 && ::fdatasync(fd) == 0;
    for (auto& [ticket, done] : waiting)
        done(ok && ticket != 0);
    if (fd >= 0)
        ::close(fd);
}

std::string AnswerJournal::PathFor(const std::string& questionnairePath)
{
    // A dot counts only after the last slash: /x/a.que gives /x/a.jnl, and /x.d/a gives
    // /x.d/a.jnl.
    const std::size_t slash = questionnairePath.find_last_of('/');
    const std::size_t dot = questionnairePath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? questionnairePath.substr(0, dot) : questionnairePath) + ".jnl";
}

bool AnswerJournal::Open(const Survey& survey)
{
    std::lock_guard<std::mutex> guard(lock);
    return fd >= 0 || OpenFile(survey);
}

// The caller holds the lock. The member fd is set only at the end, so a failed opening leaves the
// journal closed and the next Append tries again.
bool AnswerJournal::OpenFile(const Survey& survey)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    std::string head(JournalMagic, sizeof JournalMagic);
    PutPart(head, LayoutText(survey));
    struct stat status = {};
    bool ok = ::fstat(file, &status) == 0;
    // A new file is found again after a crash only once its folder is on disk.
    if (ok && status.st_size == 0)
        ok = WriteAll(file, head) && ::fdatasync(file) == 0 && SyncFolderOf(path);
    if (!ok)
    {
        ::close(file);
        return false;
    }
    // Another live journal on the same file keeps its lock; this one still
    // writes (the entries are whole either way).
    struct flock lockWhole = WholeFile(F_WRLCK);
    (void)::fcntl(file, F_OFD_SETLK, &lockWhole);
    fd = file;
    headerBytes = head.size();
    return true;
}

std::uint64_t AnswerJournal::Append(const Survey& survey, int o)
{
    if (!survey.IsValidRecord(o))
        return 0;
    // Built before the lock is taken, so encoding a record does not hold up the flush thread or
    // other appends.
    const std::string entry = EntryOf(survey, o);
    std::string framed;
    PutU32(framed, static_cast<std::uint32_t>(entry.size()));
    PutU64(framed, Checksum(entry));
    framed += entry;
    std::lock_guard<std::mutex> guard(lock);
    if (fd < 0 && !OpenFile(survey))
        return 0;
    if (!WriteAll(fd, framed))
        return 0;
    // Counted only after the whole entry is written, because Run takes this number as what its
    // flush covers. 0 is kept for failure.
    return ++appended;
}

// With synced at 5, ticket 3 is answered at once on the caller's thread and ticket 7 later, as a
// rule on the flush thread; ticket 0, a failed Append, is answered false. The callback runs
// without the lock, so it may call the journal again.
void AnswerJournal::WhenDurable(std::uint64_t ticket, Done done)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (ticket != 0 && ticket > synced)
        {
            waiting.emplace_back(ticket, std::move(done));
            if (!thread.joinable())
                thread = std::thread(&AnswerJournal::Run, this);
            wake.notify_all();
            return;
        }
    }
    done(ticket != 0);
}

// Must not be called from a callback that Run executes: the flush thread would wait for itself.
// The lambda may refer to the local result because get blocks until it is set.
bool AnswerJournal::WaitDurable(std::uint64_t ticket)
{
    std::promise<bool> result;
    std::future<bool> outcome = result.get_future();
    WhenDurable(ticket, [&result](bool durable) { result.set_value(durable); });
    return outcome.get();
}

void AnswerJournal::Run()
{
    std::unique_lock<std::mutex> guard(lock);
    for (;;)
    {
        wake.wait(guard, [this] { return stopping || !waiting.empty(); });
        if (waiting.empty())
            return;
        // Every entry appended so far is covered by this one flush.
        const std::uint64_t target = appended;
        const int file = fd;
        // Released during the flush, which can take long, so appends go on meanwhile; what they
        // add lies past target and waits for the next round.
        guard.unlock();
        const bool ok = file >= 0 && ::fdatasync(file) == 0;
        guard.lock();
        // Reset may have moved synced beyond target during the flush, and it must not go back.
        if (ok && target > synced)
            synced = target;
        std::vector<Done> finished;
        // With target 8, tickets 7 and 8 are answered with this flush's result, true or false, and
        // 9 stays.
        for (auto it = waiting.begin(); it != waiting.end();)
            if (it->first <= target)
            {
                finished.push_back(std::move(it->second));
                it = waiting.erase(it);
            }
            else
                ++it;
        guard.unlock();
        for (Done& done : finished)
            done(ok);
        guard.lock();
    }
}

// Call this only when the answers are on disk in their own files, because waiting tickets are all
// answered true, even if cutting the file fails. O_APPEND makes later entries land at the new end.
bool AnswerJournal::Reset(const Survey& survey)
{
    std::vector<Done> finished;
    bool ok = true;
    {
        std::lock_guard<std::mutex> guard(lock);
        // A flush running meanwhile is harmless: it covers no entry past the cut.
        if (fd >= 0 || OpenFile(survey))
            ok = ::ftruncate(fd, static_cast<off_t>(headerBytes)) == 0 && ::fdatasync(fd) == 0;
        else
            ok = false;
        synced = appended;
        for (auto& [ticket, done] : waiting)
            finished.push_back(std::move(done));
        waiting.clear();
    }
    // The entries are in the answer files, durable whatever the cut did.
    for (Done& done : finished)
        done(true);
    return ok;
}

// Returns the number of entries applied, 0 for a file that is empty or cannot be read, -1 for a
// foreign head or another layout. Entries go in file order, so a later one for the same
// observation overwrites the earlier.
int AnswerJournal::Replay(const std::string& journalPath, Survey& survey)
{
    std::string bytes;
    if (!ReadWhole(journalPath, bytes) || bytes.empty())
        return 0;
    JournalReader in(bytes);
    std::string_view magic;
    std::string_view layout;
    if (!in.Take(sizeof JournalMagic, magic) || std::memcmp(magic.data(), JournalMagic, sizeof JournalMagic) != 0 ||
        !in.Part(layout))
        return -1;
    if (layout != LayoutText(survey))
        return -1;
    int applied = 0;
    for (;;)
    {
        std::uint32_t size = 0;
        std::uint64_t checksum = 0;
        std::string_view entry;
        if (!in.U32(size) || size > MaxEntryBytes || !in.U64(checksum) || !in.Take(size, entry))
            break;
        // The first entry that is torn or does not fit ends the replay; those applied before it
        // stay in the survey.
        if (Checksum(entry) != checksum || !ApplyEntry(entry, survey))
            break;
        ++applied;
    }
    return applied;
}

bool AnswerJournal::HoldsEntries(const std::string& journalPath)
{
    std::string bytes;
    if (!ReadWhole(journalPath, bytes))
        return false;
    JournalReader in(bytes);
    std::string_view magic;
    std::string_view layout;
    // A head that does not read is kept for whoever opens the study.
    return !in.Take(sizeof JournalMagic, magic) || !in.Part(layout) || !in.AtEnd();
}

bool AnswerJournal::IsHeld(const std::string& journalPath)
{
    const int fd = ::open(journalPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Asks which lock would stand in the way of a write lock; F_UNLCK back means none. These locks
    // belong to the open file description, so a journal open in this same process is seen too.
    struct flock probe = WholeFile(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool AnswerJournal::Remove(const std::string& journalPath)
{
    // Without the folder sync a crash could bring the removed file back, with entries older than
    // the saved answers.
    return ::unlink(journalPath.c_str()) == 0 && SyncFolderOf(journalPath);
}
