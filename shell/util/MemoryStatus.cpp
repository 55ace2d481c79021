/*
 * Compares committed with physical memory, both taken from the text of /proc/meminfo; an
 * unreadable file or a missing field counts as not low.
 */
#include "shell/util/MemoryStatus.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

// The number of kB on the line that starts with the label, or -1.
long long ReadField(const std::string& meminfo, const char* label)
{
    const std::string prefix = std::string(label) + ":";
    // The newline before the label keeps it from matching inside a longer name; the very first
    // line has none and is compared separately.
    std::size_t at = meminfo.rfind("\n" + prefix);
    if (at != std::string::npos)
        ++at;
    else if (meminfo.compare(0, prefix.size(), prefix) == 0)
        at = 0;
    else
        return -1;
    return std::strtoll(meminfo.c_str() + at + prefix.size(), nullptr, 10);
}

} // namespace

bool MemoryIsLowIn(const std::string& meminfo)
{
    const long long committed = ReadField(meminfo, "Committed_AS");
    const long long physical = ReadField(meminfo, "MemTotal");
    if (committed < 0 || physical <= 0)
        return false;
    // Whole-number form of one and a half times: 16 kB physical is exceeded from 25 kB committed.
    return committed * 2 > physical * 3;
}

bool MemoryIsLow()
{
    std::ifstream file("/proc/meminfo");
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    return MemoryIsLowIn(text.str());
}
