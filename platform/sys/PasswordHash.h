#pragma once

#include <string>
#include <string_view>

// Passwords kept as salted one-way hashes in a self-describing text:
// "$pbkdf2-sha256$iterations$salt$hash" (salt and hash in hexadecimal).
namespace platform
{

constexpr int PasswordHashIterations = 100000;

// The hash text of a password with a fresh random salt; empty on failure.
std::string HashPassword(std::string_view password, int iterations = PasswordHashIterations);

bool IsPasswordHash(std::string_view stored);

// True when password matches stored: a hash text is verified; any other stored
// text (a clear value read from an older file) is compared byte for byte. Both
// compares take the same time whatever bytes differ.
bool VerifyPassword(std::string_view stored, std::string_view password);

// Equality of two byte strings in a time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

} // namespace platform
