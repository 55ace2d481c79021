/*
 * Checks how a list of codes is loaded, looked up and used to translate answers, and how its
 * browser form is built and filtered. LoadCodeList replaces the one current list that
 * CodeColumnNames, CurrentCodeList and LookUpCode read, so a load has to come before a lookup.
 * LookUpCode returns a line index or -1, and writes the requested column into its output argument.
 * The browser works on its own CodeListBrowser object.
 */
#include "tests/analysis/tabulation/generalised/GeneralisedFixture.h"

#include "analysis/tabulation/generalised/CodeList.h"

using namespace quorin;

TEST_F(GeneralisedFixture, ColumnsWithoutHeaderAreNumbered)
{
    ASSERT_EQ(LoadCodeList(WriteFixture("villes.txt", "01=Paris=IDF=FR\r\n02=Lyon=ARA=FR\r\n")), 1);
    EXPECT_EQ(CodeColumnNames(), (std::vector<std::string>{"Code", Fr("Libellé"), "Cat.1", "Cat.2"}));
    // Two lines give three entries, one more than there are lines.
    EXPECT_EQ(CurrentCodeList().lineStarts.size(), 3u);
    std::string out;
    EXPECT_EQ(LookUpCode("01", out, 1), 0);
    EXPECT_EQ(out, "Paris");
    EXPECT_EQ(LookUpCode("02", out, 2), 1);
    EXPECT_EQ(out, "ARA");
    EXPECT_EQ(LookUpCode("02", out, -1), 1);
    EXPECT_EQ(out, "02=Lyon=ARA=FR");
    // A column beyond the last still finds the line, index 1, but the output falls back to the
    // code itself. Column -1 above asks for the whole line.
    EXPECT_EQ(LookUpCode("02", out, 9), 1);
    EXPECT_EQ(out, "02");
    // "0" begins both codes and still finds nothing: the whole code has to match.
    EXPECT_EQ(LookUpCode("0", out, 1), -1);
    EXPECT_EQ(out, "0");
    EXPECT_EQ(LookUpCode("99", out, 1), -1);
    EXPECT_EQ(out, "99");
}

TEST_F(GeneralisedFixture, HeaderNamesTheColumnsInAnyCase)
{
    ASSERT_EQ(LoadCodeList(WriteFixture("h.txt", Fr("Côde\tVille=Région\r\n01\tParis=IDF\r\n"))), 1);
    EXPECT_EQ(CodeColumnNames(), (std::vector<std::string>{Fr("Côde"), "Ville", Fr("Région")}));
    std::string out;
    EXPECT_EQ(LookUpCode("01", out, 2), 1);
    EXPECT_EQ(out, "IDF");
}

TEST_F(GeneralisedFixture, MissingCodeListLoadsNothing)
{
    ASSERT_EQ(LoadCodeList(WriteFixture("a.txt", "01=A\r\n")), 1);
    // A failed load also drops the list loaded before, so "01" is no longer found below.
    EXPECT_EQ(LoadCodeList(folder + "/absent.txt"), 0);
    EXPECT_TRUE(CurrentCodeList().lineStarts.empty());
    std::string out;
    EXPECT_EQ(LookUpCode("01", out, 1), -1);
}

TEST_F(GeneralisedFixture, LongLinesAreCutNotOverrun)
{
    std::string line = "01";
    for (int k = 0; k < 400; k++)
        line += "=f" + std::to_string(k);
    ASSERT_EQ(LoadCodeList(WriteFixture("long.txt", line + "\r\n")), 1);
    // The line has 401 fields and 1892 characters. The field count stops at CodeListMaxFields and
    // the text returned at 255 characters.
    EXPECT_EQ(CurrentCodeList().firstLineFields, CodeListMaxFields);
    std::string out;
    EXPECT_EQ(LookUpCode("01", out, -1), 0);
    EXPECT_EQ(out.size(), 255u);
}

TEST_F(GeneralisedFixture, CodeListTranslatesCodesWithTheLineAsKey)
{
    Generalised().codeListOn = true;
    Generalised().codeColumn = 2;
    ASSERT_EQ(LoadCodeList(WriteFixture("v.txt", "CODE=Ville=Region\r\n01=Paris=IDF\r\n02=Lyon=ARA\r\n03=Melun=IDF\r\n")), 1);
    const int q = fake.Add({.type = 7, .texts = {"01", "03", "02", "07"}});
    fake.observations = 4;
    Build({q});
    const int idf = Find("IDF");
    ASSERT_GE(idf, 0);
    // Codes 01 and 03 both translate to IDF in column 2, so they merge into one value with two
    // citations.
    EXPECT_EQ(At(idf).citations, 2);
    const int unknown = Find("07");
    ASSERT_GE(unknown, 0);
    // A code absent from the list keeps its own text and sorts with key -1.
    EXPECT_EQ(At(unknown).sortKey, -1);
    const int ara = Find("ARA");
    ASSERT_GE(ara, 0);
    EXPECT_EQ(At(ara).sortKey, 2);
}

TEST_F(GeneralisedFixture, BrowserTurnsFieldsIntoTabsAndOffersCategories)
{
    CodeListBrowser b;
    ASSERT_TRUE(LoadCodeListForBrowser(WriteFixture("b.txt", "code=Ville=Dep=Reg\r\n01==Paris=75=IDF\r\n02=Lyon=69=ARA\r\n03=Melun=77=IDF\r\n"), b));
    ASSERT_EQ(b.lines.size(), 3u);
    // The doubled "==" after 01 gives a single tab, so the empty field does not shift the columns.
    EXPECT_EQ(b.lines[0], "01\tParis\t75\tIDF");
    EXPECT_EQ(b.fieldCount, 4);
    // The last column comes first, then the one before it, each in order of first appearance and
    // without repeats. IDF occurs twice in the file and once here.
    EXPECT_EQ(b.categories, (std::vector<std::string>{"<Tous>", "IDF", "ARA", "75", "69", "77"}));
    EXPECT_EQ(FilterCodeList(b, "IDF"), (std::vector<std::string>{"01\tParis\t75\tIDF", "03\tMelun\t77\tIDF"}));
    EXPECT_EQ(FilterCodeList(b, "<Tous>").size(), 3u);
    // The filter compares whole fields, so "ID" does not match IDF.
    EXPECT_TRUE(FilterCodeList(b, "ID").empty());
    EXPECT_FALSE(LoadCodeListForBrowser(folder + "/none.txt", b));
}
