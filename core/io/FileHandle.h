#pragma once

#include <cstddef>

#include <cstdint>

class DateTime;
class String;

// The handle under every file stream and survey file. Opens take a whole-file
// lock that stands for the Windows sharing modes, so that two users of a
// network folder, or two handles of one process, refuse each other as the
// program expects; a refused lock is a sharing violation and is retried.
// Failure is sticky: after the first failing open, read, write or seek, every
// read, write, seek and size query does nothing and returns 0 until Close.
class FileHandle
{
public:
    enum Access : unsigned { AccessRead = 1, AccessWrite = 2, AccessReadWrite = 3 };
    enum Sharing : unsigned { ShareNone = 0, ShareRead = 1, ShareWrite = 2, ShareReadWrite = 3 };
    enum Disposition { OpenExisting, OpenAlways, CreateAlways, CreateNew, TruncateExisting };

    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Closes the handle if open and clears the failure flag.
    void Close();
    // Retries a sharing violation after firstWait ms, doubling the wait while it
    // is at most 4000 ms (1, 2, 4 ... 2048: about 4 s in all); a first wait
    // below 1 makes a single attempt. Other errors fail at once.
    [[nodiscard]] bool Open(const String& path, Access access, Sharing sharing, Disposition disposition,
                            int firstWait);
    // Read access, others may read, the file must exist.
    [[nodiscard]] bool OpenRead(const String& path, int firstWait = 1);
    // Read and write access, no sharing, opened or created.
    [[nodiscard]] bool OpenReadWrite(const String& path, int firstWait = 1);
    // Read and write access, opened or created, without the sharing lock: for
    // a file whose users keep each other apart by locking byte ranges of it.
    [[nodiscard]] bool OpenUnlocked(const String& path);
    // Write access, no sharing, created or truncated. The file is truncated only
    // once the lock is held, so a refused open never destroys a held file.
    [[nodiscard]] bool Create(const String& path, int firstWait = 1);

    // Bytes read, fewer than n only at the end of the file; 0 on error.
    int Read(void* buffer, int n);
    // Bytes read into the block, in pieces of at most 1 GiB; fewer than size
    // only at the end of the file or on error.
    std::size_t ReadBlock(void* buffer, std::size_t size);
    // The whole file from its start into bytes (a std::string or a vector of
    // char); false, with bytes empty, on error or for a file above maxSize.
    template <class Bytes>
    [[nodiscard]] bool ReadAll(Bytes& bytes, std::int64_t maxSize = 0x7FFFFFFF)
    {
        bytes.clear();
        std::int64_t size = GetSize();
        if (failed || size > maxSize || Seek(0) != 0)
            return false;
        bytes.resize(static_cast<std::size_t>(size));
        bytes.resize(ReadBlock(bytes.data(), bytes.size()));
        if (failed)
            bytes.clear();
        return !failed;
    }
    // Bytes written; 0 on error.
    int Write(const void* buffer, int n);
    // Every byte of the block, in pieces of at most 1 GiB; false on error.
    [[nodiscard]] bool WriteAll(const void* buffer, std::size_t size);
    // Puts what was written on the disk before returning (the data, and the
    // size when it grew); false on error.
    [[nodiscard]] bool Flush();
    // The new position counted from the start, or -1 on error.
    std::int64_t Seek(std::int64_t position);
    std::int64_t GetPosition();
    // 0 on error or when failed; this query does not set the flag.
    std::int64_t GetSize() const;
    // Last write time in local time; the current time when it cannot be read.
    DateTime GetModificationTime() const;

    bool IsOpen() const { return handle >= 0; }
    bool HasFailed() const { return failed; }
    // The system error of the last failed open (ENOENT for a missing file,
    // EBUSY for a sharing violation that outlasted the retries), else 0.
    int GetLastError() const { return lastError; }
    // The system descriptor, -1 when closed.
    int GetDescriptor() const { return handle; }

private:
    int handle = -1;
    bool failed = false;
    int lastError = 0;
};
