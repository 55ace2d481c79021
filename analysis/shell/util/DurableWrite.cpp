/*
 * Writes a file through a temporary one: WriteFileDurably fills it with WriteAllBytes, renames it
 * over the target, then has SyncFolder flush the folder FolderOf names.
 */
#include "analysis/shell/util/DurableWrite.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorin
{

namespace
{

bool WriteAllBytes(int fd, const char* data, std::size_t size)
{
    // write may take only part of the bytes, so data and size move on by n until none are left; an
    // interrupted call is repeated.
    while (size > 0)
    {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileDurably(const std::string& nativePath, const char* data, std::size_t size, unsigned mode)
{
    struct stat existing{};
    if (::stat(nativePath.c_str(), &existing) == 0)
        mode = existing.st_mode & 07777;
    const std::string folder = FolderOf(nativePath);
    // rename works only within one file system, hence the target's own folder.
    std::string temp = folder + "/.qvnXXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAllBytes(fd, data, size) && ::fsync(fd) == 0;
    // close comes first in the expression so that fd is closed even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.c_str(), nativePath.c_str()) == 0;
    if (!ok)
    {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

} // namespace quorin
