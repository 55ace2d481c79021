/*
 * Checks how the bytes of a code list file become lines and levels, and how a level then filters
 * those lines. The fixture writes the bytes of a case to disk, reads them back with ReadCodeList
 * and compares status, lines and levels. A relative name is resolved through the program-wide
 * settings, so the fixture keeps a copy of them. The level filter is tested on lines held in
 * memory, with no file.
 */
#include "analysis/document/entry/coding/CodeListFile.h"
#include "analysis/shell/settings/Settings.h"
#include "tests/analysis/document/DocumentTestSupport.h"

using namespace quorin;

namespace
{

using CodeLines = std::vector<std::string>;

class CodeListFileTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        saved = CurrentSettings();
    }
    void TearDown() override
    {
        // ARelativeNameIsFoundInTheDictionariesFolder changes the shared settings, so the copy
        // taken in SetUp goes back here before the next test can see them.
        CurrentSettings() = saved;
        DocumentFixture::TearDown();
    }
    CodeListLines ReadWritten(const std::string& bytes)
    {
        WriteFile(Path("codes.txt"), bytes);
        return ReadCodeList(Path("codes.txt"));
    }
    Settings saved;
};

} // namespace

TEST_F(CodeListFileTest, LinesAndLevelsFollowTheFileWhateverItsSeparators)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        CodeLines lines;
        CodeLines levels;
    };
    // Expected fields are joined by single tabs, and the line headed by CODE is dropped. Levels
    // come from the fields after the label, last column first and each value once: Rouge and Vert,
    // then Fruit.
    const Case cases[] = {
        {"header named by CODE, '=' separators",
         "CODE=Libell\xE9=R\xE9gion\r\n75=Paris=IDF\r\n13=Marseille=PACA\r\n92=Nanterre=IDF\r\n",
         {"75\tParis\tIDF", "13\tMarseille\tPACA", "92\tNanterre\tIDF"},
         {"IDF", "PACA"}},
        {"no header, tabs, runs of tabs as one, LF only",
         "A1\t\tPomme\tFruit\tRouge\nB2\tPoire\t\tFruit\tVert\n",
         {"A1\tPomme\tFruit\tRouge", "B2\tPoire\tFruit\tVert"},
         {"Rouge", "Vert", "Fruit"}},
        {"code and label only: no level", "1=Oui\r\n2=Non", {"1\tOui", "2\tNon"}, {}},
        {"a code given twice keeps its first line", "1=Oui\r\n1=Encore\r\n2=Non\r\n", {"1\tOui", "2\tNon"}, {}},
        {"UTF-8 mark: read as the program's characters", "\xEF\xBB\xBF" "1=Caf\xC3\xA9\r\n", {"1\tCaf\xE9"}, {}},
        {"empty file", "", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CodeListLines list = ReadWritten(c.bytes);
        EXPECT_EQ(list.status, CodeListStatus::Loaded);
        EXPECT_EQ(list.lines, c.lines);
        EXPECT_EQ(list.levels, c.levels);
    }
}

TEST_F(CodeListFileTest, ADamagedOrOversizedFileIsRefusedAndAMissingOneIsNotAnError)
{
    // The length 10 is passed because a bare literal would end at its zero byte: 7 bytes of text,
    // then 0, 1 and 2.
    EXPECT_EQ(ReadWritten(std::string("1=Oui\r\n\0\x01\x02", 10)).status, CodeListStatus::Refused) << "not a text";
    EXPECT_EQ(ReadWritten(std::string(static_cast<std::size_t>(MaxCodeListBytes) + 1, 'x')).status,
              CodeListStatus::Refused);
    EXPECT_TRUE(ReadWritten(std::string(static_cast<std::size_t>(MaxCodeListBytes) + 1, 'x')).lines.empty());
    EXPECT_EQ(ReadCodeList(Path("absent.txt")).status, CodeListStatus::Missing);
    EXPECT_EQ(ReadCodeList("").status, CodeListStatus::Missing);
}

TEST_F(CodeListFileTest, ARelativeNameIsFoundInTheDictionariesFolder)
{
    WriteFile(Path("villes.dic"), "75=Paris\r\n");
    CurrentSettings().dictionariesFolder = folder;
    const CodeListLines list = ReadCodeList("villes.dic");
    EXPECT_EQ(list.status, CodeListStatus::Loaded);
    EXPECT_EQ(list.path, Path("villes.dic"));
    EXPECT_EQ(list.lines, CodeLines{"75\tParis"});
}

TEST(CodeListLevels, ALevelKeepsTheLinesHoldingItAsAWholeField)
{
    const CodeLines lines = {"1\tPomme\tFruit", "2\tPoireau\tL\xE9gume", "3\tFruit\tFruits secs", "4\tFruit\tFruit"};
    struct Case
    {
        const char* level;
        CodeLines shown;
    };
    // An empty level keeps all the lines. A match must fill a whole field, so "Fru" finds nothing,
    // and the line holding Fruit twice is still kept once.
    const Case cases[] = {
        {"", lines},
        {"Fruit", {"1\tPomme\tFruit", "3\tFruit\tFruits secs", "4\tFruit\tFruit"}},
        {"Fruits secs", {"3\tFruit\tFruits secs"}},
        {"Fru", {}},
        {"1", {}}, // the code is no level: it has no tab before it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(CodeLinesOfLevel(lines, c.level), c.shown);
    }
}
