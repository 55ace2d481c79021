#include "web/study/LoginThrottle.h"

namespace
{

// Past this many addresses the stale ones are dropped, so that a flood of
// addresses cannot grow the table without end.
constexpr std::size_t MaxAddresses = 10000;

} // namespace

bool LoginThrottle::IsBlocked(const std::string& address, std::int64_t nowMs)
{
    std::lock_guard<std::mutex> guard(lock);
    const auto found = entries.find(address);
    return found != entries.end() && found->second.blockedUntil > nowMs;
}

void LoginThrottle::RecordFailure(const std::string& address, std::int64_t nowMs)
{
    std::lock_guard<std::mutex> guard(lock);
    if (entries.size() >= MaxAddresses)
        Forget(nowMs);
    Entry& entry = entries[address];
    entry.failures.push_back(nowMs);
    while (!entry.failures.empty() && nowMs - entry.failures.front() >= WindowMs)
        entry.failures.pop_front();
    if (static_cast<int>(entry.failures.size()) >= MaxFailures)
    {
        entry.blockedUntil = nowMs + BlockMs;
        entry.failures.clear();
    }
}

void LoginThrottle::Forget(std::int64_t nowMs)
{
    for (auto it = entries.begin(); it != entries.end();)
    {
        const bool stale = it->second.blockedUntil <= nowMs
                           && (it->second.failures.empty() || nowMs - it->second.failures.back() >= WindowMs);
        it = stale ? entries.erase(it) : std::next(it);
    }
}
