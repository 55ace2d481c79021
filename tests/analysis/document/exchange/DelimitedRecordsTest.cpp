/*
 * Splits delimited text into records and fields and compares them with expected cells, covering
 * quoted fields, line ends, blanks and the choice between UTF-8 and windows-1252. The helper
 * Records writes the bytes to a file, reads records until there are no more, and leaves in the
 * fixture the coding found and the characters that windows-1252 cannot hold. Coding detection and
 * line skipping are also checked through direct calls.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/exchange/delimited/DelimitedRecords.h"

#include <vector>

using namespace quorin;

namespace
{

// What R 4.2.2 wrote (UTF-8, LF line ends) for
//   d <- data.frame(nom = c("Dupont, Jean", "Élodie \"Lili\" Martin", "Zoë"),
//                   avis = c("Très bien;\nà revoir", "ok", "Mauvais, dit-il"),
//                   age = c(34, NA, 27.5), ville = c("Orléans", "Besançon", "中山"))
//   names(d)[2] <- "l\"avis"; write.csv(d, "r.csv", fileEncoding = "UTF-8")
const char WrittenByR[] = "\"\",\"nom\",\"l\"\"avis\",\"age\",\"ville\"\n"
                          "\"1\",\"Dupont, Jean\",\"Tr\xC3\xA8s bien;\n\xC3\xA0 revoir\",34,\"Orl\xC3\xA9" "ans\"\n"
                          "\"2\",\"\xC3\x89lodie \"\"Lili\"\" Martin\",\"ok\",NA,\"Besan\xC3\xA7on\"\n"
                          "\"3\",\"Zo\xC3\xAB\",\"Mauvais, dit-il\",27.5,\"\xE4\xB8\xAD\xE5\xB1\xB1\"\n";

// R's read.csv(check.names = FALSE, colClasses = "character", encoding = "UTF-8")
// of that file, cell for cell, in windows-1252; the two Chinese characters
// have no place in it.
const std::vector<std::vector<std::string>> ReadByR = {
    {"", "nom", "l\"avis", "age", "ville"},
    {"1", "Dupont, Jean", "Tr\xE8s bien;\n\xE0 revoir", "34", "Orl\xE9" "ans"},
    {"2", "\xC9lodie \"Lili\" Martin", "ok", "NA", "Besan\xE7on"},
    {"3", "Zo\xEB", "Mauvais, dit-il", "27.5", "??"},
};

class DelimitedRecordsTest : public DocumentFixture
{
protected:
    // Unless told otherwise, fields are separated by a tab and records by a CR. The loop ends at
    // the first false from Next, and only then are the coding and the list of unheld characters
    // taken, so that they cover the whole file. Each call replaces the values left by the one
    // before.
    std::vector<std::vector<std::string>> Records(const std::string& bytes, char field = '\t', char record = '\r')
    {
        WriteFile(Path("in.txt"), bytes);
        DelimitedRecordReader reader(Path("in.txt"), field, record);
        EXPECT_TRUE(reader.IsOpen());
        std::vector<std::vector<std::string>> out;
        std::vector<std::string> fields;
        while (reader.Next(fields))
            out.push_back(fields);
        unheld = CodePointList(reader.Unheld());
        utf8 = reader.IsUtf8();
        return out;
    }
    std::string unheld;
    bool utf8 = false;
};

} // namespace

TEST_F(DelimitedRecordsTest, AFileWrittenByRIsReadCellForCellAsRReadsIt)
{
    EXPECT_EQ(Records(WrittenByR, ','), ReadByR);
    EXPECT_TRUE(utf8);
    EXPECT_EQ(unheld, "U+4E2D, U+5C71");
    // The same with CR LF line ends (a spreadsheet's), and with a byte order mark.
    std::string crlf;
    // Every LF becomes CR LF, those inside quotes included, so the cell with a line break must
    // keep both characters while the record ends are still recognised.
    for (char c : std::string(WrittenByR))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Records(crlf, ','), (std::vector<std::vector<std::string>>{
                                      ReadByR[0], {"1", "Dupont, Jean", "Tr\xE8s bien;\r\n\xE0 revoir", "34", "Orl\xE9" "ans"},
                                      ReadByR[2], ReadByR[3]}));
    // The mark must be removed before the quotes are looked at; otherwise the first field would
    // not begin with its quote and its cell would not be empty.
    EXPECT_EQ(Records("\xEF\xBB\xBF" + std::string(WrittenByR), ','), ReadByR);
}

TEST_F(DelimitedRecordsTest, TheProgramsOwnFilesReadAsBefore)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<std::vector<std::string>> records;
    };
    // Blanks at the start of a record go, and so does a no-break space there, but one at the end
    // of a field stays. An empty last field counts when a line end follows it, as in "Non\t",
    // whereas the tab and blanks at the end of an unfinished last line add no field.
    const Case cases[] = {
        {"8-bit text, CR LF", "Oui\t\xE9t\xE9\r\nNon\t\r\n", {{"Oui", "\xE9t\xE9"}, {"Non", ""}}},
        {"CR alone, empty lines skipped", "a\tb\r\r\n\r\nc\td\r", {{"a", "b"}, {"c", "d"}}},
        {"blanks at the start, a last line without end", "  \r\n a\tb\r\nc\td\t  ", {{"a", "b"}, {"c", "d"}}},
        {"a quote inside a field stays", "5\" pouces\ta\"b\r\n", {{"5\" pouces", "a\"b"}}},
        {"a no-break space of windows-1252", "\xA0x\ty\xA0\r\n", {{"x", "y\xA0"}}},
        {"blanks only", "  \r\n\r\n", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Records(c.bytes), c.records);
        EXPECT_FALSE(utf8);
        EXPECT_EQ(unheld, "");
    }
}

TEST_F(DelimitedRecordsTest, QuotedFieldsKeepTheirSeparatorsAndLineBreaks)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<std::vector<std::string>> records;
    };
    // A quote encloses a field only if a separator, a line end or the end of the file follows the
    // closing one. In the stray quote case the second quote is followed by d, so both are ordinary
    // text and the ; and the line end between them split the data again.
    const Case cases[] = {
        {"separator inside", "\"a;b\";c\n", {{"a;b", "c"}}},
        {"doubled quote", "\"il dit \"\"non\"\"\";x\n", {{"il dit \"non\"", "x"}}},
        {"line break inside", "\"un\ndeux\";x\ny;z\n", {{"un\ndeux", "x"}, {"y", "z"}}},
        {"empty quoted field at the end", "a;\"\"", {{"a", ""}}},
        {"text after the closing quote: the quotes are text", "\"Je pense\" dit-il;d\n", {{"\"Je pense\" dit-il", "d"}}},
        {"a quote never closed is text, its separators and lines too", "\"ab;c\nd;e\n", {{"\"ab", "c"}, {"d", "e"}}},
        {"a stray quote closed by the next one", "\"ab;c\n\"d;e\n", {{"\"ab", "c"}, {"\"d", "e"}}},
        {"a last line without end", "a;\"b\"", {{"a", "b"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Records(c.bytes, ';'), c.records);
    }
}

TEST_F(DelimitedRecordsTest, CodingIsUtf8OnlyWhenEveryHighByteFormsASequence)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    // A single high byte outside a valid sequence makes the whole file 8-bit text, even next to a
    // correct \xC3\xA9. \xC0\xA9 has the shape of a two-byte sequence but codes a character that
    // fits in one byte, which UTF-8 forbids. Plain ASCII gives false unless a byte order mark
    // precedes it.
    const Case cases[] = {
        {"ASCII only", "abc\r\n", false},
        {"valid sequences", "\xC3\xA9t\xC3\xA9\r\n", true},
        {"windows-1252 accents", "\xE9t\xE9\r\n", false},
        {"one valid, one not", "\xC3\xA9 \xE9\r\n", false},
        {"an overlong form", "\xC0\xA9\r\n", false},
        {"a byte order mark alone", "\xEF\xBB\xBF" "abc", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteFile(Path("c.txt"), c.bytes);
        EXPECT_EQ(DetectDelimitedCoding(Path("c.txt")).utf8, c.utf8);
    }
    // A sequence cut by the end of a read block is still one sequence.
    WriteFile(Path("c.txt"), std::string(639999, 'a') + "\xC3\xA9");
    // The 639,999 letters put \xC3 on byte 640,000 and \xA9 just after it, so the detection has to
    // carry the unfinished sequence over to the next block.
    EXPECT_TRUE(DetectDelimitedCoding(Path("c.txt")).utf8);
}

TEST_F(DelimitedRecordsTest, SkippedLinesCountEmptyOnesAndLineEndsOfEveryKind)
{
    WriteFile(Path("s.txt"), "titre\n\r\nA;B\r\n1;2\n");
    DelimitedRecordReader reader(Path("s.txt"), ';', '\r');
    // The two lines skipped are "titre", ended by an LF, and the empty one, ended by CR LF. The
    // empty line counts here although Next passes over empty lines; if it did not count, the
    // record A, B would be lost.
    reader.SkipLines(2);
    std::vector<std::string> fields;
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"A", "B"}));
    ASSERT_TRUE(reader.Next(fields));
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(reader.Next(fields));
}
