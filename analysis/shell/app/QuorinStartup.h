#pragma once

#include <string>

// The analysis program's start and its message loop.
namespace quorin
{

// What happened to the start.
enum class StartOutcome
{
    HandedOver,  // another instance took the command line
    NoClasses,   // a window class could not be registered
    Ran,         // the message loop ran to its end
};

// The whole run of the program, from the single-instance check to the end
// of the message loop. The display, the controls, the resources and the
// handler tables are set up by the caller. The process's exit code is 0 in
// every case.
StartOutcome RunQuorin(const std::string& commandLine);

// The command line as the program's text: the arguments joined by blanks,
// each holding a blank put in double quotes.
std::string JoinCommandLine(int argc, char** argv);

} // namespace quorin
