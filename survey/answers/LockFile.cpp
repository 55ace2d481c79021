// The two-byte lock file beside the answers: open mode and user count.
#include "survey/answers/AnswersFile.h"

#include "core/io/FileHandle.h"
#include "survey/answers/LockFileRoutines.h"
#include "survey/Survey.h"


using lock_file::Grant;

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
    lock_file::Identity identity;
    (void)lock_file::Identify(lock, identity);
    lock.Close();
    // A lock already held by this survey is released first: one survey counts once.
    if (!lockPath.IsEmpty())
        Unlock();
    lockPath = path;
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
    // Only an existing file is opened: a release never creates a lock file.
    if (!path.Exists())
        return;
    FileHandle lock;
    if (!lock.OpenReadWrite(path))
        return;
    lock_file::Identity now;
    if (!lock_file::Identify(lock, now) || now.device != device || now.inode != inode)
        return; // deleted and re-created by another user: not ours to count down
    unsigned char bytes[2] = {0, 0};
    if (lock.Read(bytes, 2) != 2 || bytes[1] == 0)
        return;
    bytes[1]--;
    // The last user takes the file away, so that a closed survey leaves no
    // trace beside it; the removal happens under the lock that a peer's open waits for.
    if (bytes[1] == 0)
    {
        (void)path.Delete();
        return;
    }
    if (lock.Seek(0) == 0)
        (void)lock.Write(bytes, 2);
}
