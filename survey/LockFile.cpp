// The two-byte lock file beside the answers: open mode and user count.
#include "survey/AnswersFile.h"

#include "core/io/FileHandle.h"
#include "survey/Survey.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

constexpr int MaxUsers = 255;

// The file's identity: the inode, mixed with its creation time where the file
// system keeps one, since a deleted file's inode number is soon reused.
bool Identify(const FileHandle& file, std::uint64_t& device, std::uint64_t& inode)
{
    struct statx info{};
    if (statx(file.GetDescriptor(), "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0)
        return false;
    device = (static_cast<std::uint64_t>(info.stx_dev_major) << 32) | info.stx_dev_minor;
    inode = info.stx_ino;
    if (info.stx_mask & STATX_BTIME)
        inode ^= (static_cast<std::uint64_t>(info.stx_btime.tv_sec) * 1000000007u + info.stx_btime.tv_nsec) << 1;
    return true;
}

// The new bytes for a request, or false when it is refused.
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

} // namespace

bool Survey::LockFile(const File& file, int mode, bool takeOver)
{
    if (mode == 0)
        return true;
    if (mode != 1 && mode != 2)
        return false;
    File path = MakeLockPath(file);
    FileHandle lock;
    if (!lock.OpenReadWrite(path))
        return false;
    unsigned char bytes[2] = {0, 0};
    int got = lock.Read(bytes, 2);
    unsigned char result[2];
    if (lock.HasFailed() || !Grant(got, bytes, mode, takeOver, result))
        return false;
    if (lock.Seek(0) != 0 || lock.Write(result, 2) != 2 || lock.HasFailed())
        return false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    Identify(lock, device, inode);
    lock.Close();
    // A lock already held by this survey is released first: one survey counts once.
    if (!lockPath.IsEmpty())
        Unlock();
    lockPath = path;
    lockDevice = device;
    lockInode = inode;
    return true;
}

void Survey::Unlock()
{
    if (lockPath.IsEmpty())
        return;
    File path = lockPath;
    lockPath.Clear();
    std::uint64_t device = lockDevice;
    std::uint64_t inode = lockInode;
    lockDevice = lockInode = 0;
    // Only an existing file is opened: a release never creates a lock file.
    if (!path.Exists())
        return;
    FileHandle lock;
    if (!lock.OpenReadWrite(path))
        return;
    std::uint64_t nowDevice = 0;
    std::uint64_t nowInode = 0;
    if (!Identify(lock, nowDevice, nowInode) || nowDevice != device || nowInode != inode)
        return; // deleted and re-created by another user: not ours to count down
    unsigned char bytes[2] = {0, 0};
    if (lock.Read(bytes, 2) != 2 || bytes[1] == 0)
        return;
    bytes[1]--;
    if (lock.Seek(0) == 0)
        (void)lock.Write(bytes, 2);
}
