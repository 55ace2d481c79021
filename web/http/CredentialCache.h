#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// Account credentials verified a moment ago, so that a burst of uploads by one
// account pays the slow password hash once. Entries are keyed by a digest of
// the user, the password and the stored hash under a random salt drawn per
// process: the clear password is never kept. Only successful checks are
// remembered; a wrong password always pays the full hash.
class CredentialCache
{
public:
    explicit CredentialCache(std::int64_t lifetimeMs = 60000);

    // True when user and password matched stored less than the lifetime ago.
    bool Remembers(std::string_view user, std::string_view password, std::string_view stored, std::int64_t nowMs);
    void Remember(std::string_view user, std::string_view password, std::string_view stored, std::int64_t nowMs);

    static constexpr std::size_t MaxEntries = 4096;

private:
    std::string Key(std::string_view user, std::string_view password, std::string_view stored) const;

    std::int64_t lifetimeMs;
    std::string salt;
    // Guards entries.
    std::mutex lock;
    std::unordered_map<std::string, std::int64_t> entries; // key to expiry
};
