/*
 * Checks the texts made from a generalised table: the tab-separated table, its display order, the
 * export for analysis, the title, the comment and the transfer file. A test adds questions to the
 * fixture's fake answers, sets the number of observations, builds the table and then sorts it, and
 * the functions tested read the result. The settings and the table are shared state reached
 * through accessors such as Generalised(), so a value changed there is seen by the next call.
 * GeneralisedTextTest starts from one ready table of three values, while the tests on
 * GeneralisedFixture prepare their own or leave it unbuilt.
 */
#include "tests/analysis/tabulation/generalised/GeneralisedFixture.h"

#include "analysis/tabulation/ResultTable.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace quorin;

namespace
{

// Decimal separators as '.', whatever the regional setting.
std::string Dotted(std::string text)
{
    // Replaces every comma, so it suits only texts whose values hold none: "33,3%" and "33.3%"
    // then compare equal.
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

} // namespace

class GeneralisedTextTest : public GeneralisedFixture
{
protected:
    // a 3 citations, b 2, c 1; percentages from R:
    //   round(100 * prop.table(table(c("a","a","a","b","b","c"))), 1)  # 50.0 33.3 16.7
    void SetUp() override
    {
        GeneralisedFixture::SetUp();
        // Each text holds two answers parted by ';': 3 observations give 6 citations, and the
        // percentages are taken on these 6 (a: 3/6 = 50.0%).
        q = fake.Add({.type = 6, .name = "T", .texts = {"a;b", "a;c", "b;a"}});
        fake.observations = 3;
        Build({q});
        SortGeneralisedValues();
    }
    int q = -1;
};

TEST_F(GeneralisedTextTest, TableTextWithoutCross)
{
    // The table's text holds one byte per accented letter (é is \xE9), hence the conversion before
    // comparing with the literal below.
    const std::string text = Dotted(Utf8(GeneralisedTableText(fake)));
    EXPECT_EQ(text, " \tNb. cit.\tFréquence\r\n"
                    "a\t3\t50.0%\r\n"
                    "b\t2\t33.3%\r\n"
                    "c\t1\t16.7%\r\n"
                    "TOTAL\t6\t100.0%\r\n");
}

TEST_F(GeneralisedTextTest, SortModesGiveTheDisplayOrder)
{
    struct Case
    {
        int mode;
        bool descending;
        std::vector<std::string> order;
    };
    // TOTAL stays last in both directions: it takes no part in the sort.
    const Case cases[] = {
        {0, false, {"a", "b", "c", "TOTAL"}},
        {1, false, {"c", "b", "a", "TOTAL"}},
        {2, true, {"c", "b", "a", "TOTAL"}},
        {1, true, {"a", "b", "c", "TOTAL"}},
    };
    for (const Case& c : cases)
    {
        Generalised().sortMode = c.mode;
        Generalised().descending = c.descending;
        SortGeneralisedValues();
        std::vector<std::string> texts;
        // The order holds indexes into the values, with TOTAL among them.
        for (int v : GeneralisedTableData().order)
            texts.push_back(At(v).text);
        EXPECT_EQ(texts, c.order) << c.mode;
    }
}

TEST_F(GeneralisedTextTest, SeveralSelectedRowsAloneWithTotal)
{
    GeneralisedTableData().values[static_cast<std::size_t>(Find("a"))].selected = true;
    GeneralisedTableData().values[static_cast<std::size_t>(Find("c"))].selected = true;
    // Only the selected rows and TOTAL are written, but the figures stay those of the whole table:
    // c is 1/6 = 16.7%, not 1/4.
    const std::string text = Dotted(GeneralisedTableText(fake));
    EXPECT_EQ(text.find("b\t"), std::string::npos);
    EXPECT_NE(text.find("c\t1\t16.7%\r\nTOTAL\t6"), std::string::npos);
}

TEST_F(GeneralisedTextTest, ExportDropsThePercentagesAndUsesThreeSelectedRows)
{
    // The export has a header of its own and no TOTAL row.
    EXPECT_EQ(ExportTableForAnalysis(fake), "Valeurs\tNb. cit.\r\na\t3\r\nb\t2\r\nc\t1\r\n");
    GeneralisedTableData().values[static_cast<std::size_t>(Find("a"))].selected = true;
    GeneralisedTableData().values[static_cast<std::size_t>(Find("c"))].selected = true;
    // Two selected rows are too few for the analysis, so all three are taken.
    EXPECT_EQ(RowsTaken().size(), 3u);
    GeneralisedTableData().values[static_cast<std::size_t>(Find("b"))].selected = true;
    GeneralisedTableData().values[static_cast<std::size_t>(Find("a"))].selected = false;
    GeneralisedTableData().values[static_cast<std::size_t>(Find("c"))].selected = false;
    GeneralisedTableData().values[static_cast<std::size_t>(Find("b"))].selected = false;
    // Nothing is selected any more, which also takes all the rows.
    EXPECT_EQ(RowsTaken().size(), 3u);
}

TEST_F(GeneralisedFixture, ExportKeepsAtMost255Rows)
{
    std::string answer;
    // One observation citing 300 different values.
    for (int k = 0; k < 300; k++)
        answer += "v" + std::to_string(k) + ";";
    const int q = fake.Add({.type = 6, .texts = {answer}});
    fake.observations = 1;
    Build({q});
    SortGeneralisedValues();
    const std::string text = ExportTableForAnalysis(fake);
    // 255 rows and the header line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
}

// From R:
//   v <- c("a","b","a"); k <- c(1,1,2)
//   table(v, k)                                # a: 1 1, b: 1 0
//   round(100 * prop.table(table(v, k), 1), 1) # a: 50.0 50.0, b: 100.0 0.0
TEST_F(GeneralisedFixture, CrossTextShowsTheCellContent)
{
    // Observations 0 and 2 cite a, in K1 and K2; observation 1 cites b, in K1.
    const int q = fake.Add({.type = 6, .texts = {"a", "b", "a"}});
    const int c = fake.Add({.type = 1, .name = "K", .codes = {{1}, {1}, {2}}, .categories = 2});
    fake.observations = 3;
    // The cross must be set before the build, which counts the cells.
    Generalised().crossOn = true;
    Generalised().crossQuestion = c;
    Generalised().sortMode = 0;
    Generalised().descending = false;
    Build({q});
    SortGeneralisedValues();
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(GeneralisedTableText(fake), " \tK1\tK2\tTOTAL\r\na\t1\t1\t2\r\nb\t1\t0\t1\r\nTOTAL\t2\t1\t3\r\n");
    CurrentResult()->CellContentMode() = 2;
    // Mode 2 gives row percentages: b has its only citation in K1.
    EXPECT_EQ(Dotted(FormatGeneralisedRow(Find("b"))), "b\t100.0%\t0.0%\t100.0%");
    CurrentResult()->CellContentMode() = 4;
    // Mode 4 gives column percentages: a has 1 of the 2 in K1, the only one in K2, and 2 of 3
    // overall.
    EXPECT_EQ(Dotted(FormatGeneralisedRow(Find("a"))), "a\t50.0%\t100.0%\t66.7%");
    EXPECT_EQ(ExportTableForAnalysis(fake).substr(0, 21), "Valeurs\tK1\tK2\tTOTAL\r\n");
}

TEST_F(GeneralisedFixture, EmptyTableReadsDashes)
{
    const int q = fake.Add({.type = 6, .texts = {""}});
    fake.observations = 1;
    Build({q});
    SortGeneralisedValues();
    // An empty answer makes no value, so TOTAL, which follows the values, is row 0.
    EXPECT_EQ(FormatGeneralisedRow(0), "TOTAL\t-\t-");
    EXPECT_EQ(Utf8(BuildGeneralisedComment("")), "Nombre de valeurs différentes : 0\r\nIl y a 1 non-réponses.\r\n");
}

TEST_F(GeneralisedTextTest, TitleAndComment)
{
    EXPECT_EQ(BuildGeneralisedTitle(fake), "T\r\nTexte T\r\n \r\n");
    EXPECT_EQ(Utf8(BuildGeneralisedComment("")),
              "Nombre de valeurs différentes : 3\r\n'a' est le plus cité : 3 observations.\r\n");
}

TEST_F(GeneralisedTextTest, TransferFileHoldsTitleTableAndComment)
{
    ASSERT_NE(CurrentResult(), nullptr);
    CurrentResult()->Title = BuildGeneralisedTitle(fake);
    CurrentResult()->Notes = "fin";
    const std::string path = WriteGeneralisedTransferFile(fake, folder);
    ASSERT_FALSE(path.empty());
    // Read as binary so that the "\r\n" pairs compare unchanged.
    std::ifstream in(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string table = GeneralisedTableText(fake);
    EXPECT_EQ(content, CurrentResult()->Title + "\r\n\r\n" + table + "\r\n\r\nfin");
    const TransferOffsets& o = GeneralisedTransferOffsets();
    // The offsets count from the start of the file, title included, and the end is exclusive.
    EXPECT_EQ(content.substr(static_cast<std::size_t>(o.start), static_cast<std::size_t>(o.end - o.start)), table);
    // A folder that does not exist gives an empty path.
    EXPECT_TRUE(WriteGeneralisedTransferFile(fake, folder + "/absent").empty());
}

TEST_F(GeneralisedFixture, TextsOfATableNotBuiltAreEmpty)
{
    Generalised().crossOn = true;
    Generalised().crossQuestion = 0;
    EXPECT_TRUE(ShownCrossColumns().empty());
    EXPECT_EQ(FormatGeneralisedRow(0), "");
    // Without a table, the header falls back to the plain one although a cross is set.
    EXPECT_EQ(GeneralisedTableText(fake), " \tNb. cit.\tFr\xE9quence\r\n");
    EXPECT_TRUE(RowsTaken().empty());
}
