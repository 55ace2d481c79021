#pragma once

#include <bit>
#include <cstring>
#include <string>

// The answers and indexed answers files hold their numbers in little-endian
// order, as the machines that first wrote them did. This machine's order is
// the same, so a value is its bytes; a big-endian build would swap here.
static_assert(std::endian::native == std::endian::little, "the survey files are little-endian");

namespace filebytes
{

template <typename T> void Append(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

template <typename T> T Load(const unsigned char* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace filebytes
