/*
 * Appends text lines to a log file whose path is settled anew at each write: the override if one
 * is set, otherwise a default built from the environment. One mutex guards both the override and
 * the file write, and failures are dropped silently.
 */
#include "core/io/DebugLog.h"

#include "core/io/FileSystem.h"
#include "core/text/String.h"
#include "core/text/Variant.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex logLock;
// Callers hold logLock while they use the reference.
String& OverridePath()
{
    static String path;
    return path;
}

std::string DefaultLogFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/Quorin";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/Quorin";
    return {};
}

void MakeFolders(const std::string& folder)
{
    // For /a/b this makes /a, then /a/b; starting at 1 skips the root. Results are ignored, since
    // mkdir also fails on an existing folder and open shows whether the path works.
    for (size_t at = 1; at <= folder.size(); at++)
    {
        if (at == folder.size() || folder[at] == '/')
            mkdir(folder.substr(0, at).c_str(), 0700);
    }
}
}

void SetDebugLogPath(const String& path)
{
    std::lock_guard<std::mutex> guard(logLock);
    OverridePath() = path;
}

String GetDebugLogPath()
{
    std::lock_guard<std::mutex> guard(logLock);
    if (!OverridePath().IsEmpty())
        return OverridePath();
    std::string folder = DefaultLogFolder();
    if (folder.empty())
        return String();
    return FromNativePath((folder + "/debug.log").c_str());
}

void WriteDebugLog(const Variant& value)
{
    // Fetched before logLock is taken below: GetDebugLogPath locks it itself, and std::mutex is
    // not recursive.
    String path = GetDebugLogPath();
    if (path.IsEmpty())
        return;
    std::string native = ToNativePath(path);
    size_t slash = native.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(native.substr(0, slash));
    String line = value.ToString();
    line.AppendText("\r\n");
    std::lock_guard<std::mutex> guard(logLock);
    int fd = open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // One write per line, so that lines of several processes do not mix.
    ssize_t written = write(fd, line.GetText(), static_cast<size_t>(line.GetLength()));
    (void)written;
    close(fd);
}
