#include "platform/sys/DaemonSignals.h"
#include "platform/sys/TerminationRequests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

// How a child process that watches termination requests ends after SIGTERM:
// its exit code, or 128 + the signal that ended it.
int EndOfWatchingChild(bool serverTakesOver)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The callback runs on the watcher's thread, outside the handler,
        // with the request marked.
        const bool watching = platform::WatchTerminationRequests(
            [] { std::_Exit(platform::IsTerminationRequested() ? 7 : 8); });
        if (!watching || platform::WatchTerminationRequests([] {}))
            std::_Exit(9); // one watch at a time
        platform::DaemonSignals events;
        if (serverTakesOver && !events.Install(false))
            std::_Exit(10);
        for (int waited = 0; waited < 500; ++waited)
        {
            if (serverTakesOver && events.Take() == platform::DaemonEvent::Stop)
                std::_Exit(platform::IsTerminationRequested() ? 11 : 12);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::_Exit(13);
    }
    if (child < 0)
        return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGTERM);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// SIGTERM reaches the watch's callback (7) instead of ending the process
// (143); a server's stop installed afterwards takes the signal over (12: its
// stop event, and no request for the watch).
TEST(TerminationRequestsTest, TheSignalGoesToTheWatchOrToAHandlerInstalledAfterIt)
{
    EXPECT_EQ(EndOfWatchingChild(false), 7);
    EXPECT_EQ(EndOfWatchingChild(true), 12);
}

} // namespace
