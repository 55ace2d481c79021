#pragma once

#include <functional>

// The program's way out.
namespace quorin
{

// Closes the active view and the survey, tells the companion library, saves
// the settings and the work state and ends the process with code 0. Does
// nothing while it runs or once it has run; a survey that stays open abandons
// the exit, which may then be asked for again.
void ExitProgram();
// The clean-up shared by ExitProgram and the end of the message loop.
void ReleaseResources();

// What ExitProgram calls once everything is released: the runtime's normal
// exit by default (tests put a recorder in its place).
std::function<void(int)>& ProcessEnd();
// Steps that other parts of the start-up add to the exit (the companion
// library's farewell and unloading): run after the survey is closed.
std::function<void()>& CompanionExit();
// Steps added to the clean-up (the work-state file ...), run before the settings are saved.
std::function<void()>& SaveWorkStateHook();
// Back to "not asked" (tests).
void ResetExitState();

} // namespace quorin
