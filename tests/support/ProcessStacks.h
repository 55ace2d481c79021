#pragma once

// The stacks of every thread of a running process, taken with gdb before a
// test kills a program that did not end within its wait: what it waited for
// is then in the test's failure, not lost with the process.

#include <cstdio>
#include <string>
#include <sys/types.h>

namespace testsupport
{
inline std::string ProcessStacks(pid_t pid)
{
    // The pid is a number: nothing of the command comes from outside.
    const std::string command = "gdb -p " + std::to_string(pid) +
                                " -batch -nx -ex 'set pagination off' -ex 'thread apply all bt' 2>&1 </dev/null";
    std::string stacks;
    if (FILE* gdb = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, gdb)) > 0)
            stacks.append(buffer, count);
        if (pclose(gdb) != 0 && stacks.empty())
            stacks = "gdb could not take the stacks";
    }
    else
        stacks = "gdb could not be started";
    return "stacks of process " + std::to_string(pid) + ":\n" + stacks;
}
} // namespace testsupport
