#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

// The one lockout rule of the server's password checks (upload accounts,
// logins, access codes and record keys of the query protocol). Failures are
// counted per client address: after MaxFailures within WindowMs the address
// is refused unchecked, for every account, for a delay that doubles with
// each lockout (BlockMs first, MaxBlockMs at most); the doubling is forgotten
// after ForgetMs without a failure. Failures are counted per account too,
// from any address, but an account is never locked for everyone (anyone
// could keep its owner out): once it has had MaxFailures it is slowed for as
// long, its checks from addresses that have failed spaced SpacingMs apart
// (doubling the same way), and an address that has not failed is always
// checked. Used from several workers.
class LoginThrottle
{
public:
    static constexpr int MaxFailures = 5;
    static constexpr std::int64_t WindowMs = 60000;
    static constexpr std::int64_t BlockMs = 60000;
    static constexpr std::int64_t MaxBlockMs = 64 * BlockMs;
    static constexpr std::int64_t ForgetMs = 24LL * 3600 * 1000;
    static constexpr std::int64_t SpacingMs = 1000;

    // True while the address is refused unchecked, or while a check of the
    // slowed account (empty: none) from an address that failed is not yet
    // due; a check let through takes the account's turn.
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
        std::int64_t nextCheck = 0; // of a slowed account, from an address that failed
    };
    void Count(const std::string& key, std::int64_t nowMs);
    bool Blocked(const std::string& key, std::int64_t nowMs) const;
    bool HasFailed(const std::string& key, std::int64_t nowMs) const;
    void Forget(std::int64_t nowMs);

    // Guards entries.
    std::mutex lock;
    // Keyed "a" + address or "u" + account: an account never shares an
    // address's count.
    std::map<std::string, Entry> entries;
};
