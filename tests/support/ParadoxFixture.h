#pragma once

// Paradox tables and memo files written byte by byte for the tests of the
// reader and the seeds of its fuzz driver.

#include "platform/data/TableFileBytes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport
{

struct ParadoxFixtureField
{
    std::string name;
    unsigned char type;
    int size;
};

inline void PutParadoxWord(std::string& bytes, size_t at, unsigned value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A big-endian value with its sign bit flipped, as Paradox stores numbers.
inline std::string ParadoxInt(std::int64_t value, int size)
{
    std::uint64_t raw = static_cast<std::uint64_t>(value) ^ (std::uint64_t{1} << (8 * size - 1));
    std::string bytes(static_cast<size_t>(size), '\0');
    for (int i = size - 1; i >= 0; i--, raw >>= 8)
        bytes[static_cast<size_t>(i)] = static_cast<char>(raw & 0xFF);
    return bytes;
}

inline std::string ParadoxReal(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes(8, '\0');
    for (int i = 7; i >= 0; i--, bits >>= 8)
        bytes[static_cast<size_t>(i)] = static_cast<char>(bits & 0xFF);
    if (!std::signbit(value))
        bytes[0] = static_cast<char>(bytes[0] | 0x80);
    else
        for (char& b : bytes)
            b = static_cast<char>(~b);
    return bytes;
}

// A Paradox table of 1 KB blocks: the header (the longer one from version
// 4 on), then each block of records in the chain order given (the first
// block of the chain is blocks[0], stored at the place of order[0]).
inline std::string ParadoxFixtureBytes(unsigned char version, const std::vector<ParadoxFixtureField>& fields,
                                const std::vector<std::vector<std::string>>& blocks, std::uint32_t records)
{
    const int infoAt = version >= 5 ? 0x78 : 0x58;
    const int nameLength = version >= 12 ? 261 : 79;
    int recordSize = 0;
    for (const ParadoxFixtureField& field : fields)
        recordSize += field.size;
    std::string header(static_cast<size_t>(infoAt), '\0');
    header[4] = 2;
    header[5] = 1;
    header[0x39] = static_cast<char>(version);
    PutParadoxWord(header, 0, static_cast<unsigned>(recordSize));
    PutParadoxWord(header, 6, records & 0xFFFF);
    PutParadoxWord(header, 8, records >> 16);
    PutParadoxWord(header, 0x0C, static_cast<unsigned>(blocks.size()));
    PutParadoxWord(header, 0x0E, blocks.empty() ? 0 : 1);
    PutParadoxWord(header, 0x21, static_cast<unsigned>(fields.size()));
    for (const ParadoxFixtureField& field : fields)
    {
        header += static_cast<char>(field.type);
        header += static_cast<char>(field.size);
    }
    header += std::string(4 + 4 * fields.size(), '\0');
    std::string table = "TABLE";
    table.resize(static_cast<size_t>(nameLength), '\0');
    header += table;
    for (const ParadoxFixtureField& field : fields)
        header += field.name + '\0';
    header.resize((header.size() + 2047) / 2048 * 2048, '\0');
    PutParadoxWord(header, 2, static_cast<unsigned>(header.size()));
    std::string bytes = header;
    for (size_t b = 0; b < blocks.size(); b++)
    {
        std::string block(6, '\0');
        PutParadoxWord(block, 0, b + 1 < blocks.size() ? static_cast<unsigned>(b + 2) : 0);
        PutParadoxWord(block, 2, static_cast<unsigned>(b));
        const int last = (static_cast<int>(blocks[b].size()) - 1) * recordSize;
        PutParadoxWord(block, 4, static_cast<unsigned>(static_cast<std::uint16_t>(last)));
        for (const std::string& record : blocks[b])
            block += record;
        block.resize(1024, '\0');
        bytes += block;
    }
    return bytes;
}

inline void ParadoxPutLong(std::string& bytes, size_t at, std::uint32_t value)
{
    for (size_t i = 0; i < 4; i++)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline constexpr size_t ParadoxChunk = 4096;

// A memo or binary field of the given size: the value's first bytes, then
// its place in the .mb, its length and a modification number.
inline std::string ParadoxBlobBytes(size_t size, const std::string& value, std::uint32_t place, std::uint32_t length)
{
    std::string bytes = value.substr(0, size - 10);
    bytes.resize(size, '\0');
    ParadoxPutLong(bytes, size - 10, place);
    ParadoxPutLong(bytes, size - 6, length);
    PutParadoxWord(bytes, size - 2, 1);
    return bytes;
}

// A value short enough to stand whole in the field itself.
inline std::string ParadoxInlineBlob(size_t size, const std::string& value)
{
    return ParadoxBlobBytes(size, value, 0, static_cast<std::uint32_t>(value.size()));
}

// The .mb file's header block: type 0, one chunk.
inline std::string ParadoxMemoHeader()
{
    std::string block(ParadoxChunk, '\0');
    block[1] = 1;
    return block;
}

// A block of the .mb holding one value (type 2), stating the length given.
inline std::string ParadoxSingleBlock(const std::string& value, std::uint32_t stated)
{
    const size_t chunks = (9 + value.size() + ParadoxChunk - 1) / ParadoxChunk;
    std::string block(9, '\0');
    block[0] = 2;
    PutParadoxWord(block, 1, static_cast<unsigned>(chunks));
    ParadoxPutLong(block, 3, stated);
    PutParadoxWord(block, 7, 1);
    block += value;
    block.resize(chunks * ParadoxChunk, '\0');
    return block;
}

// Entry i of a shared block: offset and length in 16-byte units, the length
// rounded up, then the modification number and the length modulo 16.
inline void ParadoxPutEntry(std::string& block, size_t index, size_t offset16, size_t length16, size_t rest)
{
    const size_t at = 12 + 5 * index;
    block[at] = static_cast<char>(offset16);
    block[at + 1] = static_cast<char>(length16);
    PutParadoxWord(block, at + 2, 1);
    block[at + 4] = static_cast<char>(rest);
}

// A shared block of the .mb (type 3): the values one after the other from
// the end of its table of 64 entries, each at a 16-byte boundary.
inline std::string ParadoxSharedBlock(const std::vector<std::string>& values)
{
    std::string block(ParadoxChunk, '\0');
    block[0] = 3;
    PutParadoxWord(block, 1, 1);
    size_t at = 12 + 64 * 5;
    for (size_t i = 0; i < values.size(); i++)
    {
        at = (at + 15) / 16 * 16;
        block.replace(at, values[i].size(), values[i]);
        ParadoxPutEntry(block, i, at / 16, (values[i].size() + 15) / 16, values[i].size() % 16);
        at += values[i].size();
    }
    return block;
}

inline const std::vector<ParadoxFixtureField> ParadoxPeople = {
    {"Nom", 0x01, 10}, {"Age", 0x03, 2}, {"Points", 0x04, 4}, {"Taux", 0x06, 8},
    {"Ne", 0x02, 4},   {"Actif", 0x09, 1}, {"Vu", 0x15, 8},   {"Note", 0x0C, 20},
};

inline std::string ParadoxRecord(const std::string& name, int age, int points, double rate, long days, bool active,
                          double stamp, const std::string& note = std::string())
{
    std::string text = name;
    text.resize(10, '\0');
    return text + (age == 0 ? std::string(2, '\0') : ParadoxInt(age, 2)) + ParadoxInt(points, 4) +
           ParadoxReal(rate) + (days == 0 ? std::string(4, '\0') : ParadoxInt(days, 4)) +
           std::string(1, active ? '\x81' : '\x80') + (stamp == 0 ? std::string(8, '\0') : ParadoxReal(stamp)) +
           ParadoxInlineBlob(20, note);
}

} // namespace testsupport
