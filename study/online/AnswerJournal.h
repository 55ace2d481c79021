#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class Survey;

// The journal of the observations a server stored since its answer files were
// last written: each stored observation is appended whole (its header, its
// record and its open answers) and flushed to disk before the respondent is
// told it is saved. One flush covers every entry appended while the previous
// one ran (on a thread of the journal's own), so that durability costs each
// submission some latency but not the server its throughput. The regular save
// of the answers folds the journal in and starts it over; at an open, the
// entries a run left behind are replayed into the answers.
//
// The file: "QVNJ", a 32-bit length and the survey's record layout text; then
// entries, each a 32-bit length, a 64-bit checksum and the entry itself: the
// observation (32 bits), its 32-byte header, the record bytes and each open
// answer's text, every part after its 32-bit length. A torn last entry (the
// process killed while writing it) ends the replay.
class AnswerJournal
{
public:
    using Done = std::function<void(bool durable)>;

    explicit AnswerJournal(std::string path);
    ~AnswerJournal();
    AnswerJournal(const AnswerJournal&) = delete;
    AnswerJournal& operator=(const AnswerJournal&) = delete;

    // The journal beside a survey's answers: its questionnaire file's path
    // with ".jnl" for the extension.
    static std::string PathFor(const std::string& questionnairePath);

    // Opens (or creates) the file for the survey's layout; Append opens it
    // itself when this was not done or failed.
    [[nodiscard]] bool Open(const Survey& survey);
    // Appends the observation's entry, written but not yet flushed; the
    // ticket to wait on, 0 when it could not be written.
    std::uint64_t Append(const Survey& survey, int o);
    // Calls done once every entry up to ticket is on disk: done(false) when
    // the flush failed or ticket is 0. From the journal's thread, or at once.
    void WhenDurable(std::uint64_t ticket, Done done);
    // The same on the calling thread.
    [[nodiscard]] bool WaitDurable(std::uint64_t ticket);
    // The answer files hold every entry now: the journal starts over empty,
    // and whoever waits on an entry is told it is durable.
    [[nodiscard]] bool Reset(const Survey& survey);
    const std::string& Path() const { return path; }

    // Applies the entries of the file at path to the survey, in order; the
    // count applied. -1 when the file was written for another record layout
    // (the survey unchanged, the file left for whoever can read it).
    static int Replay(const std::string& path, Survey& survey);
    // Whether the file at path holds anything past its head (an entry, or
    // bytes of a torn one).
    static bool HoldsEntries(const std::string& path);
    // Whether a live journal (of this process or another) has the file at
    // path open: each holds a lock on it, which ends with its process.
    static bool IsHeld(const std::string& path);
    // Removes the file at path, durably: a journal found again after a crash
    // would replay its entries over whatever was saved since.
    [[nodiscard]] static bool Remove(const std::string& path);

private:
    bool OpenFile(const Survey& survey);
    void Run();

    std::string path;
    // Guards every field below.
    std::mutex lock;
    std::condition_variable wake;
    int fd = -1;
    std::size_t headerBytes = 0;
    std::uint64_t appended = 0; // tickets handed out
    std::uint64_t synced = 0;   // every ticket up to it is on disk
    std::vector<std::pair<std::uint64_t, Done>> waiting;
    bool stopping = false;
    std::thread thread;
};
