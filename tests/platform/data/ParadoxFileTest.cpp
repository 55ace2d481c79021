/*
 * Builds small Paradox tables and memo files byte by byte, writes them to disk and checks what the
 * platform reader makes of them. The calls come in a fixed order: OpenParadoxFile checks the
 * header and the memo file, SelectTable follows the chain of blocks and gives the fields and row
 * count, and ReadRow then gives the cells of one row. Damage shows at the step that meets it: a
 * bad header or memo file refuses the open, a cut block chain fails SelectTable, and a bad memo
 * pointer empties its own cell while the rest of the record stands.
 */
#include "platform/data/DataSource.h"
#include "platform/data/TableFileBytes.h"

#include "tests/platform/data/DataFileTestSupport.h"
#include "tests/support/ParadoxFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace testsupport;

namespace
{

class ParadoxFileTest : public datatest::DataFileTest
{
protected:
    // The table and, beside it, a memo file with its header block alone.
    std::string WriteTable(const std::string& name, const std::string& bytes) const
    {
        // The tables written through this helper have a memo field, and such a table does not open
        // without its .mb file. The memo therefore goes down under the same stem, and the path of
        // the .db is what the caller gets back to open.
        WriteFile(name + ".mb", ParadoxMemoHeader());
        return WriteFile(name + ".db", bytes);
    }
};

} // namespace

// Runs the same three records through versions 3, 9 and 12, so a change that suits one header
// layout and breaks another is caught here.
TEST_F(ParadoxFileTest, ParadoxTablesGiveTheirFieldsAndRecordsAlongTheBlockChain)
{
    // 5 March 2009 is day 733471 from 1 January of year 1 (that day being 1).
    const long day = 733471;
    // Whole days become seconds, the time of day is added (8:07:06 is 29226 seconds), and the sum
    // becomes milliseconds. Row 0 must give back exactly 2009-03-05 08:07:06 from this number.
    const double stamp = (static_cast<double>(day) * 86400.0 + 8 * 3600 + 7 * 60 + 6) * 1000.0;
    // Two records in the first block and one in the second, so row 2 can be reached only by
    // following the chain. Bob's zeros for the date and timestamp, and his missing memo, supply
    // the null cells.
    const std::vector<std::vector<std::string>> blocks = {
        {ParadoxRecord("Ann", 34, -70000, 3.25, day, true, stamp, "court"),
         ParadoxRecord("Bob", -12, 5, -0.5, 0, false, 0)},
        {ParadoxRecord("Zoé", 0, 0, 0, day + 1, true, 0, "dix octets")},
    };
    for (unsigned char version : {3, 9, 12})
    {
        // The cast matters for the trace: an unsigned char would be printed as a character, and 3
        // is a control character.
        SCOPED_TRACE(static_cast<int>(version));
        std::string error;
        // The version is part of the file name, so each pass has its own pair of files. The table
        // takes its name from the file without the extension, which is why Clients3.db must list
        // the single table Clients3.
        auto source = platform::OpenParadoxFile(
            WriteTable("Clients" + std::to_string(version), ParadoxFixtureBytes(version, ParadoxPeople, blocks, 3)),
            error);
        ASSERT_TRUE(source) << error;
        const std::string table = "Clients" + std::to_string(version);
        EXPECT_EQ(source->Tables(), std::vector<std::string>{table});
        std::vector<platform::DataField> fields;
        long rows = 0;
        ASSERT_TRUE(source->SelectTable(table, fields, rows));
        ASSERT_EQ(rows, 3);
        std::vector<std::string> names;
        for (const platform::DataField& field : fields)
            names.push_back(field.name);
        EXPECT_EQ(names, (std::vector<std::string>{"Nom", "Age", "Points", "Taux", "Ne", "Actif", "Vu", "Note"}));
        EXPECT_EQ(fields[3].type, platform::DataType::Real);
        EXPECT_EQ(fields[6].type, platform::DataType::DateTime);
        EXPECT_EQ(fields[7].type, platform::DataType::Text) << "a memo is a text";

        std::vector<platform::DataValue> row;
        ASSERT_TRUE(source->ReadRow(0, row));
        EXPECT_EQ(row[0].text, "Ann");
        EXPECT_EQ(row[1].integer, 34);
        // -70000 does not fit in 16 bits, so this cell also shows that the wider integer keeps its
        // sign and its high bytes.
        EXPECT_EQ(row[2].integer, -70000);
        EXPECT_DOUBLE_EQ(row[3].real, 3.25);
        EXPECT_EQ((std::vector<int>{row[4].year, row[4].month, row[4].day}), (std::vector<int>{2009, 3, 5}));
        EXPECT_EQ(row[5].integer, 1);
        EXPECT_EQ((std::vector<int>{row[6].year, row[6].month, row[6].day, row[6].hour, row[6].minute, row[6].second}),
                  (std::vector<int>{2009, 3, 5, 8, 7, 6}));
        EXPECT_EQ(row[7].text, "court") << "a short memo stands whole in the record";
        ASSERT_TRUE(source->ReadRow(1, row));
        EXPECT_TRUE(row[7].null) << "a memo of no length";
        EXPECT_EQ(row[1].integer, -12);
        EXPECT_DOUBLE_EQ(row[3].real, -0.5);
        EXPECT_TRUE(row[4].null) << "all-zero bytes are null";
        EXPECT_EQ(row[5].integer, 0);
        ASSERT_TRUE(source->ReadRow(2, row)) << "the second block of the chain";
        EXPECT_EQ(row[0].text, "Zoé");
        // Zoé was given the age 0, and the cell comes back as null instead of the number 0.
        EXPECT_TRUE(row[1].null);
        EXPECT_EQ(row[4].day, 6);
        EXPECT_EQ(row[7].text, "dix octets") << "as long as the start the record holds";
        // Rows count from 0, so with three rows index 3 is the first one past the end and must be
        // refused.
        EXPECT_FALSE(source->ReadRow(3, row));
    }
}

// A timestamp no clock can show reads as no value, never as a converted number.
TEST_F(ParadoxFileTest, TimestampsBeyondAnyClockAreNull)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN answers false to every ordering test, so a check that merely asks whether a value is
    // too small or too large lets it through. Converting a NaN, an infinity or 1e300 to an integer
    // type is undefined behaviour in C++, hence the need to reject them before any conversion.
    const double stamps[] = {nan, std::numeric_limits<double>::infinity(), 1e300, -1e300};
    std::vector<std::string> records;
    for (double stamp : stamps)
        records.push_back(ParadoxRecord("Ann", 34, 1, 1, 1, true, stamp));
    std::string error;
    // The four records share one block and keep their order, so row r holds stamps[r] and the
    // trace below names the value that failed.
    auto source = platform::OpenParadoxFile(WriteTable("Stamps", ParadoxFixtureBytes(12, ParadoxPeople, {records}, 4)),
                                            error);
    ASSERT_TRUE(source) << error;
    std::vector<platform::DataField> fields;
    long rows = 0;
    ASSERT_TRUE(source->SelectTable("Stamps", fields, rows));
    ASSERT_EQ(rows, 4);
    for (long r = 0; r < rows; r++)
    {
        SCOPED_TRACE(stamps[r]);
        std::vector<platform::DataValue> row;
        ASSERT_TRUE(source->ReadRow(r, row));
        // Must stop the test when it fails, since cells 6 and 1 are indexed right after.
        ASSERT_EQ(row.size(), 8u);
        EXPECT_TRUE(row[6].null);
        EXPECT_EQ(row[1].integer, 34) << "the record's other fields stand";
    }
}

// Starts from one good table and changes a single thing in each copy, so each refusal can be put
// down to that change. The reasons are compared word for word, and a reworded message has to be
// changed here too.
TEST_F(ParadoxFileTest, DamagedParadoxTablesAreRefusedWithAReason)
{
    const std::vector<std::vector<std::string>> blocks = {{ParadoxRecord("Ann", 34, 1, 1, 1, true, 0)}};
    const std::string good = ParadoxFixtureBytes(12, ParadoxPeople, blocks, 1);
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string index = good;
    index[4] = 1; // a primary index, not a table
    std::string locked = good;
    locked[0x25] = 1;
    std::string size = good;
    size[0] = 5; // the record size no longer matches the fields
    std::string badShort = good;
    // The field definitions start at 0x78 with two bytes each, type then size. Offset 3 is
    // therefore the size byte of the second field, Age.
    badShort[0x78 + 3] = 4; // a short of four bytes
    // The sum walks the header: 0x78 fixed bytes, 2 for each of the 8 fields, 4, then 4 for each
    // field, 261, and 10 bytes more, 443 in all. That is too little for the eight field names.
    std::string noNames = good.substr(0, 0x78 + 16 + 4 + 32 + 261 + 10);
    // The word at offset 2 is set to the shortened length, so that the header agrees with the file
    // and the missing names are what gets the table refused.
    PutParadoxWord(noNames, 2, static_cast<unsigned>(noNames.size()));
    // Only the tail goes, so the header is intact. This table opens, and the loss is met later,
    // when SelectTable goes through the blocks.
    std::string cut = good.substr(0, good.size() - 1024);
    const Case cases[] = {
        {"short", good.substr(0, 0x40), "Fichier Paradox trop court"},
        {"index", index, "Fichier Paradox non reconnu"},
        {"locked", locked, "Table Paradox protégée par un mot de passe"},
        {"size", size, "Fichier Paradox endommagé"},
        {"badshort", badShort, "Fichier Paradox endommagé"},
        {"nonames", noNames, "Fichier Paradox endommagé"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(platform::OpenParadoxFile(WriteTable(c.name, c.bytes), error));
        EXPECT_EQ(error, c.reason);
    }
    // A block past the file's end, and a chain that loops on itself.
    std::string error;
    auto truncated = platform::OpenParadoxFile(WriteTable("cut", cut), error);
    ASSERT_TRUE(truncated) << error;
    std::vector<platform::DataField> fields;
    long rows = 0;
    // The error string belongs to the open call. A failure of SelectTable is told through
    // LastError of the source instead.
    EXPECT_FALSE(truncated->SelectTable("cut", fields, rows));
    EXPECT_EQ(truncated->LastError(), "Fichier Paradox tronqué");
    // The last argument is the record count the header states: 1000 here, against the one record
    // that is really there.
    std::string looping = ParadoxFixtureBytes(12, ParadoxPeople, blocks, 1000);
    // Block 1 starts at 2048, right after the header, and its first word is the number of the next
    // block. Without a guard against blocks already seen, the walk would not end, or would go on
    // adding the same record up to the 1000 stated.
    PutParadoxWord(looping, 2048, 1); // block 1 names itself as the next
    auto loop = platform::OpenParadoxFile(WriteTable("loop", looping), error);
    ASSERT_TRUE(loop) << error;
    ASSERT_TRUE(loop->SelectTable("loop", fields, rows));
    EXPECT_EQ(rows, 1) << "each block is read once";
}

namespace
{

// Name, type code and size in bytes. The sizes add up to 68, and ParadoxBlobRecord has to lay out
// its bytes in this same order and length.
const std::vector<ParadoxFixtureField> ParadoxBlobFields = {
    {"Id", 0x04, 4},       {"Texte", 0x0C, 20}, {"Image", 0x10, 10},
    {"Donnees", 0x0D, 14}, {"Mise", 0x0E, 10},  {"Objet", 0x0F, 10},
};

// The text must be 20 bytes, the image 10 and the data 14. Nothing checks this, and a wrong length
// would shift the fields that follow. The defaults of zero bytes stand for null cells.
std::string ParadoxBlobRecord(int id, const std::string& text, const std::string& image = std::string(10, '\0'),
                              const std::string& data = std::string(14, '\0'))
{
    // The last 20 zero bytes are the two 10-byte fields Mise and Objet, which stay null.
    return ParadoxInt(id, 4) + text + image + data + std::string(20, '\0');
}

} // namespace

// Each case is one record whose memo pointer leads to a different place in a single .mb file. A
// pointer that does not hold up must empty its own cell without spoiling the row or the table.
TEST_F(ParadoxFileTest, MemoAndBinaryFieldsAreReadFromTheMemoFile)
{
    // The .mb: its header, one value of two chunks at 4096, a shared block at
    // 12288, a free block at 16384 and one value stating a wrong length at 20480.
    std::string longText;
    // Ends at 5005 bytes, more than one chunk of 4096 and less than two, so the value fills two
    // chunks and the shared block lands at 12288.
    for (int i = 0; longText.size() < 5000; i++)
        longText += "ligne " + std::to_string(i) + "\r\n";
    // The length is given because the first byte is zero: taken as a C string, the picture would
    // be empty.
    const std::string picture("\x00\x01\xFF\x00pic", 7);
    const std::string shared = "partagé, plus long que le début";
    std::string sharedBlock = ParadoxSharedBlock({picture, shared, "hors du bloc", "arrondi faux"});
    // Positions and lengths count in units of 16 bytes: 255 is offset 4080, and 2 units with 4
    // bytes in the last make 16 + 4 = 20. The length agrees with the 20 the record asks for, so
    // only the overrun, 4100 against 4096, can cause the refusal.
    ParadoxPutEntry(sharedBlock, 2, 255, 2, 4);  // 20 bytes from 4080: past the block's end
    ParadoxPutEntry(sharedBlock, 3, 23, 3, 12);  // 48 bytes for a value of 12
    std::string freeBlock(ParadoxChunk, '\0');
    freeBlock[0] = 4;
    freeBlock[1] = 1;
    const std::string memo = ParadoxMemoHeader() + ParadoxSingleBlock(longText, static_cast<std::uint32_t>(longText.size())) +
                             sharedBlock + freeBlock + ParadoxSingleBlock(std::string(30, 'x'), 99);
    WriteFile("Blobs.mb", memo);

    struct Case
    {
        const char* name;
        std::uint32_t place;
        std::uint32_t length;
        const std::string expected; // empty: the cell reads as empty
    };
    // A place joins two things: blocks start on multiples of 4096, which leaves the low byte free
    // for the entry number, and 0xFF there means that the block holds one value alone. So 12288 |
    // 1 is entry 1 of the shared block, and 4096 | 0xFF is the long text.
    const Case cases[] = {
        {"one value", 4096 | 0xFF, static_cast<std::uint32_t>(longText.size()), longText},
        {"shared", 12288 | 1, static_cast<std::uint32_t>(shared.size()), shared},
        {"past the file", 0x100000 | 0xFF, 20, ""},
        {"header block", 0xFF, 20, ""},
        {"past its block", 12288 | 2, 20, ""},
        {"wrong rounded length", 12288 | 3, 12, ""},
        {"unused entry", 12288 | 5, 20, ""},
        {"no such entry", 12288 | 64, 20, ""},
        {"shared block taken as one value", 12288 | 0xFF, 20, ""},
        {"one value taken as shared", 4096 | 0, static_cast<std::uint32_t>(longText.size()), ""},
        {"free block", 16384 | 0xFF, 20, ""},
        {"stated length differs", 20480 | 0xFF, 30, ""},
    };
    std::vector<std::string> records;
    int id = 1;
    // Records with a bad pointer still carry "damaged" as the start kept in the record. The cell
    // must come out empty all the same: the reader may not fall back on that start and pass off a
    // fragment as the whole memo.
    for (const Case& c : cases)
        records.push_back(ParadoxBlobRecord(id++, ParadoxBlobBytes(20, c.expected.empty() ? "damaged" : c.expected,
                                                                   c.place, c.length)));
    // The first case keeps its memo and gains a picture and binary data. The pointer takes 10
    // bytes of a field, so the 10-byte Image has no room for a start, while the 14-byte Donnees
    // has exactly the 4 bytes needed to hold its value whole.
    records[0] = ParadoxBlobRecord(1, ParadoxBlobBytes(20, longText, 4096 | 0xFF, cases[0].length),
                                   ParadoxBlobBytes(10, "", 12288 | 0, static_cast<std::uint32_t>(picture.size())),
                                   ParadoxInlineBlob(14, std::string("\x01\x02\x00\x03", 4)));
    std::string error;
    auto source =
        platform::OpenParadoxFile(WriteFile("Blobs.db", ParadoxFixtureBytes(12, ParadoxBlobFields, std::vector<std::vector<std::string>>{records},
                                                                             static_cast<std::uint32_t>(records.size()))),
                                  error);
    ASSERT_TRUE(source) << error;
    std::vector<platform::DataField> fields;
    long rows = 0;
    ASSERT_TRUE(source->SelectTable("Blobs", fields, rows));
    ASSERT_EQ(rows, static_cast<long>(records.size()));
    const platform::DataType types[] = {platform::DataType::Integer, platform::DataType::Text,
                                        platform::DataType::Other,   platform::DataType::Other,
                                        platform::DataType::Other,   platform::DataType::Other};
    for (size_t i = 0; i < fields.size(); i++)
        EXPECT_EQ(fields[i].type, types[i]) << fields[i].name << ": only plain memos are texts";

    std::vector<platform::DataValue> row;
    for (long r = 0; r < rows; r++)
    {
        // Records were added in the order of the cases, with ids from 1, so row r is case r and
        // its id is r + 1.
        const Case& c = cases[static_cast<size_t>(r)];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(source->ReadRow(r, row));
        EXPECT_EQ(row[0].integer, r + 1) << "the record itself stays whole";
        EXPECT_EQ(row[1].null, c.expected.empty());
        EXPECT_EQ(row[1].text, c.expected);
    }
    ASSERT_TRUE(source->ReadRow(0, row));
    EXPECT_FALSE(row[2].null);
    EXPECT_EQ(row[2].text, picture) << "a picture keeps its bytes, zeros included";
    EXPECT_EQ(row[3].text, std::string("\x01\x02\x00\x03", 4)) << "short binary data stands in the record";
    EXPECT_TRUE(row[4].null);
    ASSERT_TRUE(source->ReadRow(1, row));
    EXPECT_TRUE(row[2].null);
}

TEST_F(ParadoxFileTest, AVeryLongMemoIsCutAtTheMemoLimit)
{
    // Both the pointer and the memo block state the true length, 100 bytes over the limit. The two
    // agree, so the value is not refused as damaged but shortened.
    const std::string text(platform::MaxMemoBytes + 100, 'a');
    WriteFile("long.mb", ParadoxMemoHeader() + ParadoxSingleBlock(text, static_cast<std::uint32_t>(text.size())));
    const std::string record =
        ParadoxBlobRecord(1, ParadoxBlobBytes(20, text, 4096 | 0xFF, static_cast<std::uint32_t>(text.size())));
    std::string error;
    auto source = platform::OpenParadoxFile(WriteFile("long.db", ParadoxFixtureBytes(12, ParadoxBlobFields, std::vector<std::vector<std::string>>{{record}}, 1)),
                                            error);
    ASSERT_TRUE(source) << error;
    std::vector<platform::DataField> fields;
    long rows = 0;
    ASSERT_TRUE(source->SelectTable("long", fields, rows));
    std::vector<platform::DataValue> row;
    ASSERT_TRUE(source->ReadRow(0, row));
    EXPECT_EQ(row[1].text.size(), static_cast<size_t>(platform::MaxMemoBytes));
    // The cut takes bytes off the end, and what is left must match the beginning of the text.
    EXPECT_EQ(row[1].text, text.substr(0, row[1].text.size()));
}

TEST_F(ParadoxFileTest, AMissingOrDamagedMemoFileRefusesTheTable)
{
    // The only memo cell here is all zeros and points nowhere, yet the memo file is still
    // required. The fields of the table decide that, not the values of its records.
    const std::string table = ParadoxFixtureBytes(12, ParadoxBlobFields, {{ParadoxBlobRecord(1, std::string(20, '\0'))}}, 1);
    std::string typeTwo = ParadoxMemoHeader();
    typeTwo[0] = 2;
    struct Case
    {
        const char* table;
        const char* memo; // null: no memo file
        std::string memoBytes;
        const char* reason; // null: the table opens
    };
    // The last two cases pair a .DB with a .mb and a .db with a .MB. On a file system that tells
    // capitals apart, the memo is found only if both spellings are tried. Each case has its own
    // stem, so no memo file can serve another case.
    const Case cases[] = {
        {"absent.db", nullptr, "", "Fichier mémo Paradox (.mb) introuvable"},
        {"short.db", "short.mb", std::string(100, '\0'), "Fichier mémo endommagé"},
        {"header.db", "header.mb", typeTwo, "Fichier mémo endommagé"},
        {"UPPER.DB", "UPPER.mb", ParadoxMemoHeader(), nullptr},
        {"Mixed.db", "Mixed.MB", ParadoxMemoHeader(), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.table);
        if (c.memo)
            WriteFile(c.memo, c.memoBytes);
        std::string error;
        auto source = platform::OpenParadoxFile(WriteFile(c.table, table), error);
        // A refusal must come with its reason, and a successful open must leave the error string
        // empty.
        EXPECT_EQ(static_cast<bool>(source), c.reason == nullptr) << error;
        EXPECT_EQ(error, c.reason ? c.reason : "");
    }
    // A table without memo field needs no memo file; a memo field too short
    // for its pointer is damage.
    std::string error;
    const std::vector<std::vector<std::string>> plainRecords = {{ParadoxInt(1, 4)}};
    EXPECT_TRUE(platform::OpenParadoxFile(WriteFile("plain.db", ParadoxFixtureBytes(12, {{"Id", 0x04, 4}}, plainRecords, 1)),
                                          error))
        << error;
    // The memo file is present and sound, which leaves the field as the cause: 9 bytes cannot hold
    // a pointer of 10.
    WriteFile("tiny.mb", ParadoxMemoHeader());
    const std::vector<std::vector<std::string>> tinyRecords = {{std::string(9, '\0')}};
    EXPECT_FALSE(platform::OpenParadoxFile(WriteFile("tiny.db", ParadoxFixtureBytes(12, {{"M", 0x0C, 9}}, tinyRecords, 1)),
                                           error));
    EXPECT_EQ(error, "Fichier Paradox endommagé");
}
