#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A temporary file of fixed-size records of 32-bit integers, made in the
// run's private temporary folder (exclusive create) and deleted with the
// object, whatever path the search leaves by.
namespace quorin
{

class SegmentRecordFile
{
public:
    explicit SegmentRecordFile(int recordInts);
    ~SegmentRecordFile();
    SegmentRecordFile(const SegmentRecordFile&) = delete;
    SegmentRecordFile& operator=(const SegmentRecordFile&) = delete;

    bool IsOpen() const { return !path.empty(); }
    // Replaces the content by the records (a flat array of whole records).
    [[nodiscard]] bool Write(const std::vector<std::int32_t>& records);
    [[nodiscard]] bool Append(const std::vector<std::int32_t>& records);
    [[nodiscard]] bool ReadAll(std::vector<std::int32_t>& records) const;
    const std::string& Path() const { return path; }

private:
    std::string path;
    int recordInts;
};

} // namespace quorin
