#pragma once

// The stop, pause and continue events of a server process run by a supervisor:
// SIGTERM and SIGINT set stop, SIGUSR1 pause, SIGUSR2 continue. Each event stays
// set until it is taken (manual reset). A pipe written by the signal handlers
// lets a poll loop wake as soon as one arrives.
namespace platform
{

enum class DaemonEvent : int
{
    None = 0,
    Stop = 1,
    Pause = 2,
    Continue = 3,
};

class DaemonSignals
{
public:
    DaemonSignals() = default;
    ~DaemonSignals();
    DaemonSignals(const DaemonSignals&) = delete;
    DaemonSignals& operator=(const DaemonSignals&) = delete;

    // Installs the handlers (pause and continue only when asked) and ignores
    // SIGPIPE. One instance at a time per process; false when another is
    // installed or the pipe cannot be made.
    [[nodiscard]] bool Install(bool pauseAndContinue);
    // Puts the previous handlers back.
    void Uninstall();
    bool IsInstalled() const { return readFd >= 0; }

    // Readable while an event may be pending; -1 when not installed.
    int WakeFd() const { return readFd; }

    // The pending event of highest rank (stop, then pause, then continue),
    // cleared; None when nothing is pending.
    DaemonEvent Take();
    // Waits up to timeoutMs for an event, then takes it.
    DaemonEvent Wait(int timeoutMs);

    // Sets an event as a signal would (tests, or a stop decided in-process).
    static void Raise(DaemonEvent event);

private:
    int readFd = -1;
    bool pauseContinue = false;
};

} // namespace platform
