#include "core/io/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

// The entry of folder whose name equals name but for case, or "" when none does.
// Among several the smallest in byte order is taken, so the choice is stable.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    String wanted = FromNativePath(name.c_str()).ToLower();
    std::string best;
    while (dirent* entry = readdir(dir))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (FromNativePath(entry->d_name).ToLower() != wanted)
            continue;
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0)
            best = entry->d_name;
    }
    closedir(dir);
    return best;
}

std::string ResolveIgnoringCase(const std::string& native)
{
    if (native.empty() || PathExists(native))
        return native;
    std::string resolved = native[0] == '/' ? "/" : "";
    size_t start = native[0] == '/' ? 1 : 0;
    while (start <= native.size())
    {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        std::string component = native.substr(start, end - start);
        std::string folder = resolved;
        if (!component.empty())
        {
            std::string candidate = folder + component;
            if (!PathExists(candidate) && component != "." && component != "..")
            {
                std::string found = FindEntryIgnoringCase(folder, component);
                if (found.empty())
                    return folder + native.substr(start);
                candidate = folder + found;
            }
            resolved = candidate;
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
