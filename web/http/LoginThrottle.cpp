#include "web/http/LoginThrottle.h"

#include "core/text/String.h"

namespace
{

// Past this many keys the stale ones are dropped, so that a flood of
// addresses or names cannot grow the table without end.
constexpr std::size_t MaxKeys = 10000;

std::string AddressKey(const std::string& address) { return "a" + address; }
// Names are compared folded, as the accounts are found: "ALICE" counts for alice.
std::string AccountKey(const std::string& account)
{
    std::string key = "u";
    for (unsigned char c : account)
        key.push_back(static_cast<char>(FoldChar(c)));
    return key;
}

} // namespace

bool LoginThrottle::IsBlocked(const std::string& address, const std::string& account, std::int64_t nowMs)
{
    std::lock_guard<std::mutex> guard(lock);
    const std::string addressKey = AddressKey(address);
    if (Blocked(addressKey, nowMs))
        return true;
    if (account.empty() || !Blocked(AccountKey(account), nowMs) || !HasFailed(addressKey, nowMs))
        return false;
    Entry& slowed = entries[AccountKey(account)];
    if (nowMs < slowed.nextCheck)
        return true;
    std::int64_t spacing = SpacingMs;
    for (int i = 1; i < slowed.lockouts && spacing < BlockMs; ++i)
        spacing *= 2;
    slowed.nextCheck = nowMs + spacing;
    return false;
}

void LoginThrottle::RecordFailure(const std::string& address, const std::string& account, std::int64_t nowMs)
{
    std::lock_guard<std::mutex> guard(lock);
    if (entries.size() >= MaxKeys)
        Forget(nowMs);
    Count(AddressKey(address), nowMs);
    if (!account.empty())
        Count(AccountKey(account), nowMs);
}

bool LoginThrottle::Blocked(const std::string& key, std::int64_t nowMs) const
{
    const auto found = entries.find(key);
    return found != entries.end() && found->second.blockedUntil > nowMs;
}

bool LoginThrottle::HasFailed(const std::string& key, std::int64_t nowMs) const
{
    const auto found = entries.find(key);
    return found != entries.end() && found->second.lastFailure > 0 && nowMs - found->second.lastFailure < ForgetMs;
}

void LoginThrottle::Count(const std::string& key, std::int64_t nowMs)
{
    Entry& entry = entries[key];
    if (entry.lockouts > 0 && nowMs - entry.lastFailure >= ForgetMs)
        entry.lockouts = 0;
    entry.lastFailure = nowMs;
    entry.failures.push_back(nowMs);
    while (!entry.failures.empty() && nowMs - entry.failures.front() >= WindowMs)
        entry.failures.pop_front();
    if (static_cast<int>(entry.failures.size()) < MaxFailures)
        return;
    std::int64_t delay = BlockMs;
    for (int i = 0; i < entry.lockouts && delay < MaxBlockMs; ++i)
        delay *= 2;
    entry.blockedUntil = nowMs + (delay < MaxBlockMs ? delay : MaxBlockMs);
    ++entry.lockouts;
    entry.failures.clear();
}

void LoginThrottle::Forget(std::int64_t nowMs)
{
    for (auto it = entries.begin(); it != entries.end();)
    {
        const Entry& entry = it->second;
        // A key still remembered for its doubling is kept while it counts.
        const bool stale = entry.blockedUntil <= nowMs && nowMs - entry.lastFailure >= WindowMs &&
                           (entry.lockouts == 0 || nowMs - entry.lastFailure >= ForgetMs);
        it = stale ? entries.erase(it) : std::next(it);
    }
    // Still full (a flood of names each locked out): only the keys refused
    // right now are worth their place.
    if (entries.size() >= MaxKeys)
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second.blockedUntil <= nowMs ? entries.erase(it) : std::next(it);
}
