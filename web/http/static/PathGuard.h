#pragma once

#include "web/http/static/FileLook.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// Tells whether a path lies inside a site folder once symbolic links are
// resolved, without resolving the whole path on every request: the folder's
// own resolution is remembered (checked by its modification time), and the
// components below it are resolved only when one of them is a link.
class PathGuard
{
public:
    // Operating-system paths, both absolute and normalised. last, when
    // given, receives the look at path its walk took, when that look tells
    // what a look following links would (path below folder and no link on
    // the way); it is left as it was otherwise.
    bool IsInside(const std::string& folder, const std::string& path, std::optional<FileLook>* last = nullptr);

private:
    struct Resolved
    {
        std::string path;
        std::int64_t modified = 0;
        std::int64_t modifiedNs = 0;
    };

    std::string ResolvedFolder(const std::string& folder);

    // Guards folders.
    std::mutex lock;
    std::unordered_map<std::string, Resolved> folders;
};
