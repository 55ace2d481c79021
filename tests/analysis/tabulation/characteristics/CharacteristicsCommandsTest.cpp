/*
 * Exercises the commands that change a characteristics table once it has been computed, on a
 * survey of six records. Run fills the working set-up, runs the pass and computes the cells; a
 * test then issues a command, recomputes where needed, and reads labels and formatted cells back.
 * Two states are involved: the working set-up behind Characteristics() and the table's own data
 * behind CurrentCharacteristics(), and several tests check which of them a command changes. Both
 * outlive a single Run, so TearDown clears them.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/tabulation/characteristics/CharacteristicsCommands.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"

using namespace quorin;

class CharacteristicsCommandsTest : public TabulationFixture
{
protected:
    // Row question X (x1 x2), criteria C (c1 c2 c3) and D (d1 d2).
    void SetUp() override
    {
        TabulationFixture::SetUp();
        x = AddQuestion({.type = 1, .name = "X", .categories = "x1;x2", .categoryCount = 2});
        c = AddQuestion({.type = 1, .name = "C", .categories = "c1;c2;c3", .categoryCount = 3});
        d = AddQuestion({.type = 1, .name = "D", .categories = "d1;d2", .categoryCount = 2});
        Open();
        // Each record answers X, C and D in that order. Row x1 gets c1 twice and c2 once, row x2
        // gets c3 twice and c1 once, so the rows differ; no answer is left out, hence no row for
        // non-responses.
        const unsigned char rows[][3] = {{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {2, 3, 2}, {2, 3, 2}, {2, 1, 1}};
        for (const auto& r : rows)
            Append({{r[0]}, {r[1]}, {r[2]}});
    }
    void TearDown() override
    {
        // The table and the set-up are cleared before the base fixture takes down the survey they
        // were built from.
        FreeCharacteristicsBuffers();
        Characteristics() = CharacteristicsSetup{};
        TabulationFixture::TearDown();
    }
    ResultTable& Run(std::vector<int> criteria, int maxListed = 2)
    {
        CharacteristicsSetup& setup = Characteristics();
        setup.RowQuestion = x;
        setup.Criteria = std::move(criteria);
        setup.options.optionWord = 0;
        setup.options.MaxListed = maxListed;
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(RunCharacteristicsPass(), 1);
        // The table carries its own options, so the requested count is set there too before the
        // cells are computed.
        CurrentCharacteristics()->options.MaxListed = maxListed;
        ComputeResultTable();
        return *CurrentResult();
    }
    std::string Cell(int row, int column) const { return Utf8(FormatResultCell(row, column)); }

    int x = -1, c = -1, d = -1;
};

TEST_F(CharacteristicsCommandsTest, SetUpErrorsInTheirOrder)
{
    struct Case
    {
        int rowQuestion;
        int count;
        int error;
        const char* text;
    };
    // A missing row question is reported first, even with three criteria chosen; the count is
    // looked at only after that. Ten criteria are still accepted and eleven are refused.
    const Case cases[] = {
        {-1, 0, 567, "Vous n'avez pas indiqué la variable à évaluer."},
        {-1, 3, 567, "Vous n'avez pas indiqué la variable à évaluer."},
        {0, 0, 568, "Vous n'avez pas choisi les critères d'évaluation."},
        {0, 11, 9701, "10 critères au maximum"},
        {0, 10, 0, ""},
        {0, 1, 0, ""},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.count);
        int error = CharacteristicsSetupError(k.rowQuestion, k.count);
        EXPECT_EQ(error, k.error);
        EXPECT_EQ(Utf8(CharacteristicsSetupErrorText(error)), k.text);
    }
}

TEST_F(CharacteristicsCommandsTest, RankingDefaults)
{
    struct Case
    {
        int mode;
        int word;
        int expected;
    };
    // Mode 0 clears whatever the word held. Mode 1 fills in 90 only for a word of 0, so a choice
    // already made, such as 16, stays.
    const Case cases[] = {{0, 90, 0}, {0, 16 | 64, 0}, {1, 0, 90}, {1, 16, 16}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.word);
        CharacteristicsOptions o;
        o.rankingMode = k.mode;
        o.optionWord = k.word;
        ApplyRankingDefaults(o);
        EXPECT_EQ(o.optionWord, k.expected);
    }
}

TEST_F(CharacteristicsCommandsTest, ExchangedColumnsSurviveAReopening)
{
    ResultTable& t = Run({c, d});
    const std::string firstC = Cell(1, 1);
    const std::string firstD = Cell(1, 2);
    // With equal cells the exchange below could not be seen.
    ASSERT_NE(firstC, firstD);
    SwapCharacteristicsColumns(1, 2);
    ComputeResultTable();
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "D");
    EXPECT_EQ(Cell(1, 1), firstD);
    EXPECT_EQ(Cell(1, 2), firstC);
    // The exchange also reorders the criteria of the working set-up, which is what lets the next
    // pass rebuild the same order.
    EXPECT_EQ(Characteristics().Criteria, (std::vector<int>{d, c}));

    // A new pass (as after a change of the selection) keeps the exchanged order.
    ASSERT_EQ(RunCharacteristicsPass(), 1);
    ResultTable& again = *CurrentResult();
    EXPECT_EQ(Utf8(again.ColumnHeaders[1]), "D");
    EXPECT_EQ(Utf8(again.ColumnHeaders[2]), "C");
    EXPECT_NE(Utf8(again.Title).find("Critères : D, C."), std::string::npos) << Utf8(again.Title);

    // Out of range or the same column: nothing moves.
    SwapCharacteristicsColumns(1, 3);
    SwapCharacteristicsColumns(2, 2);
    EXPECT_EQ(Characteristics().Criteria, (std::vector<int>{d, c}));
}

TEST_F(CharacteristicsCommandsTest, ExchangedRowsCarryTheirCells)
{
    ResultTable& t = Run({c});
    // The total is row 3, so rows 1 and 2 are the ones that can be exchanged without touching it.
    ASSERT_EQ(t.RowCount, 3) << "x1, x2 and the total (no non-response)";
    const std::string x1 = Cell(1, 1);
    const std::string x2 = Cell(2, 1);
    SwapCharacteristicsRows(1, 2);
    ComputeResultTable();
    EXPECT_EQ(Utf8(t.RowLabels[1]), "x2");
    EXPECT_EQ(Cell(1, 1), x2);
    EXPECT_EQ(Cell(2, 1), x1);
}

TEST_F(CharacteristicsCommandsTest, DeletionsOfMarkedRowsAndColumns)
{
    ResultTable& t = Run({c, d});
    const std::string x2 = Cell(2, 1);
    // Axis 1 makes the marks refer to rows, axis 2 to columns. Marks 1 and 3 are set here, yet one
    // row goes, and x2 moves up to row 1 with its cells and without a recomputation.
    t.SelectionAxis = 1;
    t.SelectionMarks[1] = 1;
    t.SelectionMarks[3] = 1; // the total row is never deleted
    DeleteCharacteristicsSelection();
    EXPECT_EQ(t.RowCount, 2);
    EXPECT_EQ(Utf8(t.RowLabels[1]), "x2");
    EXPECT_EQ(Cell(1, 1), x2);

    t.SelectionAxis = 2;
    t.SelectionMarks[1] = 1;
    DeleteCharacteristicsSelection();
    EXPECT_EQ(t.ColumnCount, 1);
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "D");
    // Deleting a column also removes its criterion from the working set-up.
    EXPECT_EQ(Characteristics().Criteria, std::vector<int>{d});

    // The last criterion stays.
    t.SelectionAxis = 2;
    t.SelectionMarks[1] = 1;
    DeleteCharacteristicsSelection();
    EXPECT_EQ(t.ColumnCount, 1);
}

TEST_F(CharacteristicsCommandsTest, FunctionKeysChangeWidthsAndListedCount)
{
    ResultTable& t = Run({c, d}, 2);
    CharacteristicsData& data = *CurrentCharacteristics();
    const int m = data.capacity;
    struct Case
    {
        int command;
        bool control;
        int maxListedBefore;
        int maxListedAfter;
        bool changed;
    };
    const Case cases[] = {
        {4, false, 2, 2, false}, // Shift+F6 never goes below 2
        {4, false, 3, 2, true},
        {5, false, 2, 3, true},
        {5, false, m, m, false}, // F6 stops at the cell capacity
        {7, false, 3, 3, false}, // other keys do nothing
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.command * 100 + k.maxListedBefore);
        // Each case starts from its own count, written straight into the table's options, so the
        // cases do not depend on one another.
        data.options.MaxListed = k.maxListedBefore;
        EXPECT_EQ(ApplyCharacteristicsKeyCommand(k.command, k.control), k.changed);
        EXPECT_EQ(data.options.MaxListed, k.maxListedAfter);
    }
    // The third case went from 2 to 3; the two after it changed nothing, so 3 is still in place.
    EXPECT_EQ(t.Profile[8], 3) << "the table keeps MaxListed as its lines per row, set by the last change";

    t.ColumnWidth = 8;
    t.LabelColumnWidth = 3;
    // Without control the step is 5, and each width moves only if it stays above 0. The result is
    // true as soon as one of them moved.
    EXPECT_TRUE(ApplyCharacteristicsKeyCommand(2, false)) << "the column width goes from 8 to 3";
    EXPECT_EQ(t.ColumnWidth, 3);
    EXPECT_EQ(t.LabelColumnWidth, 3) << "3 - 5 would not stay above 0";
    EXPECT_FALSE(ApplyCharacteristicsKeyCommand(2, false));
    // With control the step is 1, for the label column as well: it goes from 3 to 2, which is why
    // adding 5 below gives 7 for both widths.
    EXPECT_TRUE(ApplyCharacteristicsKeyCommand(2, true));
    EXPECT_EQ(t.ColumnWidth, 2);
    EXPECT_TRUE(ApplyCharacteristicsKeyCommand(3, false));
    EXPECT_EQ(t.ColumnWidth, 7);
    EXPECT_EQ(t.LabelColumnWidth, 7);
}

TEST_F(CharacteristicsCommandsTest, OptionsGoBetweenTheWorkingCopyAndTheTable)
{
    Run({c});
    CharacteristicsData& data = *CurrentCharacteristics();
    data.options.closedDisplay = 2;
    // Loading copies from the table to the working set-up, storing copies the other way.
    LoadCharacteristicsOptions();
    EXPECT_EQ(Characteristics().options.closedDisplay, 2);
    Characteristics().options.MaxListed = -4;
    Characteristics().options.closedDisplay = 3;
    StoreCharacteristicsOptions();
    EXPECT_EQ(data.options.closedDisplay, 3);
    EXPECT_EQ(data.options.MaxListed, 0) << "a negative count reads as 0";

    FreeCharacteristicsBuffers();
    // Differs from the 3 stored before, so a copy of old table options would be noticed.
    Characteristics().options.closedDisplay = 1;
    LoadCharacteristicsOptions();
    EXPECT_EQ(Characteristics().options.closedDisplay, 1) << "no table: nothing copied";
}
