#include "platform/data/DataSource.h"

#include "platform/data/SpssFile.h"

#include <freexl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// Old spreadsheet files (.xls, BIFF 2 to 8) read through FreeXL: each sheet
// is a table whose first row holds the field names, as the file drivers of
// the desktop read them.
namespace platform
{
namespace
{

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as FreeXL writes them.
void SheetDateParts(const char* text, unsigned char kind, DataValue& value)
{
    int parsed = 0;
    if (kind == FREEXL_CELL_TIME)
        parsed = std::sscanf(text, "%d:%d:%d", &value.hour, &value.minute, &value.second) == 3 ? 1 : 0;
    else if (kind == FREEXL_CELL_DATE)
        parsed = std::sscanf(text, "%d-%d-%d", &value.year, &value.month, &value.day) == 3 ? 1 : 0;
    else
        parsed = std::sscanf(text, "%d-%d-%d %d:%d:%d", &value.year, &value.month, &value.day, &value.hour,
                             &value.minute, &value.second) == 6
                     ? 1
                     : 0;
    value.null = parsed == 0;
}

DataValue SheetCell(const FreeXL_CellValue& cell)
{
    DataValue value;
    value.null = false;
    switch (cell.type)
    {
    case FREEXL_CELL_INT:
        value.type = DataType::Integer;
        value.integer = cell.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        value.type = DataType::Real;
        value.real = cell.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        value.type = DataType::Text;
        value.text = SpssTextFromUtf8(cell.value.text_value ? cell.value.text_value : "");
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        value.type = cell.type == FREEXL_CELL_DATE       ? DataType::Date
                     : cell.type == FREEXL_CELL_DATETIME ? DataType::DateTime
                                                         : DataType::Time;
        SheetDateParts(cell.value.text_value ? cell.value.text_value : "", cell.type, value);
        break;
    default:
        value.null = true;
        break;
    }
    return value;
}

// The compound document of a workbook, checked before the library reads it:
// sector counts that the file cannot hold made it build tables of billions
// of entries, and a directory entry's name longer than the 64 bytes an entry
// holds (or a directory placed outside the file, read from the head's own
// bytes) made it convert memory past the entry's name.
class CompoundCheck
{
public:
    explicit CompoundCheck(std::FILE* file) : file(file) {}

    bool Plausible()
    {
        unsigned char signatureBytes[8] = {};
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        if (size < static_cast<long>(sizeof head) || !Read(0, head, sizeof head))
            return true; // too short for the library to take as a compound document
        std::memcpy(signatureBytes, head, sizeof signatureBytes);
        if (std::memcmp(signatureBytes, signature, 8) != 0)
            return true; // a BIFF stream of its own, not a compound document
        shift = Word(head, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        sectorBytes = std::size_t{1} << shift;
        sectors = static_cast<std::uint64_t>(size) >> shift;
        if (Dword(head, 0x2C) > sectors + 1 || Dword(head, 0x40) > sectors + 1 || Dword(head, 0x48) > sectors + 1)
            return false;
        return LoadTableSectors() && DirectoryNamesFit();
    }

private:
    static unsigned Word(const unsigned char* at, std::size_t offset)
    {
        return static_cast<unsigned>(at[offset] | at[offset + 1] << 8);
    }
    static std::uint32_t Dword(const unsigned char* at, std::size_t offset)
    {
        return static_cast<std::uint32_t>(at[offset]) | static_cast<std::uint32_t>(at[offset + 1]) << 8 |
               static_cast<std::uint32_t>(at[offset + 2]) << 16 | static_cast<std::uint32_t>(at[offset + 3]) << 24;
    }
    bool Read(std::uint64_t offset, unsigned char* into, std::size_t count)
    {
        return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(into, 1, count, file) == count;
    }
    // Sector n follows the 512-byte head, whatever the sector size.
    bool ReadSector(std::uint32_t n, std::vector<unsigned char>& into)
    {
        into.resize(sectorBytes);
        return n < sectors && Read(sizeof head + static_cast<std::uint64_t>(n) * sectorBytes, into.data(), sectorBytes);
    }
    // The sectors of the allocation table: the head's list, then the chain of
    // list sectors after it.
    bool LoadTableSectors()
    {
        const std::uint32_t count = Dword(head, 0x2C);
        for (std::size_t i = 0; i < 109 && tableSectors.size() < count; i++)
            tableSectors.push_back(Dword(head, 0x4C + 4 * i));
        std::uint32_t next = Dword(head, 0x44);
        std::vector<unsigned char> list;
        for (std::uint64_t hops = 0; tableSectors.size() < count; hops++)
        {
            if (hops > sectors || !ReadSector(next, list))
                return false;
            for (std::size_t at = 0; at + 4 < sectorBytes && tableSectors.size() < count; at += 4)
                tableSectors.push_back(Dword(list.data(), at));
            next = Dword(list.data(), sectorBytes - 4);
        }
        return true;
    }
    bool NextSector(std::uint32_t n, std::uint32_t& next)
    {
        const std::size_t perSector = sectorBytes / 4;
        const std::size_t index = n / perSector;
        std::vector<unsigned char> table;
        if (index >= tableSectors.size() || !ReadSector(tableSectors[index], table))
            return false;
        next = Dword(table.data(), (n % perSector) * 4);
        return true;
    }
    bool DirectoryNamesFit()
    {
        constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
        std::uint32_t n = Dword(head, 0x30);
        std::vector<unsigned char> directory;
        for (std::uint64_t hops = 0; n != EndOfChain; hops++)
        {
            if (hops > sectors || !ReadSector(n, directory))
                return false;
            for (std::size_t entry = 0; entry + 128 <= sectorBytes; entry += 128)
            {
                const unsigned nameBytes = Word(directory.data(), entry + 64);
                const unsigned type = directory[entry + 66];
                const bool used = type == 1 || type == 2 || type == 5;
                if (nameBytes > 64 || (used && nameBytes < 2))
                    return false;
            }
            if (!NextSector(n, n))
                return false;
        }
        return true;
    }

    std::FILE* file;
    unsigned char head[512] = {};
    unsigned shift = 9;
    std::size_t sectorBytes = 512;
    std::uint64_t sectors = 0;
    std::vector<std::uint32_t> tableSectors;
};

bool PlausibleCompoundHead(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return true; // the library says why it cannot open it
    const bool plausible = CompoundCheck(file).Plausible();
    std::fclose(file);
    return plausible;
}

std::string SheetError(int code)
{
    if (code == FREEXL_BIFF_OBFUSCATED)
        return "Classeur protégé par un mot de passe";
    return "Fichier Excel illisible (code " + std::to_string(code) + ")";
}

class SpreadsheetFile final : public DataSource
{
public:
    ~SpreadsheetFile() override
    {
        if (handle)
            (void)freexl_close(handle);
    }

    bool Open(const std::string& path)
    {
        if (!PlausibleCompoundHead(path))
        {
            error = SheetError(FREEXL_CRAFTED_FILE);
            return false;
        }
        const int code = freexl_open(path.c_str(), &handle);
        // The library answers some workbooks it cannot read with no handle.
        if (code != FREEXL_OK || handle == nullptr)
        {
            handle = nullptr;
            error = SheetError(code);
            return false;
        }
        unsigned int count = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            count = 0;
        for (unsigned int i = 0; i < count && i < 65536; i++)
        {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
                sheets.push_back(SpssTextFromUtf8(name));
        }
        return true;
    }

    std::vector<std::string> Tables() const override { return sheets; }

    bool SelectTable(const std::string& table, std::vector<DataField>& fields, long& rows) override
    {
        for (size_t i = 0; i < sheets.size(); i++)
            if (sheets[i] == table)
                return SelectSheet(static_cast<unsigned short>(i), fields, rows);
        error = "Table inconnue";
        return false;
    }

    bool ReadRow(long n, std::vector<DataValue>& values) override
    {
        if (n < 0 || n + 1 >= static_cast<long>(lines))
            return false;
        values.clear();
        for (unsigned short c = 0; c < columns; c++)
        {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(handle, static_cast<unsigned int>(n + 1), c, &cell) != FREEXL_OK)
                cell.type = FREEXL_CELL_NULL;
            values.push_back(SheetCell(cell));
        }
        return true;
    }

private:
    bool SelectSheet(unsigned short sheet, std::vector<DataField>& fields, long& rows)
    {
        if (freexl_select_active_worksheet(handle, sheet) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &lines, &columns) != FREEXL_OK)
        {
            error = "Lecture de la feuille impossible";
            return false;
        }
        fields.clear();
        for (unsigned short c = 0; c < columns; c++)
        {
            FreeXL_CellValue cell{};
            DataValue name;
            if (lines > 0 && freexl_get_cell_value(handle, 0, c, &cell) == FREEXL_OK)
                name = SheetCell(cell);
            DataField field;
            field.name = name.type == DataType::Text && !name.text.empty() ? name.text : "F" + std::to_string(c + 1);
            fields.push_back(field);
        }
        rows = lines > 0 ? static_cast<long>(lines) - 1 : 0;
        return true;
    }

    const void* handle = nullptr;
    std::vector<std::string> sheets;
    unsigned int lines = 0;
    unsigned short columns = 0;
};

} // namespace

std::unique_ptr<DataSource> OpenSpreadsheetFile(const std::string& path, std::string& error)
{
    auto source = std::make_unique<SpreadsheetFile>();
    if (!source->Open(path))
    {
        error = source->LastError();
        return nullptr;
    }
    return source;
}

} // namespace platform
