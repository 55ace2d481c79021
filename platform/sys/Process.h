#pragma once

#include <string>
#include <vector>

// Starting other programs. A program gets its arguments as a vector and is
// started directly (posix_spawn), never through a shell, so no argument is
// ever read as a command.
namespace platform
{

struct ProcessOptions
{
    // Look the program name up in PATH when it holds no '/'.
    bool searchPath = true;
    // The folder the program starts in; empty keeps ours.
    std::string workingFolder;
};

// Starts arguments[0] with the arguments (the first is the program). Gives the
// process id, or -1 with a message in error.
[[nodiscard]] int StartProcess(const std::vector<std::string>& arguments, const ProcessOptions& options,
                               std::string* error = nullptr);
// Waits for a started process: its exit code, 128 + the signal that ended it,
// or -1 when it cannot be waited for.
int WaitProcess(int processId);
// Whether a started process has ended, without waiting: true with its exit
// code (as WaitProcess gives it) once it has, or when it cannot be waited for
// (exit code -1); false while it runs.
bool HasProcessEnded(int processId, int* exitCode);

// Runs a program to its end with its standard output collected in output.
// True when it started; exitCode gets what WaitProcess gives.
[[nodiscard]] bool RunProcess(const std::vector<std::string>& arguments, const ProcessOptions& options,
                              int* exitCode, std::string* output, std::string* error = nullptr);

enum class OpenResult
{
    Opened,
    NotFound,     // no such file
    Refused,      // a program, a launcher file or an address of a kind not opened
    StartFailed,  // the opener could not be started
};

// Why target may not be opened by its associated program, or Opened when it
// may: a file that can be executed, a .desktop launcher, a folder-less empty
// name and addresses other than http, https, ftp, mailto and file are refused.
OpenResult CheckOpenable(const std::string& target);
// Opens a document or an address with the desktop's opener (xdg-open) after
// CheckOpenable. Returns once the opener started; it is reaped in the background.
[[nodiscard]] OpenResult OpenDocument(const std::string& target, const std::string& opener = "xdg-open");

} // namespace platform
