// The two-byte lock file beside the answers: open mode and user count.
#include "survey/answers/AnswersFile.h"

#include "core/io/FileHandle.h"
#include "survey/answers/LockFileRoutines.h"
#include "survey/Survey.h"

#include <memory>

using lock_file::Grant;

bool Survey::LockFile(const File& file, int mode, bool takeOver)
{
    if (mode == 0)
        return true;
    if (mode != 1 && mode != 2)
        return false;
    File path = MakeLockPath(file);
    FileHandle own;
    FileHandle* lent = lentLock != nullptr && path.Compare(lentLockPath, true) == 0 ? lentLock : nullptr;
    lentLock = nullptr;
    FileHandle& lock = lent != nullptr ? *lent : own;
    // Taken or refused, a lent content goes with this call, as an own one does.
    struct CloseAtEnd
    {
        FileHandle& handle;
        ~CloseAtEnd() { handle.Close(); }
    } closing{lock};
    unsigned char bytes[2] = {0, 0};
    int got = 0;
    if (lent != nullptr ? !lock.IsOpen() || !lock_file::ReadCounted(lock, bytes, got)
                        : !lock_file::OpenAndRead(lock, path, bytes, got))
        return false;
    unsigned char result[2];
    if (!Grant(got, bytes, mode, takeOver, result))
        return false;
    // The mark is taken before the count is written, both while the content
    // is locked: a peer never sees the count without its live holder.
    auto holder = std::make_unique<lock_file::Holder>();
    if (!holder->Take(path) || !lock_file::WriteBytes(lock, result))
        return false;
    lock_file::Identity identity;
    (void)lock_file::Identify(lock, identity);
    lock.Close();
    // A lock already held by this survey is released first: one survey counts once.
    if (!lockPath.IsEmpty())
        Unlock();
    lockPath = path;
    lockHolder = std::move(holder);
    lockDevice = identity.device;
    lockInode = identity.inode;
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
    // The mark goes last, once the count is down, whatever becomes of the file.
    std::unique_ptr<lock_file::Holder> holder = std::move(lockHolder);
    FileHandle lock;
    // Deleted and re-created by another user: not ours to count down.
    if (!lock_file::OpenIfSame(lock, path, lock_file::Identity{device, inode}))
        return;
    unsigned char bytes[2] = {0, 0};
    int got = 0;
    if (!lock_file::ReadCounted(lock, bytes, got) || got != 2 || bytes[1] == 0)
        return;
    bytes[1]--;
    // The last user takes the file away, so that a closed survey leaves no
    // trace beside it; the removal happens under the lock that a peer's open waits for.
    if (bytes[1] == 0)
    {
        (void)path.Delete();
        return;
    }
    (void)lock_file::WriteBytes(lock, bytes);
}

void Survey::LendLockContent(FileHandle* content, const File& path)
{
    lentLock = content;
    lentLockPath = path;
}
