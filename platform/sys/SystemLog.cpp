/*
 * Writes single records to syslog and tells whether standard error already leads to the journal.
 * The log is opened and closed around each record, so the identifier may differ from one call to
 * the next.
 */
#include "platform/sys/SystemLog.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <syslog.h>

namespace platform
{

void WriteSystemLog(const std::string& identifier, SystemLogLevel level, std::string_view text)
{
    // openlog's settings belong to the whole process; the lock keeps another caller's identifier
    // out of this record.
    static std::mutex guard;
    std::lock_guard<std::mutex> hold(guard);
    int priority = LOG_INFO;
    if (level == SystemLogLevel::Error)
        priority = LOG_ERR;
    else if (level == SystemLogLevel::Warning)
        priority = LOG_WARNING;
    // The identifier must live while the log is open: it is closed before it goes.
    ::openlog(identifier.c_str(), LOG_PID, LOG_DAEMON);
    ::syslog(priority, "%.*s", static_cast<int>(text.size()), text.data());
    ::closelog();
}

bool StandardErrorIsJournal()
{
    const char* stream = std::getenv("JOURNAL_STREAM");
    if (stream == nullptr)
        return false;
    unsigned long long device = 0, inode = 0;
    if (std::sscanf(stream, "%llu:%llu", &device, &inode) != 2)
        return false;
    struct stat info{};
    if (::fstat(2, &info) != 0)
        return false;
    // The variable is inherited even when standard error was redirected, so its device and inode
    // must match descriptor 2.
    return static_cast<unsigned long long>(info.st_dev) == device && static_cast<unsigned long long>(info.st_ino) == inode;
}

} // namespace platform
