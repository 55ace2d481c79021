#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace testsupport
{
namespace workbook
{

// No writer of these files exists here: a workbook is built record by record,
// of one sheet (names on the first row, a text, a real and an RK
// number below) in the compound document that holds it.
inline void Put16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline std::string Record(unsigned type, const std::string& body)
{
    std::string out;
    Put16(out, type);
    Put16(out, static_cast<unsigned>(body.size()));
    return out + body;
}

inline std::string Cell(unsigned row, unsigned column)
{
    std::string out;
    Put16(out, row);
    Put16(out, column);
    Put16(out, 15); // the default cell format
    return out;
}

inline std::string Bof(bool biff8, unsigned kind)
{
    std::string body;
    Put16(body, biff8 ? 0x0600 : 0x0500);
    Put16(body, kind);
    Put16(body, 0x0DBB);
    Put16(body, 0x07CC);
    if (biff8)
    {
        Put32(body, 0);
        Put32(body, 6);
    }
    return Record(0x0809, body);
}

// A text cell: through the shared strings (8) or a label of its own (5).
inline std::string TextCell(bool biff8, unsigned row, unsigned column, unsigned shared, const std::string& text)
{
    std::string body = Cell(row, column);
    if (biff8)
    {
        Put32(body, shared);
        return Record(0x00FD, body);
    }
    Put16(body, static_cast<unsigned>(text.size()));
    return Record(0x0204, body + text);
}

// Padded to the cut-off size, the stream is read from the regular sectors;
// unpadded it is smaller and lies in the mini stream.
inline std::string WorkbookStream(bool biff8, bool padded = true)
{
    const char* texts[] = {"nom", "age", "Alice", "Bob"};
    std::string globals = Bof(biff8, 0x0005);
    std::string codepage;
    Put16(codepage, biff8 ? 1200 : 1252);
    globals += Record(0x0042, codepage) + Record(0x0022, std::string(2, '\0'));
    std::string shared;
    if (biff8)
    {
        std::string body;
        Put32(body, 4);
        Put32(body, 4);
        for (const char* text : texts)
        {
            Put16(body, static_cast<unsigned>(std::strlen(text)));
            body.push_back('\0');
            body += text;
        }
        shared = Record(0x00FC, body);
    }
    const std::string name = "Feuil1";
    const std::string end = Record(0x000A, std::string());
    std::string sheetEntry;
    Put32(sheetEntry, static_cast<std::uint32_t>(globals.size() + 4 + 6 + (biff8 ? 2 : 1) + name.size() +
                                                 shared.size() + end.size()));
    sheetEntry += std::string(2, '\0');
    sheetEntry.push_back(static_cast<char>(name.size()));
    if (biff8)
        sheetEntry.push_back('\0');
    globals += Record(0x0085, sheetEntry + name) + shared + end;

    std::string sheet = Bof(biff8, 0x0010);
    std::string dimensions;
    if (biff8)
    {
        Put32(dimensions, 0);
        Put32(dimensions, 3);
    }
    else
    {
        Put16(dimensions, 0);
        Put16(dimensions, 3);
    }
    Put16(dimensions, 0);
    Put16(dimensions, 2);
    Put16(dimensions, 0);
    sheet += Record(0x0200, dimensions);
    sheet += TextCell(biff8, 0, 0, 0, texts[0]) + TextCell(biff8, 0, 1, 1, texts[1]) +
             TextCell(biff8, 1, 0, 2, texts[2]) + TextCell(biff8, 2, 0, 3, texts[3]);
    std::string number = Cell(1, 1);
    const double value = 31.5;
    number.append(reinterpret_cast<const char*>(&value), sizeof value);
    sheet += Record(0x0203, number);
    std::string rk = Cell(2, 1);
    Put32(rk, 42u << 2 | 2u);
    sheet += Record(0x027E, rk) + end;
    std::string stream = globals + sheet;
    if (padded)
        stream.resize(4096, '\0');
    return stream;
}

inline std::string DirectoryEntry(const char* name, unsigned type, std::uint32_t child, std::uint32_t start,
                           std::uint32_t size)
{
    std::string entry(128, '\0');
    std::size_t at = 0;
    for (const char* c = name; *c; ++c, at += 2)
        entry[at] = *c;
    std::string tail;
    Put16(tail, static_cast<unsigned>(at + 2));
    tail.push_back(static_cast<char>(type));
    tail.push_back('\x01');
    Put32(tail, 0xFFFFFFFF);
    Put32(tail, 0xFFFFFFFF);
    Put32(tail, child);
    entry.replace(64, tail.size(), tail);
    std::string place;
    Put32(place, start);
    Put32(place, size);
    entry.replace(116, place.size(), place);
    return entry;
}

} // namespace workbook

// An old spreadsheet file of one sheet "Feuil1": "nom" and "age" on the first
// row, then Alice 31.5 and Bob 42; BIFF 8 ("Workbook") or BIFF 5 ("Book").
// Sector 0 the allocation table, 1 the directory, 2 to 9 the workbook.
inline std::string WorkbookFixtureBytes(bool biff8)
{
    std::string head("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    head.resize(0x18, '\0');
    for (unsigned word : {0x3Eu, 3u, 0xFFFEu, 9u, 6u})
        workbook::Put16(head, word);
    head.resize(0x2C, '\0');
    for (std::uint32_t word : {1u, 1u, 0u, 4096u, 0xFFFFFFFEu, 0u, 0xFFFFFFFEu, 0u, 0u})
        workbook::Put32(head, word);
    for (int i = 1; i < 109; ++i)
        workbook::Put32(head, 0xFFFFFFFF);
    std::string table;
    for (std::uint32_t word : {0xFFFFFFFDu, 0xFFFFFFFEu, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 0xFFFFFFFEu})
        workbook::Put32(table, word);
    while (table.size() < 512)
        workbook::Put32(table, 0xFFFFFFFF);
    std::string directory = workbook::DirectoryEntry("Root Entry", 5, 1, 0xFFFFFFFE, 0) +
                            workbook::DirectoryEntry(biff8 ? "Workbook" : "Book", 2, 0xFFFFFFFF, 2, 4096);
    for (int i = 0; i < 2; ++i)
        directory += workbook::DirectoryEntry("", 0, 0xFFFFFFFF, 0, 0);
    return head + table + directory + workbook::WorkbookStream(biff8);
}

// The same workbook below the cut-off size, in the mini stream: sector 0 the
// allocation table, 1 the directory, 2 the mini stream (the root entry's),
// 3 the mini allocation table.
inline std::string MiniWorkbookFixtureBytes(bool biff8)
{
    const std::string stream = workbook::WorkbookStream(biff8, false);
    std::string head = WorkbookFixtureBytes(biff8).substr(0, 512);
    std::string place;
    for (std::uint32_t word : {3u, 1u})
        workbook::Put32(place, word);
    head.replace(0x3C, place.size(), place);
    std::string table;
    for (std::uint32_t word : {0xFFFFFFFDu, 0xFFFFFFFEu, 0xFFFFFFFEu, 0xFFFFFFFEu})
        workbook::Put32(table, word);
    while (table.size() < 512)
        workbook::Put32(table, 0xFFFFFFFF);
    const std::uint32_t miniSectors = static_cast<std::uint32_t>((stream.size() + 63) / 64);
    std::string directory = workbook::DirectoryEntry("Root Entry", 5, 1, 2, miniSectors * 64) +
                            workbook::DirectoryEntry(biff8 ? "Workbook" : "Book", 2, 0xFFFFFFFF, 0,
                                                     static_cast<std::uint32_t>(stream.size()));
    for (int i = 0; i < 2; ++i)
        directory += workbook::DirectoryEntry("", 0, 0xFFFFFFFF, 0, 0);
    std::string mini = stream;
    mini.resize(512, '\0');
    std::string miniTable;
    for (std::uint32_t n = 1; n < miniSectors; ++n)
        workbook::Put32(miniTable, n);
    workbook::Put32(miniTable, 0xFFFFFFFE);
    while (miniTable.size() < 512)
        workbook::Put32(miniTable, 0xFFFFFFFF);
    return head + table + directory + mini + miniTable;
}

} // namespace testsupport
