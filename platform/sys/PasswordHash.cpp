/*
 * Turns passwords into salted PBKDF2-HMAC-SHA256 texts and checks passwords against them. Hashing
 * draws a random salt, derives the key and writes iterations, salt and key into one string;
 * verifying splits that string, derives again with the stored salt and iterations, and compares
 * the two keys. Both directions share the same derivation, and nothing is kept between calls.
 */
#include "platform/sys/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform
{

namespace
{

// sizeof counts the closing NUL, which is why the code below uses sizeof Prefix - 1 as the prefix
// length.
constexpr char Prefix[] = "$pbkdf2-sha256$";
constexpr std::size_t SaltBytes = 16;
// 32 bytes is exactly one SHA-256 output, so PBKDF2 computes a single block.
constexpr std::size_t HashBytes = 32;

std::string ToHex(const unsigned char* bytes, std::size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
    {
        // High half first: the byte 0xAF becomes "af".
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

bool FromHex(std::string_view text, std::vector<unsigned char>& bytes)
{
    // Two digits make a byte, so an odd count is refused. Empty text succeeds with no bytes; after
    // a failure bytes may hold the part decoded so far.
    if (text.size() % 2 != 0)
        return false;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return true;
}

bool Derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations,
            unsigned char* out, std::size_t outSize)
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(outSize),
                             out) == 1;
}

} // namespace

std::string HashPassword(std::string_view password, int iterations)
{
    std::vector<unsigned char> salt(SaltBytes);
    // The iteration test comes first, so a bad count draws no random bytes.
    if (iterations < 1 || RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return std::string();
    unsigned char hash[HashBytes];
    if (!Derive(password, salt, iterations, hash, sizeof hash))
        return std::string();
    return std::string(Prefix) + std::to_string(iterations) + "$" + ToHex(salt.data(), salt.size()) + "$" +
           ToHex(hash, sizeof hash);
}

bool IsPasswordHash(std::string_view stored)
{
    // Only the prefix is looked at. A damaged text that still starts with it counts as a hash, so
    // VerifyPassword rejects it instead of comparing it as a clear value.
    return stored.substr(0, sizeof Prefix - 1) == Prefix;
}

bool VerifyPassword(std::string_view stored, std::string_view password)
{
    if (!IsPasswordHash(stored))
        return ConstantTimeEquals(stored, password);
    std::string_view rest = stored.substr(sizeof Prefix - 1);
    const std::size_t first = rest.find('$');
    if (first == std::string_view::npos)
        return false;
    // For "100000$", 32 salt digits, "$" and 64 hash digits, first is 6 and second is 39, so the
    // salt is the 32 characters from 7 and the hash starts at 40.
    const std::size_t second = rest.find('$', first + 1);
    if (second == std::string_view::npos)
        return false;
    const std::string iterationText(rest.substr(0, first));
    char* end = nullptr;
    const long iterations = std::strtol(iterationText.c_str(), &end, 10);
    // The whole field has to be a number. The upper limit bounds the time one check can take and
    // keeps the later cast to int in range.
    if (end == iterationText.c_str() || *end != '\0' || iterations < 1 || iterations > 10000000)
        return false;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    if (!FromHex(rest.substr(first + 1, second - first - 1), salt) || !FromHex(rest.substr(second + 1), expected) ||
        expected.empty() || expected.size() > 64)
        return false;
    // The derived length follows the stored hash. An empty one was refused above, because
    // comparing zero bytes would match every password.
    std::vector<unsigned char> actual(expected.size());
    if (!Derive(password, salt, static_cast<int>(iterations), actual.data(), actual.size()))
        return false;
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b)
{
    // Compare over the longer length so that a prefix match does not return early.
    const std::size_t length = a.size() > b.size() ? a.size() : b.size();
    // Starting at 1 for unequal lengths matters when the longer text ends in NUL bytes: the
    // padding below is 0 too, so "ab" and "ab" plus a NUL would otherwise compare equal.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < length; ++i)
    {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}

} // namespace platform
