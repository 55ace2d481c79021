/*
 * Turns process signals into events that a poll loop can wait for. A handler sets the event's flag
 * and writes one byte to a non-blocking pipe; Wait polls the read end, and Take empties the pipe
 * and hands out one event. The flags, the write end and the saved handlers are shared by the whole
 * process, so Install claims them for one instance and Uninstall gives them up.
 */
#include "platform/sys/DaemonSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform
{

namespace
{

// Touched by the signal handlers: lock-free atomics and a write() only.
std::atomic<int> pipeWriteFd{-1};
// Indexed by the DaemonEvent value, 1 to 3; slot 0 stays false because Raise filters out None.
std::atomic<bool> pendingSignals[4];
std::atomic<bool> installed{false};

struct sigaction previousTerm, previousInt, previousUsr1, previousUsr2, previousPipe;

void Mark(DaemonEvent event)
{
    pendingSignals[static_cast<int>(event)].store(true);
    const int fd = pipeWriteFd.load();
    if (fd >= 0)
    {
        // The write may change errno, which the interrupted code could be about to read.
        const int saved = errno;
        const char byte = 1;
        // A full pipe already wakes the loop: losing this byte is harmless.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
        errno = saved;
    }
}

void OnSignal(int signal)
{
    switch (signal)
    {
    case SIGTERM:
    case SIGINT: Mark(DaemonEvent::Stop); break;
    case SIGUSR1: Mark(DaemonEvent::Pause); break;
    case SIGUSR2: Mark(DaemonEvent::Continue); break;
    default: break;
    }
}

void Handle(int signal, struct sigaction& previous)
{
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes many interrupted system calls, but poll still returns early; Wait then
    // goes straight to Take.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, &previous);
}

void Drain(int fd)
{
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0)
    {
    }
}

} // namespace

DaemonSignals::~DaemonSignals() { Uninstall(); }

bool DaemonSignals::Install(bool pauseAndContinue)
{
    bool expected = false;
    // The exchange lets one caller through even when two threads install at once.
    if (!installed.compare_exchange_strong(expected, true))
        return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        installed = false;
        return false;
    }
    readFd = fds[0];
    pipeWriteFd = fds[1];
    // Cleared before the handlers go in, so an event from an earlier installation is not seen and
    // a signal that arrives afterwards is not wiped.
    for (auto& flag : pendingSignals)
        flag = false;
    pauseContinue = pauseAndContinue;
    Handle(SIGTERM, previousTerm);
    Handle(SIGINT, previousInt);
    if (pauseContinue)
    {
        Handle(SIGUSR1, previousUsr1);
        Handle(SIGUSR2, previousUsr2);
    }
    // A peer that hangs up mid-reply must not end the process.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previousPipe);
    return true;
}

void DaemonSignals::Uninstall()
{
    // Also covers an instance whose Install failed: its destructor must not touch the handlers of
    // the one that is installed.
    if (readFd < 0)
        return;
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGINT, &previousInt, nullptr);
    if (pauseContinue)
    {
        ::sigaction(SIGUSR1, &previousUsr1, nullptr);
        ::sigaction(SIGUSR2, &previousUsr2, nullptr);
    }
    ::sigaction(SIGPIPE, &previousPipe, nullptr);
    // Withdrawn before the close, so a handler that runs later finds -1 and writes nothing.
    const int writeFd = pipeWriteFd.exchange(-1);
    ::close(writeFd);
    ::close(readFd);
    readFd = -1;
    installed = false;
}

DaemonEvent DaemonSignals::Take()
{
    // The pipe is emptied before the flags are read: a signal arriving in between leaves its byte,
    // at worst causing one extra wake-up that yields None.
    if (readFd >= 0)
        Drain(readFd);
    DaemonEvent taken = DaemonEvent::None;
    for (DaemonEvent event : {DaemonEvent::Stop, DaemonEvent::Pause, DaemonEvent::Continue})
        if (pendingSignals[static_cast<int>(event)].exchange(false))
        {
            taken = event;
            break;
        }
    // Another event still set keeps the pipe readable, so the next wait returns at once.
    for (const auto& flag : pendingSignals)
        if (flag.load())
        {
            const int fd = pipeWriteFd.load();
            const char byte = 1;
            if (fd >= 0)
                [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
            break;
        }
    return taken;
}

DaemonEvent DaemonSignals::Wait(int timeoutMs)
{
    if (readFd >= 0)
    {
        struct pollfd entry{readFd, POLLIN, 0};
        ::poll(&entry, 1, timeoutMs);
    }
    return Take();
}

void DaemonSignals::Raise(DaemonEvent event)
{
    if (event != DaemonEvent::None)
        Mark(event);
}

} // namespace platform
