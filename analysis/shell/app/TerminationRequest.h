#pragma once

// A termination signal (the session ending, a supervisor stopping the
// program) is turned into a close of the program's front window, so that the
// program ends through its own exit: the survey is closed and the settings
// saved. Call first thing in main, before any thread exists: the signal is
// then held for a watching thread of its own. Before the main window exists
// the process ends at once with code 0.
namespace quorin
{

void WatchTerminationRequests();

} // namespace quorin
