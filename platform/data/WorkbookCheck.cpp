#include "platform/data/WorkbookCheck.h"

#include "platform/data/WorkbookRecords.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace platform
{
namespace
{

// The compound document of a workbook: sector counts that the file cannot
// hold made the library build tables of billions of entries; a directory
// entry's name longer than the 64 bytes an entry holds (or a directory
// placed outside the file, read from the head's own bytes) made it convert
// memory past the entry's name; the workbook stream's strings are checked
// by WorkbookRecords.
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
        return LoadTableSectors() && DirectoryNamesFit() && WorkbookFits();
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
    // Sector n follows the head, which fills sector -1 whatever its size.
    bool ReadSector(std::uint32_t n, std::vector<unsigned char>& into)
    {
        into.resize(sectorBytes);
        return n < sectors && Read((static_cast<std::uint64_t>(n) + 1) * sectorBytes, into.data(), sectorBytes);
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
                if (IsWorkbookName(directory.data() + entry, nameBytes))
                    workbooks.emplace_back(Dword(directory.data(), entry + 116), Dword(directory.data(), entry + 120));
                if (type == 5 && !rootFound)
                {
                    rootFound = true;
                    miniStream = {Dword(directory.data(), entry + 116), Dword(directory.data(), entry + 120)};
                }
            }
            if (!NextSector(n, n))
                return false;
        }
        return true;
    }

    // The library finds the workbook by the start of its name, whatever
    // follows, whatever the case and whatever the entry's type: every such
    // stream is checked.
    static bool IsWorkbookName(const unsigned char* entry, unsigned nameBytes)
    {
        std::string name;
        for (unsigned i = 0; i + 1 < nameBytes && name.size() < 8; i += 2)
            name.push_back(static_cast<char>(std::tolower(entry[i])));
        return name.rfind("workbook", 0) == 0 || name.rfind("book", 0) == 0;
    }
    // A chain of regular sectors from start, size bytes of it.
    bool ReadChain(std::uint32_t start, std::uint64_t size, std::string& into)
    {
        if (size > sectors * sectorBytes)
            return false;
        std::vector<unsigned char> sector;
        std::uint32_t n = start;
        into.clear();
        while (into.size() < size)
        {
            if (!ReadSector(n, sector))
                return false;
            into.append(reinterpret_cast<const char*>(sector.data()), sector.size());
            if (into.size() < size && !NextSector(n, n))
                return false;
        }
        into.resize(static_cast<std::size_t>(size));
        return true;
    }
    // A stream below the format's cut-off size (4096 bytes, whatever the head
    // says) lies in the mini stream: sectors of 64 bytes inside the root
    // entry's stream, chained by the mini allocation table.
    bool ReadMiniChain(std::uint32_t start, std::uint64_t size, std::string& into)
    {
        constexpr std::size_t MiniSectorBytes = 64;
        if (!miniLoaded)
        {
            miniLoaded = true;
            const std::uint64_t tableBytes = static_cast<std::uint64_t>(Dword(head, 0x40)) * sectorBytes;
            miniReadable = Word(head, 0x20) == 6 && ReadChain(miniStream.first, miniStream.second, miniSectors) &&
                           ReadChain(Dword(head, 0x3C), tableBytes, miniTable);
        }
        if (!miniReadable || size > miniSectors.size())
            return false;
        into.clear();
        std::uint32_t n = start;
        while (into.size() < size)
        {
            const std::uint64_t at = static_cast<std::uint64_t>(n) * MiniSectorBytes;
            if (at + MiniSectorBytes > miniSectors.size() || (static_cast<std::uint64_t>(n) + 1) * 4 > miniTable.size())
                return false;
            into.append(miniSectors, static_cast<std::size_t>(at), MiniSectorBytes);
            n = Dword(reinterpret_cast<const unsigned char*>(miniTable.data()), static_cast<std::size_t>(n) * 4);
        }
        into.resize(static_cast<std::size_t>(size));
        return true;
    }
    bool WorkbookFits()
    {
        constexpr std::uint32_t MiniStreamCutOff = 4096;
        std::string stream;
        for (const auto& [start, size] : workbooks)
        {
            const bool read = size >= MiniStreamCutOff ? ReadChain(start, size, stream)
                                                       : ReadMiniChain(start, size, stream);
            if (!read || !WorkbookRecordsFit(stream))
                return false;
        }
        return true;
    }

    std::FILE* file;
    unsigned char head[512] = {};
    // The start sector and size of each workbook stream.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> workbooks;
    unsigned shift = 9;
    std::size_t sectorBytes = 512;
    std::uint64_t sectors = 0;
    std::vector<std::uint32_t> tableSectors;
    // The root entry's stream (start sector, size), which holds the mini
    // stream, and the mini stream with its table once a stream needs them.
    bool rootFound = false;
    std::pair<std::uint32_t, std::uint32_t> miniStream{0xFFFFFFFE, 0};
    bool miniLoaded = false;
    bool miniReadable = false;
    std::string miniSectors;
    std::string miniTable;
};


} // namespace

bool PlausibleWorkbookFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return true; // the library says why it cannot open it
    const bool plausible = CompoundCheck(file).Plausible();
    std::fclose(file);
    return plausible;
}

} // namespace platform
