/*
 * Checks the computation, cell texts and comment of tables of numbers without opening a window.
 * The fixture's Table() creates an empty 2 x 2 table with totals and fills the shared accumulators
 * with counts, sums and sums of squares. ComputeNumbersTable then turns these into ShownValues and
 * Cells, and NumbersCellText into text. Means and deviations are compared with results from R, the
 * other statistics with values worked out by hand. Because the accumulators are shared, each
 * Table() call overwrites what the previous one left there.
 */
#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/NumbersTable.h"
#include "analysis/shell/util/Regional.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace quorin;

namespace
{

// Values of the questions of a 2 x 2 group, question after question.
const std::vector<std::vector<double>> Values = {{1, 2, 4}, {3, 5}, {10, 20, 30, 40}, {7}};

class NumbersTableTest : public charts_test::ChartTest
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        savedDecimals = CurrentSettings().percentDecimals;
        CurrentSettings().percentDecimals = 1;
        // The expected texts, such as 2.33, are written with a decimal point.
        Display().decimalComma = false;
    }
    void TearDown() override
    {
        CurrentSettings().percentDecimals = savedDecimals;
        Display().decimalComma = true;
        ChartTest::TearDown();
    }

    // A 2 x 2 table of numbers with its accumulators filled from the values.
    std::unique_ptr<ResultTable> Table(int content, int asZero = 0)
    {
        // The statistic and the treatment of non-responses are stored in the table itself, while
        // the numbers to compute from go to the shared accumulators. Table() leaves someNonAnswers
        // as it was, so a test that depends on it sets it.
        auto t = std::make_unique<ResultTable>();
        t->Kind = NumbersTableKind;
        t->RowCount = 3;
        t->ColumnCount = 3;
        t->CellContentMode() = content;
        t->NonResponsesAsZero() = asZero;
        NumbersAccumulators& a = CurrentNumbersAccumulators();
        a.count.Fill(0.0);
        a.sum.Fill(0.0);
        a.squares.Fill(0.0);
        for (int k = 0; k < 4; k++)
        {
            // Questions fill the grid row by row: k = 2 gives row 2, column 1. Each value is added
            // to four cells: its own, its row total, its column total and the grand total. The 10
            // of the third question thus goes to [2][1], [2][3], [3][1] and [3][3].
            const int r = k / 2 + 1, c = k % 2 + 1;
            for (double v : Values[static_cast<std::size_t>(k)])
                for (auto [rr, cc] : {std::pair{r, c}, {r, 3}, {3, c}, {3, 3}})
                {
                    a.count[rr][cc] += 1;
                    a.sum[rr][cc] += v;
                    a.squares[rr][cc] += v * v;
                }
        }
        return t;
    }

    int savedDecimals = 1;
};

// R's mean and standard deviation (divided by n) of each question's values.
std::vector<double> MomentsByR()
{
    const std::string folder = SUITE_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    const std::string out = folder + "/numbers-moments.txt";
    std::string lists;
    for (const std::vector<double>& values : Values)
    {
        std::string list;
        for (double v : values)
            list += (list.empty() ? "" : ",") + std::to_string(v);
        lists += (lists.empty() ? "" : ",") + std::string("c(") + list + ")";
    }
    // R prints the mean and then the deviation of each question, so question k has its results at
    // 2k and 2k + 1. Seventeen significant digits let a double be read back unchanged. The single
    // quotes around the script need a POSIX shell.
    const std::string call = "Rscript -e 'v <- list(" + lists +
                             "); r <- unlist(lapply(v, function(x) c(mean(x), sqrt(mean((x - mean(x))^2))))); cat(sprintf(\"%.17g\", r), file = \"" +
                             out + "\")'";
    std::vector<double> values;
    // A failed run returns an empty list, which the size check in the test reports as a failure
    // instead of skipping the comparison.
    if (std::system(call.c_str()) != 0)
        return values;
    std::ifstream in(out);
    double v = 0.0;
    while (in >> v)
        values.push_back(v);
    return values;
}

} // namespace

TEST_F(NumbersTableTest, MeansAndDeviationsMatchR)
{
    const std::vector<double> r = MomentsByR();
    ASSERT_EQ(r.size(), 8u) << "Rscript";
    auto means = Table(NumbersMeans);
    ComputeNumbersTable(*means, 10);
    auto deviations = Table(NumbersDeviations);
    ComputeNumbersTable(*deviations, 10);
    for (int k = 0; k < 4; k++)
    {
        const int row = k / 2 + 1, column = k % 2 + 1;
        EXPECT_NEAR(means->ShownValues[row][column], r[static_cast<std::size_t>(2 * k)], 1e-12);
        EXPECT_NEAR(deviations->ShownValues[row][column], r[static_cast<std::size_t>(2 * k + 1)], 1e-12);
    }
    // The third question's mean is 100 / 4 = 25, and the first one's is 7 / 3, shown with two
    // decimals.
    EXPECT_EQ(means->Cells[2][1], 25.0); // integer parts in the cells
    EXPECT_EQ(NumbersCellText(*means, 1, 1), "2.33");
}

TEST_F(NumbersTableTest, ValuesFollowTheChosenStatistic)
{
    struct Case
    {
        int content;
        int asZero;
        int row, column;
        double value;
        const char* text;
    };
    // The question sums are 7, 8, 100 and 7, so column 1 adds up to 107 and the whole table to
    // 122. The accumulated counts would give 7 in [3][1] and 5 in [1][3], but total cells show the
    // 10 selected observations. 7 / 107 is 6.5 % with the one decimal set by the fixture, whereas
    // a share of exactly 1 is written without decimals.
    const Case cases[] = {
        {NumbersMeans, 1, 1, 1, 0.7, "0.70"},          // 7 / 10 selected observations
        {NumbersMeans, 1, 3, 3, 122.0 / 10, "12.20"},  // the totals too
        {NumbersCounts, 0, 1, 2, 2.0, "2"},
        {NumbersCounts, 0, 3, 1, 10.0, "10"},          // the total row shows the selected count
        {NumbersCounts, 0, 1, 3, 10.0, "10"},
        {NumbersSums, 0, 2, 1, 100.0, "100"},
        {NumbersShareOfRow, 0, 2, 3, 1.0, "100"},      // a share of exactly 1
        {NumbersShareOfColumn, 0, 1, 1, 7.0 / 107.0, "6.5"},
        {NumbersShareOfTotal, 0, 3, 3, 1.0, "100"},
    };
    for (const Case& c : cases)
    {
        auto t = Table(c.content, c.asZero);
        ComputeNumbersTable(*t, 10);
        EXPECT_DOUBLE_EQ(t->ShownValues[c.row][c.column], c.value) << c.content << " " << c.row << c.column;
        EXPECT_EQ(NumbersCellText(*t, c.row, c.column), c.text) << c.content << " " << c.row << c.column;
    }
}

// A base of 0 (an empty question, a column whose sums are 0) shows "-" and never stores NaN.
TEST_F(NumbersTableTest, AZeroBaseShowsADash)
{
    for (int content : {NumbersMeans, NumbersDeviations, NumbersShareOfRow, NumbersShareOfColumn, NumbersShareOfTotal})
    {
        auto t = Table(content);
        NumbersAccumulators& a = CurrentNumbersAccumulators();
        // Table() has just filled the accumulators, so they are emptied after it and before the
        // computation.
        a.count.Fill(0.0);
        a.sum.Fill(0.0);
        a.squares.Fill(0.0);
        ComputeNumbersTable(*t, 0);
        EXPECT_EQ(NumbersCellText(*t, 1, 1), "-") << content;
        // The text is a dash, but the cell itself holds the number 32767.
        EXPECT_EQ(t->Cells[1][1], 32767.0) << content;
        EXPECT_FALSE(std::isnan(t->ShownValues[3][3])) << content;
    }
}

TEST_F(NumbersTableTest, ACommentNamesTheStatisticAndTheNonResponses)
{
    auto t = Table(NumbersSums, 1);
    CurrentNumbersAccumulators().someNonAnswers = false;
    // The table asks for non-responses as 0, yet the comment mentions it only once someNonAnswers
    // says that there are some.
    EXPECT_EQ(NumbersTableComment(*t), "Les valeurs du tableau sont les sommes de chaque variable.\r\n");
    CurrentNumbersAccumulators().someNonAnswers = true;
    EXPECT_NE(NumbersTableComment(*t).find("en attribuant la valeur 0"), std::string::npos);
}

// Seven questions on three columns: two data rows, the seventh question left out.
TEST_F(NumbersTableTest, AGroupFillsTheGridRowByRow)
{
    ResultTable t;
    t.Kind = NumbersTableKind;
    FillNumbersTable(t, NumbersGroup{.name = "G", .columns = 3, .questions = {0, 1, 2, 3, 4, 5, 6}});
    // 7 / 3 gives two full rows, plus the total row; three columns plus the total column make
    // four. The group's name goes to the corner label, row 0.
    EXPECT_EQ(t.RowCount, 3);
    EXPECT_EQ(t.ColumnCount, 4);
    EXPECT_EQ(t.RowLabels[0], "G");
    EXPECT_EQ(t.RowFlags[3], FlagTotal);
    EXPECT_EQ(t.ColumnFlags[2], FlagData);
}
