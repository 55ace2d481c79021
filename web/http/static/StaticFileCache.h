#pragma once

#include "web/http/static/FileLook.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// One static file held open with the head fields of its reply. Small files
// also keep their bytes, so that head and body leave in one write.
class CachedFile
{
public:
    ~CachedFile();
    CachedFile(const CachedFile&) = delete;
    CachedFile& operator=(const CachedFile&) = delete;

    // Open only for a file too large to be held in memory.
    int Fd() const { return fd; }
    std::size_t Size() const { return size; }
    std::int64_t Modified() const { return modified; }
    // "Content-type", "Content-length" and "Last-Modified", each ending in CR LF.
    const std::string& HeadFields() const { return headFields; }
    // The whole content when the file is small, else empty.
    const std::string& Bytes() const { return bytes; }
    bool InMemory() const { return size == 0 || !bytes.empty(); }
    // Copies up to count bytes from offset; the number copied, -1 on a read error.
    long ReadAt(std::size_t offset, char* buffer, std::size_t count) const;

private:
    friend class StaticFileCache;
    CachedFile() = default;

    int fd = -1;
    std::size_t size = 0;
    std::int64_t modified = 0; // seconds since 1970, UTC
    // What tells that the file on disk is still this one.
    std::uint64_t device = 0, inode = 0;
    std::int64_t modifiedNs = 0;
    std::string headFields;
    std::string bytes;
};

// A small cache of open static files and their head fields, checked against
// the file's modification time, size and identity on every use, so that a
// page changed on disk is served new at once. Its own lock only: the static
// path never takes the server's.
class StaticFileCache
{
public:
    explicit StaticFileCache(std::size_t maxEntries = 256) : maxEntries(maxEntries) {}

    // What a path names, as the one look at it that Open takes tells.
    enum class Found
    {
        Nothing,
        Folder,
        File,
        Other,
    };

    // The file at path (a system path), opened or taken from the cache; null
    // when it is no regular file or cannot be opened or read. contentType is
    // the type for its head (empty: none). found, when given, receives what
    // the path names. known, when given, is a look at path just taken that
    // followed its links (or found none): it stands for the cache's own.
    std::shared_ptr<const CachedFile> Open(const std::string& path, std::string_view contentType,
                                           Found* found = nullptr, const FileLook* known = nullptr);

    std::size_t Count();

    // Files up to this size keep their bytes in memory.
    static constexpr std::size_t InMemoryBytes = 64 * 1024;

private:
    std::shared_ptr<const CachedFile> Load(const std::string& path, std::string_view contentType);

    std::size_t maxEntries;
    // Guards entries.
    std::mutex lock;
    std::unordered_map<std::string, std::shared_ptr<const CachedFile>> entries;
};
