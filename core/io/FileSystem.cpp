#include "core/io/FileSystem.h"

#include "core/io/FolderListings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <limits.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool HasWindowsRoot(const String& path)
{
    const char* t = path.GetText();
    int n = path.GetLength();
    if (n >= 2 && (t[0] == '\\' || t[0] == '/') && (t[1] == '\\' || t[1] == '/'))
        return true;
    return n >= 2 && t[1] == ':';
}

bool PathExists(const std::string& native)
{
    struct stat info;
    return lstat(native.c_str(), &info) == 0;
}

// The stat of a folder a look-up reads; false when it is not one.
bool FolderInfo(const std::string& folder, struct stat& info)
{
    return stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where the walk of a path that is not there starts: just past the deepest of
// its folders that is there as written (info its stat), 0 when none is.
size_t DeepestFolder(const std::string& native, struct stat& info)
{
    for (size_t slash = native.rfind('/'); slash != std::string::npos; slash = native.rfind('/', slash - 1))
    {
        if (FolderInfo(native.substr(0, slash + 1), info))
            return slash + 1;
        if (slash == 0)
            break;
    }
    return 0;
}

std::string ResolveIgnoringCase(const std::string& native)
{
    if (native.empty() || PathExists(native))
        return native;
    // Most paths that are not there lie in a folder that is, often their last
    // one: the walk starts there, and each name is looked up in the listing
    // of its folder, kept while the folder does not change.
    struct stat info;
    size_t start = DeepestFolder(native, info);
    std::string resolved = native.substr(0, start);
    bool known = start > 0; // info is the stat of resolved
    while (start <= native.size())
    {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        const std::string component = native.substr(start, end - start);
        if (!component.empty())
        {
            std::string candidate = resolved + component;
            if (component != "." && component != ".." && (candidate == native || !PathExists(candidate)))
            {
                if (!known && !FolderInfo(resolved, info))
                    return resolved + native.substr(start);
                const std::string found = folderlistings::FindIgnoringCase(resolved, info, component);
                if (found.empty())
                    return resolved + native.substr(start);
                candidate = resolved + found;
            }
            resolved = candidate;
            known = false;
        }
        if (end == native.size())
            break;
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

struct TempFolder
{
    std::mutex lock;
    std::string path;
    pid_t owner = 0;
    bool exitHandlerSet = false;
};

TempFolder& GetTempFolderState()
{
    static TempFolder state;
    return state;
}

int RemoveEntry(const char* path, const struct stat*, int type, FTW*)
{
    if (type == FTW_DP)
        rmdir(path);
    else
        unlink(path);
    return 0;
}

void CleanTempFilesAtExit()
{
    CleanTempFiles();
}
}

std::string ToNativePath(const String& path)
{
    String utf8 = path.ToUTF8();
    std::string native(utf8.GetText(), static_cast<size_t>(utf8.GetLength()));
    if (HasWindowsRoot(path) || native.find('\\') == std::string::npos)
        return ResolveIgnoringCase(native);
    // A Linux path may hold a '\' in a name; one that does not exist as written
    // was built from a stored Windows path, such as a study folder with a
    // stored relative name appended.
    if (native[0] == '/' && PathExists(native))
        return native;
    for (char& c : native)
    {
        if (c == '\\')
            c = '/';
    }
    return ResolveIgnoringCase(native);
}

String FromNativePath(const char* native)
{
    return String(native ? native : "").FromUTF8();
}

String GetModuleFilePath()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return String();
    buffer[n] = '\0';
    return FromNativePath(buffer);
}

String GetRunTempFolder()
{
    TempFolder& state = GetTempFolderState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.path.empty() || state.owner != getpid())
    {
        // A forked child makes its own folder rather than share its parent's.
        const char* base = std::getenv("TMPDIR");
        struct stat info;
        if (!base || base[0] != '/' || stat(base, &info) != 0 || !S_ISDIR(info.st_mode))
            base = "/tmp";
        std::string pattern = std::string(base) + "/TalvekTmp-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return String();
        state.path = pattern;
        state.owner = getpid();
        if (!state.exitHandlerSet)
        {
            state.exitHandlerSet = true;
            std::atexit(CleanTempFilesAtExit);
        }
    }
    return FromNativePath(state.path.c_str());
}

void CleanTempFiles()
{
    TempFolder& state = GetTempFolderState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.path.empty() || state.owner != getpid())
        return;
    // FTW_PHYS: a link inside is removed, never followed.
    nftw(state.path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    state.path.clear();
    state.owner = 0;
}
