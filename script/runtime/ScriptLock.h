#pragma once

#include <mutex>

// The one process-wide lock of the script language. The language's state is
// shared by every program (the tables, the decimals of reals, the stack of
// current variable tables), and both the web server's workers and the
// interface thread run scripts: every run, and every caller that evaluates
// scripts outside Basic::Run, holds it. It is recursive because runs nest.
std::recursive_mutex& ScriptLock();
