#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

namespace roads
{

// What a road starts: a program with its arguments, the folder it runs in and
// the variables it gets on top of (or instead of) the test's own environment.
struct ProgramLaunch
{
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;          // empty: the test's own
    std::vector<std::string> variables; // "NAME=value", replacing a variable of that name
    std::string outputFile;             // empty: the test's standard output and error
};

// A started program; its process is ended at destruction if it still runs.
class RoadProcess
{
public:
    RoadProcess() = default;
    ~RoadProcess();
    RoadProcess(const RoadProcess&) = delete;
    RoadProcess& operator=(const RoadProcess&) = delete;
    RoadProcess(RoadProcess&& other) noexcept;
    RoadProcess& operator=(RoadProcess&& other) noexcept;

    // Starts it, keeping the descriptor `keepFd` open in the child (-1: none).
    [[nodiscard]] bool Start(const ProgramLaunch& launch, int keepFd = -1);
    // The exit code (128 + signal for a killed process), or -1 when it still
    // runs after `milliseconds`.
    int WaitForExit(int milliseconds);
    bool IsRunning();
    // SIGTERM, then SIGKILL when it has not ended within `milliseconds`; then
    // SIGKILL to what is left of its process group.
    void Stop(int milliseconds = 3000);
    pid_t GetPid() const { return pid; }
    int GetExitCode() const { return exitCode; }

private:
    pid_t pid = -1;
    int exitCode = -1;
    // Its process group, ended by Stop even after the program itself has ended.
    pid_t group = -1;
};

// Runs a program to its end and gives what it printed on its standard output;
// false when it could not start, did not end within the time or failed.
[[nodiscard]] bool RunAndRead(const ProgramLaunch& launch, std::string& output, int milliseconds = 10000);

// The processes whose parent is `parent` (from /proc).
std::vector<int> ChildrenOf(int parent);

} // namespace roads
