/*
 * Tests the model behind the spreadsheet view without opening a window: paging, row labels, cell
 * input, row text and column lookup. The fixture opens a survey of four questions, and the tests
 * pass it to the model functions along with TheGrid(), whose page, width and display mode steer
 * the results. That state outlives a test, so SetUp renews it. Two tests set doc.observationCount
 * with no records behind it and put it back to 0 at their end.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/grid/GridModel.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// M multiple of 5 (3 answers), X numeric on 4 bytes, K code, S single of 3.
class GridModelTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        TheGrid() = GridState();
        TheNavigation() = NavigationState();
        // The order of the questions fixes the layout of the records written by hand below: M
        // takes bytes 0 to 2, X 3 to 6, K 7 to 12 and S 13.
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "a;b;c;d;e", .categoryCount = 5});
        AddQuestion({.type = 4, .name = "X", .numberKind = 2});
        AddQuestion({.type = 7, .name = "K", .codeLength = 6});
        AddQuestion({.type = 1, .name = "S", .categories = "oui;non;nsp", .categoryCount = 3});
        Open();
    }
    std::vector<unsigned char> Field(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        const QuestionRecord& r = doc.Question(q);
        return {record.begin() + r.fieldOffset, record.begin() + r.fieldOffset + r.fieldWidth};
    }
};

TEST_F(GridModelTest, PagesHoldFiveThousandSelectedObservations)
{
    doc.observationCount = 12000;
    GridState& grid = TheGrid();
    // 12000 observations make pages of 5000, 5000 and 2000. Page 7 does not exist, so FillGridPage
    // shows the last page and writes its number back into grid.page.
    const struct
    {
        int page;
        int first;
        int last;
        bool previous;
        bool next;
    } cases[] = {{0, 0, 4999, false, true}, {1, 5000, 9999, true, true}, {2, 10000, 11999, true, false},
                 {7, 10000, 11999, true, false}};
    for (const auto& c : cases)
    {
        grid.page = c.page;
        const GridPage page = FillGridPage(doc, grid);
        EXPECT_EQ(3, page.pageCount);
        EXPECT_TRUE(page.pagesShown);
        ASSERT_FALSE(page.observations.empty());
        EXPECT_EQ(c.first, page.observations.front()) << c.page;
        EXPECT_EQ(c.last, page.observations.back()) << c.page;
        EXPECT_EQ(c.previous, page.previousEnabled) << c.page;
        EXPECT_EQ(c.next, page.nextEnabled) << c.page;
    }
    EXPECT_EQ(2, grid.page) << "clamped to the last page";
    // Deleted observations are not selected: the pages close up.
    doc.deletedFlags.assign(12000, 0);
    for (int i = 0; i < 2000; i++)
        doc.deletedFlags[static_cast<std::size_t>(i)] = 1;
    grid.page = 1;
    const GridPage page = FillGridPage(doc, grid);
    // 10000 observations remain selected, hence two pages. The second skips 5000 of them, and 2000
    // + 5000 = 7000.
    EXPECT_EQ(2, page.pageCount);
    EXPECT_EQ(7000, page.observations.front());
    EXPECT_FALSE(page.nextEnabled);
    doc.observationCount = 0;
}

TEST_F(GridModelTest, RowLabelsAreNumberedToTheCountsWidth)
{
    std::vector<int> all(1500);
    for (int i = 0; i < 1500; i++)
        all[static_cast<std::size_t>(i)] = i;
    doc.observationCount = 900;
    std::vector<std::string> labels = GridRowLabels(doc, std::vector<int>(all.begin(), all.begin() + 900));
    ASSERT_EQ(901u, labels.size());
    EXPECT_EQ(FrenchText("n°  1"), labels[0]);
    EXPECT_EQ(FrenchText("n° 42"), labels[41]);
    EXPECT_EQ(FrenchText("n°900"), labels[899]);
    // There is one label more than observations; it is blank and as wide as the numbers.
    EXPECT_EQ("   ", labels[900]);
    doc.observationCount = 1500;
    // At 1500 observations the labels carry neither prefix nor padding.
    labels = GridRowLabels(doc, all);
    EXPECT_EQ("1", labels[0]);
    EXPECT_EQ("1500", labels[1499]);
    doc.observationCount = 0;
}

struct CellCase
{
    int question;
    const char* text;
    int stored;
    std::vector<unsigned char> bytes; // of the field when stored
};

TEST_F(GridModelTest, CellValuesAreTestedThenWrittenIntoTheRecord)
{
    AppendObservation({1, 0, 0, 0xFF, 0x7F, 0, 0});
    const std::vector<unsigned char> missing = {0xFF, 0x7F, 0, 0};
    // M keeps the typed order, takes a comma as a separator too and drops a fourth answer; a 0
    // before another answer, a repeated category or one above 5 refuses the whole text. X is
    // stored low byte first: 1 000 is 0x03E8, -12,7 loses its decimals and becomes -12, and
    // 3000000000 does not fit four signed bytes. An empty text stores the missing number in X and
    // zeros in M.
    const CellCase cases[] = {
        {0, "3;1", 1, {3, 1, 0}},
        {0, "0;3", 0, {}},
        {0, "2;2", 0, {}},
        {0, "6", 0, {}},
        {0, "4,5;1;2", 1, {4, 5, 1}},
        {0, "", 1, {0, 0, 0}},
        {1, "1 000", 1, {0xE8, 0x03, 0, 0}},
        {1, "", 1, missing},
        {1, "-12,7", 1, {0xF4, 0xFF, 0xFF, 0xFF}},
        {1, "3000000000", 0, {}},
        {2, "  AB12 ", 1, {'A', 'B', '1', '2', 0, 0}},
        {3, "3", 1, {3}},
        {3, "1;2", 1, {1}},
    };
    for (const CellCase& c : cases)
    {
        // The cases share one observation, so the field is read again before each: a refused text
        // must leave exactly these bytes.
        const std::vector<unsigned char> before = Field(0, c.question);
        EXPECT_EQ(c.stored, ApplyCellValue(doc, TheGrid(), c.question, 0, c.text)) << c.text;
        EXPECT_EQ(c.stored ? c.bytes : before, Field(0, c.question)) << c.text;
    }
    EXPECT_EQ(1, doc.observationCount);
    EXPECT_TRUE(TheGrid().answersWritten);
}

TEST_F(GridModelTest, ColumnWidthGrowsWithF5AndNeverFallsBelowTwo)
{
    GridState& grid = TheGrid();
    // A new GridState starts at 4, so three steps give 7. Ten steps back would reach -3 but stop
    // at 2.
    for (int i = 0; i < 3; i++)
        WidenColumns(grid, 1);
    EXPECT_EQ(7, grid.columnWidth);
    for (int i = 0; i < 10; i++)
        WidenColumns(grid, -1);
    EXPECT_EQ(2, grid.columnWidth);
}

TEST_F(GridModelTest, RowsShowEachCellPaddedToItsColumnAndTransferUnpadded)
{
    // Low byte first, 0x39 0x30 is 12345. In the next observation nothing is answered, and 0xFF
    // 0x7F is the missing number 32767.
    AppendObservation({2, 5, 0, 0x39, 0x30, 0, 0, 'Z', 'Y', 0, 0, 0, 0, 3});
    AppendObservation({0, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    GridState& grid = TheGrid();
    grid.closedDisplay = 0;
    EXPECT_EQ("2;5; \t12345\tZY   \t3   ", BuildGridRow(doc, grid, 0));
    grid.closedDisplay = 1;
    grid.currentQuestion = 3;
    EXPECT_EQ("b;e;\t12345\tZY   \tnsp ", BuildGridRow(doc, grid, 0));
    EXPECT_EQ("nsp", grid.currentCellText);
    grid.closedDisplay = 0;
    const std::string path = Path("transfer.txt");
    ASSERT_TRUE(WriteGridTransfer(doc, grid, path, 16));
    // The first line numbers the questions from 1. K and S lose their padding, whereas the missing
    // X still gives five blanks.
    EXPECT_EQ("1-M\t2-X\t3-K\t4-S\r\n2;5; \t12345\tZY\t3\r\n ; ; \t     \t\t \r\n", ReadFile(path));
}

// The columns of display 0 are M 5, X 5, K 5 and S 4 characters wide, each
// with the line after it.
TEST_F(GridModelTest, TheColumnUnderACharacterOffsetIsItsQuestion)
{
    // The line after a column belongs to it: character 5 is still M and 6 is X. S ends with its
    // line at 22, so 23 lies past the grid.
    GridState& grid = TheGrid();
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2},
                                                    {17, 2}, {18, 3}, {22, 3}, {23, -1}, {-1, -1}};
    for (const auto& [character, question] : cases)
        EXPECT_EQ(GridColumnAt(doc, grid, character), question) << character;
    WidenColumns(grid, 4); // 8 wide: every column
    // With its line each column now takes 9 characters: X starts at 9, and S covers 27 to 35.
    EXPECT_EQ(GridColumnAt(doc, grid, 9), 1);
    EXPECT_EQ(GridColumnAt(doc, grid, 35), 3);
    grid.allVariables = false;
    EXPECT_EQ(GridColumnAt(doc, grid, 0), -1) << "one variable: no column to choose";
}

TEST_F(GridModelTest, CharactersAcceptedByTheCurrentQuestionsType)
{
    // Typing is stricter than ApplyCellValue: M refuses the comma and X the space, though a text
    // handed over whole may contain them.
    const struct
    {
        int question;
        const char* accepted;
        const char* refused;
    } cases[] = {{0, "0123456789; \b", "x,.-*"}, {1, "0123456789,.-\b", "; x"}, {2, "aZ09-_", "*? \t"},
                 {3, "0123456789\b", ";, x"}};
    for (const auto& c : cases)
    {
        for (const char* p = c.accepted; *p; p++)
            EXPECT_TRUE(IsGridCharAccepted(doc, c.question, static_cast<unsigned char>(*p))) << c.question << *p;
        for (const char* p = c.refused; *p; p++)
            EXPECT_FALSE(IsGridCharAccepted(doc, c.question, static_cast<unsigned char>(*p))) << c.question << *p;
    }
}

} // namespace
