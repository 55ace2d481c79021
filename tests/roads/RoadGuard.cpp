/*
 * Keeps the process groups to be killed, the running road's deadline and the waits that failed.
 * Static objects install the signal handlers and start the clock before main; StartRoadClock then
 * moves the deadline for each new road and drops the old notes. The wait functions take their time
 * from that deadline. The groups and the deadline are atomics, while the notes are guarded by a
 * mutex.
 */
#include "tests/roads/RoadGuard.h"

#include "platform/sys/SystemInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace roads
{
namespace
{

// A slot holding 0 is free. Slots are claimed and released without a lock, because the signal
// handler walks them too and could otherwise wait on a lock its own thread holds.
std::array<std::atomic<pid_t>, 512> groups{};

using Clock = std::chrono::steady_clock;
// In ticks of the steady clock since its epoch; 0 means no limit has been set.
std::atomic<Clock::rep> roadEnd{0};

std::mutex unmetMutex;
std::deque<std::string> unmet;

// The load per core of the last minute, up to 4.
double LoadFactor() { return std::min(platform::GetLoadPerCore(), 4.0); }

void EndGroupsAndStop(int signalNumber)
{
    // The groups must go first: a process ended by a signal does not run its atexit functions.
    EndRoadGroups();
    const char text[] = "roads: the test binary stops on a signal; its programs were ended\n";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    // With the default action back in place, raising the signal again ends the binary with that
    // signal's own status.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Installed before any test runs: the binary's own end, whatever it is, ends
// the roads' programs.
struct Guard
{
    Guard()
    {
        for (const int signalNumber : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        {
            struct sigaction action{};
            action.sa_handler = EndGroupsAndStop;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND;
            sigaction(signalNumber, &action, nullptr);
        }
        std::atexit(EndRoadGroups);
    }
};

const Guard guard;
// Read once before any test runs, so that the part's limit counts from the binary's start.
const int clockAtStart = (StartRoadClock(), 0);

} // namespace

void NoteRoadGroup(pid_t group)
{
    for (auto& slot : groups)
    {
        // Set anew for each slot, since a failed exchange overwrites it with the slot's value.
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, group))
            return;
    }
}

void ForgetRoadGroup(pid_t group)
{
    for (auto& slot : groups)
    {
        pid_t noted = group;
        if (slot.compare_exchange_strong(noted, 0))
            return;
    }
}

void EndRoadGroups()
{
    for (auto& slot : groups)
    {
        // Taking the group out while reading it means a later call, such as the one at exit, does
        // not signal it again.
        const pid_t group = slot.exchange(0);
        // A negative pid addresses the whole group. Zero must be skipped, as kill would then hit
        // the test binary's own group.
        if (group > 0)
            kill(-group, SIGKILL);
    }
}

int RoadLimitSeconds()
{
    // Read once and kept. An unset, non-numeric, zero or negative value gives the default.
    static const int seconds = [] {
        const char* text = std::getenv("ROAD_LIMIT_SECONDS");
        const int value = text ? std::atoi(text) : 0;
        return value > 0 ? value : 240;
    }();
    return seconds;
}

int PartLimitSeconds()
{
    static const int seconds = [] {
        const char* text = std::getenv("ROAD_PART_LIMIT_SECONDS");
        const int value = text ? std::atoi(text) : 0;
        return value > 0 ? value : 540;
    }();
    return seconds;
}

void StartRoadClock()
{
    // The binary's start: a part of the run ends within its own limit, inside ctest's.
    static const Clock::time_point binaryStart = Clock::now();
    // The earlier end wins. With the defaults, a road started 400 s after the binary gets 140 s,
    // since 540 comes before 640.
    const Clock::time_point end = std::min(Clock::now() + std::chrono::seconds(RoadLimitSeconds()),
                                           binaryStart + std::chrono::seconds(PartLimitSeconds()));
    roadEnd = end.time_since_epoch().count();
    std::lock_guard lock(unmetMutex);
    unmet.clear();
}

bool RoadTimeIsUp()
{
    const Clock::rep end = roadEnd;
    return end != 0 && Clock::now().time_since_epoch().count() >= end;
}

int RoadWait(int milliseconds)
{
    const int scaled = static_cast<int>(milliseconds * LoadFactor());
    const Clock::rep end = roadEnd;
    if (end == 0)
        return scaled;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration(end) -
                                                                            Clock::now().time_since_epoch());
    // With a load factor of 2.5, 10000 ms becomes 25000; with 8000 ms left the result is 8000.
    // Past the deadline the negative rest becomes 0.
    return static_cast<int>(std::clamp<long long>(left.count(), 0, scaled));
}

void RoadPause(int milliseconds)
{
    const Clock::rep end = roadEnd;
    long long pause = milliseconds;
    if (end != 0)
        pause = std::min<long long>(pause, std::chrono::duration_cast<std::chrono::milliseconds>(
                                               Clock::duration(end) - Clock::now().time_since_epoch())
                                               .count());
    if (pause > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
}

bool WaitUntil(const std::function<bool()>& condition, const std::string& what, int milliseconds)
{
    milliseconds = RoadWait(milliseconds);
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        // Asked before the time is checked, so a condition that already holds succeeds even with a
        // wait of 0.
        if (condition())
            return true;
        if (Clock::now() >= end)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    NoteUnmetWait(what, milliseconds);
    return false;
}

void NoteUnmetWait(const std::string& what, int milliseconds)
{
    std::lock_guard lock(unmetMutex);
    // RoadTimeIsUp reads only the atomic deadline, so calling it with the mutex held cannot
    // deadlock.
    unmet.push_back(what + " (" + std::to_string(milliseconds) + " ms" + (RoadTimeIsUp() ? ", the road's limit used" : "") +
                    ")");
    if (unmet.size() > 3)
        unmet.pop_front();
}

std::string TakeUnmetWaits()
{
    std::lock_guard lock(unmetMutex);
    std::string text;
    for (const std::string& what : unmet)
        text += (text.empty() ? "" : "; ") + what;
    // Clearing the notes keeps one failure's waits out of the next report.
    unmet.clear();
    return text;
}

} // namespace roads
