#pragma once

// Cores for the side-by-side benchmarks of a shared machine: the server's
// threads on some cores, the clients' on others, each figure printed with
// the cores and the load it was measured at.
#include <dirent.h>
#include <sched.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace benchcores
{

// "0,1,4-6" as a list of cores; empty for an empty or bad text.
inline std::vector<int> Parse(const char* text)
{
    std::vector<int> cores;
    if (text == nullptr)
        return cores;
    std::string list(text);
    std::size_t start = 0;
    while (start < list.size())
    {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string part = list.substr(start, end - start);
        const std::size_t dash = part.find('-');
        const int first = std::atoi(part.c_str());
        const int last = dash == std::string::npos ? first : std::atoi(part.c_str() + dash + 1);
        for (int c = first; c <= last && c >= 0; ++c)
            cores.push_back(c);
        start = end + 1;
    }
    return cores;
}

// The cores an environment variable names, else the fallback.
inline std::vector<int> FromEnvironment(const char* name, const char* fallback)
{
    std::vector<int> cores = Parse(std::getenv(name));
    return cores.empty() ? Parse(fallback) : cores;
}

// Pins the calling thread (and the threads it starts afterwards); false when refused.
inline bool PinThread(const std::vector<int>& cores)
{
    if (cores.empty())
        return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores)
        CPU_SET(c, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

inline std::vector<int> ThreadCores()
{
    std::vector<int> cores;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                cores.push_back(c);
    return cores;
}

inline std::string Text(const std::vector<int>& cores)
{
    std::string text;
    for (int c : cores)
        text += (text.empty() ? "" : ",") + std::to_string(c);
    return text;
}

// The processor seconds this process's threads pinned to exactly these
// cores have used so far (a server's threads, started while pinned there).
inline double ThreadSecondsOn(const std::vector<int>& cores)
{
    cpu_set_t wanted;
    CPU_ZERO(&wanted);
    for (int c : cores)
        CPU_SET(c, &wanted);
    double ticks = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return 0;
    while (const dirent* entry = readdir(tasks))
    {
        const pid_t tid = std::atoi(entry->d_name);
        cpu_set_t set;
        CPU_ZERO(&set);
        if (tid <= 0 || sched_getaffinity(tid, sizeof set, &set) != 0 || !CPU_EQUAL(&set, &wanted))
            continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        // After the name: the state (field 3), ..., utime and stime (fields 14 and 15).
        std::istringstream fields(line.substr(close + 1));
        std::string field;
        for (int f = 3; f <= 15 && fields >> field; ++f)
            if (f >= 14)
                ticks += std::atof(field.c_str());
    }
    closedir(tasks);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The one-minute load average, as "load 12.3".
inline std::string LoadText()
{
    double load[1] = {0};
    char text[32];
    std::snprintf(text, sizeof text, "load %.1f", getloadavg(load, 1) == 1 ? load[0] : -1.0);
    return text;
}

} // namespace benchcores
