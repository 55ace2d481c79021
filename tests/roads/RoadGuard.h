#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

// What keeps a road from outliving its test or hanging its part of the run.
//
// Every process group a road starts is noted: the road's teardown ends its
// own, and the test binary's end, an abort, a crash or a signal ends all that
// remain. The questions the data engine would put to a user (a file read by
// the test itself while a program still writes it) become failures of the
// running road instead of a stop of the binary.
//
// Each road has one overall limit: every wait of the road helpers is scaled by
// the machine's load and cut to what the road has left, so that a slow
// machine stretches the waits and a road that meets a window that never comes
// fails by name well inside ctest's limit.
namespace roads
{

// Notes a process group (its leader's pid) to be ended, and forgets it once ended.
void NoteRoadGroup(pid_t group);
void ForgetRoadGroup(pid_t group);
// SIGKILL to every noted group (async-signal-safe).
void EndRoadGroups();

// The road's overall limit starts now: ROAD_LIMIT_SECONDS from now, but no
// later than ROAD_PART_LIMIT_SECONDS (540 by default) after the binary's
// start, so that a ctest part of several roads ends inside ctest's 600 s.
void StartRoadClock();
int PartLimitSeconds();
// A wait of `milliseconds` on an idle machine, scaled by the load (the
// load average per core, 1 to 4 times) and cut to what the road has left.
int RoadWait(int milliseconds);
// A fixed pause, for the few inputs whose answer shows nowhere a road can
// read it (a key held down, a drag's steps). It is not stretched; cut to
// what the road has left, none once its limit is used. Everything else
// waits for a condition (WaitUntil, the windows, the files, the screen).
void RoadPause(int milliseconds);
// True once the condition holds, asked every tenth of a second within a
// RoadWait of `milliseconds`; false, noted as what the road waited for in
// vain, when it never did.
bool WaitUntil(const std::function<bool()>& condition, const std::string& what, int milliseconds = 10000);
// True once the road has used its overall limit.
bool RoadTimeIsUp();
// The road's overall limit in seconds (ROAD_LIMIT_SECONDS, 240 by default).
int RoadLimitSeconds();

// A wait that ended without its condition ("the window titled ..."), kept
// so that a failed road says what it waited for; the last few, newest last.
void NoteUnmetWait(const std::string& what, int milliseconds);
std::string TakeUnmetWaits();

} // namespace roads
