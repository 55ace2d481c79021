/*
 * Checks the byte format of compound table files in both directions, then the commands that load
 * and save them. Small builders put together file images by hand; Read passes them to
 * ReadCompoundTableBytes, and the result is compared with the expected tables or with the output
 * of WriteCompoundTableBytes. The load and save tests work on the global CompoundTables(), which
 * the fixture empties before and after each test, and look at the recorded messages. The last test
 * covers the text and completeness of single lines.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/selection/FilterRecordBytes.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/tabulation/multi/CompoundTableFile.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/multi/MultipleCommands.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <fstream>

using namespace quorin;

namespace
{

using Bytes = std::vector<unsigned char>;

void Int(Bytes& b, std::int32_t v)
{
    unsigned char four[4];
    answer_layout::StoreInt32(four, v);
    b.insert(b.end(), four, four + 4);
}

// A text field is 256 bytes, filled up with zeros. A longer text is cut there and leaves no room
// for a closing zero.
void Text(Bytes& b, const std::string& text)
{
    Bytes field(256, 0);
    std::copy(text.begin(), text.begin() + static_cast<long>(std::min<std::size_t>(text.size(), 256)), field.begin());
    b.insert(b.end(), field.begin(), field.end());
}

// The one flat table "T1" with one bold kind-0 line "Ab" (question 2,
// category 3), as the file holds it.
Bytes OneTableExample()
{
    Bytes b;
    // The file opens with the mark 132, then the number of tables. Each table has its column
    // question (-1 for a flat table), its number of lines and its name.
    Int(b, 132);
    Int(b, 1);
    Int(b, -1);
    Int(b, 1);
    Text(b, "T1");
    // A line starts with its kind, its bold flag and its title; the fields that follow depend on
    // the kind, here question and category.
    Int(b, 0);
    Int(b, 1);
    Text(b, "Ab");
    Int(b, 2);
    Int(b, 3);
    return b;
}

// A table header then one line of the kind with its fields.
Bytes OneLine(std::int32_t kind, const Bytes& fields, std::int32_t tables = 1, std::int32_t lines = 1)
{
    // The two counts are only announced: one table header and one line are written whatever they
    // say. This lets a case claim 101 tables, two tables or no line without supplying them.
    Bytes b;
    Int(b, 132);
    Int(b, tables);
    Int(b, -1);
    Int(b, lines);
    Text(b, "T");
    Int(b, kind);
    Int(b, 0);
    Text(b, "x");
    b.insert(b.end(), fields.begin(), fields.end());
    return b;
}

// The count is written as given even when negative, but then no value follows: Counted(-1, 1) is
// just the four bytes of -1.
Bytes Counted(std::int32_t n, std::int32_t value)
{
    Bytes b;
    Int(b, n);
    for (std::int32_t i = 0; i < std::max(0, n); i++)
        Int(b, value);
    return b;
}

// The question count is the limit for the question indices in the file: with the default 5, the
// indices 0 to 4 are kept. Empty input still gets a buffer of one byte, while the size passed on
// stays 0.
CompoundFileRead Read(const Bytes& bytes, CompoundTableSet& set, int questions = 5)
{
    // Exactly sized on the heap: a read past the end trips the sanitizer.
    auto copy = std::make_unique<unsigned char[]>(std::max<std::size_t>(1, bytes.size()));
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return ReadCompoundTableBytes(copy.get(), bytes.size(), questions, set);
}

} // namespace

class CompoundTableFileTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        CompoundTables() = CompoundTableSet{};
    }
    void TearDown() override
    {
        CompoundTables() = CompoundTableSet{};
        TabulationFixture::TearDown();
    }
    void WriteFile(const std::string& path, const Bytes& bytes)
    {
        // Binary mode keeps the bytes as they are, and the stream closes on leaving the function,
        // so the file is complete when a test loads it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(CompoundTableFileTest, TheOneTableExampleIsWrittenByteForByteAndReadBack)
{
    CompoundTableSet set;
    CompoundTable table;
    table.name = "T1";
    // Neither the line's kind nor the table's column question is set, so this also fixes their
    // defaults, kind 0 and -1, against the hand-made bytes.
    CompoundLine line;
    line.question = 2;
    line.category = 3;
    line.title = "Ab";
    line.bold = 1;
    table.lines.push_back(line);
    set.tables.push_back(table);
    const std::string written = WriteCompoundTableBytes(set);
    const Bytes expected = OneTableExample();
    // 544 is 16 for the four leading numbers, 256 for the name, 8 for kind and bold, 256 for the
    // title and 8 for question and category.
    ASSERT_EQ(written.size(), 544u);
    EXPECT_EQ(Bytes(written.begin(), written.end()), expected);

    CompoundTableSet back;
    ASSERT_EQ(Read(expected, back), CompoundFileRead::Read);
    ASSERT_EQ(back.tables.size(), 1u);
    EXPECT_EQ(back.current, 0);
    const CompoundTable& t = back.tables[0];
    EXPECT_EQ(t.name, "T1");
    EXPECT_EQ(t.columnQuestion, -1);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].kind, LineCategory);
    EXPECT_EQ(t.lines[0].bold, 1u);
    EXPECT_EQ(t.lines[0].title, "Ab");
    EXPECT_EQ(t.lines[0].question, 2);
    EXPECT_EQ(t.lines[0].category, 3);
}

TEST_F(CompoundTableFileTest, EveryKindKeepsItsFieldsThroughTheFile)
{
    CompoundTableSet set;
    CompoundTable table;
    table.name = "Tout";
    table.columnQuestion = 1;
    // Each line gets the fields of all kinds, though the file keeps only those of its own. The
    // lines are added in kind order, so that lines[LineStratum] and the like find the right one
    // after reading.
    for (std::uint32_t kind = 0; kind < CompoundLineKindCount; kind++)
    {
        CompoundLine line;
        line.kind = kind;
        line.title = "L" + std::to_string(kind);
        line.question = 4;
        line.category = 2;
        line.stratum = 3;
        line.questions = {0, 1, 4};
        line.values = {5, 6, 7};
        line.otherSurvey = "/tmp/autre.que";
        line.profile.Nom.Set("profil");
        // A new line's profile already has one condition, so entry 0 can be filled directly; the
        // count of 1 is checked again after reading.
        line.profile.conditions[0].Variable = 1;
        line.profile.conditions[0].Modalites[2] = 1;
        table.lines.push_back(line);
    }
    set.tables.push_back(table);
    const std::string written = WriteCompoundTableBytes(set);
    // The stored profile's script reference is always 0.
    const std::size_t profileAt = 4 * 4 + 256 + 3 * (4 + 4 + 256) + 4 + 4 + 4 + 4 + 256 + 4 + 4 + 256;
    // The profile is the fourth line, and its record starts at byte 1600: 272 for the table header
    // and name, 792 for the heads of the three lines before, 272 for their own fields and 264 for
    // the profile line's head. The size check comes first so that the load below stays inside the
    // buffer.
    ASSERT_GT(written.size(), profileAt + FilterRecordBytes);
    EXPECT_EQ(answer_layout::LoadInt32(reinterpret_cast<const unsigned char*>(written.data()) + profileAt +
                                       FilterBasicOffset),
              0);
    CompoundTableSet back;
    ASSERT_EQ(Read(Bytes(written.begin(), written.end()), back), CompoundFileRead::Read);
    ASSERT_EQ(back.tables.size(), 1u);
    const std::vector<CompoundLine>& lines = back.tables[0].lines;
    ASSERT_EQ(lines.size(), CompoundLineKindCount);
    EXPECT_EQ(back.tables[0].columnQuestion, 1);
    EXPECT_EQ(lines[LineCategory].question, 4);
    EXPECT_EQ(lines[LineCategory].category, 2);
    EXPECT_EQ(lines[LineStratum].stratum, 3);
    EXPECT_EQ(lines[LineProfile].profile.conditions.size(), 1u);
    EXPECT_STREQ(lines[LineProfile].profile.Nom.Get(), "profil");
    EXPECT_EQ(lines[LineProfile].profile.conditions[0].Modalites[2], 1);
    EXPECT_EQ(lines[LineCumulated].questions, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(lines[LineOtherSurvey].otherSurvey, "/tmp/autre.que");
    EXPECT_EQ(lines[LineFixedValues].values, (std::vector<int>{5, 6, 7}));
    for (std::uint32_t kind = 0; kind < CompoundLineKindCount; kind++)
        EXPECT_EQ(lines[kind].title, "L" + std::to_string(kind));
    // Writing the set again must give the same bytes, which also covers stored fields that have no
    // check of their own above.
    EXPECT_EQ(WriteCompoundTableBytes(back), written);
}

TEST_F(CompoundTableFileTest, ALongTitleFillsItsFieldWithoutAZeroAndReadsBackCut)
{
    CompoundTableSet set;
    CompoundTable table;
    table.name = std::string(300, 'n');
    CompoundLine line;
    line.kind = LineSubtitle;
    // The letter changes exactly at the field's limit, so one byte too many in the file or in the
    // title read back would show up as a b.
    line.title = std::string(256, 'a') + std::string(144, 'b');
    table.lines.push_back(line);
    set.tables.push_back(table);
    const std::string written = WriteCompoundTableBytes(set);
    // The title field starts at 280: 16 bytes of numbers, 256 of name, 8 for the line's kind and
    // bold flag.
    const std::string titleField = written.substr(16 + 256 + 8, 256);
    EXPECT_EQ(titleField, std::string(256, 'a'));
    CompoundTableSet back;
    ASSERT_EQ(Read(Bytes(written.begin(), written.end()), back), CompoundFileRead::Read);
    EXPECT_EQ(back.tables[0].name, std::string(256, 'n'));
    EXPECT_EQ(back.tables[0].lines[0].title, std::string(256, 'a'));
}

TEST_F(CompoundTableFileTest, DamagedFilesAreRefusedWholeWithoutReadingPastTheirEnd)
{
    Bytes profile(FilterRecordBytes, 0);
    // A record of zeros except for its condition count, one above the 100 that the case "101
    // conditions" goes past.
    answer_layout::StoreInt32(profile.data() + FilterCountOffset, 101);
    Bytes valid = OneTableExample();
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // The cuts fall at different depths of the 544 byte example: 300 bytes end 20 bytes into the
    // line's title, two bytes off the end split the category, and 4 bytes leave just the mark.
    const std::vector<Case> cases = {
        {"mark 131", [] {
             Bytes b = OneTableExample();
             // The low byte comes first in the file, so changing byte 0 turns the mark 132 into
             // 131.
             b[0] = 131;
             return b;
         }()},
        {"101 tables", OneLine(0, Counted(1, 1), 101)},
        {"no line", OneLine(5, {}, 1, 0)},
        {"kind 10", OneLine(10, {})},
        {"kind -1", OneLine(-1, {})},
        {"kind 7 with 256 questions", OneLine(7, Counted(256, 1))},
        {"kind 7 with a negative count", OneLine(7, Counted(-1, 1))},
        {"kind 9 with 257 values", OneLine(9, Counted(257, 1))},
        {"101 conditions", OneLine(3, profile)},
        {"cut in a line", Bytes(valid.begin(), valid.begin() + 300)},
        {"cut in the last number", Bytes(valid.begin(), valid.end() - 2)},
        {"cut before the count", Bytes(valid.begin(), valid.begin() + 4)},
        {"two tables announced, one there", OneLine(5, {}, 2)},
        {"empty", {}},
    };
    for (const Case& c : cases)
    {
        CompoundTableSet set;
        // The set starts with two tables, so a reader that cleared or partly filled it before
        // finding the damage would be noticed.
        set.tables.resize(2);
        set.current = 1;
        EXPECT_EQ(Read(c.bytes, set), CompoundFileRead::Damaged) << c.what;
        EXPECT_EQ(set.tables.size(), 2u) << c.what << ": the set is filled only from a sound file";

        const std::string path = folder + "/damaged.tc";
        WriteFile(path, c.bytes);
        messages.shown.clear();
        // The global set gets a table first, so finding it empty proves that the load cleared it.
        // Loading thus differs from ReadCompoundTableBytes, which leaves the caller's set as it
        // was.
        AppendCompoundTable(-1);
        EXPECT_EQ(LoadCompoundTables(path), 0) << c.what;
        EXPECT_TRUE(CompoundTables().tables.empty()) << c.what;
        ASSERT_EQ(messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(Utf8(messages.shown[0]), "Le fichier des tableaux composés est endommagé.");
    }
}

TEST_F(CompoundTableFileTest, QuestionsBeyondTheSurveyReadAsNone)
{
    Bytes cumulated;
    Int(cumulated, 3);
    Int(cumulated, 1);
    Int(cumulated, 7);
    Int(cumulated, -5);
    // Five questions allow the indices 0 to 4, so 1 stays while 7 and -5 become -1. The list keeps
    // its three places, and the file is accepted, not refused as damaged. Byte 8, changed next,
    // follows the mark and the table count.
    Bytes b = OneLine(7, cumulated);
    answer_layout::StoreInt32(b.data() + 8, 9); // the column question
    CompoundTableSet set;
    ASSERT_EQ(Read(b, set, 5), CompoundFileRead::Read);
    EXPECT_EQ(set.tables[0].columnQuestion, -1);
    EXPECT_EQ(set.tables[0].lines[0].questions, (std::vector<int>{1, -1, -1}));
    Bytes category = OneTableExample();
    CompoundTableSet two;
    // With two questions only 0 and 1 are valid, so the example's question 2 is the first index
    // beyond.
    ASSERT_EQ(Read(category, two, 2), CompoundFileRead::Read);
    EXPECT_EQ(two.tables[0].lines[0].question, -1);
}

TEST_F(CompoundTableFileTest, AnEmptySetLoadsAndTheCommandThenMakesTheFirstTable)
{
    AddQuestion({.type = 1, .name = "A", .categories = "a;b;c;d", .categoryCount = 4});
    Open();
    Bytes empty;
    Int(empty, 132);
    Int(empty, 0);
    WriteFile(CompoundTableFilePath(doc.surveyFileName), empty);
    EXPECT_EQ(LoadCompoundTables(CompoundTableFilePath(doc.surveyFileName)), 1);
    EXPECT_TRUE(CompoundTables().tables.empty());
    EXPECT_TRUE(messages.shown.empty());
    // EnsureCompoundTables finds no table in the file and answers false. PrepareCompoundTables
    // goes one step further and makes a first table with one line.
    CompoundTables().survey.clear();
    EXPECT_FALSE(EnsureCompoundTables());
    ASSERT_NE(PrepareCompoundTables(), nullptr);
    ASSERT_EQ(CompoundTables().tables.size(), 1u);
    EXPECT_EQ(CompoundTables().current, 0);
    EXPECT_EQ(Utf8(CompoundTables().tables[0].name), "Tableau composé n° 1");
    EXPECT_EQ(CompoundTables().tables[0].lines.size(), 1u);
    // A missing file loads nothing and shows nothing.
    messages.shown.clear();
    EXPECT_EQ(LoadCompoundTables(folder + "/absent.tc"), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CompoundTableFileTest, SavedSetsComeBackWhenTheSurveyIsOpenedAgain)
{
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "a;b;c;d", .categoryCount = 4});
    Open();
    // The pointer leads into the global set, so it must not be used once that set is replaced
    // further down.
    CompoundTable* table = AppendCompoundTable(a);
    ASSERT_NE(table, nullptr);
    table->lines[0].question = a;
    table->lines[0].category = 2;
    CompoundTables().survey = doc.surveyFileName;
    ASSERT_TRUE(SaveCompoundTables(CompoundTableFilePath(doc.surveyFileName)));
    // A's four categories give six columns, and a table without a column question has one.
    EXPECT_EQ(CompoundColumnCount(doc, *table), 6);
    CompoundTable flat;
    EXPECT_EQ(CompoundColumnCount(doc, flat), 1);
    // Emptying the set stands for closing the survey; whatever EnsureCompoundTables brings back
    // must come from the saved file.
    CompoundTables() = CompoundTableSet{};
    ASSERT_TRUE(EnsureCompoundTables());
    ASSERT_EQ(CompoundTables().tables.size(), 1u);
    EXPECT_EQ(CompoundTables().tables[0].columnQuestion, a);
    EXPECT_EQ(CompoundTables().tables[0].lines[0].category, 2);
}

TEST_F(CompoundTableFileTest, LineTextsAndCompleteness)
{
    const int a = AddQuestion({.type = 1, .name = "A", .categories = "un;deux", .categoryCount = 2});
    const int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1});
    Open();
    struct Case
    {
        std::uint32_t kind;
        const char* title;
        std::vector<int> values;
        const char* text;
        bool complete;
    };
    const Case cases[] = {
        {LineCategory, "", {}, "deux", true},
        {LineCategory, "Ab", {}, "Ab : deux", true},
        {LineCurrentStratum, "", {}, "Echantillon total", true},
        {LineStratum, "", {}, "???", true},
        {LineSubtitle, "Partie", {}, "Partie", true},
        {LineSubtitle, "", {}, " ???", false},
        {LineSubtotal, "", {}, " Sous-total", true},
        {LineSubtotal, "Total", {}, "Total :  Sous-total", true},
        {LineFixedValues, "", {1, 2}, " 1   2   ", true},
        {LineFixedValues, "", {}, " ???", false},
        {LineCumulated, "", {}, "Cumul de 'deux' : A, ", true},
        {LineOtherSurvey, "", {}, "???", false},
    };
    for (const Case& c : cases)
    {
        CompoundLine line;
        line.kind = c.kind;
        line.title = c.title;
        // These fields are the same for every case and each kind uses its own, so only kind, title
        // and values need a place in the table.
        line.question = a;
        line.category = 2;
        line.stratum = 0;
        line.questions = {a};
        line.values = c.values;
        EXPECT_EQ(Utf8(DescribeCompoundLine(doc, line, false)), c.text) << c.kind;
        EXPECT_EQ(IsCompoundLineComplete(doc, line), c.complete) << c.kind;
    }
    CompoundLine cumulated;
    cumulated.kind = LineCumulated;
    cumulated.questions = {a, n};
    EXPECT_FALSE(IsCompoundLineComplete(doc, cumulated)) << "every cumulated question must be closed";
    // The last argument chooses the list form: the kind in angle brackets, a tab, the question's
    // name in square brackets, then the category.
    CompoundLine listed;
    listed.question = a;
    listed.category = 1;
    EXPECT_EQ(Utf8(DescribeCompoundLine(doc, listed, true)), "<" + Utf8(CompoundKindName(0)) + ">\t[A]. un");
}
