#pragma once

#include <string>
#include <string_view>

// The system log (syslog, kept by the journal under systemd), the daemon's
// stand-in for an event log.
namespace platform
{

enum class SystemLogLevel : int
{
    Error = 1,
    Warning = 2,
    Information = 4,
};

// Writes one record with the identifier and text (UTF-8). Losing it when no
// log is running is silent.
void WriteSystemLog(const std::string& identifier, SystemLogLevel level, std::string_view text);

// True when standard error already goes to the journal (the supervisor said so
// in $JOURNAL_STREAM), so that a message written to the log need not be
// printed there too.
bool StandardErrorIsJournal();

} // namespace platform
