#include "survey/answers/LockFileRoutines.h"

#include "core/io/File.h"
#include "core/io/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lock_file
{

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
    if (!lock.OpenReadWrite(path))
        return false;
    got = lock.Read(bytes, 2);
    return !lock.HasFailed();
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
    if (!path.Exists() || !lock.OpenReadWrite(path))
        return false;
    Identity now;
    return Identify(lock, now) && now == identity;
}

} // namespace lock_file
