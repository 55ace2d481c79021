#pragma once

#include <functional>

// A termination request (SIGTERM: the session ending, a supervisor stopping
// the program) handed to the program outside the signal handler. The handler
// only marks the request and wakes a watching thread of its own, which calls
// onRequest for each signal; a desktop program turns that into an end through
// its own exit (nothing saved that the user has not saved). The signal mask
// is left alone, so the programs this one starts get SIGTERM as usual. A
// handler installed later for SIGTERM (a server's stop) takes over from this one.
namespace platform
{

// Installs the handler and starts the watching thread; false when a watch is
// already installed or the pipe cannot be made (the signal then keeps its action).
[[nodiscard]] bool WatchTerminationRequests(std::function<void()> onRequest);
// A termination signal came: closes and prompts from now on offer nothing.
bool IsTerminationRequested();

} // namespace platform
