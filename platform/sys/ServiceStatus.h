#pragma once

#include <functional>
#include <string>
#include <string_view>

// The status record of a server run as a service, reported to the supervisor
// as readiness messages: start, stop, pause and continue pending, running,
// paused and stopped, with a wait hint and an exit code.
namespace platform
{

enum class ServiceState : int
{
    None = 0,
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4,
    ContinuePending = 5,
    PausePending = 6,
    Paused = 7,
};

class ServiceStatus
{
public:
    // A sender that returns false when the message could not be sent.
    using Sender = std::function<bool(std::string_view)>;

    // name is the service name; port is shown in the status text. The default
    // sender writes to the supervisor's notify socket.
    ServiceStatus(std::string name, int port, Sender sender = {});

    // Makes state current and sends it; true when it was sent.
    bool Report(ServiceState state, int waitHintMs, int exitCode);
    // Sends the current state again (the answer to any control).
    bool ReportCurrent() { return Report(state, 0, exitCode); }

    ServiceState State() const { return state; }
    int Checkpoint() const { return checkpoint; }
    int WaitHint() const { return waitHint; }
    // 0, or the service-specific code given with the last report.
    int ExitCode() const { return exitCode; }
    // Stop, pause and continue are accepted in every state but start pending.
    bool AcceptsControls() const { return state != ServiceState::StartPending && state != ServiceState::None; }
    const std::string& Name() const { return name; }

    // The message sent for a state (tests read it).
    std::string Message(ServiceState state, int waitHintMs, int exitCode) const;

private:
    std::string name;
    int port;
    Sender sender;
    ServiceState state = ServiceState::None;
    int checkpoint = 0;
    int waitHint = 0;
    int exitCode = 0;
};

// "Talvek" followed by the port in decimal.
std::string ServiceNameForPort(int port);

} // namespace platform
