#pragma once

#include <cstdint>

class File;
class FileHandle;

// The two-byte lock file beside a survey's answers (.lck): the open mode
// (1 shared, 2 exclusive), then the number of users. Both programs read and
// write it through these routines, under the whole-file lock of FileHandle,
// so that a check and the write that follows it are one step for every peer.
namespace lock_file
{

inline constexpr int MaxUsers = 255;

// Which file a holder counted itself in: the inode, mixed with the creation
// time where the file system keeps one (a deleted file's inode is soon reused).
struct Identity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const Identity&) const = default;
};

[[nodiscard]] bool Identify(const FileHandle& file, Identity& identity);

// The main program's rule: the new bytes for a request of mode 1 or 2 on a
// file that held got bytes, or false when it is refused.
[[nodiscard]] bool Grant(int got, const unsigned char* bytes, int mode, bool takeOver, unsigned char* result);

// Opens the lock file (created when missing) for reading and writing under
// the whole-file lock and reads its first two bytes; got is how many there were.
[[nodiscard]] bool OpenAndRead(FileHandle& lock, const File& path, unsigned char* bytes, int& got);
// Writes the two bytes at the start of the open lock file, cut to two bytes.
[[nodiscard]] bool WriteBytes(FileHandle& lock, const unsigned char* bytes);
// Opens an existing lock file and checks that it is still the one of that
// identity; false when it is missing, held past the retries or another file.
[[nodiscard]] bool OpenIfSame(FileHandle& lock, const File& path, const Identity& identity);

} // namespace lock_file
