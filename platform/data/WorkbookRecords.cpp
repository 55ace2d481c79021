#include "platform/data/WorkbookRecords.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform
{
namespace
{

constexpr unsigned RecordBof = 0x0809;
constexpr unsigned RecordSharedStrings = 0x00FC;
constexpr unsigned RecordContinue = 0x003C;
constexpr unsigned RecordLabel = 0x0204;
constexpr unsigned RecordRichLabel = 0x00D6;
constexpr unsigned RecordSheet = 0x0085;
constexpr unsigned RecordFormat = 0x041E;
constexpr unsigned RecordDimensions = 0x0200;
constexpr unsigned KindGlobals = 0x0005;
constexpr unsigned KindWorksheet = 0x0010;

unsigned Byte(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

unsigned Word(std::string_view bytes, std::size_t at)
{
    return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}

std::uint32_t Dword(std::string_view bytes, std::size_t at)
{
    return Word(bytes, at) | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

// The shared strings record and its continuations, read as the library
// reads them: a string's characters may go on in the next record, which
// then starts with the flags of the rest.
class StringParts
{
public:
    explicit StringParts(std::vector<std::string_view> parts) : parts(std::move(parts)) {}

    bool Skip(std::size_t count)
    {
        while (count > 0)
        {
            const std::size_t step = count < Left() ? count : Left();
            at += step;
            count -= step;
            if (count > 0 && !Next())
                return false;
        }
        return true;
    }
    bool ReadString()
    {
        if (Left() == 0 && !Next())
            return false;
        if (Left() < 3)
            return false;
        std::size_t characters = Word(parts[k], at);
        unsigned flags = Byte(parts[k], at + 2);
        at += 3;
        std::size_t runs = 0;
        std::size_t extra = 0;
        if ((flags & 8) != 0)
        {
            if (Left() < 2)
                return false;
            runs = Word(parts[k], at);
            at += 2;
        }
        if ((flags & 4) != 0)
        {
            if (Left() < 4)
                return false;
            extra = Dword(parts[k], at);
            at += 4;
        }
        while (characters > 0)
        {
            const std::size_t width = (flags & 1) != 0 ? 2 : 1;
            const std::size_t here = Left() / width < characters ? Left() / width : characters;
            at += here * width;
            characters -= here;
            if (characters == 0)
                break;
            if (!Next() || Left() < 1)
                return false;
            flags = Byte(parts[k], at++);
        }
        return Skip(4 * runs + extra);
    }

private:
    std::size_t Left() const { return parts[k].size() - at; }
    bool Next()
    {
        if (k + 1 >= parts.size())
            return false;
        ++k;
        at = 0;
        return true;
    }

    std::vector<std::string_view> parts;
    std::size_t k = 0;
    std::size_t at = 0;
};

bool SharedStringsFit(std::string_view first, const std::vector<std::string_view>& continuations)
{
    if (first.size() < 8)
        return false;
    const std::uint32_t count = Dword(first, 4);
    std::vector<std::string_view> parts{first.substr(8)};
    parts.insert(parts.end(), continuations.begin(), continuations.end());
    StringParts strings(parts);
    for (std::uint32_t i = 0; i < count; i++)
        if (!strings.ReadString())
            return false;
    return true;
}

// A string of one record at offset at: its length in lengthBytes, then (in
// the 8 generation) its flags, then its characters.
bool StringFits(std::string_view body, std::size_t at, std::size_t lengthBytes, bool biff8)
{
    if (body.size() < at + lengthBytes + (biff8 ? 1 : 0))
        return false;
    const std::size_t characters = lengthBytes == 1 ? Byte(body, at) : Word(body, at);
    const std::size_t width = biff8 && (Byte(body, at + lengthBytes) & 1) != 0 ? 2 : 1;
    return body.size() >= at + lengthBytes + (biff8 ? 1 : 0) + characters * width;
}

bool RecordFits(unsigned type, std::string_view body, bool biff8)
{
    switch (type)
    {
    case RecordLabel: return StringFits(body, 6, 2, biff8);
    case RecordRichLabel: return StringFits(body, 6, 2, false);
    case RecordSheet: return StringFits(body, 6, 1, biff8);
    case RecordFormat: return biff8 ? StringFits(body, 2, 2, true) : StringFits(body, 2, 1, false);
    default: return true;
    }
}

// The cell records, each with its row and column first.
bool IsCell(unsigned type)
{
    switch (type)
    {
    case 0x0006: // formula
    case 0x00BD: // several RK numbers
    case 0x00BE: // several blanks
    case 0x00D6: // rich label
    case 0x00FD: // shared string
    case 0x0201: // blank
    case 0x0203: // number
    case 0x0204: // label
    case 0x0205: // boolean or error
    case 0x027E: // RK number
        return true;
    default:
        return false;
    }
}

// Where a stream's records stand: the substream they are in (the globals or
// a worksheet, by its BOF) and the worksheet's dimensions once read. The
// library gives up on a sheet declared outside the globals, on a workbook
// that declares none, on a cell past its sheet's dimensions and on
// dimensions given twice or cut short, and then loses what it had
// allocated: such a stream is refused before it reads it.
struct Layout
{
    unsigned kind = 0;
    int sheets = 0;
    bool dimensioned = false;
    std::uint32_t rows = 0;
    unsigned columns = 0;

    bool Accepts(unsigned type, std::string_view body, bool biff8)
    {
        if (type == RecordBof)
        {
            kind = body.size() >= 4 ? Word(body, 2) : 0;
            dimensioned = false;
        }
        else if (type == RecordSheet)
        {
            if (kind != KindGlobals)
                return false;
            sheets++;
        }
        else if (type == RecordDimensions && kind == KindWorksheet)
        {
            // Given again (or cut short), the dimensions made the library
            // drop the cells it had read.
            if (dimensioned || body.size() < (biff8 ? 12u : 8u))
                return false;
            dimensioned = true;
            rows = biff8 ? Dword(body, 4) : Word(body, 2);
            columns = Word(body, biff8 ? 10 : 6);
        }
        else if (IsCell(type) && kind == KindWorksheet && dimensioned && body.size() >= 4)
        {
            const bool several = type == 0x00BD || type == 0x00BE;
            const unsigned last = several && body.size() >= 6 ? Word(body, body.size() - 2) : Word(body, 2);
            return Word(body, 0) < rows && Word(body, 2) < columns && last < columns;
        }
        return true;
    }
};

} // namespace

bool WorkbookRecordsFit(const std::string& stream)
{
    const std::string_view bytes(stream);
    bool biff8 = false;
    Layout layout;
    std::size_t at = 0;
    while (at + 4 <= bytes.size())
    {
        const unsigned type = Word(bytes, at);
        const std::size_t length = Word(bytes, at + 2);
        if (at + 4 + length > bytes.size())
            return false;
        const std::string_view body = bytes.substr(at + 4, length);
        at += 4 + length;
        if (type == RecordBof && length >= 2)
            biff8 = Word(body, 0) == 0x0600;
        if (!layout.Accepts(type, body, biff8))
            return false;
        if (type == RecordSharedStrings)
        {
            std::vector<std::string_view> continuations;
            while (at + 4 <= bytes.size() && Word(bytes, at) == RecordContinue)
            {
                const std::size_t more = Word(bytes, at + 2);
                if (at + 4 + more > bytes.size())
                    return false;
                continuations.push_back(bytes.substr(at + 4, more));
                at += 4 + more;
            }
            if (!SharedStringsFit(body, continuations))
                return false;
        }
        else if (!RecordFits(type, body, biff8))
            return false;
    }
    return layout.sheets > 0;
}

} // namespace platform
