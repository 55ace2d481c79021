#pragma once

#include "platform/data/DataSource.h"

#include <cstdint>
#include <memory>
#include <string>

// What the readers of one-table files (dBase, Paradox) share: little-endian
// numbers of their headers, the table named after its file, and the opening.
namespace platform
{

inline unsigned LittleWord(const unsigned char* bytes) { return bytes[0] | (bytes[1] << 8u); }

inline std::uint32_t LittleLong(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8u) |
           (static_cast<std::uint32_t>(bytes[2]) << 16u) | (static_cast<std::uint32_t>(bytes[3]) << 24u);
}

// The file's name without its folder and its last extension.
inline std::string TableNameOfFile(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// Reader has Open(path) and LastError(); a failed open leaves its message in error.
template <typename Reader>
std::unique_ptr<DataSource> OpenTableFile(const std::string& path, std::string& error)
{
    auto source = std::make_unique<Reader>();
    if (!source->Open(path))
    {
        error = source->LastError();
        return nullptr;
    }
    return source;
}

} // namespace platform
