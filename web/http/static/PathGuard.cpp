#include "web/http/static/PathGuard.h"

#include "core/io/PosixFiles.h"

#include <sys/stat.h>

std::string PathGuard::ResolvedFolder(const std::string& folder)
{
    struct stat info;
    const bool exists = stat(folder.c_str(), &info) == 0;
    const std::int64_t modified = exists ? static_cast<std::int64_t>(info.st_mtim.tv_sec) : -1;
    const std::int64_t modifiedNs = exists ? static_cast<std::int64_t>(info.st_mtim.tv_nsec) : -1;
    std::lock_guard<std::mutex> guard(lock);
    Resolved& entry = folders[folder];
    if (entry.path.empty() || entry.modified != modified || entry.modifiedNs != modifiedNs)
    {
        entry.path = posix_files::ResolveLinks(folder);
        entry.modified = modified;
        entry.modifiedNs = modifiedNs;
    }
    return entry.path;
}

bool PathGuard::IsInside(const std::string& folder, const std::string& path, std::optional<FileLook>* last)
{
    if (!posix_files::LexicallyInside(folder, path))
        return false;
    // Walk the components below the folder; without a link among them the
    // path is inside as written. Each prefix is looked at through a copy of
    // the path cut at the component's end (the thread's, kept from call to call).
    thread_local std::string prefix;
    prefix.assign(path);
    std::size_t position = folder == "/" ? 0 : folder.size();
    while (position < path.size())
    {
        const std::size_t next = path.find('/', position + 1);
        if (next != std::string::npos)
            prefix[next] = '\0';
        const FileLook look = LookAt(prefix.c_str(), false);
        if (look.kind == FileLook::Kind::Nothing)
        {
            // The rest does not exist: no link can lead out, and the path names nothing.
            if (last != nullptr)
                *last = look;
            return true;
        }
        if (look.kind == FileLook::Kind::Link)
            return posix_files::LexicallyInside(ResolvedFolder(folder), posix_files::ResolveLinks(path));
        if (next == std::string::npos)
        {
            // The last component, no link: what a look following links would see.
            if (last != nullptr)
                *last = look;
            break;
        }
        prefix[next] = '/';
        position = next;
    }
    return true;
}
