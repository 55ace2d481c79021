/*
 * Replaces files through a temporary file that is flushed and then renamed over the target. Write
 * fills the temporary file on the calling thread and queues a job; a pool thread in Run takes it,
 * and Finish flushes, renames and has the folder flushed before done is called. The queue, the
 * active count and the stop flag share one lock, while folder flushes use another, so a slow flush
 * does not hold up new submissions.
 */
#include "web/http/DurableWriter.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0)
    {
        // A write may take only part of the bytes, so the loop advances by n and goes on with the
        // rest.
        const ssize_t n = write(fd, bytes, size);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// "/a/b" gives "/a", "/b" gives "/" and "b" gives ".", so the result can be opened as a folder in
// each case.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

} // namespace

DurableWriter::DurableWriter(std::size_t threads) : threadCount(threads > 0 ? threads : 1) {}

DurableWriter::~DurableWriter()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void DurableWriter::Write(const std::string& path, std::string_view bytes, std::function<void(bool)> done)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Job job;
    job.path = path;
    // The temporary file lies in the target's own folder because rename cannot move a file across
    // file systems. mkstemp replaces the six X in place, so job.temporary then holds the real
    // name.
    job.temporary = FolderOf(path) + "/" + TemporaryPrefix + name + ".XXXXXX";
    job.done = std::move(done);
    job.fd = mkstemp(job.temporary.data());
    // Failures up to the queueing call done on the calling thread, before Write returns; the
    // caller must not hold a lock that done takes.
    if (job.fd < 0)
        return job.done(false);
    // mkstemp creates the file readable by its owner only, and the rename would carry that mode to
    // the target.
    if (fchmod(job.fd, 0644) != 0 || !WriteAll(job.fd, bytes.data(), bytes.size()))
    {
        close(job.fd);
        unlink(job.temporary.c_str());
        return job.done(false);
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        // Threads start with the first write: most servers never take an upload.
        if (threads.empty())
            for (std::size_t i = 0; i < threadCount; ++i)
                threads.emplace_back(&DurableWriter::Run, this);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

bool DurableWriter::WriteFile(const std::string& path, std::string_view bytes)
{
    std::promise<bool> result;
    std::future<bool> outcome = result.get_future();
    Write(path, bytes, [&result](bool ok) { result.set_value(ok); });
    return outcome.get();
}

void DurableWriter::Drain()
{
    std::unique_lock<std::mutex> guard(lock);
    // An empty queue is not enough: a job already taken by a thread is counted in active until its
    // done has returned.
    idle.wait(guard, [this] { return jobs.empty() && active == 0; });
}

bool DurableWriter::Finish(Job& job)
{
    bool ok = fsync(job.fd) == 0;
    // close stands first in the expression so that the descriptor is released even when the flush
    // failed.
    ok = close(job.fd) == 0 && ok;
    ok = ok && rename(job.temporary.c_str(), job.path.c_str()) == 0;
    if (!ok)
    {
        unlink(job.temporary.c_str());
        return false;
    }
    // The rename itself is durable only once its folder is.
    return SyncFolderShared(FolderOf(job.path));
}

bool DurableWriter::SyncFolderShared(const std::string& folder)
{
    std::unique_lock<std::mutex> guard(folderLock);
    // The reference outlives the unlocked flush below: entries are not erased, and a rehash of the
    // map leaves its elements in place.
    FolderSync& state = folders[folder];
    const std::uint64_t ticket = ++state.requested;
    while (state.synced < ticket)
    {
        if (state.running)
        {
            folderSynced.wait(guard);
            continue;
        }
        // Every rename counted so far happened before this flush begins.
        state.running = true;
        // Suppose ticket 1 is being flushed when renames 2 and 3 arrive. They wait, since that
        // flush may miss them; then one of them flushes with covered = 3, and the other finds
        // synced = 3 and returns without a flush of its own.
        const std::uint64_t covered = state.requested;
        guard.unlock();
        const bool ok = SyncFolder(folder);
        guard.lock();
        state.running = false;
        state.synced = covered;
        state.lastOk = ok;
        folderSynced.notify_all();
    }
    return state.lastOk;
}

void DurableWriter::Run()
{
    std::unique_lock<std::mutex> guard(lock);
    for (;;)
    {
        // stopping ends a thread only once the queue is empty, so the destructor lets the queued
        // writes finish.
        wake.wait(guard, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty())
            return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        ++active;
        guard.unlock();
        const bool ok = Finish(job);
        // done runs without the lock, so it may submit another Write, but it must not call Drain,
        // which would wait for this very job.
        job.done(ok);
        guard.lock();
        --active;
        if (jobs.empty() && active == 0)
            idle.notify_all();
    }
}

// Must run before writes below folder begin, as it cannot tell an abandoned temporary file from
// one still being written.
std::size_t DurableWriter::RemoveLeftovers(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::size_t removed = 0;
    const std::string prefix = TemporaryPrefix;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, hence the separate is_symlink test.
        if (name.compare(0, prefix.size(), prefix) == 0 && it->is_regular_file(error) && !it->is_symlink(error) &&
            fs::remove(it->path(), error))
            ++removed;
    }
    return removed;
}
