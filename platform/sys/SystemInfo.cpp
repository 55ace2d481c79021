/*
 * Asks the operating system for facts about the machine: cores, load, host name, volume identity,
 * free space and a time counter, and also sounds the bell. Most queries have a fallback, so
 * callers get a usable value when the system gives none. The bell handler is the only state kept,
 * in an atomic.
 */
#include "platform/sys/SystemInfo.h"

#include "platform/sys/KnownFolders.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform
{

namespace
{

std::atomic<BeepHandler> beepHandler{nullptr};

std::uint32_t Fnv1a(const std::string& bytes, std::uint32_t hash = 2166136261u)
{
    for (unsigned char c : bytes)
    {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string ReadMachineId()
{
    std::ifstream in("/etc/machine-id");
    std::string id;
    std::getline(in, id);
    return id;
}

} // namespace

int GetAllowedCoreCount()
{
    int cores = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cores = CPU_COUNT(&set);
    // Reached when the affinity call fails, for example when the machine's mask does not fit
    // cpu_set_t. sysconf may give -1, hence the lower bound of 1.
    if (cores <= 0)
        cores = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    return cores;
}

double GetLoadPerCore()
{
    const int cores = GetAllowedCoreCount();
    double load = 0;
    if (getloadavg(&load, 1) != 1)
        return 1;
    // A load of 6 on 4 cores gives 1.5; a load of 2 gives 1, not 0.5.
    return std::max(1.0, load / cores);
}

std::string GetHostName()
{
    char name[256] = {};
    // One byte less is offered than the buffer holds, so a truncated name still ends in a zero.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

std::uint32_t GetVolumeSerialOf(const std::string& path)
{
    struct statvfs volume{};
    struct stat info{};
    if (::statvfs(path.c_str(), &volume) != 0 || ::stat(path.c_str(), &info) != 0)
        return 0;
    const std::uint64_t fsid = static_cast<std::uint64_t>(volume.f_fsid);
    // Both halves are folded together, so an id that differs only in its upper 32 bits still
    // changes the serial.
    std::uint32_t serial = static_cast<std::uint32_t>(fsid) ^ static_cast<std::uint32_t>(fsid >> 32);
    // Some file systems (overlays, tmpfs) report no id: fall back on what
    // stays put across runs on this machine.
    if (serial == 0)
        serial = Fnv1a(ReadMachineId() + ":" + std::to_string(static_cast<unsigned long long>(info.st_dev)));
    // 0 is kept for a path that cannot be read, so a computed 0 becomes 1.
    return serial == 0 ? 1u : serial;
}

long long GetFreeBytesOf(const std::string& path)
{
    struct statvfs volume{};
    if (::statvfs(path.c_str(), &volume) != 0)
        return -1;
    const unsigned long long bytes =
        static_cast<unsigned long long>(volume.f_bavail) * static_cast<unsigned long long>(volume.f_frsize);
    // Capped at the largest signed value; a larger count would turn negative and look like the -1
    // of a failure.
    return bytes > 0x7FFFFFFFFFFFFFFFULL ? 0x7FFFFFFFFFFFFFFFLL : static_cast<long long>(bytes);
}

std::uint32_t GetVolumeSerial()
{
    const std::uint32_t serial = GetVolumeSerialOf(GetProgramFolder());
    return serial != 0 ? serial : GetVolumeSerialOf("/");
}

std::uint64_t ReadTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    struct timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(now.tv_nsec);
#endif
}

void Beep()
{
    // Loaded once, so the pointer tested is the one called even if another thread changes the
    // handler in between.
    if (BeepHandler handler = beepHandler.load())
    {
        handler();
        return;
    }
    if (::isatty(STDERR_FILENO) == 1)
    {
        const char bell = '\a';
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, &bell, 1);
    }
}

void SetBeepHandler(BeepHandler handler) { beepHandler.store(handler); }

} // namespace platform
