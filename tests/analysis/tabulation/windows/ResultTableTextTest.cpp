/*
 * Checks a result table written out as text: rows joined by CR LF, cells by tabs, with row 0
 * holding the corner and the column headings. The fixture supplies two questions and four records.
 * ResultTableText reads the current table, so a test first opens or makes one, then takes the text
 * apart and compares it with the labels and cells it expects.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/windows/ResultTableText.h"

#include <algorithm>
#include <vector>

using namespace quorin;

namespace
{

std::vector<std::string> TableTextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Whatever follows the last CR LF is added after the loop, so a closing line end would show as
    // an extra empty line and break the count of 4.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

class ResultTableTextTest : public TabulationFixture
{
protected:
    void TearDown() override
    {
        FreeResultTable();
        TabulationFixture::TearDown();
    }
    void TwoQuestions()
    {
        q1 = AddQuestion({.type = 1, .name = "Q1", .categories = "a;b", .categoryCount = 2});
        q2 = AddQuestion({.type = 1, .name = "Q2", .categories = "x;y", .categoryCount = 2});
        Open();
        for (auto [i, j] : {std::pair{1, 1}, {1, 2}, {2, 2}, {2, 2}})
            Append({{static_cast<unsigned char>(i)}, {static_cast<unsigned char>(j)}});
    }
    int q1 = -1, q2 = -1;
};

TEST_F(ResultTableTextTest, ACrossTableStartsWithBothQuestionsAndEndsWithItsLastCell)
{
    EXPECT_EQ(ResultTableText(), "") << "no current table";
    TwoQuestions();
    ResultTable& t = OpenCross(q1, q2);
    ASSERT_EQ(t.ColumnCount, 3);
    ASSERT_EQ(t.RowCount, 3);
    // CR and LF each turn into one blank; left in, they could break the row apart when the text is
    // read back.
    t.RowLabels[1] = "a\rdeux\nlignes";
    const std::string text = ResultTableText();
    const std::vector<std::string> lines = TableTextLines(text);
    ASSERT_EQ(lines.size(), 4u) << "rows 0 to 3, joined by CR LF, nothing after the last";
    EXPECT_EQ(lines[0], "Q1/Q2\t" + t.ColumnHeaders[1] + "\t" + t.ColumnHeaders[2] + "\t" + t.ColumnHeaders[3]);
    EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "a deux lignes") << "line breaks in a cell are blanks";
    EXPECT_EQ(lines[3].substr(0, lines[3].find('\t')), t.RowLabels[3]);
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3);
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(lines[3].substr(lines[3].rfind('\t') + 1), FormatResultCell(3, 3));
    // The copy and the views' files close it with a line end.
    EXPECT_EQ(ResultTableAsText(), text + "\r\n");
}

TEST_F(ResultTableTextTest, TheCornerByKind)
{
    TwoQuestions();
    struct Case
    {
        int kind;
        const char* corner;
    };
    for (const Case& k : {Case{1, "Q1"}, Case{4, "---"}, Case{15, "---"}, Case{19, "---"}})
    {
        SCOPED_TRACE(k.kind);
        // Kind 1 is opened on a real question, as its corner shows the question's name.
        ResultTable& t = k.kind == 1 ? OpenFlat(q1) : NewResultTable(k.kind);
        // At least one row and one column, so that a tab follows the corner. Without a tab, find
        // gives npos and substr would return the whole text.
        t.RowCount = std::max(t.RowCount, 1);
        t.ColumnCount = std::max(t.ColumnCount, 1);
        const std::string text = ResultTableText();
        EXPECT_EQ(text.substr(0, text.find('\t')), k.corner);
    }
}
