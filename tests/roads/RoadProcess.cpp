/*
 * Starts programs in process groups of their own, waits for them by polling and ends them together
 * with what they started. Start prepares the argument and environment arrays before the fork, so
 * the child only has to set itself up and exec. WaitForExit collects the exit status and clears
 * pid, while group stays set so that Stop, which the destructor also calls, can reach children
 * that outlive the program. RunAndRead builds on these with a temporary file; ChildrenOf reads
 * /proc on its own.
 */
#include "tests/roads/RoadProcess.h"

#include "tests/roads/RoadGuard.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <map>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace roads
{
namespace
{

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& variables)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        // Keyed by the name before the first '=', so that a launch variable replaces an inherited
        // one: A=1 followed by A=2 leaves only A=2.
        merged[text.substr(0, text.find('='))] = text;
    }
    for (const std::string& text : variables)
        merged[text.substr(0, text.find('='))] = text;
    std::vector<std::string> result;
    for (auto& [name, text] : merged)
        result.push_back(text);
    return result;
}

// In the child after fork: only async-signal-safe calls until exec.
[[noreturn]] void ExecChild(const ProgramLaunch& launch, std::vector<char*>& argv, std::vector<char*>& envp, int keepFd,
                            pid_t parent)
{
    // A test binary killed outright (a runner's time limit) takes its programs with it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(125);
    if (!launch.workingFolder.empty() && chdir(launch.workingFolder.c_str()) != 0)
        _exit(126);
    if (!launch.outputFile.empty())
    {
        // Opened after chdir, so a relative path counts from the working folder. If it cannot be
        // opened, the program keeps the inherited output.
        const int out = open(launch.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0)
        {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
    }
    // Clears close-on-exec in the child alone; the parent's descriptor keeps its flag.
    if (keepFd >= 0)
        fcntl(keepFd, F_SETFD, 0);
    // A road's program is its own process group, so that a stop reaches its children too.
    setpgid(0, 0);
    execve(launch.program.c_str(), argv.data(), envp.data());
    _exit(127);
}

} // namespace

RoadProcess::~RoadProcess() { Stop(); }

RoadProcess::RoadProcess(RoadProcess&& other) noexcept : pid(other.pid), exitCode(other.exitCode), group(other.group)
{
    // The source must give up both ids, or its destructor would stop the program that has just
    // moved.
    other.pid = -1;
    other.group = -1;
}

RoadProcess& RoadProcess::operator=(RoadProcess&& other) noexcept
{
    if (this != &other)
    {
        Stop();
        pid = other.pid;
        exitCode = other.exitCode;
        group = other.group;
        other.pid = -1;
        other.group = -1;
    }
    return *this;
}

bool RoadProcess::Start(const ProgramLaunch& launch, int keepFd)
{
    // A program that has ended still blocks a new start until WaitForExit has collected it and
    // reset pid.
    if (pid > 0 || access(launch.program.c_str(), X_OK) != 0)
        return false;
    Stop(); // what an earlier run of this process left in its group
    std::vector<std::string> arguments{launch.program};
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> environment = MergedEnvironment(launch.variables);
    // The pointers lead into the strings of `arguments` and `environment`, which must not change
    // from here to the exec.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // Taken before the fork: if the test dies before the child has asked for its death signal, the
    // child sees another parent and exits with 125.
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
        ExecChild(launch, argv, envp, keepFd, parent);
    // Set on both sides, so that the group exists before either goes on.
    setpgid(child, child);
    NoteRoadGroup(child);
    pid = child;
    group = child;
    exitCode = -1;
    return true;
}

int RoadProcess::WaitForExit(int milliseconds)
{
    if (pid <= 0)
        return exitCode;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || done < 0)
        {
            // A killed program gives 128 plus the signal, so SIGKILL reads as 137; 255 stands for
            // a failed wait. None of these can be mistaken for the -1 of a program that has not
            // ended.
            exitCode = done < 0 ? 255 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid = -1;
            return exitCode;
        }
        if (std::chrono::steady_clock::now() >= end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The wait comes first because it may collect the program and reset pid; the pid test then rules
// out a program never started, which also gives -1.
bool RoadProcess::IsRunning() { return WaitForExit(0) == -1 && pid > 0; }

void RoadProcess::Stop(int milliseconds)
{
    if (pid > 0)
    {
        kill(-group, SIGTERM);
        if (WaitForExit(milliseconds) == -1)
        {
            kill(-group, SIGKILL);
            (void)WaitForExit(5000);
        }
    }
    // What the program started and left behind (its leader may have ended alone).
    if (group > 0)
    {
        kill(-group, SIGKILL);
        ForgetRoadGroup(group);
        // Cleared so that a later Stop, such as the destructor's, does not signal a group number
        // the system may have given to others.
        group = -1;
    }
}

bool RunAndRead(const ProgramLaunch& launch, std::string& output, int milliseconds)
{
    std::string name = (std::filesystem::temp_directory_path() / "road-output-XXXXXX").string();
    char* pattern = name.data();
    const int fd = mkstemp(pattern);
    if (fd < 0)
        return false;
    close(fd);
    ProgramLaunch withOutput = launch;
    withOutput.outputFile = pattern;
    RoadProcess process;
    bool ended = false;
    if (process.Start(withOutput))
        ended = process.WaitForExit(milliseconds) == 0;
    // The file is read after a timeout or a failure too, so the caller gets the partial output
    // along with false; `process` is stopped only on return.
    output.clear();
    if (FILE* in = std::fopen(pattern, "rb"))
    {
        char buffer[4096];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            output.append(buffer, count);
        std::fclose(in);
    }
    unlink(pattern);
    return ended;
}

std::vector<int> ChildrenOf(int parent)
{
    std::vector<int> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        // The name in parentheses may itself hold spaces or parentheses, so the fields are read
        // from after the last one: in `42 (a) b) S 7` the state is S and the parent 7.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        std::string state;
        int ppid = 0;
        if (rest >> state >> ppid && ppid == parent)
            children.push_back(std::stoi(name));
    }
    return children;
}

} // namespace roads
