/*
 * Starts child processes with posix_spawn, waits for them or polls them, and hands documents to
 * the desktop's opener. The starting functions prepare a list of file actions and pass it to one
 * shared helper, which adds the descriptor and folder steps and launches the program. A started
 * process stays a zombie until a wait or a successful poll collects its status, so each process id
 * needs one of them, and only once. Opening a document checks the target first, then starts the
 * opener and leaves the wait to a detached thread.
 */
#include "platform/sys/Process.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable. Passing it on gives the child our
// environment.
extern char** environ;

namespace platform
{

namespace
{

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

std::vector<char*> ArgumentPointers(const std::vector<std::string>& arguments)
{
    // The pointers refer to the strings in arguments, which have to stay alive and unchanged until
    // the spawn call returns. The null at the end is how the child's argument list is terminated.
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program with the given file actions already set up.
int Spawn(const std::vector<std::string>& arguments, const ProcessOptions& options,
          posix_spawn_file_actions_t* actions, std::string* error)
{
    // The caller owns actions and destroys it after this function, so the early returns have
    // nothing to release.
    if (arguments.empty() || arguments[0].empty())
    {
        SetError(error, "no program to start");
        return -1;
    }
    // The child gets no descriptor of ours beyond the standard three: an
    // inherited file would keep its sharing lock alive as long as the child runs.
    posix_spawn_file_actions_addclosefrom_np(actions, 3);
    // The folder change is a step in the child only; our own current folder, which all threads
    // share, stays as it is.
    if (!options.workingFolder.empty())
    {
        const int rc = posix_spawn_file_actions_addchdir_np(actions, options.workingFolder.c_str());
        if (rc != 0)
        {
            SetError(error, std::strerror(rc));
            return -1;
        }
    }
    std::vector<char*> argv = ArgumentPointers(arguments);
    pid_t pid = -1;
    // Without the search, a name holding no '/' is taken as a file in the child's current folder.
    const bool search = options.searchPath && arguments[0].find('/') == std::string::npos;
    const int rc = search ? posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ)
                          : posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ);
    // The posix_spawn functions return the error number instead of setting errno, so the message
    // is made from rc.
    if (rc != 0)
    {
        SetError(error, arguments[0] + ": " + std::strerror(rc));
        return -1;
    }
    return static_cast<int>(pid);
}

bool HasScheme(const std::string& target, std::string* scheme)
{
    const std::size_t colon = target.find(':');
    // "C:" alone is a drive letter, not a scheme.
    if (colon == std::string::npos || colon < 2)
        return false;
    // A letter first, then letters, digits, '+', '-' or '.'. "notes:1.txt" therefore has the
    // scheme "notes", while "./notes:1.txt" has none, since '.' may not come first.
    for (std::size_t i = 0; i < colon; ++i)
    {
        const char c = target[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    scheme->clear();
    for (std::size_t i = 0; i < colon; ++i)
        scheme->push_back(static_cast<char>(target[i] >= 'A' && target[i] <= 'Z' ? target[i] + 32 : target[i]));
    return true;
}

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    // Only text is folded, so suffix has to be given in lower case.
    const std::size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
    {
        char c = text[text.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        if (c != suffix[i])
            return false;
    }
    return true;
}

OpenResult CheckFile(const std::string& path)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        return OpenResult::NotFound;
    // Folders are let through before the permission test, because their execute bits mean that
    // they may be entered and are normally set.
    if (S_ISDIR(info.st_mode))
        return OpenResult::Opened;
    if (!S_ISREG(info.st_mode))
        return OpenResult::Refused;
    // The opener runs programs and launchers instead of showing them.
    if ((info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 || EndsWithNoCase(path, ".desktop"))
        return OpenResult::Refused;
    return OpenResult::Opened;
}

// "file:///a%20b" as a path; empty when it is not a local file address.
std::string FileAddressPath(const std::string& address)
{
    std::string rest = address.substr(5);
    if (rest.compare(0, 2, "//") == 0)
    {
        rest = rest.substr(2);
        const std::size_t slash = rest.find('/');
        const std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
        if (!host.empty() && host != "localhost")
            return {};
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        // A '%' without two hexadecimal digits after it is kept as an ordinary character.
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(rest[i + 2])))
        {
            path.push_back(static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        }
        else
            path.push_back(rest[i]);
    }
    return path.empty() || path.front() != '/' ? std::string() : path;
}

} // namespace

int StartProcess(const std::vector<std::string>& arguments, const ProcessOptions& options, std::string* error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int pid = Spawn(arguments, options, &actions, error);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitProcess(int processId)
{
    // waitpid reads 0 and negative ids as "any child" or a process group, which could collect the
    // status of a process that someone else is waiting for.
    if (processId <= 0)
        return -1;
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(static_cast<pid_t>(processId), &status, 0);
    while (done < 0 && errno == EINTR);
    if (done < 0)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A process ended by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

bool HasProcessEnded(int processId, int* exitCode)
{
    int code = -1;
    // Stays true when waitpid fails, so a polling loop ends even for an id that cannot be waited
    // for. After a true result the status is used up, and another call for the same id reports -1.
    bool ended = true;
    if (processId > 0)
    {
        int status = 0;
        pid_t done;
        do
            done = ::waitpid(static_cast<pid_t>(processId), &status, WNOHANG);
        while (done < 0 && errno == EINTR);
        if (done == 0)
            ended = false;
        else if (done > 0 && WIFEXITED(status))
            code = WEXITSTATUS(status);
        else if (done > 0 && WIFSIGNALED(status))
            code = 128 + WTERMSIG(status);
    }
    if (exitCode != nullptr)
        *exitCode = code;
    return ended;
}

bool RunProcess(const std::vector<std::string>& arguments, const ProcessOptions& options, int* exitCode,
                std::string* output, std::string* error)
{
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of programs that other threads start meanwhile. The copy
    // that dup2 makes on the child's standard output does not carry the flag and stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        SetError(error, std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they are added, so this copy is made before the step in Spawn
    // that closes everything from 3 up.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const int pid = Spawn(arguments, options, &actions, error);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string collected;
    char buffer[4096];
    // The output is read to its end before the wait: a child that fills the pipe would block on
    // writing and never end. read gives 0 once no write end is open, which is why ours is closed
    // first. After a failed start no writer is left, so the loop ends at once.
    for (;;)
    {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0)
            collected.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    if (pid < 0)
        return false;
    const int code = WaitProcess(pid);
    if (exitCode)
        *exitCode = code;
    if (output)
        *output = std::move(collected);
    return true;
}

OpenResult CheckOpenable(const std::string& target)
{
    if (target.empty())
        return OpenResult::NotFound;
    std::string scheme;
    // The scheme decides first, so a name that looks like an address is not looked up as a file.
    if (HasScheme(target, &scheme))
    {
        if (scheme == "file")
        {
            const std::string path = FileAddressPath(target);
            return path.empty() ? OpenResult::Refused : CheckFile(path);
        }
        const bool known = scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
        return known ? OpenResult::Opened : OpenResult::Refused;
    }
    return CheckFile(target);
}

OpenResult OpenDocument(const std::string& target, const std::string& opener)
{
    const OpenResult check = CheckOpenable(target);
    if (check != OpenResult::Opened)
        return check;
    std::string argument = target;
    std::string scheme;
    // A relative name starting with '-' would be read as an option.
    if (!HasScheme(target, &scheme) && target.front() != '/')
    {
        char folder[4096];
        if (::getcwd(folder, sizeof folder) == nullptr)
            return OpenResult::StartFailed;
        argument = std::string(folder) + "/" + target;
    }
    const int pid = StartProcess({opener, argument}, ProcessOptions{});
    if (pid < 0)
        return OpenResult::StartFailed;
    // The opener may run for long, so its exit status is collected in a thread of its own; without
    // that it would stay a zombie.
    std::thread([pid] { WaitProcess(pid); }).detach();
    return OpenResult::Opened;
}

} // namespace platform
