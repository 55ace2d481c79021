/*
 * Turns access, sharing and disposition requests into open, fcntl and ftruncate calls on one Linux
 * descriptor, then moves bytes through it. OpenRead, OpenReadWrite and Create go through Open,
 * which opens, checks, locks and only then empties a file; OpenUnlocked does without the lock and
 * the retries. ReadBlock and WriteAll cut large blocks into pieces for Read and Write. These
 * methods share the descriptor and a sticky failure flag, both reset by Close, and the error of
 * the last open.
 */
#include "core/io/FileHandle.h"

#include "core/io/FileSystem.h"
#include "core/text/String.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int LongestLockWait = 4000;

int OpenFlags(FileHandle::Access access, FileHandle::Disposition disposition)
{
    // Programs started with exec do not inherit the descriptor, which would otherwise keep the
    // file and its lock alive after Close.
    int flags = O_CLOEXEC;
    // Compared as a whole value first: AccessReadWrite is 3, so the bit test for AccessWrite below
    // would match it too and open it write-only.
    if (access == FileHandle::AccessReadWrite)
        flags |= O_RDWR;
    else if (access & FileHandle::AccessWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (disposition)
    {
    case FileHandle::OpenExisting:
    case FileHandle::TruncateExisting:
        break;
    case FileHandle::OpenAlways:
    case FileHandle::CreateAlways:
        // Never O_TRUNC: the file is emptied only once its lock is held.
        flags |= O_CREAT;
        break;
    case FileHandle::CreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    }
    return flags;
}

// The lock that stands for the sharing mode: a writer that lets nobody else
// write holds the whole file alone; everyone else shares it for reading, which
// still refuses an exclusive holder.
short LockType(FileHandle::Access access, FileHandle::Sharing sharing)
{
    bool writes = (access & FileHandle::AccessWrite) != 0;
    bool reads = (access & FileHandle::AccessRead) != 0;
    if (writes && !(sharing & FileHandle::ShareWrite))
        return F_WRLCK;
    if (reads)
        return F_RDLCK;
    // Reached by a writer that shares writing: a read lock needs a descriptor open for reading,
    // which a write-only one is not.
    return F_UNLCK;
}

enum class LockResult { Held, Refused, Failed };

LockResult LockWholeFile(int fd, short type)
{
    if (type == F_UNLCK)
        return LockResult::Held;
    // The zeroed l_pid matters: F_OFD_SETLK refuses any other value with EINVAL, which is taken
    // below for a file system without locks.
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    // The lock belongs to the open file description, not to the process, so closing another
    // descriptor of the same file does not drop it.
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return LockResult::Held;
    if (errno == EAGAIN || errno == EACCES)
        return LockResult::Refused;
    // A file system without locks (some network or user-space mounts) still
    // reads and writes; it only cannot keep users apart.
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP)
        return LockResult::Held;
    return LockResult::Failed;
}
}

FileHandle::~FileHandle()
{
    Close();
}

void FileHandle::Close()
{
    if (handle >= 0)
        close(handle);
    handle = -1;
    failed = false;
}

bool FileHandle::Open(const String& path, Access access, Sharing sharing, Disposition disposition, int firstWait)
{
    Close();
    lastError = 0;
    std::string native = ToNativePath(path);
    int flags = OpenFlags(access, disposition);
    short lockType = LockType(access, sharing);
    bool truncate = disposition == CreateAlways || disposition == TruncateExisting;
    // With a firstWait of 1, twelve refusals are followed by sleeps of 1 to 2048 ms, 4095 ms
    // together; a thirteenth finds wait at 4096, above LongestLockWait, and ends with EBUSY.
    for (int wait = firstWait;; wait *= 2)
    {
        int fd = open(native.c_str(), flags, 0666);
        if (fd < 0)
        {
            lastError = errno;
            failed = true;
            return false;
        }
        struct stat info;
        // Opening a folder for reading succeeds on Linux, so it is turned away here as EISDIR
        // instead of at the first read.
        int statResult = fstat(fd, &info);
        if (statResult != 0 || S_ISDIR(info.st_mode))
        {
            lastError = statResult != 0 ? errno : EISDIR;
            close(fd);
            failed = true;
            return false;
        }
        LockResult lock = LockWholeFile(fd, lockType);
        if (lock == LockResult::Held)
        {
            if (truncate && ftruncate(fd, 0) != 0)
            {
                lastError = errno;
                close(fd);
                failed = true;
                return false;
            }
            handle = fd;
            return true;
        }
        // Saved before close, which may change errno.
        int error = errno;
        close(fd);
        if (lock == LockResult::Failed || wait < 1 || wait > LongestLockWait)
        {
            lastError = lock == LockResult::Failed ? error : EBUSY;
            failed = true;
            return false;
        }
        SleepMilliseconds(wait);
    }
}

bool FileHandle::Flush()
{
    if (handle < 0 || failed)
        return false;
    // EINVAL means the descriptor is of a kind that cannot be synchronised, such as a pipe, and
    // does not count as a failure.
    if (fdatasync(handle) == 0 || errno == EINVAL)
        return true;
    failed = true;
    return false;
}

bool FileHandle::OpenRead(const String& path, int firstWait)
{
    return Open(path, AccessRead, ShareRead, OpenExisting, firstWait);
}

bool FileHandle::OpenReadWrite(const String& path, int firstWait)
{
    return Open(path, AccessReadWrite, ShareNone, OpenAlways, firstWait);
}

bool FileHandle::OpenUnlocked(const String& path)
{
    Close();
    lastError = 0;
    const int fd = open(ToNativePath(path).c_str(), OpenFlags(AccessReadWrite, OpenAlways), 0666);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))
    {
        lastError = fd < 0 ? errno : EISDIR;
        if (fd >= 0)
            close(fd);
        failed = true;
        return false;
    }
    handle = fd;
    return true;
}

bool FileHandle::Create(const String& path, int firstWait)
{
    return Open(path, AccessWrite, ShareNone, CreateAlways, firstWait);
}

// Loops because the system may return fewer bytes than asked before the end. An error gives 0 even
// when earlier turns filled part of the buffer, so callers tell it from the end of the file by
// HasFailed.
int FileHandle::Read(void* buffer, int n)
{
    if (failed || n <= 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    int done = 0;
    while (done < n)
    {
        ssize_t got = read(handle, out + done, static_cast<size_t>(n - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            failed = true;
            return 0;
        }
        if (got == 0)
            break;
        done += static_cast<int>(got);
    }
    return done;
}

int FileHandle::Write(const void* buffer, int n)
{
    if (failed || n <= 0)
        return 0;
    const char* in = static_cast<const char*>(buffer);
    int done = 0;
    while (done < n)
    {
        ssize_t put = write(handle, in + done, static_cast<size_t>(n - done));
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure too, as repeating it might never end.
        if (put <= 0)
        {
            failed = true;
            return 0;
        }
        done += static_cast<int>(put);
    }
    return done;
}

std::size_t FileHandle::ReadBlock(void* buffer, std::size_t size)
{
    constexpr std::size_t Piece = std::size_t(1) << 30; // a Read takes an int
    char* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size)
    {
        const int n = static_cast<int>(size - done > Piece ? Piece : size - done);
        const int got = Read(out + done, n);
        done += static_cast<std::size_t>(got);
        // A short piece means the end or an error. As Read gives 0 on error, the total then counts
        // only the whole pieces before it.
        if (got < n)
            break;
    }
    return done;
}

bool FileHandle::WriteAll(const void* buffer, std::size_t size)
{
    constexpr std::size_t Piece = std::size_t(1) << 30; // a Write takes an int
    const char* in = static_cast<const char*>(buffer);
    while (size > 0)
    {
        const int n = static_cast<int>(size > Piece ? Piece : size);
        if (Write(in, n) != n)
            return false;
        in += n;
        size -= static_cast<std::size_t>(n);
    }
    // An empty block skips the loop, so an earlier failure is still reported here.
    return !failed;
}

// A negative position fails without reaching lseek. The call that fails returns -1 but later ones
// 0, so a caller that seeks to 0 must look at the flag as well.
std::int64_t FileHandle::Seek(std::int64_t position)
{
    if (failed)
        return 0;
    off_t at = position < 0 ? -1 : lseek(handle, static_cast<off_t>(position), SEEK_SET);
    if (at < 0)
    {
        failed = true;
        return -1;
    }
    return at;
}

std::int64_t FileHandle::GetPosition()
{
    if (failed)
        return 0;
    off_t at = lseek(handle, 0, SEEK_CUR);
    if (at < 0)
    {
        failed = true;
        return 0;
    }
    return at;
}

std::int64_t FileHandle::GetSize() const
{
    struct stat info;
    if (failed || handle < 0 || fstat(handle, &info) != 0)
        return 0;
    return info.st_size;
}

DateTime FileHandle::GetModificationTime() const
{
    struct stat info;
    std::tm local{};
    if (handle < 0 || fstat(handle, &info) != 0 || localtime_r(&info.st_mtime, &local) == nullptr)
        return DateTime();
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024. A leap second,
    // 60, is stored as 59.
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec > 59 ? 59 : local.tm_sec);
}
