/*
 * Carries SIGTERM from the signal handler to an ordinary thread through a pipe. The handler sets a
 * flag and writes a byte; the detached thread blocks in read and runs the callback for each byte
 * it gets.
 */
#include "platform/sys/TerminationRequests.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace platform
{

namespace
{

// Touched by the signal handler: lock-free atomics and a write() only.
std::atomic<int> wakeWriteFd{-1};
std::atomic<bool> requested{false};
std::atomic<bool> watching{false};

void OnTerminationSignal(int)
{
    requested.store(true);
    // write may change errno, which the interrupted code might be about to read.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already wakes the watcher: losing this byte is harmless.
    [[maybe_unused]] const ssize_t n = ::write(wakeWriteFd.load(), &byte, 1);
    errno = saved;
}

} // namespace

bool WatchTerminationRequests(std::function<void()> onRequest)
{
    bool expected = false;
    // The exchange lets one caller through, even when two threads call at once.
    if (!watching.compare_exchange_strong(expected, true))
        return false;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
    {
        watching = false;
        return false;
    }
    // Stored before sigaction, so the handler finds the pipe ready at the first signal.
    wakeWriteFd = fds[1];
    std::thread([readFd = fds[0], onRequest = std::move(onRequest)] {
        for (;;)
        {
            char byte = 0;
            const ssize_t n = ::read(readFd, &byte, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            onRequest();
        }
    }).detach();
    struct sigaction action{};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0;
}

bool IsTerminationRequested() { return requested.load(); }

} // namespace platform
