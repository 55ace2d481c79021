#pragma once

#include <cstddef>
#include <cstdint>

class String;

// A read-only mapping of a whole file. A file cut short by another program
// while mapped would kill the process with SIGBUS on the first read past its
// new end; instead, a process-wide SIGBUS handler maps zero pages over the
// missing part, so reads there give zeros and IsCut() turns true. Faults
// outside live mappings go on to the handler installed before.
class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    // 0 on success, else the system error (ENOENT for a missing file, EISDIR
    // for a folder, EMFILE when too many mappings are live). An empty file
    // maps to no bytes and succeeds.
    [[nodiscard]] int Open(const String& path);
    // Maps the file open under the descriptor (which stays the caller's, and
    // may be closed once this returns), from its start to its current size.
    [[nodiscard]] int Map(int descriptor);
    void Close();

    const std::uint8_t* GetData() const { return data; }
    std::size_t GetSize() const { return size; }
    bool IsOpen() const { return slot >= 0; }
    // The file was found shorter than when mapped (or a page could not be
    // read): the bytes from that point on read as zeros.
    bool IsCut() const;

    // Starts reading the pages of the range from the disk, so that the reads
    // which follow do not wait page by page.
    void FaultIn(std::size_t offset, std::size_t length) const;
    // Drops the pages wholly inside the range from this process: bytes already
    // read are not kept in memory. Reading them again reads the file again.
    void Release(std::size_t offset, std::size_t length) const;

private:
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int slot = -1; // index in the handler's table of live mappings, -1 when closed
};
