/*
 * Reads a dBase or FoxPro table as a DataSource. Opening checks the header, the field list and the
 * memo file, and refuses the table if their sizes disagree; selecting the table notes which
 * records are not deleted; reading a row maps its number to a record, loads that record whole and
 * cuts it into cells. A cell is decoded from raw bytes, from trimmed text or, for a memo, through
 * a block number into the second file. Row reading depends on the layout proved at opening and on
 * the record list built by the selection, so the calls must come in that order.
 */
#include "platform/data/DataSource.h"
#include "platform/data/TableFileBytes.h"

#include <cstring>
#include <algorithm>
#include <fstream>

// dBase III, IV and 5 tables (and the FoxPro kinds of field) read by our own
// reader: the header, the field descriptors, then fixed-length records whose
// first byte marks a deleted record. One file is one table, named after it.
// Memo fields hold the number of a block of the memo file beside the table
// (".dbt" for dBase, ".fpt" for FoxPro), where their text lies. A table with
// memo fields whose memo file is missing or has no whole header is refused;
// a memo whose block lies past the memo file's end, or whose stated length
// runs past it, reads as empty.
namespace platform
{
namespace
{

constexpr int DBaseHeaderSize = 32;
constexpr int DBaseDescriptorSize = 32;
// Stands where the next descriptor's first byte would be and ends the field list.
constexpr char DBaseFieldsEnd = 0x0D;
constexpr int DBaseMemoHeaderSize = 512;
constexpr int DBaseMemoDefaultBlock = 512;

enum class DBaseMemoKind
{
    None,
    DBase,  // text ended by 0x1A, or (dBase IV) a block head FF FF 08 00 and the length
    FoxPro, // a block head: the kind (1 text) and the length, big-endian
};

// The offset counts from the start of the record, deletion mark included, so the first column is
// at 1. The length is in bytes.
struct DBaseColumn
{
    DataField field;
    char kind = 'C';
    int offset = 0;
    int length = 0;
    int decimals = 0;
};

// The casts come before the shifts because a byte of 0x80 or more, promoted to int, would overflow
// when shifted by 24. Bytes 00 00 01 02 give 258.
std::uint32_t DBaseBigLong(const unsigned char* bytes)
{
    return (static_cast<std::uint32_t>(bytes[0]) << 24u) | (static_cast<std::uint32_t>(bytes[1]) << 16u) |
           (static_cast<std::uint32_t>(bytes[2]) << 8u) | static_cast<std::uint32_t>(bytes[3]);
}

// Strips blanks and zero bytes from both ends and keeps those inside. A field made up only of
// padding gives an empty string, which the callers take as no value.
std::string DBaseTrimmed(const char* bytes, int length)
{
    int first = 0;
    int last = length;
    while (first < last && (bytes[first] == ' ' || bytes[first] == '\0'))
        first++;
    while (last > first && (bytes[last - 1] == ' ' || bytes[last - 1] == '\0'))
        last--;
    return std::string(bytes + first, static_cast<size_t>(last - first));
}

DataType DBaseType(char kind, int decimals)
{
    switch (kind)
    {
    case 'C':
    case 'M':
        return DataType::Text;
    case 'N':
        // This is the type of the column; DBaseNumber may still turn a single cell into Real.
        return decimals == 0 ? DataType::Integer : DataType::Real;
    case 'F':
    case 'B':
        return DataType::Real;
    case 'I':
        return DataType::Integer;
    case 'Y':
        return DataType::Currency;
    case 'D':
        return DataType::Date;
    case 'T':
        return DataType::DateTime;
    case 'L':
        return DataType::Boolean;
    default:
        return DataType::Other;
    }
}

// Days from the Julian day number, for the FoxPro date and time fields.
void DBaseJulianDate(long julian, int& year, int& month, int& day)
{
    // Years are counted from 1 March, which puts the leap day at the end: a is days since 1 March
    // of year -4800, b whole centuries, d years within the century, e days within the year and m
    // months after March. Day 2451545 gives a = 2483589, b = 67, c = 36465, d = 99, e = 306 and m
    // = 10, hence 1 January 2000. The divisions must stay integer divisions.
    long a = julian + 32044;
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    // January and February have m 10 and 11, so m / 10 is 1 for them alone: it takes 12 off the
    // month here and adds one to the year below.
    month = static_cast<int>(m + 3 - 12 * (m / 10));
    year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

// The caller must make sure that the text holds from + count characters. On failure the value
// keeps the digits read so far, so only the result tells whether it counts.
bool DBaseDigits(const std::string& text, int from, int count, int& value)
{
    value = 0;
    for (int i = from; i < from + count; i++)
    {
        if (text[static_cast<size_t>(i)] < '0' || text[static_cast<size_t>(i)] > '9')
            return false;
        value = value * 10 + (text[static_cast<size_t>(i)] - '0');
    }
    return true;
}

void DBaseNumber(const std::string& text, DataType type, DataValue& value)
{
    // dBase fills a field with asterisks when a number does not fit; like a blank field, it leaves
    // the value as it came.
    if (text.empty() || text.find_first_not_of("*") == std::string::npos)
        return;
    char* end = nullptr;
    if (type == DataType::Integer)
    {
        const long long integer = std::strtoll(text.c_str(), &end, 10);
        if (end && *end == '\0')
        {
            value.integer = integer;
            value.null = false;
            return;
        }
        // Digits were followed by something else. A text such as "12.5" in a column without
        // decimals is kept as a Real cell of 12.5 rather than cut to 12.
        value.type = DataType::Real;
    }
    const double real = std::strtod(text.c_str(), &end);
    if (end && *end == '\0')
    {
        value.real = real;
        value.null = false;
    }
}

void DBaseBinaryValue(const DBaseColumn& column, const unsigned char* bytes, DataValue& value)
{
    // Cleared first and set again by the last branch, which takes an unexpected length and a date
    // and time whose day number is 0.
    value.null = false;
    if (column.kind == 'I' && column.length == 4)
        value.integer = static_cast<std::int32_t>(LittleLong(bytes));
    else if ((column.kind == 'B' || column.kind == 'Y') && column.length == 8)
    {
        // The low half comes first in the file. The second half is widened before the shift, since
        // shifting a 32-bit value by 32 is undefined.
        std::uint64_t bits = LittleLong(bytes) | (static_cast<std::uint64_t>(LittleLong(bytes + 4)) << 32u);
        // The eight bytes are either the bits of a double, copied unchanged, or a signed count of
        // ten-thousandths: 125000 becomes 12.5.
        if (column.kind == 'B')
            std::memcpy(&value.real, &bits, sizeof value.real);
        else
            value.real = static_cast<double>(static_cast<std::int64_t>(bits)) / 10000.0;
    }
    else if (column.kind == 'T' && column.length == 8 && LittleLong(bytes) != 0)
    {
        DBaseJulianDate(static_cast<long>(LittleLong(bytes)), value.year, value.month, value.day);
        // The second half holds milliseconds since midnight: 45296000 gives 45296 seconds, which
        // is 12:34:56.
        const std::uint32_t seconds = LittleLong(bytes + 4) / 1000;
        value.hour = static_cast<int>(seconds / 3600);
        value.minute = static_cast<int>(seconds / 60 % 60);
        value.second = static_cast<int>(seconds % 60);
    }
    else
        value.null = true;
}

DataValue DBaseCell(const DBaseColumn& column, const char* bytes)
{
    DataValue value;
    value.type = column.field.type;
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes);
    // Binary kinds must leave before the trimming below, which would take bytes 0x00 and 0x20 at
    // the ends of a number for padding.
    if (column.kind == 'I' || column.kind == 'B' || column.kind == 'Y' || column.kind == 'T')
    {
        DBaseBinaryValue(column, raw, value);
        return value;
    }
    const std::string text = DBaseTrimmed(bytes, column.length);
    switch (column.kind)
    {
    // A blank text is an empty value, not a null one, unlike the blank numbers, dates and booleans
    // below.
    case 'C':
        value.text = text;
        value.null = false;
        break;
    case 'N':
    case 'F':
        DBaseNumber(text, value.type, value);
        break;
    case 'D':
        // The size is tested first because DBaseDigits does not check bounds. "20240229" splits
        // into 2024, 02 and 29.
        value.null = !(text.size() == 8 && DBaseDigits(text, 0, 4, value.year) &&
                       DBaseDigits(text, 4, 2, value.month) && DBaseDigits(text, 6, 2, value.day));
        break;
    case 'L':
        // Any other character, such as "?", means the value is not known and gives null. strchr
        // would also match a zero byte, but trimming has removed a leading one.
        value.null = text.empty() || std::strchr("TtYyFfNn", text[0]) == nullptr;
        value.integer = !text.empty() && std::strchr("TtYy", text[0]) != nullptr ? 1 : 0;
        break;
    default:
        break;
    }
    return value;
}

class DBaseFile final : public DataSource
{
public:
    bool Open(const std::string& path)
    {
        file.open(path, std::ios::binary);
        if (!file)
            return Fail("Ouverture du fichier impossible");
        size = SizeOfOpenFile(file);
        unsigned char header[DBaseHeaderSize];
        if (!file.read(reinterpret_cast<char*>(header), DBaseHeaderSize))
            return Fail("Fichier dBase trop court");
        version = header[0];
        // This count includes the deleted records, so it can exceed the number of rows that
        // SelectTable reports.
        records = LittleLong(header + 4);
        headerLength = static_cast<int>(LittleWord(header + 8));
        recordLength = static_cast<int>(LittleWord(header + 10));
        if (!ReadDescriptors())
            return false;
        // Computed in 64 bits, as a 32-bit count times the record length can overflow. Bytes after
        // the last record are accepted: a header of 97 and 10 records of 20 need at least 297
        // bytes.
        if (static_cast<std::int64_t>(headerLength) + static_cast<std::int64_t>(records) * recordLength > size)
            return Fail("Fichier dBase tronqué");
        name = TableNameOfFile(path);
        // Comes last because it needs the columns and the version read above.
        return OpenMemo(path);
    }

    std::vector<std::string> Tables() const override { return {name}; }

    bool SelectTable(const std::string& table, std::vector<DataField>& fields, long& rows) override
    {
        if (table != name)
            return Fail("Table inconnue");
        fields.clear();
        for (const DBaseColumn& column : columns)
            fields.push_back(column.field);
        // Deleted records are left out: their places are noted once.
        kept.clear();
        for (std::uint32_t r = 0; r < records; r++)
        {
            char flag = 0;
            // A stream that has met an error or the end of the file refuses further reads until
            // its state is cleared.
            file.clear();
            file.seekg(headerLength + static_cast<std::int64_t>(r) * recordLength);
            if (!file.get(flag))
                return Fail("Lecture du fichier dBase impossible");
            if (flag != '*')
                kept.push_back(r);
        }
        // With five records, of which 1 and 3 are deleted, kept is 0, 2, 4 and there are 3 rows;
        // ReadRow(1) then loads record 2.
        rows = static_cast<long>(kept.size());
        return true;
    }

    bool ReadRow(long n, std::vector<DataValue>& values) override
    {
        // Before a table is selected kept is empty, so every row number is refused.
        if (n < 0 || n >= static_cast<long>(kept.size()))
            return false;
        std::string record(static_cast<size_t>(recordLength), '\0');
        file.clear();
        file.seekg(headerLength + static_cast<std::int64_t>(kept[static_cast<size_t>(n)]) * recordLength);
        if (!file.read(record.data(), recordLength))
            return Fail("Lecture du fichier dBase impossible");
        values.clear();
        // Slicing needs no bounds check here: ReadDescriptors has proved that the columns exactly
        // fill the record.
        for (const DBaseColumn& column : columns)
            values.push_back(column.kind == 'M' ? MemoCell(column, record.data() + column.offset)
                                                : DBaseCell(column, record.data() + column.offset));
        return true;
    }

private:
    bool Fail(const char* text)
    {
        error = text;
        return false;
    }

    bool ReadDescriptors()
    {
        // Byte 0 of a record is its deletion mark, so fields start at 1.
        int offset = 1;
        for (int at = DBaseHeaderSize; at + DBaseDescriptorSize <= headerLength; at += DBaseDescriptorSize)
        {
            char descriptor[DBaseDescriptorSize];
            file.seekg(at);
            // The first byte is read alone because it may be the end mark, which need not have 31
            // more bytes after it.
            if (!file.read(descriptor, 1))
                return Fail("Fichier dBase tronqué");
            if (descriptor[0] == DBaseFieldsEnd)
                break;
            if (!file.read(descriptor + 1, DBaseDescriptorSize - 1))
                return Fail("Fichier dBase tronqué");
            DBaseColumn column;
            // The name takes up to 11 bytes and stops at the first zero byte; whatever follows
            // that byte is not part of it.
            column.field.name = DBaseTrimmed(descriptor, static_cast<int>(strnlen(descriptor, 11)));
            column.kind = descriptor[11];
            column.length = static_cast<unsigned char>(descriptor[16]);
            column.decimals = static_cast<unsigned char>(descriptor[17]);
            // For texts the decimals byte is the high byte of the length: 44 and 1 give 300.
            if (column.kind == 'C')
                column.length += static_cast<unsigned char>(descriptor[17]) << 8u; // long texts
            column.field.type = DBaseType(column.kind, column.decimals);
            column.offset = offset;
            offset += column.length;
            columns.push_back(column);
        }
        // The mark and all the fields must add up to the stated record length: fields of 10 and 8
        // need a record of 19.
        if (columns.empty() || offset != recordLength || headerLength < DBaseHeaderSize + 1)
            return Fail("Fichier dBase endommagé");
        return true;
    }

    bool HasMemoFields() const
    {
        for (const DBaseColumn& column : columns)
            if (column.kind == 'M')
                return true;
        return false;
    }

    // Decides both which memo file is looked for and how its blocks are read.
    bool IsFoxProTable() const { return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5; }

    bool OpenMemo(const std::string& path)
    {
        if (!HasMemoFields())
            return true;
        const bool fox = IsFoxProTable();
        const char* extension = fox ? ".fpt" : ".dbt";
        if (!OpenFileBesideTable(memo, path, extension))
            return Fail(fox ? "Fichier mémo FoxPro (.fpt) introuvable" : "Fichier mémo dBase (.dbt) introuvable");
        memoSize = SizeOfOpenFile(memo);
        unsigned char head[DBaseMemoHeaderSize];
        if (memoSize < DBaseMemoHeaderSize || !memo.read(reinterpret_cast<char*>(head), DBaseMemoHeaderSize))
            return Fail("Fichier mémo endommagé");
        memoKind = fox ? DBaseMemoKind::FoxPro : DBaseMemoKind::DBase;
        // dBase III memo files have 512-byte blocks; dBase IV states its own.
        const unsigned stated = fox ? (head[6] << 8u) | head[7] : LittleWord(head + 20);
        // FoxPro's stated size is used as it stands, even 0, which the next test refuses; the
        // others fall back to 512 when none is stated. With a size of 0 each block number would
        // lead to the start of the memo file.
        memoBlock = fox || (version != 0x83 && stated != 0) ? static_cast<int>(stated) : DBaseMemoDefaultBlock;
        if (memoBlock <= 0)
            return Fail("Fichier mémo endommagé");
        return true;
    }

    // The memo's block: four binary bytes (Visual FoxPro) or digits; 0 none.
    static std::uint32_t MemoBlockNumber(const DBaseColumn& column, const char* bytes)
    {
        if (column.length == 4)
            return LittleLong(reinterpret_cast<const unsigned char*>(bytes));
        const std::string digits = DBaseTrimmed(bytes, column.length);
        std::uint64_t block = 0;
        for (char c : digits)
        {
            // Block is tested before it is multiplied. The largest value let through, 429496729,
            // can still grow to 4294967299, past 32 bits, which the last line of the method turns
            // into 0.
            if (c < '0' || c > '9' || block > 0xFFFFFFFFu / 10)
                return 0;
            block = block * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return block > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(block);
    }

    DataValue MemoCell(const DBaseColumn& column, const char* bytes)
    {
        DataValue value;
        value.type = DataType::Text;
        const std::uint32_t block = MemoBlockNumber(column, bytes);
        // Blocks are counted from the start of the memo file, header included: block 12 of 512
        // bytes starts at 6144. The product needs 64 bits.
        const std::int64_t start = static_cast<std::int64_t>(block) * memoBlock;
        if (block == 0 || start >= memoSize)
            return value;
        memo.clear();
        memo.seekg(start);
        unsigned char head[8] = {};
        // A short memo at the very end of the file may have fewer than 8 bytes left, and it is
        // still valid when it has no block head.
        const std::int64_t headBytes = std::min<std::int64_t>(8, memoSize - start);
        if (!memo.read(reinterpret_cast<char*>(head), headBytes))
            return value;
        std::int64_t from = start;
        std::int64_t length = -1; // to the end mark
        if (memoKind == DBaseMemoKind::FoxPro)
        {
            // Only blocks of kind 1 hold text; a block of another kind returns the value without
            // any.
            if (headBytes < 8 || DBaseBigLong(head) != 1)
                return value;
            from = start + 8;
            length = DBaseBigLong(head + 4);
        }
        else if (headBytes == 8 && head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00)
        {
            from = start + 8;
            // Here the stated length includes the 8 bytes of the head, unlike FoxPro's: 28 means
            // 20 bytes of text. A stated 7 would give -1, the sign for reading to the end mark, so
            // negative results must return at once.
            length = static_cast<std::int64_t>(LittleLong(head + 4)) - 8;
            if (length < 0)
                return value;
        }
        if (length >= 0 && from + length > memoSize)
            return value;
        // Without a stated length, everything up to the end of the file is a candidate.
        // MaxMemoBytes limits the allocation in both cases, so a longer memo is cut.
        const std::int64_t wanted = std::min(length >= 0 ? length : memoSize - from, MaxMemoBytes);
        std::string text(static_cast<size_t>(wanted), '\0');
        memo.clear();
        memo.seekg(from);
        if (!memo.read(text.data(), static_cast<std::streamsize>(wanted)))
            return value;
        // When there is no end mark find gives npos, the largest size, and min then keeps the
        // whole text.
        if (length < 0)
            text.resize(std::min(text.find('\x1A'), text.size()));
        value.text = std::move(text);
        value.null = false;
        return value;
    }

    // Both streams keep a position that every read moves, so each read of a record or a memo seeks
    // first.
    std::ifstream file;
    std::ifstream memo;
    DBaseMemoKind memoKind = DBaseMemoKind::None;
    int memoBlock = DBaseMemoDefaultBlock;
    std::int64_t memoSize = 0;
    unsigned char version = 0;
    std::int64_t size = 0;
    std::uint32_t records = 0;
    int headerLength = 0;
    int recordLength = 0;
    std::vector<DBaseColumn> columns;
    // Record numbers of the rows, in file order; the index is the row number given to ReadRow.
    std::vector<std::uint32_t> kept;
    std::string name;
};

} // namespace

std::unique_ptr<DataSource> OpenDBaseFile(const std::string& path, std::string& error)
{
    return OpenTableFile<DBaseFile>(path, error);
}

} // namespace platform
