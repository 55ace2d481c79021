/*
 * Keeps flat arrays of 32-bit integers in a temporary file that is opened and closed again within
 * each call, so no handle stays open between calls. An empty path marks a file that could not be
 * made, and writing or appending then fails at once.
 */
#include "analysis/text/segments/SegmentRecordFile.h"

#include "analysis/shell/util/FileUtilities.h"

#include <cstdio>

namespace quorin
{

SegmentRecordFile::SegmentRecordFile(int ints) : recordInts(ints)
{
    if (MakeTempFileName(&path) == 0)
        path.clear();
}

SegmentRecordFile::~SegmentRecordFile()
{
    if (!path.empty())
        (void)DeleteNamedFile(path);
}

bool SegmentRecordFile::Write(const std::vector<std::int32_t>& records)
{
    if (path.empty())
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = records.empty() || std::fwrite(records.data(), sizeof(std::int32_t), records.size(), f) == records.size();
    // Closing flushes the buffered bytes, so a failed close counts as a failed write. It is tested
    // first so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

bool SegmentRecordFile::Append(const std::vector<std::int32_t>& records)
{
    if (path.empty())
        return false;
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (f == nullptr)
        return false;
    const bool ok = records.empty() || std::fwrite(records.data(), sizeof(std::int32_t), records.size(), f) == records.size();
    return std::fclose(f) == 0 && ok;
}

bool SegmentRecordFile::ReadAll(std::vector<std::int32_t>& records) const
{
    records.clear();
    const int bytes = GetFileLength(path);
    const long long recordBytes = static_cast<long long>(recordInts) * 4;
    // With 5 integers a record takes 20 bytes: 60 bytes read as 3 records, 50 bytes are refused.
    if (bytes < 0 || recordBytes <= 0 || bytes % recordBytes != 0)
        return false;
    records.resize(static_cast<std::size_t>(bytes) / sizeof(std::int32_t));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    const bool ok = records.empty() || std::fread(records.data(), sizeof(std::int32_t), records.size(), f) == records.size();
    std::fclose(f);
    return ok;
}

} // namespace quorin
