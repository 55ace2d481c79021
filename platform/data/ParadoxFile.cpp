#include "platform/data/DataSource.h"
#include "platform/data/TableFileBytes.h"
#include "core/WholeNumber.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

// Paradox tables (.db, versions 3 to 7) read by our own reader. The header
// (little-endian) gives the record size, the header size, the kind of file
// (0 or 2 for a table), the block size in kilobytes, the record count, the
// first data block and the field count; the field types and sizes follow at
// 0x58 (0x78 from version 4 on, whose header is longer), then the pointers,
// the table name and the field names, each ended by a zero byte. Data blocks
// are chained: each starts with the next and previous block numbers and the
// offset of its last record. Values are big-endian with the sign bit
// flipped (negative numbers wholly complemented); all-zero bytes are null.
//
// Memos, formatted memos, pictures, OLE and binary fields end with a pointer
// of ten bytes (little-endian): the place in the .mb file beside the table,
// the length and a modification number; the bytes before it hold the start
// of the value, and the whole value when it is that short. The place's low
// byte is 0xFF for a block holding one value (type 2: after the type, its
// 4 KB chunks, the length and the modification number) or an index among the
// 64 entries of a shared block (type 3: from byte 12, five bytes each: the
// offset and the length in 16-byte units, rounded up, the modification number
// and the length modulo 16); the other bytes are the block's offset. A table
// with such fields whose .mb is missing or has no whole header block is
// refused; a value whose pointer leads outside its block or the file reads as
// empty. Memos are texts; the other kinds keep their bytes.
namespace platform
{
namespace
{

constexpr int ParadoxBaseHeader = 0x58;
constexpr int ParadoxLongHeader = 0x78;
constexpr int ParadoxBlockHead = 6;
constexpr int ParadoxBlobPointer = 10;
constexpr std::int64_t ParadoxMemoChunk = 4096;
constexpr int ParadoxSingleHead = 9;
constexpr int ParadoxSharedTable = 12;
constexpr int ParadoxSharedEntries = 64;
constexpr int ParadoxSharedEntry = 5;
// Days from 1 January of year 1 to the Julian day number.
constexpr long ParadoxJulianOffset = 1721425;

enum ParadoxFieldType : unsigned char
{
    ParadoxAlpha = 0x01,
    ParadoxDate = 0x02,
    ParadoxShort = 0x03,
    ParadoxLong = 0x04,
    ParadoxCurrency = 0x05,
    ParadoxNumber = 0x06,
    ParadoxLogical = 0x09,
    ParadoxMemo = 0x0C,
    ParadoxBinary = 0x0D,
    ParadoxFormattedMemo = 0x0E,
    ParadoxOle = 0x0F,
    ParadoxGraphic = 0x10,
    ParadoxTime = 0x14,
    ParadoxTimestamp = 0x15,
    ParadoxAutoIncrement = 0x16,
};

struct ParadoxColumn
{
    DataField field;
    unsigned char kind = ParadoxAlpha;
    int offset = 0;
    int size = 0;
};

bool ParadoxIsBlob(unsigned char kind)
{
    return kind >= ParadoxMemo && kind <= ParadoxGraphic;
}

bool ParadoxAllZero(const unsigned char* bytes, int count)
{
    for (int i = 0; i < count; i++)
        if (bytes[i] != 0)
            return false;
    return true;
}

// A big-endian integer of count bytes with its sign bit flipped back.
std::int64_t ParadoxInteger(const unsigned char* bytes, int count)
{
    std::uint64_t raw = 0;
    for (int i = 0; i < count; i++)
        raw = (raw << 8u) | bytes[i];
    const std::uint64_t sign = std::uint64_t{1} << (8u * static_cast<unsigned>(count) - 1u);
    raw ^= sign;
    // Back to a signed value of that width.
    return raw & sign ? static_cast<std::int64_t>(raw) - static_cast<std::int64_t>(sign << 1u)
                      : static_cast<std::int64_t>(raw);
}

double ParadoxDouble(const unsigned char* bytes)
{
    unsigned char order[8];
    std::memcpy(order, bytes, 8);
    if (order[0] & 0x80)
        order[0] &= 0x7F;
    else
        for (unsigned char& b : order)
            b = static_cast<unsigned char>(~b);
    std::uint64_t bits = 0;
    for (unsigned char b : order)
        bits = (bits << 8u) | b;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ParadoxCivilDate(long days, DataValue& value)
{
    long a = days + ParadoxJulianOffset + 32044;
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    value.day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    value.month = static_cast<int>(m + 3 - 12 * (m / 10));
    value.year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

void ParadoxClock(std::int64_t milliseconds, DataValue& value)
{
    const std::int64_t seconds = milliseconds / 1000;
    value.hour = static_cast<int>(seconds / 3600 % 24);
    value.minute = static_cast<int>(seconds / 60 % 60);
    value.second = static_cast<int>(seconds % 60);
}

DataType ParadoxType(unsigned char kind)
{
    switch (kind)
    {
    case ParadoxAlpha:
    case ParadoxMemo:
        return DataType::Text;
    case ParadoxDate:
        return DataType::Date;
    case ParadoxShort:
    case ParadoxLong:
    case ParadoxAutoIncrement:
        return DataType::Integer;
    case ParadoxCurrency:
        return DataType::Currency;
    case ParadoxNumber:
        return DataType::Real;
    case ParadoxLogical:
        return DataType::Boolean;
    case ParadoxTime:
        return DataType::Time;
    case ParadoxTimestamp:
        return DataType::DateTime;
    default:
        return DataType::Other;
    }
}

DataValue ParadoxCell(const ParadoxColumn& column, const unsigned char* bytes)
{
    DataValue value;
    value.type = column.field.type;
    if (ParadoxAllZero(bytes, column.size))
        return value;
    value.null = false;
    switch (column.kind)
    {
    case ParadoxAlpha:
        value.text.assign(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes),
                                                                        static_cast<size_t>(column.size)));
        while (!value.text.empty() && value.text.back() == ' ')
            value.text.pop_back();
        break;
    case ParadoxShort:
    case ParadoxLong:
    case ParadoxAutoIncrement:
        value.integer = ParadoxInteger(bytes, column.size);
        break;
    case ParadoxCurrency:
    case ParadoxNumber:
        value.real = ParadoxDouble(bytes);
        break;
    case ParadoxLogical:
        value.integer = bytes[0] == 0x81 ? 1 : 0;
        break;
    case ParadoxDate:
        ParadoxCivilDate(static_cast<long>(ParadoxInteger(bytes, 4)), value);
        break;
    case ParadoxTime:
        ParadoxClock(ParadoxInteger(bytes, 4), value);
        break;
    case ParadoxTimestamp: {
        std::int64_t milliseconds = 0;
        if (!ToWhole(ParadoxDouble(bytes), milliseconds))
        {
            value.null = true;
            break;
        }
        ParadoxCivilDate(static_cast<long>(milliseconds / 86400000), value);
        ParadoxClock(milliseconds % 86400000, value);
        break;
    }
    default:
        value.null = true;
        break;
    }
    return value;
}

// The field sizes each type must have (0: any).
int ParadoxFixedSize(unsigned char kind)
{
    switch (kind)
    {
    case ParadoxShort:
        return 2;
    case ParadoxDate:
    case ParadoxLong:
    case ParadoxTime:
    case ParadoxAutoIncrement:
        return 4;
    case ParadoxCurrency:
    case ParadoxNumber:
    case ParadoxTimestamp:
        return 8;
    case ParadoxLogical:
        return 1;
    default:
        return 0;
    }
}

class ParadoxFile final : public DataSource
{
public:
    bool Open(const std::string& path)
    {
        file.open(path, std::ios::binary);
        if (!file)
            return Fail("Ouverture du fichier impossible");
        size = SizeOfOpenFile(file);
        unsigned char head[ParadoxLongHeader];
        if (size < ParadoxLongHeader || !file.read(reinterpret_cast<char*>(head), ParadoxLongHeader))
            return Fail("Fichier Paradox trop court");
        recordSize = static_cast<int>(LittleWord(head));
        headerSize = static_cast<int>(LittleWord(head + 2));
        blockSize = head[5] * 1024;
        records = LittleLong(head + 6);
        fileBlocks = static_cast<int>(LittleWord(head + 0x0C));
        firstBlock = static_cast<int>(LittleWord(head + 0x0E));
        const int fields = static_cast<int>(LittleWord(head + 0x21));
        if (head[4] != 0 && head[4] != 2)
            return Fail("Fichier Paradox non reconnu");
        if (LittleLong(head + 0x25) != 0)
            return Fail("Table Paradox protégée par un mot de passe");
        if (recordSize <= 0 || fields <= 0 || blockSize <= 0 || head[5] > 32 || headerSize > size)
            return Fail("Fichier Paradox endommagé");
        const int version = head[0x39];
        if (!ReadFields(fields, version >= 5 ? ParadoxLongHeader : ParadoxBaseHeader, version >= 12 ? 261 : 79))
            return false;
        name = TableNameOfFile(path);
        return OpenMemo(path);
    }

    std::vector<std::string> Tables() const override { return {name}; }

    bool SelectTable(const std::string& table, std::vector<DataField>& fields, long& rows) override
    {
        if (table != name)
            return Fail("Table inconnue");
        fields.clear();
        for (const ParadoxColumn& column : columns)
            fields.push_back(column.field);
        if (!ListRecords())
            return false;
        rows = static_cast<long>(places.size());
        return true;
    }

    bool ReadRow(long n, std::vector<DataValue>& values) override
    {
        if (n < 0 || n >= static_cast<long>(places.size()))
            return false;
        std::string record(static_cast<size_t>(recordSize), '\0');
        file.clear();
        file.seekg(places[static_cast<size_t>(n)]);
        if (!file.read(record.data(), recordSize))
            return Fail("Lecture du fichier Paradox impossible");
        values.clear();
        const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
        for (const ParadoxColumn& column : columns)
            values.push_back(ParadoxIsBlob(column.kind) ? BlobCell(column, bytes + column.offset)
                                                        : ParadoxCell(column, bytes + column.offset));
        return true;
    }

private:
    bool Fail(const char* text)
    {
        error = text;
        return false;
    }

    // The types and sizes, then past the pointers and the table name, the names.
    bool ReadFields(int count, int infoAt, int tableNameLength)
    {
        const std::int64_t namesAt = infoAt + 2 * count + 4 + 4 * static_cast<std::int64_t>(count) + tableNameLength;
        if (namesAt >= headerSize)
            return Fail("Fichier Paradox endommagé");
        std::string header(static_cast<size_t>(headerSize), '\0');
        file.clear();
        file.seekg(0);
        if (!file.read(header.data(), headerSize))
            return Fail("Fichier Paradox tronqué");
        const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
        int offset = 0;
        size_t at = static_cast<size_t>(namesAt);
        for (int i = 0; i < count; i++)
        {
            ParadoxColumn column;
            column.kind = bytes[infoAt + 2 * i];
            column.size = bytes[infoAt + 2 * i + 1];
            const int fixed = ParadoxFixedSize(column.kind);
            if (column.size == 0 || (fixed != 0 && column.size != fixed) ||
                (ParadoxIsBlob(column.kind) && column.size < ParadoxBlobPointer))
                return Fail("Fichier Paradox endommagé");
            const size_t end = header.find('\0', at);
            if (end == std::string::npos)
                return Fail("Fichier Paradox endommagé");
            column.field.name = header.substr(at, end - at);
            column.field.type = ParadoxType(column.kind);
            column.offset = offset;
            offset += column.size;
            at = end + 1;
            columns.push_back(column);
        }
        if (offset != recordSize)
            return Fail("Fichier Paradox endommagé");
        return true;
    }

    // The places of the records, block after block along the chain; a chain
    // that loops or leaves the file ends the list.
    bool ListRecords()
    {
        places.clear();
        int block = firstBlock;
        const std::int64_t blocksInFile = (size - headerSize) / blockSize;
        std::vector<bool> seen(static_cast<size_t>(blocksInFile) + 1, false);
        while (block > 0 && places.size() < records)
        {
            const std::int64_t start = headerSize + static_cast<std::int64_t>(block - 1) * blockSize;
            if (block > blocksInFile || (fileBlocks > 0 && block > fileBlocks))
                return Fail("Fichier Paradox tronqué");
            if (seen[static_cast<size_t>(block)])
                break;
            seen[static_cast<size_t>(block)] = true;
            unsigned char head[ParadoxBlockHead];
            file.clear();
            file.seekg(start);
            if (!file.read(reinterpret_cast<char*>(head), ParadoxBlockHead))
                return Fail("Fichier Paradox tronqué");
            const int lastOffset = static_cast<std::int16_t>(LittleWord(head + 4));
            const int inBlock = lastOffset < 0 ? 0 : lastOffset / recordSize + 1;
            if (ParadoxBlockHead + static_cast<std::int64_t>(inBlock) * recordSize > blockSize)
                return Fail("Fichier Paradox endommagé");
            for (int r = 0; r < inBlock && places.size() < records; r++)
                places.push_back(start + ParadoxBlockHead + static_cast<std::int64_t>(r) * recordSize);
            block = static_cast<int>(LittleWord(head));
        }
        return true;
    }

    bool OpenMemo(const std::string& path)
    {
        bool blobs = false;
        for (const ParadoxColumn& column : columns)
            blobs = blobs || ParadoxIsBlob(column.kind);
        if (!blobs)
            return true;
        if (!OpenFileBesideTable(memo, path, ".mb"))
            return Fail("Fichier mémo Paradox (.mb) introuvable");
        memoSize = SizeOfOpenFile(memo);
        char type = 1;
        if (memoSize < ParadoxMemoChunk || !memo.get(type) || type != 0)
            return Fail("Fichier mémo endommagé");
        return true;
    }

    DataValue BlobCell(const ParadoxColumn& column, const unsigned char* bytes)
    {
        DataValue value;
        value.type = column.field.type;
        const int leader = column.size - ParadoxBlobPointer;
        const std::uint32_t place = LittleLong(bytes + leader);
        const std::uint32_t length = LittleLong(bytes + leader + 4);
        if (length == 0)
            return value;
        std::string read;
        if (length <= static_cast<std::uint32_t>(leader))
            read.assign(reinterpret_cast<const char*>(bytes), length);
        else if (!ReadBlob(place, length, read))
            return value;
        value.text = std::move(read);
        value.null = false;
        return value;
    }

    // The value's first bytes (at most MaxMemoBytes) from its block of the .mb.
    bool ReadBlob(std::uint32_t place, std::uint32_t length, std::string& bytes)
    {
        const std::int64_t start = place & 0xFFFFFF00u;
        const unsigned index = place & 0xFFu;
        unsigned char head[ParadoxSingleHead];
        if (start < ParadoxMemoChunk || !ReadMemoBytes(start, head, ParadoxSingleHead))
            return false;
        const std::int64_t end = start + LittleWord(head + 1) * ParadoxMemoChunk;
        std::int64_t from = 0;
        if (index == 0xFF)
        {
            if (head[0] != 2 || LittleLong(head + 3) != length)
                return false;
            from = start + ParadoxSingleHead;
        }
        else
        {
            unsigned char entry[ParadoxSharedEntry];
            if (head[0] != 3 || index >= ParadoxSharedEntries ||
                !ReadMemoBytes(start + ParadoxSharedTable + ParadoxSharedEntry * index, entry, ParadoxSharedEntry))
                return false;
            from = start + entry[0] * std::int64_t{16};
            const std::int64_t rounded = entry[1] * std::int64_t{16};
            if (from < start + ParadoxSharedTable + ParadoxSharedEntries * ParadoxSharedEntry || rounded < length ||
                rounded >= std::int64_t{length} + 16)
                return false;
        }
        if (from + length > end || from + length > memoSize)
            return false;
        bytes.resize(static_cast<size_t>(std::min<std::int64_t>(length, MaxMemoBytes)));
        return ReadMemoBytes(from, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }

    template <typename Byte>
    bool ReadMemoBytes(std::int64_t at, Byte* bytes, std::int64_t count)
    {
        if (at + count > memoSize)
            return false;
        memo.clear();
        memo.seekg(at);
        return static_cast<bool>(memo.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count)));
    }

    std::ifstream file;
    std::ifstream memo;
    std::int64_t memoSize = 0;
    std::int64_t size = 0;
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0;
    std::uint32_t records = 0;
    int fileBlocks = 0;
    int firstBlock = 0;
    std::vector<ParadoxColumn> columns;
    std::vector<std::int64_t> places;
    std::string name;
};

} // namespace

std::unique_ptr<DataSource> OpenParadoxFile(const std::string& path, std::string& error)
{
    return OpenTableFile<ParadoxFile>(path, error);
}

} // namespace platform
