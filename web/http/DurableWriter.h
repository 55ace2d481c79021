#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

// Whole-file replacement that survives a crash: the bytes go to a hidden
// temporary file beside the target, which is flushed to disk, renamed over the
// target, and the folder flushed. The flushes run on a small pool of threads
// so that many submissions at once are committed together by the file system:
// durability costs each one latency, not the server its throughput.
//
// Temporary files begin with TemporaryPrefix: hidden, so the static handler
// never serves them, and removed by RemoveLeftovers at start-up.
class DurableWriter
{
public:
    explicit DurableWriter(std::size_t threads = 32);
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    // Writes the temporary file now, then flushes and renames it on a pool
    // thread, which calls done(true) once the file is on disk under its name,
    // or done(false) after any failure (the target then is unchanged).
    void Write(const std::string& path, std::string_view bytes, std::function<void(bool)> done);
    // The same, waiting for the result on the calling thread.
    [[nodiscard]] bool WriteFile(const std::string& path, std::string_view bytes);
    // Waits until every submitted write has called its done.
    void Drain();

    static constexpr const char* TemporaryPrefix = ".upload-";
    // Deletes the temporary files left below folder by an interrupted run;
    // answers how many were removed. Links are not followed.
    static std::size_t RemoveLeftovers(const std::string& folder);

private:
    struct Job
    {
        int fd = -1;
        std::string temporary;
        std::string path;
        std::function<void(bool)> done;
    };

    void Run();
    bool Finish(Job& job);
    // Flushes a folder after a rename into it; renames that wait together
    // share one flush, started after the last of them.
    bool SyncFolderShared(const std::string& folder);

    struct FolderSync
    {
        std::uint64_t requested = 0; // renames that asked for a flush
        std::uint64_t synced = 0;    // of which the flushes done cover this many
        bool running = false;
        bool lastOk = true;
    };

    std::size_t threadCount;
    std::vector<std::thread> threads;
    // Guards jobs, active and stopping.
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    std::size_t active = 0;
    bool stopping = false;
    // Guards folders.
    std::mutex folderLock;
    std::condition_variable folderSynced;
    std::unordered_map<std::string, FolderSync> folders;
};
