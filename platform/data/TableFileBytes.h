#pragma once

#include "platform/data/DataSource.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

// What the readers of one-table files (dBase, Paradox) share: little-endian
// numbers of their headers, the table named after its file, the memo file
// beside it, and the opening.
namespace platform
{

// Longest memo or binary value read from a memo file: the rest of a longer
// one is left out.
constexpr std::int64_t MaxMemoBytes = 1 << 20;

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

// The size of an open file, read from its end; the stream is left at its start.
inline std::int64_t SizeOfOpenFile(std::ifstream& file)
{
    file.seekg(0, std::ios::end);
    const auto size = static_cast<std::int64_t>(file.tellg());
    file.seekg(0);
    return size;
}

// The table's path with another extension, upper-cased if asked.
inline std::string PathBesideTable(const std::string& path, const char* extension, bool upper)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    std::string tail = extension;
    if (upper)
        for (char& c : tail)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return (hasExtension ? path.substr(0, dot) : path) + tail;
}

// Opens the memo file beside a table: the table's name with the extension
// given (".dbt", ".mb"), in the case of the table's own extension, else in
// the other case, since files copied between systems change case.
inline bool OpenFileBesideTable(std::ifstream& file, const std::string& path, const char* extension)
{
    const size_t dot = path.find_last_of('.');
    const bool upper = dot != std::string::npos && dot + 1 < path.size() &&
                       std::isupper(static_cast<unsigned char>(path[dot + 1]));
    file.open(PathBesideTable(path, extension, upper), std::ios::binary);
    if (file)
        return true;
    file.clear();
    file.open(PathBesideTable(path, extension, !upper), std::ios::binary);
    return static_cast<bool>(file);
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
