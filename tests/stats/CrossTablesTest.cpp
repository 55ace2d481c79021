/*
 * Checks two-way tables of survey answers against values worked out by hand: counts, totals,
 * expected counts, chi-square, cell marks, percentages and ordering. Most tests fill a survey with
 * two closed questions from a grid of cell counts, then ask a Statistics list for the table of
 * that pair. The list hands back the same object for the same request, and its settings are
 * changed in place to steer tables already obtained. Later tests build tables from lists of items
 * and from groups of frequency statistics, where totals need not equal the sums of the cells.
 */
#include "stats/frequencies/StatisticFF.h"

#include "core/MissingValue.h"
#include "stats/texts/CrossTableText.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFFi.h"
#include "stats/StatisticKinds.h"
#include "stats/Statistics.h"
#include "tests/stats/StatsTestSupport.h"
#include "tests/support/CellCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace statstest;

namespace
{
// Shared state of the tests. The survey is declared before the list, so the list and its
// statistics are destroyed first, while the questions they refer to still exist. The question
// pointers are borrowed from AddQuestion and stay null until Fill or the test itself sets them.
class CrossTablesTest : public ::testing::Test
{
protected:
    // Two closed questions whose record pairs follow the cell counts given row
    // by row; the rows are the codes of A, the columns those of B.
    void Fill(const std::vector<std::vector<int>>& cells, const char* rowLabels = "r1;r2;r3;r4",
              const char* columnLabels = "c1;c2;c3;c4")
    {
        // One record per counted unit, in row order: {{10, 20}, {20, 10}} becomes 60 records, the
        // first 10 in cell (0, 0), the next 20 in cell (0, 1). Tests that add a numeric question
        // rely on this order.
        const testsupport::CellCodes codes = testsupport::CodesOfCells(cells);
        // The record count is set before any code is stored. An empty grid gives 0 records, yet
        // the labels still give both questions their categories.
        survey.SetRecordCount(static_cast<int>(codes.rows.size()));
        rowQuestion = AddQuestion(survey, TypeClosed, "A", rowLabels);
        columnQuestion = AddQuestion(survey, TypeClosed, "B", columnLabels);
        SetCodes(*rowQuestion, codes.rows);
        SetCodes(*columnQuestion, codes.columns);
    }
    // Returns null when the list answers with another kind of statistic. Fill, or an equivalent
    // setup, has to come first because both question pointers are dereferenced.
    StatisticFF* CrossTable()
    {
        // The same rules serve both questions and travel with the request, so a test that needs a
        // weight must set it in rules before this call.
        return dynamic_cast<StatisticFF*>(list.GetStatisticXX(none, *rowQuestion, *columnQuestion, rules, rules));
    }

    Survey survey;
    Statistics list;
    Samples none;
    StatisticRules rules;
    Question* rowQuestion = nullptr;
    Question* columnQuestion = nullptr;
};

// Reference of the 2 x 2 case, by hand: every margin 30, N 60, expected 15,
// chi-square 4 x 25 / 15 = 6.6667 with one degree of freedom; its upper tail
// erfc(sqrt(6.6667 / 2)) = 0.98231 %.
TEST_F(CrossTablesTest, TwoByTwoTableGivesTheHandComputedChiSquare)
{
    Fill({{10, 20}, {20, 10}}, "r1;r2", "c1;c2");
    StatisticFF* table = CrossTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetKind(), KindFF);
    ASSERT_EQ(table->GetCounts().GetRowCount(), 2);
    ASSERT_EQ(table->GetCounts().GetColumnCount(), 2);
    EXPECT_EQ(table->GetCounts()(0, 1), 20);
    Matrix expected;
    Matrix contributions;
    // One call fills both matrices and returns the chi-square, which is the sum of the
    // contributions: four times 25 / 15 gives 20 / 3.
    EXPECT_NEAR(table->GetExpected(expected, contributions, false), 20.0 / 3.0, 1e-9);
    for (int i = 0; i < 2; i++)
    {
        for (int j = 0; j < 2; j++)
        {
            EXPECT_DOUBLE_EQ(expected(i, j), 15.0);
            EXPECT_NEAR(contributions(i, j), 25.0 / 15.0, 1e-12);
        }
    }
    EXPECT_EQ(table->GetDegreesOfFreedom(), 1);
    // The test value is a percentage, not a probability: 0.98 here, not 0.0098. The tolerance of
    // 0.02 leaves room for an approximated tail.
    EXPECT_NEAR(table->TestValue(), 0.98231, 0.02);
    // Classes rise with significance: 0.98 % gives 4, while other tests here get 1 for a value of
    // 100 % and 0 for a table that strict rules refuse.
    EXPECT_EQ(table->SignificanceClass(), 4);
    String sign;
    table->SignText(sign);
    // The sign is that of cell (0, 0): 10 counted against 15 expected is a deficit.
    EXPECT_EQ(sign, String("-"));
    EXPECT_EQ(table->GetTotal(), 60);
    // Every record made by Fill carries a code for both questions, so none is left out of the
    // table.
    EXPECT_EQ(table->GetNoAnswerWeight(), 0);
}

TEST_F(CrossTablesTest, DescriptionShowsCountsTotalsAndTheTest)
{
    Fill({{10, 20}, {20, 10}}, "r1;r2", "c1;c2");
    std::string text = DescribeCrossTable(*CrossTable()).GetText();
    // Only fragments are searched, so text may be added around them, but tabs, column order and
    // line ends must stay. Each failure prints the whole description.
    EXPECT_NE(text.find("\tc1\tc2\tTotal\n"), std::string::npos) << text;
    EXPECT_NE(text.find("r1\t10\t20\t30\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Total\t30\t30\t60\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ddl = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("TS"), std::string::npos) << text;
}

TEST_F(CrossTablesTest, SignOfTheFirstCellFollowsItsDeviation)
{
    // The mirror of the first table: the chi-square is the same 20 / 3, but the first cell now
    // holds 20 against 15 expected, so only the sign changes.
    Fill({{20, 10}, {10, 20}}, "r1;r2", "c1;c2");
    String sign;
    CrossTable()->SignText(sign);
    EXPECT_EQ(sign, String("+"));
}

// Reference by hand for rows (5, 15) and (15, 5), columns 20 and 20, N 40:
// expected 10, contributions 2.5 each, chi-square 10.
TEST_F(CrossTablesTest, CellValuesOfEveryType)
{
    Fill({{5, 15}, {15, 5}}, "r1;r2", "c1;c2");
    StatisticFF* table = CrossTable();
    // One cell value type with its results for the first row, where 5 and 15 are counted and 10 is
    // expected in both cells.
    struct Case
    {
        int type;
        double cell00;
        double cell01;
    };
    // Type 1 is the contribution, 25 / 10 = 2.5; type 2 the squared deviation, 25; type 3 the
    // expected count, 10; type 4 the signed deviation, 5 - 10 = -5 and 15 - 10 = 5. Type 7 gives 0
    // in both cells.
    const Case cases[] = {{1, 2.5, 2.5}, {2, 25.0, 25.0}, {3, 10, 10}, {4, -5, 5}, {7, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // A fresh matrix for each type, so that values left by the previous one cannot satisfy a
        // check.
        Matrix values;
        table->GetCellValues(c.type, values);
        EXPECT_NEAR(values(0, 0), c.cell00, 1e-9);
        EXPECT_NEAR(values(0, 1), c.cell01, 1e-9);
    }
    // z = -5 / sqrt(10) = -1.58: p about 11.4 %, class 2 below 15 %.
    Matrix classes;
    table->GetCellValues(5, classes);
    // Type 5 joins the class of the cell's own test with the sign of its deviation: both cells are
    // in class 2, negative for the deficit and positive for the surplus.
    EXPECT_EQ(classes(0, 0), -2);
    EXPECT_EQ(classes(0, 1), 2);
    Matrix p;
    table->GetCellValues(6, p);
    // Type 6 is the two-sided p of the same z, in percent, so it carries no sign: twice the 5.69 %
    // tail beyond 1.58.
    EXPECT_NEAR(p(0, 0), 11.38, 0.3);
}

TEST_F(CrossTablesTest, SingleNonEmptyRowHasNoDegreeOfFreedom)
{
    // The empty second row keeps its label but does not count for the degrees of freedom: (1 - 1)
    // x (2 - 1) = 0. The expected counts of the first row are then 10 and 20, equal to the
    // observed ones, so the chi-square is 0.
    Fill({{10, 20}, {0, 0}}, "r1;r2", "c1;c2");
    StatisticFF* table = CrossTable();
    EXPECT_EQ(table->GetDegreesOfFreedom(), 0);
    EXPECT_DOUBLE_EQ(table->ChiSquare(), 0.0);
    // With no degree of freedom the tail is fixed at 100 %, the least significant value, which
    // leads to class 1 and to no main cells.
    EXPECT_DOUBLE_EQ(table->TestValue(), 100.0);
    EXPECT_EQ(table->SignificanceClass(), 1);
    Array<int> main;
    EXPECT_FALSE(table->MainElements(main));
}

TEST_F(CrossTablesTest, EmptyTableIsNotSignificant)
{
    // No record at all: every total is 0, so each result below must come from a guard against
    // division by zero and not from the formula.
    Fill({}, "r1;r2", "c1;c2");
    StatisticFF* table = CrossTable();
    EXPECT_DOUBLE_EQ(table->ChiSquare(), 0.0);
    EXPECT_DOUBLE_EQ(table->TestValue(), 100.0);
    EXPECT_EQ(table->SignificanceClass(), 1);
    Matrix percentages;
    Vector rows;
    Vector columns;
    table->GetPercentages(0, percentages, rows, columns);
    // A percentage of an empty base is reported as MissingValue, which callers have to test for
    // before using the number. The share of small cells on the next lines is a plain 0 instead.
    EXPECT_EQ(percentages(0, 0), MissingValue);
    EXPECT_DOUBLE_EQ(table->GetSmallCellPercentage(), 0.0);
}

// Reference by hand for (30, 10, 10) / (10, 10, 30): rows 50, columns 40, 20,
// 40, N 100; expected 20, 10, 20 in both rows; contributions 5, 0, 5 / 5, 0, 5;
// chi-square 20 with 2 degrees of freedom.
TEST_F(CrossTablesTest, MainCellsRunByDecreasingContributionUpToTheMaximum)
{
    Fill({{30, 10, 10}, {10, 10, 30}}, "r1;r2", "c1;c2;c3");
    StatisticFF* table = CrossTable();
    EXPECT_NEAR(table->ChiSquare(), 20.0, 1e-9);
    EXPECT_EQ(table->GetDegreesOfFreedom(), 2);
    Array<int> main;
    // The array holds cells as flat pairs of row and column, so main[2k] is the row and main[2k +
    // 1] the column of the k-th cell.
    ASSERT_TRUE(table->MainElements(main));
    // Four cells of 5 (share 0.25 each): three are kept (maximum 3, the third
    // reaches 0.75 >= 0.6), the later-scanned first among equals.
    ASSERT_EQ(main.GetCount(), 6);
    EXPECT_EQ(main[0], 1);
    EXPECT_EQ(main[1], 2);
    EXPECT_EQ(main[2], 1);
    EXPECT_EQ(main[3], 0);
    EXPECT_EQ(main[4], 0);
    EXPECT_EQ(main[5], 2);

    // Entry 3 is the maximum number of cells. The table reads the setting from its list at each
    // call, so the table obtained earlier follows the change at once; one cell means two integers.
    list.principalElements[3] = 1;
    // The array is reused, so it is emptied first and the count below speaks of this call alone.
    main.SetCount(0);
    ASSERT_TRUE(table->MainElements(main));
    EXPECT_EQ(main.GetCount(), 2);

    // A maximum of 10 exceeds the six cells of the table, so in the next call only the share of
    // the chi-square and the choice of cells can end the list.
    list.principalElements[3] = 10;
    // Over-represented only: (1,2) and (0,0) reach 50 %, then the cells at
    // their expected count (contribution 0) while the share stays below 60 %.
    list.principalElements[2] = 1;
    main.SetCount(0);
    ASSERT_TRUE(table->MainElements(main));
    // Pairs again: (1, 2), (0, 0), (1, 1), (0, 1). The first two bring 5 + 5 of 20, or 50 %, and
    // the two zero contributions never lift that to 60 %, so every candidate is used up. The
    // deficits (0, 2) and (1, 0) are left out although they contribute 5 each.
    const int over[] = {1, 2, 0, 0, 1, 1, 0, 1};
    ASSERT_EQ(main.GetCount(), 8);
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(main[k], over[k]) << k;
}

TEST_F(CrossTablesTest, StrictRulesMakeASmallTableUncomputable)
{
    Fill({{10, 20}, {20, 10}}, "r1;r2", "c1;c2");
    StatisticFF* table = CrossTable();
    // Strictness belongs to the list, not to the table. The total of 60 is under the minimum of
    // 100, so the class is 0, which means not computable and differs from 1, not significant.
    list.strict = 1;
    list.strictMinimumTotal = 100;
    EXPECT_EQ(table->SignificanceClass(), 0);
    Array<int> main;
    EXPECT_FALSE(table->MainElements(main));
    // A refusal must leave the array empty as well as return false, so a caller that looks only at
    // the count also sees no cell.
    EXPECT_TRUE(main.IsEmpty());
    list.strictMinimumTotal = 10;
    // With the minimum at 10 the same table is back in class 4: the earlier refusal was not stored
    // in it.
    EXPECT_EQ(table->SignificanceClass(), 4);
}

TEST_F(CrossTablesTest, CellMarksWithAndWithoutTheCompatibleTest)
{
    Fill({{30, 10, 10}, {10, 10, 30}}, "r1;r2", "c1;c2;c3");
    StatisticFF* table = CrossTable();
    Table<std::int8_t> marks;
    // With the list's initial settings each cell is judged by its own z, whatever the other cells
    // give. The sign of the mark follows the deviation and 1 stands for a cell that is not
    // significant.
    table->GetCellMarks(marks, false);
    // z = 10 / sqrt(20) = 2.24, p = 2.5 % within the second level: 2.
    EXPECT_EQ(marks(0, 0), 2);
    EXPECT_EQ(marks(0, 2), -2);
    EXPECT_EQ(marks(0, 1), 1); // count equals expected: z = 0
    Statistics plainList;
    // A second list with other settings is needed to compare the two ways of marking. It builds
    // its own table from the same questions and leaves the first list untouched.
    plainList.Reset(0);
    auto* plainTable = dynamic_cast<StatisticFF*>(
        plainList.GetStatisticXX(none, *rowQuestion, *columnQuestion, rules, rules));
    ASSERT_NE(plainTable, nullptr);
    Table<std::int8_t> plain;
    plainTable->GetCellMarks(plain, false);
    // Class 4: cells are doubled by decreasing contribution until 60 % of the
    // chi-square: (1,2), (1,0), (0,2) reach 75 %.
    EXPECT_EQ(plain(1, 2), 2);
    EXPECT_EQ(plain(1, 0), -2);
    EXPECT_EQ(plain(0, 2), -2);
    // Cell (0, 0) contributes 5 like the three marked ones, but it comes last among equals and 15
    // of 20 is already past 60 %, so it keeps the plain mark.
    EXPECT_EQ(plain(0, 0), 1);
    EXPECT_EQ(plain(0, 1), 1);
}

TEST_F(CrossTablesTest, PercentagesByRowColumnAndTotal)
{
    Fill({{10, 30}, {20, 40}}, "r1;r2", "c1;c2");
    StatisticFF* table = CrossTable();
    // Expected results for cell (1, 0), which holds 20, and for the margins of the second row and
    // the second column.
    struct Case
    {
        int type;
        double cell10;
        double rowMargin1;
        double columnMargin1;
    };
    // Row totals are 40 and 60, column totals 30 and 70, N 100. Type 0 divides by the row, 20 /
    // 60; type 2 by the column, 20 / 30; type 3 by the total, 20 / 100; type 4 gives the same as
    // type 0. The margin along the divided direction is 100, the other one is its share of N.
    const Case cases[] = {{0, 100.0 / 3, 100, 70}, {2, 200.0 / 3, 60, 100}, {3, 20, 60, 70}, {4, 100.0 / 3, 100, 70}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Matrix percentages;
        Vector rows;
        Vector columns;
        table->GetPercentages(c.type, percentages, rows, columns);
        EXPECT_NEAR(percentages(1, 0), c.cell10, 1e-9);
        EXPECT_NEAR(rows[1], c.rowMargin1, 1e-9);
        EXPECT_NEAR(columns[1], c.columnMargin1, 1e-9);
    }
}

TEST_F(CrossTablesTest, RecordOfSeveralAnswersCountsInEveryPair)
{
    // Fill stores a single code per record, so this test sets its answers one by one. The
    // arguments are record, code and rank of the answer; codes start at 1 while records, ranks and
    // matrix indexes start at 0.
    survey.SetRecordCount(2);
    rowQuestion = AddQuestion(survey, TypeMultiple, "A", "r1;r2;r3", 3);
    columnQuestion = AddQuestion(survey, TypeClosed, "B", "c1;c2");
    rowQuestion->SetClosedAnswer(0, 1, 0);
    rowQuestion->SetClosedAnswer(0, 3, 1);
    columnQuestion->SetClosedAnswer(0, 2, 0);
    columnQuestion->SetClosedAnswer(1, 1, 0); // no answer to A
    StatisticFF* table = CrossTable();
    ASSERT_NE(table, nullptr);
    const Matrix& counts = table->GetCounts();
    ASSERT_EQ(counts.GetRowCount(), 3);
    EXPECT_EQ(counts(0, 1), 1);
    EXPECT_EQ(counts(2, 1), 1);
    EXPECT_EQ(counts(1, 1), 0);
    ASSERT_FALSE(table->GetRowTotals().IsEmpty());
    EXPECT_EQ(table->GetRowTotals()[0], 1);
    EXPECT_EQ(table->GetRowTotals()[2], 1);
    // Record 0 stands in two cells of this column, whose sum is 2, but the column total counts the
    // record once. Adding up cells does not give the totals when a question takes several answers.
    EXPECT_EQ(table->GetColumnTotals()[1], 1);
    ASSERT_FALSE(table->GetColumnTotals().IsEmpty());
    // Record 1 has no answer to A and so stands in no cell, yet it still counts in the total of
    // its column and in the no-answer weight below.
    EXPECT_EQ(table->GetColumnTotals()[0], 1);
    EXPECT_EQ(table->GetTotal(), 2);
    EXPECT_EQ(table->GetNoAnswerWeight(), 1);
}

TEST_F(CrossTablesTest, WeightsOfTheFirstRulesCount)
{
    Fill({{1, 1}, {1, 1}}, "r1;r2", "c1;c2");
    Question* weight = AddQuestion(survey, TypeNumeric, "W");
    // One weight per record in the row order of Fill: cells (0, 0), (0, 1), (1, 0) and (1, 1) get
    // 2, 4, 1 and 3. The counts become sums of weights, 10 in all instead of 4 records.
    SetNumbers(*weight, {2, 4, 1, 3});
    rules.weightQuestion = weight;
    StatisticFF* table = CrossTable();
    EXPECT_DOUBLE_EQ(table->GetCounts()(0, 0), 2);
    EXPECT_DOUBLE_EQ(table->GetCounts()(0, 1), 4);
    EXPECT_DOUBLE_EQ(table->GetCounts()(1, 1), 3);
    EXPECT_DOUBLE_EQ(table->GetTotal(), 10);
}

TEST_F(CrossTablesTest, ListGivesTheSameTableAndBuildsByKindOfPair)
{
    Fill({{1, 2}, {3, 4}}, "r1;r2", "c1;c2");
    StatisticFF* table = CrossTable();
    // A repeated request returns the very same object, so pointers may be compared and a change
    // made to the table is seen by each holder.
    EXPECT_EQ(CrossTable(), table);
    Question* number = AddQuestion(survey, TypeNumeric, "N");
    // Ten values because the cells 1 + 2 + 3 + 4 make ten records.
    SetNumbers(*number, std::vector<double>(10, 1.0));
    StatisticXX* means = list.GetStatisticXX(none, *number, *rowQuestion, rules, rules);
    ASSERT_NE(means, nullptr);
    EXPECT_EQ(means->GetKind(), KindFN);
    // The number was passed first, but a mixed pair is stored with the closed question in front.
    // That is why the reversed request below finds the same object.
    EXPECT_EQ(means->GetFirstQuestion(), rowQuestion);
    EXPECT_EQ(means->GetSecondQuestion(), number);
    EXPECT_EQ(list.GetStatisticXX(none, *rowQuestion, *number, rules, rules), means);
    StatisticXX* pair = list.GetStatisticXX(none, *number, *number, rules, rules);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->GetKind(), KindNN);
}

TEST_F(CrossTablesTest, OrderingWorksOnOwnCopiesOfTheFrequencies)
{
    Fill({{1, 2}, {5, 1}, {2, 2}}, "r1;r2;r3", "c1;c2");
    StatisticFF* table = CrossTable();
    // Taken before ordering, because the table replaces its row statistic afterwards. This one
    // belongs to the list and may serve other tables.
    const StatisticF* shared = table->GetRowStatistic();
    EXPECT_FALSE(table->OwnsStatistics());
    StatisticRules byCount;
    byCount.sortMode = 1;
    // Ordering rearranges categories, which would disturb other users of shared frequencies, so
    // the table first takes copies of its own. Row totals 3, 6 and 4 give the decreasing order r2,
    // r3, r1.
    table->OrderCategories(byCount, StatisticRules());
    EXPECT_TRUE(table->OwnsStatistics());
    EXPECT_NE(table->GetRowStatistic(), shared);
    EXPECT_EQ(shared->GetLabels().GetAt(0), String("r1"));
    const Strings& labels = table->GetRowStatistic()->GetLabels();
    EXPECT_EQ(labels.GetAt(0), String("r2"));
    EXPECT_EQ(labels.GetAt(1), String("r3"));
    EXPECT_EQ(labels.GetAt(2), String("r1"));
    // Counts and totals must move together with the labels: row 0 is now r2 with 5 and 1, total 6,
    // and row 2 is r1 with 1 and 2.
    EXPECT_EQ(table->GetCounts()(0, 0), 5);
    EXPECT_EQ(table->GetCounts()(2, 1), 2);
    ASSERT_FALSE(table->GetRowTotals().IsEmpty());
    EXPECT_EQ(table->GetRowTotals()[0], 6);
    // Columns are not sorted: the default rules do not ask for it.
    EXPECT_EQ(table->GetColumnStatistic()->GetLabels().GetAt(0), String("c1"));
}

TEST_F(CrossTablesTest, CloneOwnsItsFrequencies)
{
    Fill({{1, 2}, {3, 4}}, "r1;r2", "c1;c2");
    StatisticFF* table = CrossTable();
    std::unique_ptr<Statistic> copy = table->Clone();
    auto* clone = dynamic_cast<StatisticFF*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // The original borrows its frequencies from the list, while the clone holds copies, so its
    // pointers differ although Equals finds the contents the same.
    EXPECT_TRUE(clone->OwnsStatistics());
    EXPECT_NE(clone->GetRowStatistic(), table->GetRowStatistic());
    EXPECT_EQ(clone->GetCounts()(1, 1), 4);
    EXPECT_TRUE(clone->Equals(*table));
}

TEST_F(CrossTablesTest, CountsCellsAboveAndBelowInAScope)
{
    Fill({{1, 5, 3}, {4, 2, 6}}, "r1;r2", "c1;c2;c3");
    StatisticFF* table = CrossTable();
    const Matrix& counts = table->GetCounts();
    struct Case
    {
        int scope;
        int above;
        int below;
    };
    // The cell (0, 2) holds 3.
    const Case cases[] = {{1, 1, 1}, {2, 1, 0}, {0, 3, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scope);
        // The two methods take the matrix in different positions, second of three here and first
        // of three below; the others may be null.
        EXPECT_EQ(table->CountCellsAbove(c.scope, 0, 2, nullptr, &counts, nullptr), c.above);
        EXPECT_EQ(table->CountCellsBelow(c.scope, 0, 2, &counts, nullptr, nullptr), c.below);
    }
    // With no matrix given there is nothing to compare, and the count is 0.
    EXPECT_EQ(table->CountCellsAbove(0, 0, 2, nullptr, nullptr, nullptr), 0);
}

TEST_F(CrossTablesTest, FlagsGrowBelowTheExistingRows)
{
    Fill({{30, 10, 10}, {10, 10, 30}}, "r1;r2", "c1;c2;c3");
    StatisticFF* table = CrossTable();
    Table<std::int8_t> flags;
    table->FlagCells(false, 0, 10, false, flags);
    ASSERT_EQ(flags.GetRowCount(), 2);
    EXPECT_EQ(flags(0, 0), 1);
    // The same array goes in again: the flags of the first call stay in rows 0 and 1, and cell (i,
    // j) of this call lands in row 2 + i.
    table->FlagCells(true, 5.0, 0, true, flags);
    ASSERT_EQ(flags.GetRowCount(), 4);
    EXPECT_EQ(flags(2, 0), 1); // over-represented, p 2.5 %
    EXPECT_EQ(flags(2, 2), 0); // under-represented
    EXPECT_EQ(flags(2, 1), 0); // p 100 %
    // Cell (1, 2) of the table: 30 counted against 20 expected, p 2.5 %, below the limit of 5.
    EXPECT_EQ(flags(3, 2), 1);
}
TEST_F(CrossTablesTest, ItemListsCountEveryRecordOnce)
{
    survey.SetRecordCount(4);
    Question* a = AddQuestion(survey, TypeClosed, "A", "x;y");
    Question* b = AddQuestion(survey, TypeClosed, "B", "x;y");
    Question* c = AddQuestion(survey, TypeClosed, "C", "x;y");
    // Read down the records, the codes of A, B, C are 1 1 1, 1 2 2, 2 2 1 and 1 1 2. The third
    // record has neither row item.
    SetCodes(*a, {1, 1, 2, 1});
    SetCodes(*b, {1, 2, 2, 1});
    SetCodes(*c, {1, 2, 1, 2});
    // An item is spread over parallel arrays: entry i of questions, codes, labels and rules belong
    // together, so all four must have the same length.
    StatisticFFi::Items rows;
    rows.questions.Add(a);
    rows.questions.Add(b);
    rows.codes.Add(1);
    rows.codes.Add(1);
    rows.labels.Add("A x");
    rows.labels.Add("B x");
    rows.rules.resize(2);
    StatisticFFi::Items columns;
    columns.questions.Add(c);
    columns.questions.Add(c);
    columns.codes.Add(1);
    columns.codes.Add(2);
    columns.labels.Add("C x");
    columns.labels.Add("C y");
    columns.rules.resize(2);
    StatisticFFi* table = list.GetStatisticFFi(none, rows, columns);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetKind(), KindFFi);
    EXPECT_EQ(list.GetStatisticFFi(none, rows, columns), table);
    const Matrix& counts = table->GetCounts();
    ASSERT_EQ(counts.GetRowCount(), 2);
    ASSERT_EQ(counts.GetColumnCount(), 2);
    EXPECT_EQ(counts(0, 0), 1);
    EXPECT_EQ(counts(1, 0), 1);
    // Records 1 and 3 have A = 1 and C = 2. Record 3 also has B = 1 and so counts again in cell
    // (1, 1).
    EXPECT_EQ(counts(0, 1), 2);
    EXPECT_EQ(counts(1, 1), 1);
    ASSERT_FALSE(table->GetRowTotals().IsEmpty());
    EXPECT_EQ(table->GetRowTotals()[0], 3);
    EXPECT_EQ(table->GetColumnTotals()[1], 2);
    // The total counts the four records, not the cells, whose sum is 5 because a record may match
    // several row items.
    EXPECT_EQ(table->GetTotal(), 4);
    EXPECT_EQ(table->GetNoAnswerWeight(), 1); // the record without a row item
    std::unique_ptr<Statistic> copy = table->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Equals(*table));
}

// Tables of group cards: one row per frequency statistic of A (x 2, y 1, one
// record without answer), B (x 1, y 3) and C (three categories).
class GroupTableTest : public CrossTablesTest
{
protected:
    // Code 0 leaves the last record without an answer to A. The base class's question pointers
    // stay null here, so CrossTable() cannot be used unless Fill is called.
    GroupTableTest()
    {
        survey.SetRecordCount(4);
        a = AddQuestion(survey, TypeClosed, "A", "x;y");
        b = AddQuestion(survey, TypeClosed, "B", "x;y");
        c = AddQuestion(survey, TypeClosed, "C", "p;q;r");
        SetCodes(*a, {1, 1, 2, 0});
        SetCodes(*b, {2, 2, 2, 1});
        SetCodes(*c, {1, 2, 3, 3});
    }
    // The flag is inverted on its way into the rules: showing the missing category means
    // ignoreMissing 0. The result stays with the list, so callers must not delete it.
    StatisticF* Frequencies(const Question* q, bool showMissing)
    {
        StatisticRules own;
        own.ignoreMissing = showMissing ? 0 : 1;
        return dynamic_cast<StatisticF*>(list.GetStatisticX(none, *q, own));
    }
    // Builds a table with one row per given statistic, labelled with its question's name. The
    // constructor reads the group before it is emptied, and null entries are not allowed because
    // each question is asked for its name. Inside this class the method hides the Table template.
    std::unique_ptr<StatisticFF> Table(std::initializer_list<StatisticF*> frequencies)
    {
        ArrayList<StatisticF> group;
        Strings names;
        for (StatisticF* f : frequencies)
        {
            group.Add(f);
            names.AddString(f->GetQuestion()->GetName());
        }
        auto table = std::make_unique<StatisticFF>(&list, none, group, names);
        group.SetCount(0); // the list keeps its statistics
        return table;
    }
    // Compares sizes before cells so that no index goes out of range. A failed ASSERT leaves only
    // this helper, not the calling test, which goes on with its next line.
    void ExpectCounts(const StatisticFF& t, const std::vector<std::vector<double>>& expected)
    {
        ASSERT_EQ(t.GetCounts().GetRowCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); i++)
        {
            ASSERT_EQ(t.GetCounts().GetColumnCount(), static_cast<int>(expected[i].size()));
            for (size_t j = 0; j < expected[i].size(); j++)
            {
                SCOPED_TRACE(testing::Message() << "cell " << i << ", " << j);
                EXPECT_EQ(t.GetCounts()(static_cast<int>(i), static_cast<int>(j)), expected[i][j]);
            }
        }
    }
    Question* a = nullptr;
    Question* b = nullptr;
    Question* c = nullptr;
};

TEST_F(GroupTableTest, SameCategoriesGiveTheirLabels)
{
    StatisticF* fa = Frequencies(a, false);
    StatisticF* fb = Frequencies(b, false);
    ASSERT_TRUE(fa && fb);
    auto t = Table({fa, fb});
    EXPECT_EQ(t->GetKind(), KindFF);
    // No frequency of the list describes these rows and columns, so the table makes and owns both
    // statistics.
    EXPECT_TRUE(t->OwnsStatistics());
    EXPECT_EQ(t->GetRowStatistic()->GetLabels().GetAt(1), "B");
    EXPECT_EQ(t->GetRowStatistic()->GetCategoryMap()[1], 1);
    ASSERT_EQ(t->GetColumnStatistic()->GetCategoryCount(), 2);
    EXPECT_EQ(t->GetColumnStatistic()->GetLabels().GetAt(1), "y");
    ExpectCounts(*t, {{2, 1}, {1, 3}});
    ASSERT_FALSE(t->GetRowTotals().IsEmpty());
    EXPECT_EQ(t->GetRowTotals()[0], 4); // every record fed, the unanswered one too
    EXPECT_EQ(t->GetColumnTotals()[1], 4);
    // The sum of the cells, 3 for A and 4 for B, whereas the row totals also include the record
    // without an answer.
    EXPECT_EQ(t->GetTotal(), 7);
    // The list's statistics keep their own labels.
    EXPECT_EQ(fa->GetLabels().GetAt(0), "x");
    std::unique_ptr<Statistic> copy = t->Clone();
    EXPECT_NE(copy, nullptr);
    // Computing it again keeps the table.
    t->Compute();
    // Counts of 4 and 2 in the first row would mean that Compute had added to the old values.
    ExpectCounts(*t, {{2, 1}, {1, 3}});
}

TEST_F(GroupTableTest, DifferentCategoriesAreNumbered)
{
    // A has two categories and C three, so no common labels exist: the columns are numbered up to
    // the longer list and the row of A is filled with 0.
    auto t = Table({Frequencies(a, false), Frequencies(c, false)});
    const Strings& labels = t->GetColumnStatistic()->GetLabels();
    ASSERT_EQ(labels.GetCount(), 3);
    EXPECT_EQ(labels.GetAt(0), "1");
    EXPECT_EQ(labels.GetAt(2), "3");
    ExpectCounts(*t, {{2, 1, 0}, {1, 1, 2}});
}

TEST_F(GroupTableTest, NoAnswerColumnShiftsTheStatisticsWithoutOne)
{
    StatisticF* fa = Frequencies(a, true);
    StatisticF* fb = Frequencies(b, false);
    ASSERT_TRUE(fa && fb);
    ASSERT_TRUE(fa->IsMissingShown());
    struct Case
    {
        const char* name;
        bool noAnswerFirst;
    };
    // Both orders are tried because the no-answer column must appear whether the first or a later
    // statistic brings it.
    for (const Case& k : {Case{"first shows it", true}, Case{"second shows it", false}})
    {
        SCOPED_TRACE(k.name);
        auto t = k.noAnswerFirst ? Table({fa, fb}) : Table({fb, fa});
        const StatisticF* columns = t->GetColumnStatistic();
        ASSERT_EQ(columns->GetCategoryCount(), 3);
        EXPECT_TRUE(columns->IsMissingShown());
        EXPECT_EQ(columns->GetLabels().GetAt(0), fa->GetLabels().GetAt(0));
        EXPECT_EQ(columns->GetLabels().GetAt(1), "x");
        // Code 1 of the question is the table's column 1 after the no-answer one.
        EXPECT_EQ(columns->GetShownCategory(1), 1);
        std::vector<double> rowA = {1, 2, 1};
        // B has no such category: its x and y move one column to the right and a 0 fills the gap,
        // otherwise they would be counted under no answer and x.
        std::vector<double> rowB = {0, 1, 3};
        if (k.noAnswerFirst)
            ExpectCounts(*t, {rowA, rowB});
        else
            ExpectCounts(*t, {rowB, rowA});
        // Four records in each row: the one without an answer to A is now in a cell, so the sum is
        // 8 where the table without this column gives 7.
        EXPECT_EQ(t->GetTotal(), 8);
        ASSERT_FALSE(t->GetColumnTotals().IsEmpty());
        EXPECT_EQ(t->GetColumnTotals()[0], 1);
    }
}

TEST_F(GroupTableTest, EmptyListGivesAnEmptyTable)
{
    ArrayList<StatisticF> group;
    Strings names;
    // With no statistic to take columns from, the constructor must leave the table without rows
    // and own nothing, and the chi-square must still be a plain 0.
    StatisticFF t(&list, none, group, names);
    EXPECT_FALSE(t.OwnsStatistics());
    EXPECT_EQ(t.GetCounts().GetRowCount(), 0);
    EXPECT_EQ(t.ChiSquare(), 0);
}
} // namespace
