#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class String;

// Replaces a whole file so that a crash or a kill at any moment leaves either
// the complete old file or the complete new one, never a mix or a cut file.
// The bytes go to a temporary file beside the target, which is flushed to
// disk, renamed over the target, and the folder flushed so that the rename
// lasts too. Every step is checked; on any failure the temporary file is
// removed and the target is left as it was.
//
// While the writer is open it holds the target's exclusive lock (as
// FileHandle::Create does), so a user who holds the file open refuses it.
class DurableFileWriter
{
public:
    DurableFileWriter() = default;
    // Discards the new content unless Commit succeeded.
    ~DurableFileWriter();
    DurableFileWriter(const DurableFileWriter&) = delete;
    DurableFileWriter& operator=(const DurableFileWriter&) = delete;

    // Starts the new content of path. A target held by another user is
    // retried as FileHandle::Open does, from firstWait ms.
    [[nodiscard]] bool Open(const String& path, int firstWait = 1);
    // The same for a path already in the system's form (UTF-8).
    [[nodiscard]] bool OpenNative(const std::string& nativePath, int firstWait = 1);
    // For a target that the program itself holds open, and so locked, while
    // it rewrites it (a document's answers file): no lock is taken, and the
    // caller answers for other writers.
    [[nodiscard]] bool OpenUnlocked(const String& path);
    // Appends bytes to the new content; false (and failed from then on) on error.
    [[nodiscard]] bool Write(const void* bytes, std::size_t size);
    // Writes bytes at a place of the new content already written or just
    // after it (a table filled in once what it points at is known).
    [[nodiscard]] bool WriteAt(std::int64_t offset, const void* bytes, std::size_t size);
    // Bytes of new content so far.
    std::int64_t GetSize() const { return size; }
    // Puts the new content in place; false leaves the old file untouched.
    [[nodiscard]] bool Commit();
    // Forgets the new content; the target stays as it was.
    void Discard();

    bool IsOpen() const { return descriptor >= 0; }
    // The system error of the first failed step, else 0.
    int GetLastError() const { return lastError; }

private:
    bool Fail(int error);
    bool Start(const std::string& nativePath, int firstWait, bool lockTarget);

    int descriptor = -1;
    int targetLock = -1;
    bool failed = false;
    int lastError = 0;
    std::int64_t size = 0;
    std::string target;
    std::string temporary;
};

// The whole content of path replaced durably in one call.
[[nodiscard]] bool WriteFileDurably(const String& path, const void* bytes, std::size_t size, int firstWait = 1);
// Removes path, the folder flushed so that the removal lasts; a file already
// gone is removed too.
[[nodiscard]] bool RemoveFileDurably(const String& path);
// Renames from to to, the folder flushed so that the rename lasts.
[[nodiscard]] bool RenameFileDurably(const String& from, const String& to);
// Removes the temporary files that writers of path killed before their
// commit left beside it; a live writer's (which it holds locked) stays.
// Gives how many went.
int RemoveDeadTemporaries(const String& path);
// Appends bytes to the end of path (created when missing, its folder must
// exist) and puts them on the disk, with the new name when the file was
// made, before returning. A failure can leave part of the bytes after the
// old content, which itself stays whole.
[[nodiscard]] bool AppendFileDurably(const String& path, const void* bytes, std::size_t size);
// The same for a path already in the system's form (UTF-8).
[[nodiscard]] bool AppendNativeFileDurably(const std::string& nativePath, const void* bytes, std::size_t size);
[[nodiscard]] bool WriteNativeFileDurably(const std::string& nativePath, const void* bytes, std::size_t size,
                                          int firstWait = 1);
