/*
 * Small helpers append little-endian numbers and length-prefixed records to a string, which grows
 * only at its end, so the order of the calls is the order of the bytes. SpreadsheetWorkbookStream
 * joins such records into a globals part followed by the sheet, and SpreadsheetFixtureBytes cuts
 * that stream into 512-byte sectors behind a header and an allocation table. The caller receives
 * the whole file as a string; nothing here touches the disk.
 */
#pragma once

// An old-format spreadsheet (BIFF8 in a compound file) written byte by byte
// for the tests of the readers: one sheet of texts (through the shared
// strings table) and numbers. The compound file holds one FAT sector, the
// "Workbook" stream (padded to 4,096 bytes so that it lives in ordinary
// sectors) and the directory.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport
{

// With text false the value goes through std::stod, which throws when the string does not begin
// with a number.
struct SpreadsheetFixtureCell
{
    bool text = true;
    std::string value; // a text of plain ASCII, or a number's digits
};

// Low byte first, bits above the sixteenth dropped: 0x0809 becomes the bytes 09 08.
inline void SheetPut16(std::string& bytes, unsigned value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 0x1000 becomes 00 10 00 00.
inline void SheetPut32(std::string& bytes, std::uint32_t value)
{
    SheetPut16(bytes, value & 0xFFFF);
    SheetPut16(bytes, value >> 16);
}

// The length field has 16 bits and no CONTINUE record is written, so a body must fit in one BIFF
// record.
inline void SheetRecord(std::string& stream, unsigned type, const std::string& body)
{
    SheetPut16(stream, type);
    SheetPut16(stream, static_cast<unsigned>(body.size()));
    stream += body;
}

// The 16-byte body that opens a part of the stream: kind 0x0005 for the globals, 0x0010 for a
// worksheet. The caller wraps it in a 0x0809 record.
inline std::string SheetBof(unsigned kind)
{
    std::string body;
    SheetPut16(body, 0x0600);
    SheetPut16(body, kind);
    SheetPut16(body, 0x0DBB);
    SheetPut16(body, 0x07CC);
    SheetPut32(body, 0);
    SheetPut32(body, 0x06);
    return body;
}

inline std::string SpreadsheetWorkbookStream(const std::string& sheetName,
                                             const std::vector<std::vector<SpreadsheetFixtureCell>>& rows)
{
    // The cells are encoded into a buffer of their own first, because the strings they collect
    // belong in the globals, which come before the sheet.
    std::vector<std::string> shared;
    std::string cells;
    unsigned columns = 0;
    for (size_t r = 0; r < rows.size(); r++)
    {
        columns = std::max(columns, static_cast<unsigned>(rows[r].size()));
        for (size_t c = 0; c < rows[r].size(); c++)
        {
            std::string body;
            SheetPut16(body, static_cast<unsigned>(r));
            SheetPut16(body, static_cast<unsigned>(c));
            SheetPut16(body, 0);
            if (rows[r][c].text)
            {
                // The index is taken before the push, so the first text gets 0. Equal texts are
                // not merged; each text cell has its own entry.
                SheetPut32(body, static_cast<std::uint32_t>(shared.size()));
                shared.push_back(rows[r][c].value);
                SheetRecord(cells, 0x00FD, body); // LABELSST
            }
            else
            {
                const double number = std::stod(rows[r][c].value);
                // The double is copied in the machine's byte order, which is the file's order on a
                // little-endian machine.
                body.append(reinterpret_cast<const char*>(&number), sizeof number);
                SheetRecord(cells, 0x0203, body); // NUMBER
            }
        }
    }
    std::string sst;
    // Total uses, then distinct entries: the same number, as no entry is used twice.
    SheetPut32(sst, static_cast<std::uint32_t>(shared.size()));
    SheetPut32(sst, static_cast<std::uint32_t>(shared.size()));
    for (const std::string& text : shared)
    {
        // Length in characters, then a zero flag byte that announces one byte per character.
        SheetPut16(sst, static_cast<unsigned>(text.size()));
        sst += '\0';
        sst += text;
    }
    std::string globals;
    SheetRecord(globals, 0x0809, SheetBof(0x0005));
    std::string codePage;
    SheetPut16(codePage, 1252);
    SheetRecord(globals, 0x0042, codePage);
    // Start of the sheet's record, kept so that its offset field can be filled in once the globals
    // are complete.
    const size_t sheetPlace = globals.size();
    std::string boundSheet;
    SheetPut32(boundSheet, 0); // the sheet's offset, written below
    boundSheet += '\0';
    boundSheet += '\0';
    boundSheet += static_cast<char>(sheetName.size());
    boundSheet += '\0';
    boundSheet += sheetName;
    SheetRecord(globals, 0x0085, boundSheet);
    SheetRecord(globals, 0x00FC, sst);
    SheetRecord(globals, 0x000A, std::string());
    // The sheet follows the globals directly, so their final size is its offset. The patch
    // overwrites four bytes in place, 4 past the record's start to skip its type and length, and
    // changes no size.
    const auto sheetOffset = static_cast<std::uint32_t>(globals.size());
    for (int i = 0; i < 4; i++)
        globals[sheetPlace + 4 + static_cast<size_t>(i)] = static_cast<char>((sheetOffset >> (8 * i)) & 0xFF);
    std::string sheet;
    SheetRecord(sheet, 0x0809, SheetBof(0x0010));
    std::string dimensions;
    // First row, last row plus one, first column, last column plus one: two rows of three cells
    // give 0, 2, 0, 3.
    SheetPut32(dimensions, 0);
    SheetPut32(dimensions, static_cast<std::uint32_t>(rows.size()));
    SheetPut16(dimensions, 0);
    SheetPut16(dimensions, columns);
    SheetPut16(dimensions, 0);
    SheetRecord(sheet, 0x0200, dimensions);
    sheet += cells;
    SheetRecord(sheet, 0x000A, std::string());
    return globals + sheet;
}

// The compound file: sector 0 the FAT, then the stream, then the directory.
inline std::string SpreadsheetFixtureBytes(const std::string& sheetName,
                                           const std::vector<std::vector<SpreadsheetFixtureCell>>& rows)
{
    std::string stream = SpreadsheetWorkbookStream(sheetName, rows);
    const size_t streamSize = std::max<size_t>(stream.size(), 4096);
    // Rounded up to whole sectors: 5,000 bytes take 10 sectors, 5,120 bytes, and the directory is
    // then sector 11. The single FAT sector has 128 entries, two of them for itself and the
    // directory, so the stream may take at most 126 sectors.
    const auto streamSectors = static_cast<std::uint32_t>((streamSize + 511) / 512);
    stream.resize(streamSectors * 512, '\0');
    const std::uint32_t directorySector = 1 + streamSectors;
    // The fields up to the end of the 109 FAT locations must add up to exactly 512 bytes, since
    // sector 0 begins right after them.
    std::string header;
    header += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header += std::string(16, '\0');
    SheetPut16(header, 0x003E);
    SheetPut16(header, 0x0003);
    SheetPut16(header, 0xFFFE);
    SheetPut16(header, 0x0009);
    SheetPut16(header, 0x0006);
    header += std::string(6, '\0');
    SheetPut32(header, 0);
    SheetPut32(header, 1);
    SheetPut32(header, directorySector);
    SheetPut32(header, 0);
    SheetPut32(header, 0x1000);
    SheetPut32(header, 0xFFFFFFFEu);
    SheetPut32(header, 0);
    SheetPut32(header, 0xFFFFFFFEu);
    SheetPut32(header, 0);
    SheetPut32(header, 0);
    for (int i = 1; i < 109; i++)
        SheetPut32(header, 0xFFFFFFFFu);
    // Entry 0 marks the FAT's own sector. The stream's entries each name the next sector, so 8
    // sectors give 2 to 8 and then an end mark; the directory is a chain of one.
    std::string fat;
    SheetPut32(fat, 0xFFFFFFFDu);
    for (std::uint32_t s = 1; s <= streamSectors; s++)
        SheetPut32(fat, s == streamSectors ? 0xFFFFFFFEu : s + 1);
    SheetPut32(fat, 0xFFFFFFFEu);
    while (fat.size() < 512)
        SheetPut32(fat, 0xFFFFFFFFu);
    // Each entry is 128 bytes, so the four below fill one sector exactly.
    auto entry = [](const std::string& name, unsigned type, std::uint32_t child, std::uint32_t start,
                    std::uint32_t size) {
        std::string bytes;
        for (char c : name)
        {
            bytes += c;
            bytes += '\0';
        }
        bytes.resize(64, '\0');
        // Bytes of the UTF-16 name with its terminator: "Workbook" gives 18, an unused entry 0.
        SheetPut16(bytes, name.empty() ? 0 : static_cast<unsigned>(name.size() + 1) * 2);
        bytes += static_cast<char>(type);
        bytes += static_cast<char>(name.empty() ? 0 : 1);
        SheetPut32(bytes, 0xFFFFFFFFu);
        SheetPut32(bytes, 0xFFFFFFFFu);
        SheetPut32(bytes, child);
        bytes += std::string(16 + 4 + 16, '\0');
        SheetPut32(bytes, start);
        SheetPut32(bytes, size);
        SheetPut32(bytes, 0);
        return bytes;
    };
    // The root's child is the entry at index 1, the stream, whose chain starts at sector 1 behind
    // the FAT.
    std::string directory = entry("Root Entry", 5, 1, 0xFFFFFFFEu, 0) +
                            entry("Workbook", 2, 0xFFFFFFFFu, 1, static_cast<std::uint32_t>(streamSize)) +
                            entry("", 0, 0xFFFFFFFFu, 0, 0) + entry("", 0, 0xFFFFFFFFu, 0, 0);
    return header + fat + stream + directory;
}

} // namespace testsupport
