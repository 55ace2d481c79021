#include "survey/answers/LockFileRoutines.h"

#include "core/io/File.h"
#include "core/io/FileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace lock_file
{

namespace
{

// The users' marks lie past the two bytes of content, one byte each; a lock
// beyond the end of a file leaves its size alone.
constexpr off_t FirstMark = 64;
constexpr int LongestWait = 2048;

struct flock Range(short type, off_t start, off_t length)
{
    struct flock range{};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    return range;
}

bool LocksUnsupported(int error) { return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP; }

// The two bytes of content for this handle alone, retried while a peer updates
// them (an update lasts a moment): about 4 s as for any shared file.
bool LockContent(FileHandle& lock)
{
    for (int wait = 1;; wait *= 2)
    {
        struct flock range = Range(F_WRLCK, 0, 2);
        if (fcntl(lock.GetDescriptor(), F_OFD_SETLK, &range) == 0)
            return true;
        if (LocksUnsupported(errno))
            return true;
        if ((errno != EAGAIN && errno != EACCES) || wait > LongestWait)
            return false;
        const struct timespec pause{wait / 1000, (wait % 1000) * 1000000L};
        nanosleep(&pause, nullptr);
    }
}

// Whether the open file is still the one at path: the last user deletes the
// file under its lock, so a peer that waited for that lock holds a file gone.
bool StillAtPath(const FileHandle& lock, const File& path)
{
    struct stat open{}, named{};
    return fstat(lock.GetDescriptor(), &open) == 0 && stat(path.GetText(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool OpenForUpdate(FileHandle& lock, const File& path)
{
    for (int attempt = 0; attempt < 8; attempt++)
    {
        if (!lock.OpenUnlocked(path))
            return false;
        if (!LockContent(lock))
        {
            lock.Close();
            return false;
        }
        if (StillAtPath(lock, path))
            return true;
        lock.Close();
    }
    return false;
}

} // namespace

bool Identify(const FileHandle& file, Identity& identity)
{
    struct statx info{};
    if (statx(file.GetDescriptor(), "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0)
        return false;
    identity.device = (static_cast<std::uint64_t>(info.stx_dev_major) << 32) | info.stx_dev_minor;
    identity.inode = info.stx_ino;
    if (info.stx_mask & STATX_BTIME)
        identity.inode ^=
            (static_cast<std::uint64_t>(info.stx_btime.tv_sec) * 1000000007u + info.stx_btime.tv_nsec) << 1;
    return true;
}

bool Grant(int got, const unsigned char* bytes, int mode, bool takeOver, unsigned char* result)
{
    result[0] = static_cast<unsigned char>(mode);
    if (got == 0 || (got >= 2 && bytes[1] == 0))
    {
        result[1] = 1;
        return true;
    }
    if (got < 2 || bytes[0] != mode)
        return false;
    if (mode == 2)
    {
        if (!takeOver)
            return false;
        result[1] = 1;
        return true;
    }
    // The count has one byte: a further user past the limit is refused.
    if (bytes[1] >= MaxUsers)
        return false;
    result[1] = static_cast<unsigned char>(bytes[1] + 1);
    return true;
}

bool OpenAndRead(FileHandle& lock, const File& path, unsigned char* bytes, int& got)
{
    bytes[0] = bytes[1] = 0;
    got = 0;
    return OpenForUpdate(lock, path) && ReadCounted(lock, bytes, got);
}

bool ReadCounted(FileHandle& lock, unsigned char* bytes, int& got)
{
    bytes[0] = bytes[1] = 0;
    got = lock.Seek(0) == 0 ? lock.Read(bytes, 2) : 0;
    if (lock.HasFailed())
        return false;
    // Users counted but gone (killed, crashed) no longer count.
    const int live = LiveHolders(lock);
    if (got >= 2 && live >= 0 && bytes[1] > live)
        bytes[1] = static_cast<unsigned char>(live);
    return true;
}

bool WriteBytes(FileHandle& lock, const unsigned char* bytes)
{
    if (lock.Seek(0) != 0 || lock.Write(bytes, 2) != 2 || lock.HasFailed())
        return false;
    // A longer file (another program's) would not read as this lock.
    return lock.GetSize() <= 2 || ftruncate(lock.GetDescriptor(), 2) == 0;
}

bool OpenIfSame(FileHandle& lock, const File& path, const Identity& identity)
{
    // Only an existing file is opened: a release never creates a lock file.
    if (!path.Exists() || !OpenForUpdate(lock, path))
        return false;
    Identity now;
    return Identify(lock, now) && now == identity;
}

int LiveHolders(const FileHandle& lock)
{
    int live = 0;
    for (int mark = 0; mark < MaxUsers; mark++)
    {
        struct flock probe = Range(F_WRLCK, FirstMark + mark, 1);
        if (fcntl(lock.GetDescriptor(), F_OFD_GETLK, &probe) != 0)
            return -1;
        live += probe.l_type != F_UNLCK ? 1 : 0;
    }
    return live;
}

bool Holder::Take(const File& path)
{
    Release();
    if (!handle.OpenUnlocked(path))
        return false;
    for (int mark = 0; mark < MaxUsers; mark++)
    {
        struct flock range = Range(F_WRLCK, FirstMark + mark, 1);
        if (fcntl(handle.GetDescriptor(), F_OFD_SETLK, &range) == 0)
            return true;
        if (LocksUnsupported(errno))
            return true; // nothing to hold: the count alone keeps users apart
    }
    handle.Close();
    return false;
}

void Holder::Release() { handle.Close(); }

} // namespace lock_file
