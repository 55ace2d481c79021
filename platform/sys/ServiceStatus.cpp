/*
 * Keeps the current state of a service and turns each report into a text of newline-separated
 * KEY=value lines. Report stores the new state first, then lets Message build the text and hands
 * it to the sender, so the record is current even when sending fails.
 */
#include "platform/sys/ServiceStatus.h"

#include "platform/sys/SupervisorNotify.h"

namespace platform
{

namespace
{

bool IsPending(ServiceState state)
{
    return state == ServiceState::StartPending || state == ServiceState::StopPending
           || state == ServiceState::ContinuePending || state == ServiceState::PausePending;
}

} // namespace

std::string ServiceNameForPort(int port) { return "Talvek" + std::to_string(port); }

ServiceStatus::ServiceStatus(std::string serviceName, int servicePort, Sender send)
    : name(std::move(serviceName)), port(servicePort), sender(std::move(send))
{
    // An empty std::function throws when called, so Report relies on this default being set.
    if (!sender)
        sender = [](std::string_view message) { return NotifySupervisor(message); };
}

// The hint goes from milliseconds to microseconds: 3000 becomes 3000000. The product is widened
// first because a hint above 2147483 ms would overflow an int.
std::string ServiceStatus::Message(ServiceState what, int waitHintMs, int code) const
{
    // A wait hint lets the supervisor wait that much longer for the next step.
    const std::string extend =
        waitHintMs > 0 ? "\nEXTEND_TIMEOUT_USEC=" + std::to_string(static_cast<long long>(waitHintMs) * 1000) : "";
    const std::string where = " (" + name + ", port " + std::to_string(port) + ")";
    switch (what)
    {
    case ServiceState::StartPending: return "STATUS=D\xC3\xA9marrage" + where + extend;
    case ServiceState::Running: return "READY=1\nSTATUS=En service" + where;
    case ServiceState::PausePending: return "STATUS=Mise en pause" + where + extend;
    case ServiceState::Paused: return "STATUS=En pause" + where;
    case ServiceState::ContinuePending: return "STATUS=Reprise" + where + extend;
    case ServiceState::StopPending: return "STOPPING=1\nSTATUS=Arr\xC3\xAAt" + where + extend;
    case ServiceState::Stopped:
        return code != 0 ? "STATUS=Arr\xC3\xAAt\xC3\xA9" + where + "\nEXIT_STATUS=" + std::to_string(code)
                         : "STATUS=Arr\xC3\xAAt\xC3\xA9" + where;
    case ServiceState::None: break;
    }
    return {};
}

bool ServiceStatus::Report(ServiceState newState, int waitHintMs, int code)
{
    // Compared before state is overwritten. Three StartPending reports in a row give 0, 1, 2, and
    // Running then resets it to 0.
    checkpoint = IsPending(newState) && newState == state ? checkpoint + 1 : 0;
    state = newState;
    exitCode = code;
    waitHint = waitHintMs;
    const std::string message = Message(newState, waitHintMs, code);
    // ServiceState::None has no message, so it is recorded but reported as not sent.
    return !message.empty() && sender(message);
}

} // namespace platform
