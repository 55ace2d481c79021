#pragma once

// dBase III tables written byte by byte for the tests of the readers: the
// 32-byte header, one 32-byte descriptor a field, the 0x0D end mark, then
// the records (a blank, or '*' for a deleted one, before the fields' bytes
// padded with blanks) and the 0x1A end of file.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport
{

struct DBaseFixtureField
{
    std::string name;
    char kind = 'C';
    int length = 10;
    int decimals = 0;
};

struct DBaseFixtureRecord
{
    std::vector<std::string> values; // each padded to the field's length
    bool deleted = false;
};

inline void DBasePutWord(std::string& bytes, size_t at, unsigned value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline std::string DBaseFixtureBytes(const std::vector<DBaseFixtureField>& fields,
                                     const std::vector<DBaseFixtureRecord>& records, std::uint32_t statedCount = 0xFFFFFFFFu)
{
    int recordLength = 1;
    for (const DBaseFixtureField& field : fields)
        recordLength += field.length;
    const unsigned headerLength = 32 + 32 * static_cast<unsigned>(fields.size()) + 1;
    std::string bytes(32, '\0');
    bytes[0] = 0x03;
    bytes[1] = 126, bytes[2] = 12, bytes[3] = 16;
    const std::uint32_t count = statedCount == 0xFFFFFFFFu ? static_cast<std::uint32_t>(records.size()) : statedCount;
    DBasePutWord(bytes, 4, count & 0xFFFF);
    DBasePutWord(bytes, 6, count >> 16);
    DBasePutWord(bytes, 8, headerLength);
    DBasePutWord(bytes, 10, static_cast<unsigned>(recordLength));
    for (const DBaseFixtureField& field : fields)
    {
        std::string descriptor(32, '\0');
        descriptor.replace(0, field.name.size(), field.name);
        descriptor[11] = field.kind;
        descriptor[16] = static_cast<char>(field.length);
        descriptor[17] = static_cast<char>(field.decimals);
        bytes += descriptor;
    }
    bytes += '\x0D';
    for (const DBaseFixtureRecord& record : records)
    {
        bytes += record.deleted ? '*' : ' ';
        for (size_t f = 0; f < fields.size(); f++)
        {
            std::string value = f < record.values.size() ? record.values[f] : std::string();
            value.resize(static_cast<size_t>(fields[f].length), ' ');
            bytes += value;
        }
    }
    bytes += '\x1A';
    return bytes;
}

inline void WriteDBaseFixture(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace testsupport
