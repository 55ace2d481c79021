#include "platform/data/DataSource.h"

#include "platform/data/WorkbookCheck.h"

#include "tests/platform/data/DataFileTestSupport.h"
#include "tests/support/DBaseFixture.h"
#include "tests/support/OdbcFixture.h"
#include "tests/support/WorkbookFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

class DataSourceTest : public datatest::DataFileTest
{
};

// A dBase III memo file: the 512-byte head (the next free block first),
// then each text in its own 512-byte block, ended by two 0x1A.
std::string DBaseThreeMemo(const std::vector<std::string>& texts)
{
    std::string bytes(512, '\0');
    const std::uint32_t next = static_cast<std::uint32_t>(texts.size()) + 1;
    for (int i = 0; i < 4; i++)
        bytes[static_cast<size_t>(i)] = static_cast<char>((next >> (8 * i)) & 0xFF);
    for (const std::string& text : texts)
    {
        std::string block = text + "\x1A\x1A";
        block.resize((block.size() + 511) / 512 * 512, '\0');
        bytes += block;
    }
    return bytes;
}

void PutBigLong(std::string& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
}

void PutLittleLong(std::string& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

const std::vector<testsupport::DBaseFixtureField> PeopleFields = {
    {"NOM", 'C', 8, 0}, {"AGE", 'N', 3, 0}, {"NOTE", 'N', 7, 3}, {"NE", 'D', 8, 0}, {"ACTIF", 'L', 1, 0},
    {"MEMO", 'M', 10, 0},
};

} // namespace

TEST_F(DataSourceTest, DBaseTableGivesItsFieldsTypedCellsAndSkipsDeletedRecords)
{
    WriteFile("Clients.dbt", DBaseThreeMemo({"Note d'Ann\r\nsur deux lignes"}));
    const std::string path = WriteFile(
        "Clients.dbf", testsupport::DBaseFixtureBytes(PeopleFields, {
                                                                        {{"Ann", " 34", "  3.142", "20090305", "T", "1"}},
                                                                        {{"Old", " 99", "", "", "F"}, true},
                                                                        {{"  Bob  ", "", "", "", "?"}},
                                                                        {{"Zoé", "-12", "***", "2009 3 5", "n"}},
                                                                    }));
    std::string error;
    auto source = platform::OpenDBaseFile(path, error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->Tables(), std::vector<std::string>{"Clients"}) << "one file, one table named after it";
    std::vector<platform::DataField> fields;
    long rows = -1;
    ASSERT_TRUE(source->SelectTable("Clients", fields, rows));
    EXPECT_EQ(rows, 3) << "the deleted record is left out";
    ASSERT_EQ(fields.size(), 6u);
    const platform::DataType types[] = {platform::DataType::Text, platform::DataType::Integer,
                                        platform::DataType::Real, platform::DataType::Date,
                                        platform::DataType::Boolean, platform::DataType::Text};
    for (size_t i = 0; i < fields.size(); i++)
        EXPECT_EQ(fields[i].type, types[i]) << fields[i].name;

    std::vector<platform::DataValue> row;
    ASSERT_TRUE(source->ReadRow(0, row));
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0].text, "Ann");
    EXPECT_EQ(row[1].integer, 34);
    EXPECT_DOUBLE_EQ(row[2].real, 3.142);
    EXPECT_EQ((std::vector<int>{row[3].year, row[3].month, row[3].day}), (std::vector<int>{2009, 3, 5}));
    EXPECT_FALSE(row[4].null);
    EXPECT_EQ(row[4].integer, 1);
    EXPECT_FALSE(row[5].null);
    EXPECT_EQ(row[5].text, "Note d'Ann\r\nsur deux lignes") << "the memo's text, from its block";

    struct Case
    {
        long row;
        size_t field;
        bool null;
    };
    const Case nulls[] = {{1, 1, true}, {1, 2, true}, {1, 3, true}, {1, 4, true}, {2, 2, true},
                          {2, 3, true}, {2, 4, false}, {2, 1, false}};
    for (const Case& c : nulls)
    {
        SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.field));
        ASSERT_TRUE(source->ReadRow(c.row, row));
        EXPECT_EQ(row[c.field].null, c.null);
    }
    ASSERT_TRUE(source->ReadRow(1, row));
    EXPECT_EQ(row[0].text, "Bob") << "blanks around a text are trimmed";
    ASSERT_TRUE(source->ReadRow(2, row));
    EXPECT_EQ(row[1].integer, -12);
    EXPECT_EQ(row[4].integer, 0) << "n is false";
    EXPECT_FALSE(source->ReadRow(3, row));
    EXPECT_FALSE(source->ReadRow(-1, row));
    EXPECT_FALSE(source->SelectTable("Autre", fields, rows));
}

TEST_F(DataSourceTest, DamagedDBaseFilesAreRefusedWithAReason)
{
    const std::vector<testsupport::DBaseFixtureField> one = {{"A", 'C', 4, 0}};
    const std::string good = testsupport::DBaseFixtureBytes(one, {{{"x"}}, {{"y"}}});
    std::string wrongLength = good;
    wrongLength[10] = 9; // the records' length no longer matches the fields
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"short", good.substr(0, 20)},
        {"cut", testsupport::DBaseFixtureBytes(one, {{{"x"}}}, 5000)},
        {"huge", testsupport::DBaseFixtureBytes(one, {{{"x"}}}, 0xFFFFFFF0u)},
        {"length", wrongLength},
        {"nofield", testsupport::DBaseFixtureBytes({}, {})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(platform::OpenDBaseFile(WriteFile(std::string(c.name) + ".dbf", c.bytes), error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(platform::OpenDBaseFile(Path("absent.dbf"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(platform::OpenDBaseFile(WriteFile("good.dbf", good), error));
}

TEST_F(DataSourceTest, MemoFieldsReadTheirTextsFromTheMemoFile)
{
    const std::vector<testsupport::DBaseFixtureField> dbaseFields = {{"NOM", 'C', 4, 0}, {"TEXTE", 'M', 10, 0}};
    const std::vector<testsupport::DBaseFixtureRecord> dbaseRecords = {
        {{"a", "         1"}}, {{"b", "         2"}}, {{"c", ""}}, {{"d", "        99"}}, {{"e", "      12x"}}};

    // dBase IV: blocks of the size the head states (64 here, so that the
    // first block after the 512-byte head is 8), each with FF FF 08 00 and
    // the length of head and text.
    std::string fourFile(512, '\0');
    fourFile[20] = 64;
    for (const std::string& text : {std::string("quatre un"), std::string("quatre deux")})
    {
        std::string block = "\xFF\xFF\x08" + std::string(5, '\0') + text;
        PutLittleLong(block, 4, static_cast<std::uint32_t>(8 + text.size()));
        block.resize(64, '\x1A');
        fourFile += block;
    }

    // FoxPro: a big-endian head (block size 64), each memo the kind 1, its
    // length and its text; Visual FoxPro tables hold the block in four bytes.
    std::string fox(512, '\0');
    fox[7] = 64;
    const auto foxBlock = [](const std::string& text, std::uint32_t statedLength) {
        std::string block(8, '\0');
        PutBigLong(block, 0, 1);
        PutBigLong(block, 4, statedLength);
        block += text;
        block.resize((block.size() + 63) / 64 * 64, '\0');
        return block;
    };
    fox += foxBlock("renard un", 9);               // block 8
    fox += foxBlock("renard deux, plus long", 22); // block 9
    std::string foxDamaged = fox + foxBlock("coupé", 5000); // block 10: runs past the end

    struct Case
    {
        const char* name;
        unsigned char version;
        std::vector<testsupport::DBaseFixtureRecord> records;
        const char* memoName;
        std::string memo;
        std::vector<std::string> texts; // one per record, "-" for an empty memo
        std::vector<testsupport::DBaseFixtureField> fields;
    };
    const std::string b8 = std::string("\x08") + std::string(3, '\0');
    const std::string b9 = std::string("\x09") + std::string(3, '\0');
    const std::string b10 = std::string("\x0A") + std::string(3, '\0');
    const Case cases[] = {
        {"three.dbf", 0x83, dbaseRecords, "three.dbt", DBaseThreeMemo({"un", "deux\x1A reste"}),
         {"un", "deux", "-", "-", "-"}, dbaseFields},
        {"FOUR.DBF", 0x8B,
         {{{"a", "         8"}}, {{"b", "         9"}}, {{"c", "        10"}}},
         "FOUR.DBT", fourFile, {"quatre un", "quatre deux", "-"}, dbaseFields},
        {"fox.dbf", 0xF5,
         {{{"a", "         8"}}, {{"b", "         9"}}, {{"c", "        10"}}},
         "fox.fpt", foxDamaged, {"renard un", "renard deux, plus long", "-"}, dbaseFields},
        {"visual.dbf", 0x30, {{{"a", b8}}, {{"b", b9}}, {{"c", b10}}}, "visual.fpt", fox,
         {"renard un", "renard deux, plus long", "-"}, {{"NOM", 'C', 4, 0}, {"TEXTE", 'M', 4, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string table = testsupport::DBaseFixtureBytes(c.fields, c.records);
        table[0] = static_cast<char>(c.version);
        WriteFile(c.memoName, c.memo);
        std::string error;
        auto source = platform::OpenDBaseFile(WriteFile(c.name, table), error);
        ASSERT_TRUE(source) << error;
        std::vector<platform::DataField> fields;
        long rows = 0;
        ASSERT_FALSE(source->Tables().empty());
        ASSERT_TRUE(source->SelectTable(source->Tables()[0], fields, rows));
        ASSERT_EQ(rows, static_cast<long>(c.texts.size()));
        EXPECT_EQ(fields[1].type, platform::DataType::Text);
        for (long r = 0; r < rows; r++)
        {
            SCOPED_TRACE(r);
            std::vector<platform::DataValue> row;
            ASSERT_TRUE(source->ReadRow(r, row));
            const std::string& expected = c.texts[static_cast<size_t>(r)];
            EXPECT_EQ(row[1].null, expected == "-");
            EXPECT_EQ(row[1].text, expected == "-" ? "" : expected);
        }
    }
}

TEST_F(DataSourceTest, AMissingOrCutMemoFileRefusesTheTable)
{
    const std::vector<testsupport::DBaseFixtureField> fields = {{"TEXTE", 'M', 10, 0}};
    std::string table = testsupport::DBaseFixtureBytes(fields, {{{"         1"}}});
    table[0] = static_cast<char>(0x83);
    struct Case
    {
        const char* name;
        const char* memo; // null: no memo file
        unsigned char version;
        const char* reason;
    };
    const std::string shortMemo(100, '\0');
    const Case cases[] = {
        {"nomemo.dbf", nullptr, 0x83, "Fichier mémo dBase (.dbt) introuvable"},
        {"nofox.dbf", nullptr, 0xF5, "Fichier mémo FoxPro (.fpt) introuvable"},
        {"cut.dbf", "cut.dbt", 0x83, "Fichier mémo endommagé"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        table[0] = static_cast<char>(c.version);
        if (c.memo)
            WriteFile(c.memo, shortMemo);
        std::string error;
        EXPECT_FALSE(platform::OpenDBaseFile(WriteFile(c.name, table), error));
        EXPECT_EQ(error, c.reason);
    }
    // A table without memo field needs no memo file.
    std::string error;
    EXPECT_TRUE(platform::OpenDBaseFile(WriteFile("plain.dbf", testsupport::DBaseFixtureBytes({{"A", 'C', 2, 0}}, {})),
                                        error));
}

// No spreadsheet or Access writer exists here: the readers' refusals of
// files that are not theirs are what can be tested.
TEST_F(DataSourceTest, SpreadsheetAndAccessReadersRefuseFilesThatAreNotTheirs)
{
    const std::string dbase = testsupport::DBaseFixtureBytes({{"A", 'C', 4, 0}}, {{{"x"}}});
    const std::string cases[] = {"", "not a workbook at all", dbase, std::string(4096, '\xD0')};
    int n = 0;
    for (const std::string& bytes : cases)
    {
        SCOPED_TRACE(n);
        std::string error;
        EXPECT_FALSE(platform::OpenSpreadsheetFile(WriteFile("f" + std::to_string(n) + ".xls", bytes), error));
        EXPECT_FALSE(error.empty());
        error.clear();
        EXPECT_FALSE(platform::OpenAccessFile(WriteFile("f" + std::to_string(n) + ".mdb", bytes), error));
        EXPECT_FALSE(error.empty());
        n++;
    }
}

// A workbook built record by record reads as its sheet; a compound document
// whose directory the library would read past an entry's name (a name length
// beyond the entry, a used entry without a name, the directory placed outside
// the file), or a workbook with a string longer than its record, is refused
// before the library sees it.
TEST_F(DataSourceTest, SpreadsheetReaderReadsAWorkbookAndRefusesAnOverrunningDirectory)
{
    for (const bool biff8 : {true, false})
    {
        SCOPED_TRACE(biff8);
        std::string error;
        auto source = platform::OpenSpreadsheetFile(WriteFile("book.xls", testsupport::WorkbookFixtureBytes(biff8)), error);
        ASSERT_NE(source, nullptr) << error;
        ASSERT_EQ(source->Tables(), std::vector<std::string>{"Feuil1"});
        std::vector<platform::DataField> fields;
        long rows = 0;
        ASSERT_TRUE(source->SelectTable("Feuil1", fields, rows));
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[0].name, "nom");
        EXPECT_EQ(fields[1].name, "age");
        ASSERT_EQ(rows, 2);
        std::vector<platform::DataValue> values;
        ASSERT_TRUE(source->ReadRow(1, values));
        ASSERT_EQ(values.size(), 2u);
        EXPECT_EQ(values[0].text, "Bob");
        EXPECT_EQ(values[1].integer, 42);
    }
    // The directory is sector 1, after the head and the allocation table;
    // the second entry ("Workbook") has its name length at byte 64.
    const std::size_t workbookEntry = 512 + 512 + 128;
    struct Case
    {
        const char* name;
        std::size_t at;
        std::string bytes;
    };
    const Case cases[] = {
        {"name past the entry", workbookEntry + 64, std::string("\x42\x00", 2)},
        {"name of 65535 bytes", workbookEntry + 64, std::string("\xFF\xFF", 2)},
        {"used entry without a name", workbookEntry + 64, std::string("\x00\x00", 2)},
        {"directory outside the file", 0x30, std::string("\xFF\xFF\xFF\xFF", 4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes = testsupport::WorkbookFixtureBytes(true);
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        std::string error;
        EXPECT_EQ(platform::OpenSpreadsheetFile(WriteFile("bad.xls", bytes), error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // A string longer than its record: a shared string (8), whose length is
    // 3 bytes before its characters, and a label (5), 2 bytes before.
    for (const bool biff8 : {true, false})
    {
        SCOPED_TRACE(biff8);
        std::string bytes = testsupport::WorkbookFixtureBytes(biff8);
        const std::size_t alice = bytes.find("Alice");
        ASSERT_NE(alice, std::string::npos);
        bytes.replace(alice - (biff8 ? 3 : 2), 2, std::string("\xFC\xFF", 2));
        std::string error;
        EXPECT_EQ(platform::OpenSpreadsheetFile(WriteFile("long.xls", bytes), error), nullptr);
        EXPECT_FALSE(error.empty());
        // The same whatever cut-off size the head declares (the library reads
        // the stream from the regular sectors still) and whatever follows the
        // stream's name or its case.
        std::string cutOff = bytes;
        cutOff.replace(0x38, 4, std::string("\x00\x00\x00\x10", 4));
        EXPECT_EQ(platform::OpenSpreadsheetFile(WriteFile("cut.xls", cutOff), error), nullptr);
        // The stream's name with a character past its end counted in its
        // length: the library still reads the workbook, and the check still
        // finds its strings.
        const auto renamed = [&](std::string named) {
            named.replace(workbookEntry + (biff8 ? 18 : 10), 2, std::string("x\0", 2));
            named.replace(workbookEntry + 64, 1, std::string(1, static_cast<char>(biff8 ? 20 : 12)));
            return named;
        };
        EXPECT_NE(platform::OpenSpreadsheetFile(
                      WriteFile("renamed.xls", renamed(testsupport::WorkbookFixtureBytes(biff8))), error),
                  nullptr)
            << error;
        EXPECT_EQ(platform::OpenSpreadsheetFile(WriteFile("renamed.xls", renamed(bytes)), error), nullptr);
    }
}

// A workbook below the cut-off size lies in the mini stream, where the
// library reads it too: it reads as its sheet, and a string longer than its
// record there (a shared string, a label) is refused as in the regular
// sectors, as is a mini stream the file cannot hold.
TEST_F(DataSourceTest, SpreadsheetReaderChecksAWorkbookInTheMiniStreamToo)
{
    for (const bool biff8 : {true, false})
    {
        SCOPED_TRACE(biff8);
        std::string error;
        const std::string bytes = testsupport::MiniWorkbookFixtureBytes(biff8);
        auto source = platform::OpenSpreadsheetFile(WriteFile("mini.xls", bytes), error);
        ASSERT_NE(source, nullptr) << error;
        ASSERT_EQ(source->Tables(), std::vector<std::string>{"Feuil1"});
        std::vector<platform::DataField> fields;
        long rows = 0;
        ASSERT_TRUE(source->SelectTable("Feuil1", fields, rows));
        EXPECT_EQ(rows, 2);
        source.reset();
        std::string overrun = bytes;
        const std::size_t alice = overrun.find("Alice");
        ASSERT_NE(alice, std::string::npos);
        overrun.replace(alice - (biff8 ? 3 : 2), 2, std::string("\xFC\xFF", 2));
        EXPECT_EQ(platform::OpenSpreadsheetFile(WriteFile("mini-long.xls", overrun), error), nullptr);
        EXPECT_FALSE(error.empty());
        // The root entry's stream (which holds the mini stream) longer than the file.
        std::string outside = bytes;
        outside.replace(512 + 512 + 120, 4, std::string("\x00\x00\x01\x00", 4));
        EXPECT_EQ(platform::OpenSpreadsheetFile(WriteFile("mini-outside.xls", outside), error), nullptr);
    }
}

// The library takes an entry named as a workbook for the workbook whatever
// the entry's type: a string longer than its record in such an entry of
// another type is refused too (as the fuzzing found it, type 0x12).
TEST_F(DataSourceTest, SpreadsheetReaderChecksAWorkbookEntryOfAnyType)
{
    for (const bool mini : {false, true})
    for (const bool biff8 : {true, false})
    {
        SCOPED_TRACE(testing::Message() << "biff8 " << biff8 << ", mini " << mini);
        std::string bytes = mini ? testsupport::MiniWorkbookFixtureBytes(biff8) : testsupport::WorkbookFixtureBytes(biff8);
        const std::string name = biff8 ? std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16) : std::string("B\0o\0o\0k\0", 8);
        const std::size_t entry = bytes.find(name, 512);
        ASSERT_NE(entry, std::string::npos);
        ASSERT_EQ(bytes[entry + 66], '\x02');
        const std::size_t alice = bytes.find("Alice");
        ASSERT_NE(alice, std::string::npos);
        bytes.replace(alice - (biff8 ? 3 : 2), 2, std::string("\xFC\xFF", 2));
        for (const char type : {'\x12', '\x01', '\x00'})
        {
            SCOPED_TRACE(static_cast<int>(type));
            bytes[entry + 66] = type;
            EXPECT_FALSE(platform::PlausibleWorkbookFile(WriteFile("other-type.xls", bytes)));
            std::string error;
            EXPECT_EQ(platform::OpenSpreadsheetFile(WriteFile("other-type.xls", bytes), error), nullptr);
        }
    }
}

// The workbooks the library gives up on (it answers them with no handle)
// after it allocated, losing that memory: none is handed to it. A workbook
// that declares no sheet, one with a sheet declared inside its worksheet, a
// cell past its sheet's dimensions, dimensions given again; each is one byte
// of a whole workbook, as the fuzzing found them.
TEST_F(DataSourceTest, SpreadsheetCheckRefusesWorkbooksTheLibraryGivesUpOn)
{
    struct Case
    {
        const char* name;
        bool biff8;
        std::string record; // the first bytes of the record changed
        std::size_t offset; // the byte changed, from the record's start
        char byte;
    };
    const Case cases[] = {
        {"no sheet declared (its entry of another type)", false, std::string("\x85\x00\x0D\x00", 4), 1, '\x12'},
        {"a sheet declared inside the worksheet", true, std::string("\xFD\x00\x0A\x00\x00\x00\x01\x00", 8), 0,
         '\x85'},
        {"a label below the last row", false, std::string("\x04\x02\x0B\x00\x00\x00", 6), 4, '\x78'},
        {"a label right of the last column", false, std::string("\x04\x02\x0B\x00\x00\x00\x00\x00", 8), 6,
         '\x09'},
        {"a shared string below the last row", true, std::string("\xFD\x00\x0A\x00\x00\x00", 6), 4, '\x40'},
        // Its last label's length grown by 3: what follows reads as
        // dimensions again, of no bytes.
        {"the dimensions given again, cut short", false, std::string("\x04\x02\x0D\x00\x01\x00", 6), 2, '\x10'},
    };
    for (const bool mini : {false, true})
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + (mini ? " (mini stream)" : ""));
        const std::string whole =
            mini ? testsupport::MiniWorkbookFixtureBytes(c.biff8) : testsupport::WorkbookFixtureBytes(c.biff8);
        EXPECT_TRUE(platform::PlausibleWorkbookFile(WriteFile("whole.xls", whole)));
        std::string bytes = whole;
        const std::size_t at = bytes.find(c.record, 1536);
        ASSERT_NE(at, std::string::npos);
        bytes[at + c.offset] = c.byte;
        EXPECT_FALSE(platform::PlausibleWorkbookFile(WriteFile("given-up.xls", bytes)));
        std::string error;
        EXPECT_EQ(platform::OpenSpreadsheetFile(WriteFile("given-up.xls", bytes), error), nullptr);
    }
}

TEST_F(DataSourceTest, OdbcSourceListsReadsAndQuotesItsOwnTables)
{
    testsupport::RegisterSqliteDataSource(folder, "ImportTest", "sales.db");
    ASSERT_TRUE(testsupport::RunOdbcStatements(
        "ImportTest", {"CREATE TABLE \"Sales 2009\" (Name TEXT, Amount REAL, Sold TIMESTAMP, Day DATE)",
                       "INSERT INTO \"Sales 2009\" VALUES ('Ann', 3.5, '2009-03-05 08:07:06', '2009-03-05')",
                       "INSERT INTO \"Sales 2009\" VALUES (NULL, 2, NULL, NULL)",
                       "INSERT INTO \"Sales 2009\" VALUES ('Zoé', 1, '2010-12-31 23:59:58', '2010-12-31')",
                       "CREATE TABLE \"we\"\"ird\" (X INTEGER)", "INSERT INTO \"we\"\"ird\" VALUES (7)",
                       "CREATE TABLE Kept (X INTEGER)"}));
    std::string error;
    auto source = platform::OpenOdbcSource("DSN=ImportTest;", error);
    ASSERT_TRUE(source) << error;
    std::vector<std::string> tables = source->Tables();
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, (std::vector<std::string>{"Kept", "Sales 2009", "we\"ird"}));
    const std::vector<std::string> known = platform::ListOdbcDataSources();
    EXPECT_NE(std::find(known.begin(), known.end(), "ImportTest"), known.end());

    std::vector<platform::DataField> fields;
    long rows = 0;
    ASSERT_TRUE(source->SelectTable("Sales 2009", fields, rows)) << source->LastError();
    EXPECT_EQ(rows, 3);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[2].type, platform::DataType::DateTime);
    std::vector<platform::DataValue> row;
    ASSERT_TRUE(source->ReadRow(0, row));
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0].text, "Ann");
    EXPECT_EQ((std::vector<int>{row[2].day, row[2].month, row[2].year, row[2].hour, row[2].minute, row[2].second}),
              (std::vector<int>{5, 3, 2009, 8, 7, 6}));
    ASSERT_TRUE(source->ReadRow(2, row));
    EXPECT_EQ(row[0].text, "Zo\xE9") << "texts come in the program's code page";
    ASSERT_TRUE(source->ReadRow(1, row)) << "a row before the last one read starts again";
    EXPECT_TRUE(row[0].null);
    EXPECT_TRUE(row[2].null);
    EXPECT_FALSE(row[1].null);
    EXPECT_FALSE(source->ReadRow(3, row));

    ASSERT_TRUE(source->SelectTable("we\"ird", fields, rows)) << source->LastError();
    EXPECT_EQ(rows, 1);
    ASSERT_TRUE(source->ReadRow(0, row));
    EXPECT_EQ(row[0].text, "7");

    // A name the catalogue does not hold never reaches the driver.
    EXPECT_FALSE(source->SelectTable("Kept; DROP TABLE Kept", fields, rows));
    EXPECT_TRUE(source->SelectTable("Kept", fields, rows));

    EXPECT_FALSE(platform::OpenOdbcSource("DSN=NoSuchSource;", error));
    EXPECT_FALSE(error.empty());
}

TEST(DataSourceQuoting, IdentifiersAndConnectionValuesCannotAddSyntax)
{
    struct Case
    {
        std::string name;
        const char* identifier;
        bool plainName;
        bool plainPath;
    };
    const Case cases[] = {
        {"Sales", "\"Sales\"", true, true},
        {"Sales 2009", "\"Sales 2009\"", true, true},
        {"x\" ; DROP TABLE t; --", "\"x\"\" ; DROP TABLE t; --\"", false, false},
        {"a}b", "\"a}b\"", false, false},
        {"/d/x=y", "\"/d/x=y\"", false, false},
        {"/d/(1).mdb", "\"/d/(1).mdb\"", false, true},
        {std::string("a\0b", 3), nullptr, false, false},
        {"", "\"\"", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.identifier)
        {
            EXPECT_EQ(platform::QuotedSqlIdentifier(c.name), c.identifier);
        }
        EXPECT_EQ(platform::IsPlainOdbcValue(c.name, true), c.plainName);
        EXPECT_EQ(platform::IsPlainOdbcValue(c.name, false), c.plainPath);
    }
}
