#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

// Counts failed logins, wrong access codes and unknown record keys per client
// address: after MaxFailures within WindowMs, the address's attempts are
// answered as failures, unchecked, for BlockMs. Used from several workers.
class LoginThrottle
{
public:
    static constexpr int MaxFailures = 5;
    static constexpr std::int64_t WindowMs = 60000;
    static constexpr std::int64_t BlockMs = 60000;

    // True while the address is refused unchecked.
    bool IsBlocked(const std::string& address, std::int64_t nowMs);
    void RecordFailure(const std::string& address, std::int64_t nowMs);

private:
    struct Entry
    {
        std::deque<std::int64_t> failures;
        std::int64_t blockedUntil = 0;
    };
    void Forget(std::int64_t nowMs);

    // Guards entries.
    std::mutex lock;
    std::map<std::string, Entry> entries;
};
