/*
 * Turns one stat or lstat call into a FileLook; any failure of that call, not only a missing file,
 * leaves the default kind Nothing.
 */
#include "web/http/static/FileLook.h"

#include <sys/stat.h>

FileLook LookAt(const char* path, bool followLink)
{
    FileLook look;
    struct stat info;
    if ((followLink ? stat(path, &info) : lstat(path, &info)) != 0)
        return look;
    // Link can come only from lstat, because stat reports the link's target.
    look.kind = S_ISREG(info.st_mode)   ? FileLook::Kind::File
                : S_ISDIR(info.st_mode) ? FileLook::Kind::Folder
                : S_ISLNK(info.st_mode) ? FileLook::Kind::Link
                                        : FileLook::Kind::Other;
    look.device = static_cast<std::uint64_t>(info.st_dev);
    look.inode = static_cast<std::uint64_t>(info.st_ino);
    look.size = static_cast<std::size_t>(info.st_size);
    look.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    look.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return look;
}
