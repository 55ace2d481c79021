#pragma once

#include "core/io/FileHandle.h"

#include <cstdint>

class File;

// The two-byte lock file beside a survey's answers (.lck): the open mode
// (1 shared, 2 exclusive), then the number of users. Every program reads and
// writes it through these routines, under a lock of its two bytes, so that a
// check and the write that follows it are one step for every peer.
//
// Each user also holds one byte past the content locked (an open file
// description lock) while the survey is open. The system drops that lock when
// the holder ends, however it ends, so a count that no live holder backs is
// stale: a killed program's lock never keeps the next user out.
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
// Reads the two bytes of an open lock file, its count cut to the live holders.
[[nodiscard]] bool ReadCounted(FileHandle& lock, unsigned char* bytes, int& got);
// Writes the two bytes at the start of the open lock file, cut to two bytes.
[[nodiscard]] bool WriteBytes(FileHandle& lock, const unsigned char* bytes);
// Opens an existing lock file (its content locked) and checks that it is still the one of that
// identity; false when it is missing, held past the retries or another file.
[[nodiscard]] bool OpenIfSame(FileHandle& lock, const File& path, const Identity& identity);

// How many users hold the lock file open now, or -1 where the file system
// keeps no locks (the count is then taken as written).
[[nodiscard]] int LiveHolders(const FileHandle& lock);

// The mark of one user for as long as the survey stays open; released by
// Release or when the object (or the program) ends.
class Holder
{
public:
    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    // Takes a free mark in the lock file at path; false when all are taken
    // or the file cannot be opened.
    [[nodiscard]] bool Take(const File& path);
    void Release();
    bool IsHeld() const { return handle.IsOpen(); }

private:
    FileHandle handle;
};

} // namespace lock_file
