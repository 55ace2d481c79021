/*
 * Serves regular files by path from a map of CachedFile objects, loading a file when it has no
 * entry or its entry no longer matches the disk. Open looks at the path, compares the look with
 * the entry through SameFile and calls Load on a mismatch. The lock covers the map alone: files
 * are handed out as shared pointers to const, so a reply can go on reading one that has since left
 * the map.
 */
#include "web/http/static/StaticFileCache.h"

#include "web/http/HttpDate.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CachedFile::~CachedFile()
{
    if (fd >= 0)
        close(fd);
}

long CachedFile::ReadAt(std::size_t offset, char* buffer, std::size_t count) const
{
    if (offset >= size)
        return 0;
    // The test above keeps this subtraction from wrapping. With size 100, offset 90 and count 64,
    // 10 bytes are copied.
    if (count > size - offset)
        count = size - offset;
    if (InMemory())
    {
        bytes.copy(buffer, count, offset);
        return static_cast<long>(count);
    }
    for (;;)
    {
        // pread takes its own offset and leaves the descriptor's position alone, so replies
        // sharing this file do not disturb each other.
        const ssize_t n = pread(fd, buffer, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<long>(n);
    }
}

namespace
{

bool SameFile(const CachedFile& file, const FileLook& look, std::uint64_t device, std::uint64_t inode,
              std::int64_t modifiedNs)
{
    return look.device == device && look.inode == inode && look.size == file.Size() &&
           look.modified == file.Modified() && look.modifiedNs == modifiedNs;
}

bool ReadWhole(int fd, std::string& bytes, std::size_t size)
{
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size)
    {
        const ssize_t n = pread(fd, bytes.data() + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file is now shorter than the size fstat gave; failing here keeps
        // Content-length from announcing bytes that are not held.
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::shared_ptr<const CachedFile> StaticFileCache::Open(const std::string& path, std::string_view contentType,
                                                        Found* found, const FileLook* known)
{
    const FileLook info = known != nullptr && known->kind != FileLook::Kind::Link ? *known : LookAt(path.c_str(), true);
    if (found != nullptr)
        *found = info.kind == FileLook::Kind::Nothing  ? Found::Nothing
                 : info.kind == FileLook::Kind::Folder ? Found::Folder
                 : info.kind == FileLook::Kind::File   ? Found::File
                                                        : Found::Other;
    if (info.kind != FileLook::Kind::File)
    {
        // Gone: its open file must not keep the disk space.
        std::lock_guard<std::mutex> guard(lock);
        entries.erase(path);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto entry = entries.find(path);
        if (entry != entries.end())
        {
            const CachedFile& file = *entry->second;
            if (SameFile(file, info, file.device, file.inode, file.modifiedNs))
                return entry->second;
            entries.erase(entry);
        }
    }
    // Loaded without the lock, so a slow disk does not hold up requests for other files. Two
    // threads may load the same path at once: the later store replaces the earlier one, and each
    // caller keeps its own result.
    std::shared_ptr<const CachedFile> loaded = Load(path, contentType);
    if (loaded == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    // Full: start again rather than keep a list of uses on the fast path.
    if (entries.size() >= maxEntries)
        entries.clear();
    entries[path] = loaded;
    return loaded;
}

std::shared_ptr<const CachedFile> StaticFileCache::Load(const std::string& path, std::string_view contentType)
{
    std::shared_ptr<CachedFile> file(new CachedFile());
    file->fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    // fstat asks the open descriptor, so the size and identity recorded belong to the file really
    // opened, even if the path was replaced after the look. On an early return the destructor
    // closes the descriptor.
    if (file->fd < 0 || fstat(file->fd, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    file->size = static_cast<std::size_t>(info.st_size);
    file->modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    file->modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    file->device = static_cast<std::uint64_t>(info.st_dev);
    file->inode = static_cast<std::uint64_t>(info.st_ino);
    if (file->size > 0 && file->size <= InMemoryBytes)
    {
        if (!ReadWhole(file->fd, file->bytes, file->size))
            return nullptr;
        // Its bytes are here: only large files hold a descriptor.
        close(file->fd);
        // Stops the destructor from closing this number again, when it may already belong to
        // another file.
        file->fd = -1;
    }
    if (!contentType.empty())
        file->headFields.append("Content-type: ").append(contentType).append("\r\n");
    file->headFields += "Content-length: " + std::to_string(file->size) + "\r\n";
    file->headFields += "Last-Modified: " + FormatHttpDate(file->modified) + "\r\n";
    return file;
}

std::size_t StaticFileCache::Count()
{
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}
