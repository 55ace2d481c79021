/*
 * Treats paths first as text and then as places on the disk. Normalize brings a path to one
 * absolute form, and the containment tests compare such forms component by component; IsInside
 * then repeats the comparison with symbolic links resolved. Conversion to the system's bytes is a
 * separate step, and the functions that read attributes, create folders or append pass their path
 * to the system as given.
 */
#include "core/io/PosixFiles.h"

#include "core/text/String.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string_view>
#include <utility>
#include <vector>

namespace posix_files
{

// Resolves a path whose last parts may not exist yet, by moving names from its end to rest until
// realpath succeeds. If /a/link leads to /b and new is missing, /a/link/new/x gives rest "new/x"
// and the result /b/new/x. When no part resolves, the answer is the textual normal form.
std::string ResolveLinks(const std::string& path)
{
    std::string existing = path;
    std::string rest;
    for (;;)
    {
        char resolved[PATH_MAX];
        if (realpath(existing.c_str(), resolved) != nullptr)
        {
            std::string result = resolved;
            if (!rest.empty())
                result = Normalize(result + "/" + rest);
            return result;
        }
        const std::size_t slash = existing.find_last_of('/');
        if (slash == std::string::npos || existing == "/")
            return Normalize(path);
        rest = existing.substr(slash + 1) + (rest.empty() ? "" : "/" + rest);
        existing = slash == 0 ? "/" : existing.substr(0, slash);
    }
}

// Expects both paths in normal form. The "/" required right after the folder's name keeps /srv/ab
// out of /srv/a, while /srv/a/b is inside; the folder itself counts as inside too.
bool LexicallyInside(const std::string& folder, const std::string& path)
{
    if (path == folder)
        return true;
    // The root already ends with its "/", so the general test would look for a second one and
    // refuse /a.
    if (folder == "/")
        return !path.empty() && path[0] == '/';
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

namespace
{

bool IsAscii(std::string_view path)
{
    // The bytes are taken as unsigned: where char is signed, none would ever reach 0x80.
    for (unsigned char c : path)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

std::string ToOsPath(std::string path)
{
    if (IsAscii(path))
        return path;
    const String converted = String::FromBytes(path.data(), static_cast<int>(path.size())).ToUTF8();
    return std::string(converted.GetText(), static_cast<std::size_t>(converted.GetLength()));
}

// The result refers either to path or to storage, so both must outlive it; storage is left
// untouched when no conversion is needed.
const std::string& OsForm(const std::string& path, std::string& storage)
{
    if (IsAscii(path))
        return path;
    storage = ToOsPath(path);
    return storage;
}

namespace
{

// Calls visit with each part of path between its "/" (empty ones too), in
// order, while it answers true; false when it stopped the walk.
template <class Visit>
bool ForEachPart(std::string_view path, std::size_t start, Visit&& visit)
{
    // Equality is let through so that the empty part after a final "/" is visited too: for "/a/"
    // from 1 the parts are "a" and "", which makes IsNormal refuse it.
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (!visit(path.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

// Absolute, without an empty, "." or ".." component and without a final "/":
// what Normalize gives back unchanged.
bool IsNormal(std::string_view path)
{
    if (path.empty() || path[0] != '/')
        return false;
    return path.size() == 1 || ForEachPart(path, 1, [](std::string_view part) {
               return !part.empty() && part != "." && part != "..";
           });
}

} // namespace

const std::string& NormalForm(const std::string& path, std::string& storage)
{
    if (IsNormal(path))
        return path;
    storage = Normalize(path);
    return storage;
}

const std::string& NormalOsForm(const std::string& path, std::string& storage)
{
    if (IsNormal(path) && IsAscii(path))
        return path;
    storage = ToOsPath(Normalize(path));
    return storage;
}

// Works on the text alone: ".." removes the name before it, even if that is a link, and is dropped
// at the root. "a/./b//../c" becomes "/a/c", so a relative path also comes out absolute.
std::string Normalize(std::string path)
{
    // Most paths are normal already (every request's is checked several times).
    if (IsNormal(path))
        return path;
    // These views point into path, which must stay unchanged until result is built.
    std::vector<std::string_view> parts;
    (void)ForEachPart(path, 0, [&parts](std::string_view part) {
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        return true;
    });
    std::string result;
    result.reserve(path.size() + 1);
    for (const std::string_view part : parts)
    {
        result += '/';
        result.append(part);
    }
    return result.empty() ? std::string("/") : result;
}

std::string MakeAbsolute(const std::string& folder, const std::string& relative)
{
    if (!relative.empty() && relative[0] == '/')
        return Normalize(relative);
    std::string joined;
    joined.reserve(folder.size() + 1 + relative.size());
    joined.append(folder).append(1, '/').append(relative);
    return Normalize(std::move(joined));
}

bool IsInside(const std::string& folder, const std::string& path)
{
    const std::string base = Normalize(folder);
    if (!LexicallyInside(base, Normalize(path)))
        return false;
    // The textual test passed, but a link below the folder may lead elsewhere. The folder is
    // resolved as well, since it may itself be reached through a link.
    return LexicallyInside(ResolveLinks(base), ResolveLinks(Normalize(path)));
}

bool HasHiddenComponent(const std::string& folder, const std::string& path)
{
    std::string baseStorage, fullStorage;
    const std::string& base = NormalForm(folder, baseStorage);
    const std::string& full = NormalForm(path, fullStorage);
    if (!LexicallyInside(base, full) || full == base)
        return false;
    // Starts at the "/" that follows the folder, so dots in the folder's own path do not count.
    std::size_t position = base == "/" ? 0 : base.size();
    while (position < full.size())
    {
        if (full[position] == '/' && position + 1 < full.size() && full[position + 1] == '.')
            return true;
        ++position;
    }
    return false;
}

Attributes Read(const std::string& path)
{
    Attributes attributes;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return attributes;
    attributes.kind = S_ISDIR(info.st_mode) ? Kind::Folder : Kind::File;
    attributes.size = static_cast<std::int64_t>(info.st_size);
    attributes.modified = static_cast<std::int64_t>(info.st_mtime);
    return attributes;
}

// A dot before the last "/" belongs to a folder name: "/a.d/b" has no extension, "b.tar.gz" has
// "gz". The view is valid only as long as the caller's characters.
std::string_view ExtensionOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

std::string Extension(const std::string& path) { return std::string(ExtensionOf(path)); }

std::string WithoutExtension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

std::string Directory(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool CreateDirectories(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const std::string parent = Directory(path);
    // Parents are made first; the recursion ends at an existing ancestor, at an empty parent or at
    // "/", which is its own parent.
    if (!parent.empty() && parent != path && !CreateDirectories(parent))
        return false;
    if (mkdir(path.c_str(), 0777) == 0)
        return true;
    // Another process may have made the folder since the first stat; that counts as success, a
    // file of that name does not.
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool AppendToFile(const std::string& path, const std::string& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    bool ok = true;
    while (ok && size > 0)
    {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes ends the loop as a failure, as retrying could go on forever.
        ok = n > 0;
        if (ok)
        {
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    // The close comes first in the test so that it runs after a failed write too. Bytes written
    // before a failure stay in the file.
    return close(fd) == 0 && ok;
}

} // namespace posix_files
