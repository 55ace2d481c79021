#include "core/io/DurableFile.h"

#include "core/io/FileSystem.h"
#include "core/text/String.h"
#include "core/time/Clock.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int LongestWait = 4000;

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link keeps pointing where it did: the file it names is the one replaced.
std::string ResolveLink(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The exclusive lock of an existing target, held while the new content is
// written; -1 with errno set when it cannot be had (ENOENT: no target).
int LockTarget(const std::string& path, int firstWait)
{
    for (int wait = firstWait;; wait *= 2)
    {
        int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct flock lock{};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fcntl(fd, F_OFD_SETLK, &lock) == 0 || errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP)
            return fd;
        int error = errno;
        close(fd);
        if ((error != EAGAIN && error != EACCES) || wait < 1 || wait > LongestWait)
        {
            errno = error == EAGAIN || error == EACCES ? EBUSY : error;
            return -1;
        }
        SleepMilliseconds(wait);
    }
}

bool SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot flush a folder; the rename itself still holds.
    bool synced = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    close(fd);
    return synced;
}

// Six letters or digits, as mkostemp puts in its names.
std::string RandomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    {
        struct timespec now{};
        (void)clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long long mixed = (static_cast<unsigned long long>(now.tv_nsec) * 2654435761u) ^
                                   (static_cast<unsigned long long>(getpid()) << 20);
        for (unsigned char& byte : bytes)
        {
            byte = static_cast<unsigned char>(mixed);
            mixed = (mixed >> 8) | (mixed << 56);
        }
    }
    std::string suffix;
    for (unsigned char byte : bytes)
        suffix += letters[byte % (sizeof letters - 1)];
    return suffix;
}

// The temporary file beside target, locked before any name shows it: a sweep
// of the leftovers of killed writers sees it only once it is held. The file
// is made without a name and then given one; where the folder's file system
// cannot make such a file, the name shows a moment before the lock.
int CreateLockedTemporary(const std::string& target, std::string& temporary)
{
    const std::string prefix = FolderOf(target) + "/." + NameOf(target) + ".";
    int fd = open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
    {
        (void)flock(fd, LOCK_EX | LOCK_NB);
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100; attempt++)
        {
            temporary = prefix + RandomSuffix();
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return fd;
            if (errno != EEXIST)
                break;
        }
        close(fd);
    }
    temporary = prefix + "XXXXXX";
    fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        temporary.clear();
        return -1;
    }
    (void)flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

mode_t NewFileMode(const std::string& target)
{
    struct stat info;
    if (stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

DurableFileWriter::~DurableFileWriter()
{
    Discard();
}

bool DurableFileWriter::Fail(int error)
{
    if (!failed)
        lastError = error;
    failed = true;
    return false;
}

bool DurableFileWriter::Open(const String& path, int firstWait)
{
    return OpenNative(ToNativePath(path), firstWait);
}

bool DurableFileWriter::OpenNative(const std::string& nativePath, int firstWait)
{
    return Start(nativePath, firstWait, true);
}

bool DurableFileWriter::OpenUnlocked(const String& path)
{
    return Start(ToNativePath(path), 0, false);
}

bool DurableFileWriter::Start(const std::string& nativePath, int firstWait, bool lockTarget)
{
    Discard();
    failed = false;
    lastError = 0;
    size = 0;
    target = ResolveLink(nativePath);
    if (lockTarget)
    {
        targetLock = LockTarget(target, firstWait);
        if (targetLock < 0 && errno != ENOENT)
            return Fail(errno);
    }
    // Held until the temporary name is gone: a sweep of the leftovers of
    // killed writers never takes a live writer's file.
    descriptor = CreateLockedTemporary(target, temporary);
    if (descriptor < 0)
    {
        int error = errno;
        Discard();
        return Fail(error);
    }
    if (fchmod(descriptor, NewFileMode(target)) != 0)
    {
        int error = errno;
        Discard();
        return Fail(error);
    }
    return true;
}

bool DurableFileWriter::Write(const void* bytes, std::size_t count)
{
    return WriteAt(size, bytes, count);
}

bool DurableFileWriter::WriteAt(std::int64_t offset, const void* bytes, std::size_t count)
{
    if (failed || descriptor < 0 || offset < 0 || offset > size)
        return Fail(EBADF);
    const char* at = static_cast<const char*>(bytes);
    while (count > 0)
    {
        ssize_t n = pwrite(descriptor, at, count, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        at += n;
        offset += n;
        count -= static_cast<std::size_t>(n);
    }
    if (offset > size)
        size = offset;
    return true;
}

bool DurableFileWriter::Commit()
{
    if (failed || descriptor < 0)
        return Fail(EBADF);
    if (fsync(descriptor) != 0)
    {
        const int error = errno;
        Discard();
        return Fail(error);
    }
    // Renamed while still open (and held), closed after.
    if (rename(temporary.c_str(), target.c_str()) != 0)
    {
        const int error = errno;
        Discard();
        return Fail(error);
    }
    temporary.clear();
    const bool closed = close(descriptor) == 0;
    descriptor = -1;
    bool synced = SyncFolder(FolderOf(target));
    int error = errno;
    Discard();
    if (!closed)
        return Fail(EIO);
    // The new content is in place; a folder that could not be flushed is
    // still reported, since the rename might not outlast a power cut.
    return synced || Fail(error);
}

void DurableFileWriter::Discard()
{
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
    if (!temporary.empty())
        unlink(temporary.c_str());
    temporary.clear();
    if (targetLock >= 0)
        close(targetLock);
    targetLock = -1;
}

bool WriteFileDurably(const String& path, const void* bytes, std::size_t size, int firstWait)
{
    DurableFileWriter writer;
    return writer.Open(path, firstWait) && writer.Write(bytes, size) && writer.Commit();
}

bool WriteNativeFileDurably(const std::string& nativePath, const void* bytes, std::size_t size, int firstWait)
{
    DurableFileWriter writer;
    return writer.OpenNative(nativePath, firstWait) && writer.Write(bytes, size) && writer.Commit();
}

bool AppendFileDurably(const String& path, const void* bytes, std::size_t size)
{
    return AppendNativeFileDurably(ToNativePath(path), bytes, size);
}

bool AppendNativeFileDurably(const std::string& nativePath, const void* bytes, std::size_t size)
{
    const std::string target = ResolveLink(nativePath);
    const int made = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made < 0 && errno != EEXIST)
        return false;
    if (made >= 0)
        close(made);
    // Held as a writer of the whole file holds it, so that a user who has it
    // open refuses the addition.
    const int fd = LockTarget(target, 1);
    if (fd < 0)
        return false;
    const char* at = static_cast<const char*>(bytes);
    bool written = lseek(fd, 0, SEEK_END) >= 0;
    while (written && size > 0)
    {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
        {
            at += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    written = written && (fdatasync(fd) == 0 || errno == EINVAL);
    written = close(fd) == 0 && written;
    // A file made here lasts only once its folder is on the disk too.
    return written && (made < 0 || SyncFolder(FolderOf(target)));
}

bool RemoveFileDurably(const String& path)
{
    const std::string native = ToNativePath(path);
    if (unlink(native.c_str()) != 0 && errno != ENOENT)
        return false;
    return SyncFolder(FolderOf(native));
}

bool RenameFileDurably(const String& from, const String& to)
{
    const std::string target = ToNativePath(to);
    return rename(ToNativePath(from).c_str(), target.c_str()) == 0 && SyncFolder(FolderOf(target));
}

namespace
{

// A name mkostemp gave for target: "." name "." and six characters.
bool IsTemporaryOf(const char* entry, const std::string& name)
{
    const std::size_t length = std::strlen(entry);
    return length == name.size() + 8 && entry[0] == '.' && std::strncmp(entry + 1, name.c_str(), name.size()) == 0 &&
           entry[name.size() + 1] == '.';
}

} // namespace

int RemoveDeadTemporaries(const String& path)
{
    const std::string target = ResolveLink(ToNativePath(path));
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir))
    {
        if (!IsTemporaryOf(entry->d_name, name))
            continue;
        const std::string leftover = folder + "/" + entry->d_name;
        const int fd = open(leftover.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat info{};
        // Removed while held here: no writer can take it in between.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            unlink(leftover.c_str()) == 0)
            removed++;
        close(fd);
    }
    closedir(dir);
    if (removed > 0)
        (void)SyncFolder(folder);
    return removed;
}
