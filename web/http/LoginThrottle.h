#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

// The one lockout rule of the server's password checks (upload accounts,
// logins, access codes and record keys of the query protocol): failures are
// counted per client address and per account. After MaxFailures of one
// within WindowMs, its attempts are refused unchecked for a delay that
// doubles with each lockout (BlockMs first, MaxBlockMs at most); the doubling
// is forgotten after ForgetMs without a failure. Used from several workers.
class LoginThrottle
{
public:
    static constexpr int MaxFailures = 5;
    static constexpr std::int64_t WindowMs = 60000;
    static constexpr std::int64_t BlockMs = 60000;
    static constexpr std::int64_t MaxBlockMs = 64 * BlockMs;
    static constexpr std::int64_t ForgetMs = 24LL * 3600 * 1000;

    // True while the address, or the account (empty: none), is refused unchecked.
    bool IsBlocked(const std::string& address, const std::string& account, std::int64_t nowMs);
    bool IsBlocked(const std::string& address, std::int64_t nowMs) { return IsBlocked(address, {}, nowMs); }
    // Counts a failure against the address and the account (empty: none).
    void RecordFailure(const std::string& address, const std::string& account, std::int64_t nowMs);
    void RecordFailure(const std::string& address, std::int64_t nowMs) { RecordFailure(address, {}, nowMs); }

private:
    struct Entry
    {
        std::deque<std::int64_t> failures;
        std::int64_t blockedUntil = 0;
        std::int64_t lastFailure = 0;
        int lockouts = 0; // in a row, each one twice as long
    };
    void Count(const std::string& key, std::int64_t nowMs);
    bool Blocked(const std::string& key, std::int64_t nowMs) const;
    void Forget(std::int64_t nowMs);

    // Guards entries.
    std::mutex lock;
    // Keyed "a" + address or "u" + account: an account never shares an
    // address's count.
    std::map<std::string, Entry> entries;
};
