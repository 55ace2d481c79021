/*
 * Checks one-question result tables from the appended answers through to the displayed text:
 * labels, counts, frequencies, chi-square, intervals and cell marks. A test adds questions and
 * records, then lets OpenFlat, or NewResultTable followed by BuildResultLayout, turn the counts
 * into the current result that the expectations read back. Content mode, percentage base and
 * cumulation belong to that result, so they are set before the layout is built or are followed by
 * ComputeResultTable. Weighting, options, row shares and thresholds live outside it and must also
 * be in place before the computation. Data rows and columns count from 1, and the last row is the
 * total.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/tabulation/tables/FlatTable.h"
#include "analysis/tabulation/tables/RowShares.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/significance/Significance.h"

#include <cmath>

using namespace quorin;

class FlatTableTest : public TabulationFixture
{
protected:
    // A, B, C with the given counts; nr observations without answer.
    int Survey(int nr, std::vector<int> counts, int type = 1, int maxAnswers = 1)
    {
        // The size of counts less two picks the label list, so counts must hold two to five
        // entries; {5, 3, 0} has three and takes index 1, "A;B;C".
        static const char* labels[] = {"", "A;B;C", "A;B;C;D", "A;B;C;D;E"};
        int n = static_cast<int>(counts.size());
        int q = AddQuestion({.type = type, .categories = labels[n - 2], .categoryCount = n, .maxAnswers = maxAnswers});
        // Questions are added before Open and records after it, an order the other tests keep too.
        // A record coded 0 is a non-response.
        Open();
        for (int i = 0; i < nr; i++)
            Append({{0}});
        // Category codes start at 1, so counts[k] becomes that many records coded k + 1. A count
        // of 0 adds no record but leaves its category in the question, which is how the empty row
        // C arises.
        for (int k = 0; k < n; k++)
            for (int i = 0; i < counts[static_cast<std::size_t>(k)]; i++)
                Append({{static_cast<unsigned char>(k + 1)}});
        return q;
    }
};

TEST_F(FlatTableTest, RowsCountsAndFrequenciesOfASingleQuestion)
{
    int q = Survey(2, {5, 3, 0});
    ResultTable& t = OpenFlat(q);
    EXPECT_EQ(RowLabels(t), (std::vector<std::string>{Fr("Non réponse"), "A", "B", "C", "TOTAL OBS."}));
    EXPECT_EQ(ColumnTexts(t, 1), (std::vector<std::string>{"2", "5", "3", "0", "10"}));
    EXPECT_EQ(ColumnTexts(t, 2), (std::vector<std::string>{"20,0%", "50,0%", "30,0%", "0,0%", "100%"}));
    // The non-response row takes part in the chi-square: four rows over 10 observations expect 2.5
    // each, and (0.25 + 6.25 + 0.25 + 6.25) / 2.5 = 5.2.
    EXPECT_DOUBLE_EQ(t.Statistics()[0], 5.2);
    EXPECT_EQ(t.ColumnHeaders[2], Fr("Fréq."));
}

// Weights adding up to 5.5: the frequencies divide by 5.5 (R:
// prop.table(xtabs(w ~ g)) with g <- c(0, 1, 1, 2), w <- c(1, 1.3, 2.4, 0.8):
// 0.1818, 0.6727, 0.1455), not by 5, which made them add up to 110 %.
TEST_F(FlatTableTest, WeightedFrequenciesDivideByTheTotalWeightAsItIs)
{
    int q = AddQuestion({.type = 1, .categories = "A;B", .categoryCount = 2});
    int w = AddQuestion({.type = 4, .name = "W", .categoryCount = 1, .numberKind = 4});
    Open();
    Append({{0}, Number(1.0)});
    Append({{1}, Number(1.3)});
    Append({{1}, Number(2.4)});
    Append({{2}, Number(0.8)});
    // Both weighting fields are set before OpenFlat, because the counts are taken when the table
    // is built. Row A then holds 1.3 + 2.4 = 3.70 instead of 2 records, and counts are shown with
    // two decimals.
    doc.weightingOn = true;
    doc.weightQuestion = w;
    ResultTable& t = OpenFlat(q);
    EXPECT_EQ(RowLabels(t), (std::vector<std::string>{Fr("Non réponse"), "A", "B", "TOTAL OBS."}));
    EXPECT_EQ(ColumnTexts(t, 1), (std::vector<std::string>{"1,00", "3,70", "0,80", "5,50"}));
    EXPECT_EQ(ColumnTexts(t, 2), (std::vector<std::string>{"18,2%", "67,3%", "14,5%", "100%"}));
}

TEST_F(FlatTableTest, OptionsRemoveRowsButKeepTheirOrderAndTwoRows)
{
    struct Case
    {
        const char* what;
        int nr;
        bool removeNonResponses, removeEmpty;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"non-response option", 2, true, false, {"A", "B", "C", "TOTAL OBS."}},
        {"no non-response", 0, false, false, {"A", "B", "C", "TOTAL OBS."}},
        {"empty rows", 2, false, true, {Fr("Non réponse"), "A", "B", "TOTAL OBS."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All cases run in one test body, for which the framework calls SetUp once. Rebuilding the
        // fixture by hand keeps the questions and records of one case out of the next; the options
        // are set after SetUp and before the table is built.
        TearDown();
        SetUp();
        Tabulation().options.removeNonResponses = c.removeNonResponses;
        Tabulation().options.removeEmpty = c.removeEmpty;
        int q = Survey(c.nr, {5, 3, 0});
        ResultTable& t = OpenFlat(q);
        EXPECT_EQ(RowLabels(t), c.labels);
        if (c.removeNonResponses || c.nr == 0)
        {
            // RowOrder[0] is -1 when the table has no non-response row, whether the option removed
            // it or there was none to show. The case with empty rows removed still has that row
            // and is left out of this check.
            EXPECT_EQ(t.RowOrder[0], -1);
        }
    }
    // Every count 0 but one: the table keeps that row and its total.
    TearDown();
    SetUp();
    Tabulation().options.removeEmpty = true;
    int q = Survey(0, {0, 0, 4});
    ResultTable& t = OpenFlat(q);
    EXPECT_EQ(RowLabels(t), (std::vector<std::string>{"C", "TOTAL OBS."}));
}

TEST_F(FlatTableTest, CitationBaseOfAMultipleQuestion)
{
    int q = AddQuestion({.type = 2, .categories = "A;B", .categoryCount = 2, .maxAnswers = 2});
    Open();
    Append({{1, 2}});
    Append({{1, 0}});
    Append({{2, 0}});
    Append({{1, 2}});
    // The table is built step by step here because the percentage base has to be 1 before
    // BuildResultLayout, which picks the label of the total row from it.
    NewResultTable(1).PercentageBase() = 1;
    CurrentResult()->Source = QuestionCounts(q);
    BuildResultLayout();
    ResultTable& t = *CurrentResult();
    EXPECT_EQ(t.RowLabels[static_cast<std::size_t>(t.RowCount)], "TOTAL CIT.");
    // 6 citations: A 3, B 3.
    EXPECT_EQ(ColumnTexts(t, 1), (std::vector<std::string>{"3", "3", "6"}));
    // The base is the 6 citations, so A gives 3 / 6 = 50 %. On the 4 observations the same count
    // would give 75 %.
    EXPECT_EQ(ColumnTexts(t, 2), (std::vector<std::string>{"50,0%", "50,0%", "100%"}));
}

TEST_F(FlatTableTest, RankedQuestionHasAPairPerRankAndBlankRankTotals)
{
    int q = AddQuestion({.type = 3, .categories = "A;B;C", .categoryCount = 3, .maxAnswers = 3});
    Open();
    Append({{1, 2, 3}});
    Append({{2, 1, 0}});
    Append({{3, 0, 0}});
    Append({{0, 0, 0}});
    ResultTable& t = OpenFlat(q);
    // Three ranks and the sum each take a pair of columns, count then frequency: 4 x 2 = 8. Odd
    // columns are therefore counts and even ones frequencies.
    EXPECT_EQ(t.ColumnCount, 8);
    for (int j : {2, 4, 6})
        EXPECT_EQ(ResultCellText(t, t.RowCount, j), "") << j;
    // The sum column counts citations: its total row shows the percentage
    // base (the 4 observations), and its frequency total is blank since the
    // citations differ from the observations.
    EXPECT_EQ(ResultCellText(t, t.RowCount, 7), "4");
    // The stored cell and its text differ on purpose of the layout: the cell adds up the column, 1
    // non-response and 2 citations each for A, B and C, which makes 7, while the text shows the
    // base of 4.
    EXPECT_EQ(t.Cells[t.RowCount][7], 7.0);
    EXPECT_EQ(ResultCellText(t, t.RowCount, 8), "");
    // Non-responses by rank: exactly k - 1 answers.
    EXPECT_EQ(t.Cells[1][1], 1.0);
    EXPECT_EQ(t.Cells[1][3], 1.0);
    EXPECT_EQ(t.Cells[1][5], 1.0);
    // The sum column counts the single record without any answer, not the 1 + 1 + 1 of the three
    // ranks, whose records are different ones.
    EXPECT_EQ(t.Cells[1][7], 1.0);
    // A: rank 1 once, rank 2 once: sum 2.
    EXPECT_EQ(t.Cells[2][7], 2.0);
}

TEST_F(FlatTableTest, AZeroReferenceShareGivesNoChiSquareAndFrequencies)
{
    int q = Survey(0, {4, 3, 3});
    ResultTable& t = NewResultTable(1);
    t.Source = QuestionCounts(q);
    t.StatisticsFlags() |= 0x20;
    t.CellContentMode() = FlatDeviations;
    // Shares are in tenths of a percent, so these are 50 %, 50 % and 0 %. The third row has 3
    // observations but an expected count of 0, by which its chi-square term would have to be
    // divided.
    RowShares()[1] = 500;
    RowShares()[2] = 500;
    RowShares()[3] = 0;
    BuildResultLayout();
    // -1 marks a chi-square that could not be computed. The deviations asked for have no meaning
    // without it, so the content mode itself is rewritten to frequencies and column 2 shows 4 /
    // 10.
    EXPECT_EQ(t.Statistics()[0], -1.0);
    EXPECT_EQ(t.CellContentMode(), FlatFrequencies);
    EXPECT_EQ(ResultCellText(t, 1, 2), "40,0%");
}

TEST_F(FlatTableTest, CumulatedCountsAndFrequencies)
{
    int q = Survey(0, {2, 5, 3});
    ResultTable& t = NewResultTable(1);
    t.Source = QuestionCounts(q);
    t.Cumulate() = 1;
    BuildResultLayout();
    // Running sums 2, 2 + 5 and 2 + 5 + 3. The total row is not accumulated: it stays at 10
    // instead of doubling to 20.
    EXPECT_EQ(ColumnTexts(t, 1), (std::vector<std::string>{"2", "7", "10", "10"}));
    EXPECT_EQ(ColumnTexts(t, 2), (std::vector<std::string>{"20,0%", "70,0%", "100%", "100%"}));
}

class FlatTestColumnsTest : public FlatTableTest
{
protected:
    // Builds a table of 100 observations in four categories, so that counts equal percentages and
    // each expected count is 25. Mode and display flags are set before the layout because the
    // cells and marks are computed from them.
    ResultTable& Open4(int mode, int displayFlags = 0)
    {
        int q = Survey(0, {40, 25, 10, 25});
        ResultTable& t = NewResultTable(1);
        t.Source = QuestionCounts(q);
        t.CellContentMode() = mode;
        t.DisplayFlags() = displayFlags;
        BuildResultLayout();
        return t;
    }
};

// Row 1 shows all four contents: (40 - 25)² / 25 = 9, a deviation of +15, 9 / 18 = 50 % of the
// chi-square and an expected 25. The share takes the sign of the deviation, hence -50 in row 3. A
// zero deviation is written +0, and the total row stays blank.
TEST_F(FlatTestColumnsTest, ContributionsDeviationsSharesAndExpectedCounts)
{
    struct Case
    {
        int mode;
        const char* header;
        std::vector<std::string> texts;
    };
    // E = 25 everywhere, X = (225 + 0 + 225 + 0) / 25 = 18.
    const Case cases[] = {
        {FlatContributions, "Chi2 partiel", {"9", "0", "9", "0", ""}},
        {FlatDeviations, "Ecart", {"+15", "+0", "-15", "+0", ""}},
        {FlatShares, "% du chi2\r\ntotal", {"+50", "+0", "-50", "+0", ""}},
        {FlatExpected, "Eff. théo.", {"25", "25", "25", "25", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.header);
        TearDown();
        SetUp();
        ResultTable& t = Open4(c.mode);
        EXPECT_DOUBLE_EQ(t.Statistics()[0], 18.0);
        EXPECT_EQ(t.ColumnHeaders[2], Fr(c.header));
        EXPECT_EQ(ColumnTexts(t, 2), c.texts);
    }
}

TEST_F(FlatTestColumnsTest, ReferenceSharesGiveTheExpectedCounts)
{
    int q = Survey(0, {20, 20, 10});
    ResultTable& t = NewResultTable(1);
    t.Source = QuestionCounts(q);
    BuildResultLayout();
    // The shares are those of the data rows of the table as laid out.
    RowShares()[1] = 500;
    RowShares()[2] = 300;
    RowShares()[3] = 200;
    t.StatisticsFlags() |= 0x20;
    t.CellContentMode() = FlatExpected;
    // Shares, flag and mode change after the layout, so the cells must be computed again. With 50
    // observations the expected counts are 50 x 500 / 1000 = 25, then 15 and 10.
    ComputeResultTable();
    EXPECT_EQ(FlatExpectedCount(t, 1), 25.0);
    EXPECT_EQ(FlatExpectedCount(t, 2), 15.0);
    EXPECT_EQ(FlatExpectedCount(t, 3), 10.0);
    EXPECT_EQ(ColumnTexts(t, 2), (std::vector<std::string>{"25", "15", "10", ""}));
}

TEST_F(FlatTestColumnsTest, IntervalsAndTheirEmptyBase)
{
    ResultTable& t = Open4(FlatIntervals);
    // p = 0.4, T = 100: half-width 1.96 sqrt(0.24 / 100) = 0.0960.
    double z = NormalCriticalValue(0.95);
    // The cell keeps the half-width in ten-thousandths, cut to a whole number: 960.18 becomes 960.
    // The text rebuilds the bounds from it, 40.0 - 9.6 and 40.0 + 9.6.
    EXPECT_EQ(t.Cells[1][2], std::trunc(10000.0 * z * std::sqrt(0.24 / 100)));
    EXPECT_EQ(ResultCellText(t, 1, 2), "30,4% < 40,0 < 49,6%");
    EXPECT_EQ(ResultCellText(t, 5, 2), "") << "the total row stays blank";
}

TEST_F(FlatTestColumnsTest, AnIntervalOnAnEmptyBaseReadsADash)
{
    int q = Survey(0, {0, 0, 0});
    ResultTable& t = NewResultTable(1);
    t.Source = QuestionCounts(q);
    t.CellContentMode() = FlatIntervals;
    BuildResultLayout();
    // Makes sure the base really is 0 before the loop relies on it. The half-width divides by the
    // base, so such rows keep a 0 cell and read as a dash; the loop stops before the total row.
    ASSERT_EQ(t.ShownValues[t.RowCount][1], 0.0);
    for (int i = 1; i < t.RowCount; i++)
    {
        EXPECT_EQ(t.Cells[i][2], 0.0);
        EXPECT_EQ(ResultCellText(t, i, 2), "-") << i;
    }
}

// Rows 1 and 3 each contribute 9 of the chi-square of 18, a share of 0.5. For 0.6 row 1 is not
// enough and row 3 completes it; for 0.4 row 1 already suffices, yet the tie brings in row 3. Rows
// 2 and 4 equal their expected count and get no mark.
TEST_F(FlatTestColumnsTest, BoxingCoversTheShareAndStopsAtTheCrossingCell)
{
    struct Case
    {
        double share;
        std::vector<std::uint32_t> marks;
    };
    const Case cases[] = {
        {0.6, {MarkFramed | MarkAbove, 0, MarkFramed | MarkBelow, 0}},
        // Row 1 crosses 0.4 alone, but row 3 deviates as much: judged alike.
        {0.4, {MarkFramed | MarkAbove, 0, MarkFramed | MarkBelow, 0}},
    };
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        Tabulation().framingShare = c.share;
        ResultTable& t = Open4(FlatFrequencies, 8);
        for (int i = 1; i <= 4; i++)
            EXPECT_EQ(t.CellMarks[i][2], c.marks[static_cast<std::size_t>(i - 1)]) << c.share << " row " << i;
    }
}

TEST_F(FlatTestColumnsTest, NothingIsBoxedAtTheThresholdItself)
{
    ResultTable& t = Open4(FlatFrequencies, 8);
    // Shows that row 1 is marked under the thresholds in force, so the zeros below can be put down
    // to the new threshold alone.
    ASSERT_NE(t.CellMarks[1][2], 0u);
    // The threshold becomes exactly the confidence of this table, chi-square 18 with 4 - 1 = 3
    // degrees of freedom. Marks need a confidence strictly above it, so equality removes them all.
    SignificanceThresholds()[8][3] = ChiSquareConfidence(3, 18.0);
    ComputeResultTable();
    for (int i = 1; i <= 4; i++)
        EXPECT_EQ(t.CellMarks[i][2], 0u) << i;
}
