#pragma once

#include <cstddef>
#include <cstdint>

// What one look at a path told: its kind and, for a file, what tells that it
// is still the same one. A look that does not follow a final link sees the
// link itself.
struct FileLook
{
    enum class Kind
    {
        Nothing, // missing, or not to be looked at
        Folder,
        File,
        Link,
        Other,
    };

    Kind kind = Kind::Nothing;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::size_t size = 0;
    std::int64_t modified = 0; // seconds since 1970, UTC
    std::int64_t modifiedNs = 0;
};

// Looks at path, following a final link or not.
FileLook LookAt(const char* path, bool followLink);
