/*
 * Keeps the flags, counts and clock that a download loop consults between pages.
 */
#include "import/ImportNetWait.h"

#include <chrono>
#include <cstdio>

ImportNetWait::ImportNetWait(const String& title, int total) : title(title), total(total) {}

std::int64_t ImportNetWait::GetTickMilliseconds() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool ImportNetWait::Update()
{
    if (cancelFlag)
        return false;
    if (!stopFlag)
        Refresh();
    // Read again after Refresh, during which the user may have cancelled or stopped.
    return IsRunning();
}

bool ImportNetWait::TakeSkip()
{
    const bool was = skipFlag;
    // Cleared on reading, so one press abandons one page only.
    skipFlag = false;
    return was;
}

std::int64_t ImportNetWait::GetElapsedSeconds() const
{
    // The clock starts at the first reading, so that a derived clock serves.
    if (!started)
    {
        // The first call therefore gives about 0, and later ones count from it.
        start = GetTickMilliseconds();
        started = true;
    }
    return (GetTickMilliseconds() - start) / 1000;
}

std::int64_t ImportNetWait::GetRemainingSeconds(std::int64_t elapsed) const
{
    const int done = downloaded + failed;
    if (done <= 0)
        return 0;
    // Assumes the coming pages take the average time so far: 4 of 10 tried in 20 s gives 20 * 10 /
    // 4 - 20 = 30 s.
    const std::int64_t remaining = elapsed * total / done - elapsed;
    return remaining > 0 ? remaining : 0;
}

String ImportNetWait::FormatDuration(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char text[32];
    // Hours are not wrapped at 24; 3725 seconds gives "01:02:05".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return String(text);
}
