/*
 * Works out the per-user folders from the environment, falling back on user-dirs.dirs and the
 * password database, and the program's own folders from the path of its executable. The lookups
 * build on one another: settings lie in the application-data folder, which falls back on the home
 * folder, and the data and module folders lie in the program folder. The only state kept between
 * calls is the program folder override, read and written under a mutex.
 */
#include "platform/sys/KnownFolders.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

std::mutex overrideLock; // guards programFolderOverride
std::string programFolderOverride;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string WithoutTrailingSlash(std::string path)
{
    // Stops at one character, so "/" stays the root and an empty path stays empty; "/a//" becomes
    // "/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsFolder(const std::string& path)
{
    struct stat info{};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ParentOf(const std::string& path)
{
    // "/opt/app/run" gives "/opt/app", "/run" gives "/" and a bare "run" gives ".".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: a quoted path that
// may start with $HOME. Empty when the file does not say.
std::string ReadUserDirsDocuments(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line))
    {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            value = GetHomeFolder() + value.substr(5);
        // The first matching line decides: a value still not absolute after the $HOME step gives
        // an empty string, and later lines are not looked at.
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return {};
}

} // namespace

std::string GetHomeFolder()
{
    std::string home = Environment("HOME");
    if (!home.empty() && home.front() == '/')
        return WithoutTrailingSlash(home);
    struct passwd entry{};
    struct passwd* found = nullptr;
    // The entry's strings lie in this buffer, so pw_dir is copied into a string before the
    // function returns. A user without an entry gives return code 0 with found null, hence both
    // tests.
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/')
        return WithoutTrailingSlash(found->pw_dir);
    return "/";
}

std::string GetApplicationDataFolder()
{
    // A relative XDG path is invalid and is ignored, as the XDG rules say.
    std::string config = Environment("XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/')
        return WithoutTrailingSlash(config);
    const std::string home = GetHomeFolder();
    // With "/" as home this gives "/.config" rather than "//.config".
    return (home == "/" ? std::string() : home) + "/.config";
}

std::string GetSettingsFolder() { return GetApplicationDataFolder() + "/Quorin"; }

std::string GetDocumentsFolder()
{
    std::string documents = Environment("XDG_DOCUMENTS_DIR");
    if (documents.empty() || documents.front() != '/')
        documents = ReadUserDirsDocuments(GetApplicationDataFolder() + "/user-dirs.dirs");
    documents = WithoutTrailingSlash(documents);
    // IsFolder also turns down the empty path that is left when neither source names a folder.
    return IsFolder(documents) ? documents : GetHomeFolder();
}

std::string GetExecutablePath()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminating NUL, so the length comes from n.
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string GetProgramFolder()
{
    {
        std::lock_guard<std::mutex> hold(overrideLock);
        if (!programFolderOverride.empty())
            return programFolderOverride;
    }
    const std::string executable = GetExecutablePath();
    return executable.empty() ? std::string(".") : ParentOf(executable);
}

std::string GetProgramDataFolder() { return GetProgramFolder() + "/data"; }

std::string GetModulesFolder() { return GetProgramFolder() + "/Modules"; }

void SetProgramFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> hold(overrideLock);
    // An empty folder passes through unchanged, and GetProgramFolder takes empty as no override.
    programFolderOverride = WithoutTrailingSlash(folder);
}

} // namespace platform
