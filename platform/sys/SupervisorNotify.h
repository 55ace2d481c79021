#pragma once

#include <string>
#include <string_view>

// Readiness and status messages to the supervisor that started the process,
// over the datagram socket named by $NOTIFY_SOCKET (a path, or "@name" for an
// abstract socket). Nothing is sent when the variable is not set.
namespace platform
{

// True when $NOTIFY_SOCKET names a socket.
bool HasSupervisor();
// Sends one message of "KEY=value" lines; false when there is no supervisor or
// the send fails.
[[nodiscard]] bool NotifySupervisor(std::string_view message);

} // namespace platform
