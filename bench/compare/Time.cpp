// Runs a command and prints its wall time in milliseconds, measured on the
// monotonic clock by the process that waits for it, its peak resident memory
// in kilobytes and the 1-minute load at its start, appended to FILE as a line
// "MS KB LOAD". The command's own output goes where this program's goes.
// Usage: compare_time FILE COMMAND...
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

double LoadAverage()
{
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r"))
    {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1;
        std::fclose(f);
    }
    return load;
}

double Milliseconds(const timespec& from, const timespec& to)
{
    return static_cast<double>(to.tv_sec - from.tv_sec) * 1e3 + static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: compare_time FILE COMMAND...\n");
        return 2;
    }
    double load = LoadAverage();
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = fork();
    if (child < 0)
        return 127;
    if (child == 0)
    {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return 127;
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    FILE* out = std::fopen(argv[1], "a");
    if (!out)
        return 127;
    std::fprintf(out, "%.1f %ld %.2f\n", Milliseconds(start, end), usage.ru_maxrss, load);
    if (std::fclose(out) != 0)
        return 127;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
