#pragma once

// A launcher that waits for quorin to be ready (the start-up benchmark, a
// session script) passes a descriptor in $QUORIN_PAINTED_FD: once the first
// screen a user sees (the start screen, or the main window with the survey
// named on the command line, once it and everything drawn after it, such as
// the survey's panel, have painted) has been painted, "painted\n" is written
// to it and it is closed. Without the variable nothing happens.

namespace quorin
{

void ReportFirstScreenPainted();

} // namespace quorin
