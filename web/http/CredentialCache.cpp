/*
 * Remembers for a limited time that a user, a password and a stored text were verified together.
 * Both Remembers and Remember turn the three into a salted SHA-256 digest through Key, before
 * taking the lock, and use it as the map key to an expiry time. Nothing here checks a password, so
 * Remember must be called only after a successful check. A changed stored text gives another key,
 * so entries made with the old one no longer match.
 */
#include "web/http/CredentialCache.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

CredentialCache::CredentialCache(std::int64_t lifetimeMs) : lifetimeMs(lifetimeMs), salt(32, '\0')
{
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) != 1)
        salt.clear(); // Key then answers nothing: no entry is ever kept
}

std::string CredentialCache::Key(std::string_view user, std::string_view password, std::string_view stored) const
{
    if (salt.empty())
        return std::string();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const char separator = '\0';
    bool ok = context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    // The zero byte between the parts keeps user "ab" with password "c" apart from user "a" with
    // password "bc".
    for (std::string_view part : {std::string_view(salt), user, std::string_view(&separator, 1), password,
                                  std::string_view(&separator, 1), stored})
        ok = ok && EVP_DigestUpdate(context, part.data(), part.size()) == 1;
    ok = ok && EVP_DigestFinal_ex(context, digest, &length) == 1;
    EVP_MD_CTX_free(context);
    return ok ? std::string(reinterpret_cast<const char*>(digest), length) : std::string();
}

bool CredentialCache::Remembers(std::string_view user, std::string_view password, std::string_view stored,
                                std::int64_t nowMs)
{
    const std::string key = Key(user, password, stored);
    if (key.empty())
        return false;
    std::lock_guard<std::mutex> guard(lock);
    const auto found = entries.find(key);
    if (found == entries.end())
        return false;
    // With a lifetime of 60000, an entry made at 1000 answers true at 60999 and is erased at
    // 61000.
    if (found->second > nowMs)
        return true;
    entries.erase(found);
    return false;
}

void CredentialCache::Remember(std::string_view user, std::string_view password, std::string_view stored,
                               std::int64_t nowMs)
{
    const std::string key = Key(user, password, stored);
    if (key.empty())
        return;
    std::lock_guard<std::mutex> guard(lock);
    // Expired entries are swept only when the table is full. If it stays full, the new one is not
    // kept.
    if (entries.size() >= MaxEntries)
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second <= nowMs ? entries.erase(it) : std::next(it);
    if (entries.size() < MaxEntries)
        entries[key] = nowMs + lifetimeMs;
}
