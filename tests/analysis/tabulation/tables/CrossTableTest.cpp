/*
 * Checks cross tables of two survey questions: counts, percentages, chi-square, Cramer's V, odds
 * ratio, framed cells, row order and the French notes. A test adds its questions, calls Open,
 * appends observations, then builds the table through OpenWithFlags or OpenCross and compares
 * cells, labels and note text with figures worked out by hand or in R. The question numbers kept
 * in the fixture link the survey step to the table step. Weighting, filters and layout options
 * have to be set before the table is opened, since the results are read straight afterwards.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/document/selection/Selection.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/TabulationSettings.h"

#include <numeric>

using namespace quorin;

class CrossTableTest : public TabulationFixture
{
protected:
    // Row question A (1, 2), column question B (1, 2) with the four counts.
    void Survey2x2(int c11, int c12, int c21, int c22, int typeB = 1)
    {
        // Category codes start at 1, which is why the loops below append i + 1 and j + 1; a 0 in
        // an answer means no category. The second answer slot of the column question exists only
        // when typeB is not 1.
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        b = AddQuestion({.type = typeB, .name = "B", .categories = "b1;b2", .categoryCount = 2, .maxAnswers = typeB == 1 ? 1 : 2});
        Open();
        const int counts[2][2] = {{c11, c12}, {c21, c22}};
        for (int i = 0; i < 2; i++)
            for (int j = 0; j < 2; j++)
                for (int n = 0; n < counts[i][j]; n++)
                    Append({{static_cast<unsigned char>(i + 1)}, {static_cast<unsigned char>(j + 1)}});
    }

    // Programs the pair (a, b) first, because the new table's Source is then looked up among the
    // cross records. The settings go in before the layout and titles are built from them. A
    // negative statisticsFlags leaves the table's default flags alone. Mode 1 shows counts, 2 row,
    // 4 column and 8 total percentages; base 1 divides by citations, base 2 by observations. The
    // test must have set a and b already.
    ResultTable& OpenWithFlags(int statisticsFlags, int mode = 1, int base = 1, int displayFlags = 0)
    {
        ProgramCrossPair(a, b);
        ResultTable& t = NewResultTable(2);
        t.Source = FindCrossRecord(a, b);
        if (statisticsFlags >= 0)
            t.StatisticsFlags() = statisticsFlags;
        t.CellContentMode() = mode;
        t.PercentageBase() = base;
        t.DisplayFlags() = displayFlags;
        BuildResultLayout();
        ResetResultNotes();
        UpdateResultTitles();
        return t;
    }

    // Reads the notes of the current result, so a table must be open. The conversion to UTF-8 lets
    // tests search for accented French text with plain literals.
    std::string Notes() const { return Utf8(CurrentResult()->Notes); }

    // Question numbers returned by AddQuestion, a for the rows and b for the columns. Whoever
    // builds the survey sets them, and they may be swapped between two tables.
    int a = 0, b = 0;
};

TEST_F(CrossTableTest, DependenceOddsRatioAndCramersV)
{
    Survey2x2(10, 20, 30, 40);
    // Flag 16 brings the chi-square sentence, flag 2048 the odds ratio and Cramer's V.
    ResultTable& t = OpenWithFlags(16 | 2048);
    EXPECT_EQ(t.RowCount, 3);
    EXPECT_EQ(t.ColumnCount, 3);
    // Chi-square as N * (sum of n² / (row total * column total) - 1). The rows add up to 30 and
    // 70, the columns to 40 and 60, hence the divisors 1200, 1800, 2800 and 4200; the result is
    // about 0.794.
    EXPECT_NEAR(t.Statistics()[0], 100.0 * (100.0 / 1200 + 400.0 / 1800 + 900.0 / 2800 + 1600.0 / 4200 - 1.0), 1e-12);
    std::string notes = Notes();
    EXPECT_NE(notes.find("La dépendance n'est pas significative. chi2 = 0,79, ddl = 1, 1-p = 62,70%."), std::string::npos) << notes;
    // 10 * 40 / (20 * 30) = 0.67. The V on the next check is sqrt(0.794 / 100) = 8.91%.
    EXPECT_NE(notes.find("\r\nOdd-ratio : 0,67"), std::string::npos) << notes;
    EXPECT_NE(notes.find("\r\n% de variance expliquée (V de Cramer) : 8,91%"), std::string::npos) << notes;
    EXPECT_LT(notes.find("Odd-ratio"), notes.find("V de Cramer"));
    EXPECT_EQ(Utf8(t.Title), "A x B\r\nLibelle A \r\n Libelle B\r\n");
}

// A tiny chi-square over many observations keeps its digits. Reference from
// R: chisq.test(matrix(c(5000, 4990, 5010, 5000), 2), correct = FALSE).
TEST_F(CrossTableTest, ASmallChiSquareOverManyObservationsKeepsItsDigits)
{
    // R fills a matrix column by column, so its second and third values change places here. The
    // sum of n² / (row * column) exceeds 1 by only 1e-12, so subtracting 1 from it in doubles
    // would leave about four correct digits. The relative tolerance of 1e-12 therefore rules out
    // that formula.
    Survey2x2(5000, 5010, 4990, 5000);
    ResultTable& t = OpenWithFlags(16);
    const double fromR = 2.0000040000933116e-08;
    EXPECT_NEAR(t.Statistics()[0], fromR, fromR * 1e-12);
}

TEST_F(CrossTableTest, DefaultFlagsWriteNeitherSentence)
{
    Survey2x2(10, 20, 30, 40);
    OpenWithFlags(-1);
    // 76 is 64 + 8 + 4, with neither 16 nor 2048 in it, which is why both sentences are absent
    // while the note on citations remains.
    EXPECT_EQ(CurrentResult()->StatisticsFlags(), 76);
    std::string notes = Notes();
    EXPECT_EQ(notes.find("dépendance"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("Cramer"), std::string::npos) << notes;
    EXPECT_NE(notes.find("nombres de citations"), std::string::npos) << notes;
}

TEST_F(CrossTableTest, AZeroOffDiagonalCellDropsTheOddsRatioOnly)
{
    // The odds ratio c11 * c22 / (c12 * c21) divides by both off-diagonal cells, so each is set to
    // zero in turn. Cramer's V needs only the margins to be non-zero and stays in the notes.
    for (bool lower : {true, false})
    {
        // The framework has already run SetUp for this test and will run TearDown after it.
        // Tearing down first and setting up again gives each pass an empty survey and keeps the
        // calls paired.
        TearDown();
        SetUp();
        if (lower)
            Survey2x2(10, 20, 0, 40);
        else
            Survey2x2(10, 0, 30, 40);
        OpenWithFlags(2048);
        std::string notes = Notes();
        EXPECT_EQ(notes.find("Odd-ratio"), std::string::npos) << notes;
        EXPECT_NE(notes.find("V de Cramer"), std::string::npos) << notes;
    }
}

TEST_F(CrossTableTest, OneSmallExpectedCountAmongFourWarns)
{
    // The margins are 12 and 20 both ways out of 32, so the expected counts are 12 * 12 / 32 =
    // 4.5, twice 7.5, and 12.5. Only the first is below 5, which calls for the singular sentence.
    Survey2x2(2, 10, 10, 10);
    OpenWithFlags(16);
    EXPECT_NE(Notes().find("Attention, 1 case a un effectif théorique inférieur à 5"), std::string::npos) << Notes();
}

// Several small expected counts: their number and share in the program's
// number form, a decimal comma in a French sentence.
TEST_F(CrossTableTest, SeveralSmallExpectedCountsAreCountedWithADecimalComma)
{
    // Each margin is 3 out of 6, so all four expected counts are 3 * 3 / 6 = 1.5.
    Survey2x2(2, 1, 1, 2);
    OpenWithFlags(16);
    EXPECT_NE(Notes().find("Attention, 4 (100,0%) cases ont un effectif théorique inférieur à 5"), std::string::npos)
        << Notes();
}

TEST_F(CrossTableTest, FramingCoversTheLargestSharesOfASignificantTable)
{
    // Every expected count is 50 * 50 / 100 = 25 and every cell contributes 15² / 25 = 9 to a
    // chi-square of 36. The cells of 40 are marked above, those of 10 below. Display flag 8 asks
    // for the framing.
    Survey2x2(40, 10, 10, 40);
    ResultTable& t = OpenWithFlags(16, 1, 1, 8);
    // Four equal shares of 0.25: three pass 0.6, and the fourth, equal to
    // the third, is judged alike.
    EXPECT_EQ(t.CellMarks[1][1], MarkFramed | MarkAbove);
    EXPECT_EQ(t.CellMarks[1][2], MarkFramed | MarkBelow);
    EXPECT_EQ(t.CellMarks[2][1], MarkFramed | MarkBelow);
    EXPECT_EQ(t.CellMarks[2][2], MarkFramed | MarkAbove);
    EXPECT_NE(Notes().find("Les cases encadrées"), std::string::npos);
}

// A 2 x 4 table whose columns all deviate alike (as sexe by region can):
// all eight cells carry the same share, and all eight are framed or none.
TEST_F(CrossTableTest, CellsOfEqualShareAreAllFramedOrNone)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2;b3;b4", .categoryCount = 4});
    Open();
    // Rows of 80 and columns of 40 give an expected count of 20 everywhere, so each cell
    // contributes 10² / 20 = 5 of 40, a share of 0.125. Stopping as soon as the sum passes 0.6
    // would frame five cells and leave out three identical ones.
    const int counts[2][4] = {{30, 10, 30, 10}, {10, 30, 10, 30}};
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 4; j++)
            for (int n = 0; n < counts[i][j]; n++)
                Append({{static_cast<unsigned char>(i + 1)}, {static_cast<unsigned char>(j + 1)}});
    ResultTable& t = OpenWithFlags(16, 1, 1, 8);
    int framed = 0;
    for (int i = 1; i <= 2; i++)
        for (int j = 1; j <= 4; j++)
            framed += (t.CellMarks[i][j] & MarkFramed) ? 1 : 0;
    EXPECT_EQ(framed, 8);
}

TEST_F(CrossTableTest, ANonSignificantTableKeepsTheSentenceWithoutFrames)
{
    // With chi-square at 0.79 for one degree of freedom the table is not significant, so no cell
    // is marked. The explanatory sentence follows the display flag, not the presence of frames.
    Survey2x2(10, 20, 30, 40);
    ResultTable& t = OpenWithFlags(16, 1, 1, 8);
    for (int i = 1; i <= 2; i++)
        for (int j = 1; j <= 2; j++)
            EXPECT_EQ(t.CellMarks[i][j], 0u);
    EXPECT_NE(Notes().find("Les cases encadrées"), std::string::npos);
}

TEST_F(CrossTableTest, MeanRanksNeedAnOrderedColumnQuestion)
{
    Survey2x2(10, 20, 30, 40);
    // Mode 1024 asks for mean ranks, which a single-choice column question cannot supply. The
    // table falls back to mode 1, and its cells show plain counts.
    ResultTable& t = OpenWithFlags(0, 1024);
    EXPECT_EQ(t.CellContentMode(), 1);
    EXPECT_EQ(ResultCellText(t, 1, 1), "10");
}

TEST_F(CrossTableTest, TotalPercentagesOfAMultipleColumnQuestion)
{
    // Two of the four observations pair a1 with b1, hence 50,0% on base 2; dividing by the six
    // citations would give 33,3%. The row totals show a dash because an observation may count in
    // several columns, and the corner stays empty.
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    b = AddQuestion({.type = 2, .name = "B", .categories = "b1;b2", .categoryCount = 2, .maxAnswers = 2});
    Open();
    Append({{1}, {1, 2}});
    Append({{1}, {1, 0}});
    Append({{2}, {2, 0}});
    Append({{2}, {1, 2}});
    ResultTable& t = OpenWithFlags(0, 8, 2);
    int r = t.RowCount, c = t.ColumnCount;
    EXPECT_EQ(ResultCellText(t, 1, c), " - ");
    EXPECT_EQ(ResultCellText(t, 2, c), " - ");
    EXPECT_EQ(ResultCellText(t, r, c), "");
    EXPECT_EQ(ResultCellText(t, 1, 1), "50,0%");
}

// Row, column and total percentages on both bases, worked out by hand on five
// observations of A (single: a1, a2) and B (multiple: b1, b2):
// 1 a1 {b1 b2}, 2 a1 {b1}, 3 a2 {b2}, 4 a2 {b1 b2}, 5 a1 {b2}.
// A x B counts: a1 (2, 2), a2 (1, 2); citations: rows 4 and 3, columns 3 and 4,
// 7 in all; observations: a1 3, a2 2, b1 3, b2 4, 5 in all. B x A is its
// transpose, so that the multiple question is the row question once.
TEST_F(CrossTableTest, RowColumnAndTotalPercentagesOnBothBases)
{
    const int single = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    const int multiple =
        AddQuestion({.type = 2, .name = "B", .categories = "b1;b2", .categoryCount = 2, .maxAnswers = 2});
    Open();
    Append({{1}, {1, 2}});
    Append({{1}, {1, 0}});
    Append({{2}, {2, 0}});
    Append({{2}, {1, 2}});
    Append({{1}, {2, 0}});
    // Stored in ShownValues itself for a dashed cell, so the numeric comparison below covers
    // dashes too. Blank is only a marker of this test and is checked through the cell's text.
    constexpr double Dash = 32767.0; // " - ": not shown
    constexpr double Blank = -1.0;   // the cell stays empty
    struct Case
    {
        const char* name;
        bool multipleRows;
        int mode;
        int base;
        double cells[3][3]; // rows 1, 2 and total; columns 1, 2 and total
    };
    // Take a1 by b1, with a count of 2: the row percentage is 2 / 4 on a1's citations but 2 / 3 on
    // its observations. On the second base a row with multiple answers can add up to more than 1,
    // here 4 / 3, while its total still reads 1.
    const Case cases[] = {
        {"A x B row, citations", false, 2, 1, {{2.0 / 4, 2.0 / 4, 1}, {1.0 / 3, 2.0 / 3, 1}, {3.0 / 7, 4.0 / 7, 1}}},
        {"A x B row, observations", false, 2, 2, {{2.0 / 3, 2.0 / 3, 1}, {1.0 / 2, 2.0 / 2, 1}, {3.0 / 5, 4.0 / 5, 1}}},
        {"A x B column, citations", false, 4, 1, {{2.0 / 3, 2.0 / 4, 4.0 / 7}, {1.0 / 3, 2.0 / 4, 3.0 / 7}, {1, 1, 1}}},
        {"A x B column, observations", false, 4, 2,
         {{2.0 / 3, 2.0 / 4, 3.0 / 5}, {1.0 / 3, 2.0 / 4, 2.0 / 5}, {1, 1, 1}}},
        {"A x B total, citations", false, 8, 1,
         {{2.0 / 7, 2.0 / 7, 4.0 / 7}, {1.0 / 7, 2.0 / 7, 3.0 / 7}, {3.0 / 7, 4.0 / 7, 1}}},
        {"A x B total, observations", false, 8, 2,
         {{2.0 / 5, 2.0 / 5, Dash}, {1.0 / 5, 2.0 / 5, Dash}, {3.0 / 5, 4.0 / 5, Blank}}},
        {"B x A row, citations", true, 2, 1, {{2.0 / 3, 1.0 / 3, 1}, {2.0 / 4, 2.0 / 4, 1}, {4.0 / 7, 3.0 / 7, 1}}},
        {"B x A row, observations", true, 2, 2, {{2.0 / 3, 1.0 / 3, 1}, {2.0 / 4, 2.0 / 4, 1}, {3.0 / 5, 2.0 / 5, 1}}},
        {"B x A column, citations", true, 4, 1, {{2.0 / 4, 1.0 / 3, 3.0 / 7}, {2.0 / 4, 2.0 / 3, 4.0 / 7}, {1, 1, 1}}},
        {"B x A column, observations", true, 4, 2,
         {{2.0 / 3, 1.0 / 2, 3.0 / 5}, {2.0 / 3, 2.0 / 2, 4.0 / 5}, {1, 1, 1}}},
        {"B x A total, citations", true, 8, 1,
         {{2.0 / 7, 1.0 / 7, 3.0 / 7}, {2.0 / 7, 2.0 / 7, 4.0 / 7}, {4.0 / 7, 3.0 / 7, 1}}},
        {"B x A total, observations", true, 8, 2,
         {{2.0 / 5, 1.0 / 5, 3.0 / 5}, {2.0 / 5, 2.0 / 5, 4.0 / 5}, {Dash, Dash, Blank}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One survey serves all cases; swapping the two numbers is enough to transpose the table
        // that OpenWithFlags programs.
        a = c.multipleRows ? multiple : single;
        b = c.multipleRows ? single : multiple;
        ResultTable& t = OpenWithFlags(0, c.mode, c.base);
        // Fatal checks, since the loops below index the table by these sizes.
        ASSERT_EQ(t.RowCount, 3);
        ASSERT_EQ(t.ColumnCount, 3);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
            {
                SCOPED_TRACE("cell " + std::to_string(i + 1) + ", " + std::to_string(j + 1));
                if (c.cells[i][j] == Blank)
                    EXPECT_EQ(ResultCellText(t, i + 1, j + 1), "");
                else
                    EXPECT_NEAR(t.ShownValues[i + 1][j + 1], c.cells[i][j], 1e-12);
            }
    }
}

TEST_F(CrossTableTest, WeightedRowPercentagesAddUpToAHundred)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    int w = AddQuestion({.type = 4, .name = "W", .categoryCount = 1, .numberKind = 4});
    Open();
    Append({{1}, {1}, Number(2.0)});
    Append({{1}, {2}, Number(1.5)});
    Append({{2}, {1}, Number(0.5)});
    Append({{2}, {2}, Number(3.0)});
    // Switched on before the table is opened, so the percentages come from sums of W rather than
    // from numbers of observations.
    doc.weightingOn = true;
    doc.weightQuestion = w;
    ResultTable& t = OpenWithFlags(0, 2, 2);
    int r = t.RowCount;
    double sum = 0.0;
    // Stops before the total column, which would add another 1 to the sum.
    for (int j = 1; j < t.ColumnCount; j++)
        sum += t.ShownValues[r][j];
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(ResultCellText(t, r, 1), "35,7%"); // 2.5 of W = int(7 + 0.1)
    // 2.0 / (2.0 + 1.5), the weights of the two observations in a1.
    EXPECT_EQ(ResultCellText(t, 1, 1), "57,1%");
}

// Two by three categories under a weight that adds up to 11.6. Reference
// from R:
//   A <- c(1,1,1,2,2,2,1,2); B <- c(1,2,3,1,2,3,1,2)
//   w <- c(2.5,0.5,1.2,0.7,3.1,1.4,1.3,0.9); t <- xtabs(w ~ A + B)
//   x <- chisq.test(t, correct = FALSE)$statistic      # 4.85511722521559
//   100 * sqrt(x / (sum(w) * 1))                       # 64.6950220945
//   prop.table(t)                                      # 0.3275862, 0.0431034 ...
class WeightedCrossTableTest : public CrossTableTest
{
protected:
    // Builds the whole weighted survey on top of the base fixture, so the tests only have to open
    // a table. Observations 1 and 7 both fall in a1 by b1, whose weight is 2.5 + 1.3 = 3.8, or
    // 0.3276 of 11.6.
    void SetUp() override
    {
        CrossTableTest::SetUp();
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2;b3", .categoryCount = 3});
        int w = AddQuestion({.type = 4, .name = "W", .categoryCount = 1, .numberKind = 4});
        Open();
        const unsigned char A[] = {1, 1, 1, 2, 2, 2, 1, 2};
        const unsigned char B[] = {1, 2, 3, 1, 2, 3, 1, 2};
        const double W[] = {2.5, 0.5, 1.2, 0.7, 3.1, 1.4, 1.3, 0.9};
        for (int k = 0; k < 8; k++)
            Append({{A[k]}, {B[k]}, Number(W[k])});
        doc.weightingOn = true;
        doc.weightQuestion = w;
    }
};

TEST_F(WeightedCrossTableTest, CramersVDividesByTheTotalWeight)
{
    ResultTable& t = OpenWithFlags(16 | 2048);
    EXPECT_NEAR(t.Statistics()[0], 4.85511722521559, 1e-10);
    std::string notes = Notes();
    EXPECT_NE(notes.find("chi2 = 4,86, ddl = 2"), std::string::npos) << notes;
    // sqrt(4.855 / 11.6) = 64.70%. Truncating the total weight to 11 would give 66.44%, and
    // dividing by the 8 observations 77.90%, so the text tells these divisors apart.
    EXPECT_NE(notes.find("\r\n% de variance expliquée (V de Cramer) : 64,70%"), std::string::npos) << notes;
}

TEST_F(WeightedCrossTableTest, TotalPercentagesUseTheTotalWeightAsItIs)
{
    ResultTable& t = OpenWithFlags(0, 8, 2);
    const double fromR[2][3] = {{0.3275862069, 0.04310344828, 0.10344827586}, {0.06034482759, 0.34482758621, 0.12068965517}};
    double sum = 0.0;
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 3; j++)
        {
            SCOPED_TRACE(testing::Message() << i << ", " << j);
            EXPECT_NEAR(t.ShownValues[i + 1][j + 1], fromR[i][j], 1e-10);
            sum += t.ShownValues[i + 1][j + 1];
        }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(ResultCellText(t, 1, 1), "32,8%");
    // The column totals: 4.5 / 11.6, not 4.5 / 11.
    EXPECT_NEAR(t.ShownValues[3][1], 4.5 / 11.6, 1e-12);
}

// A filter that keeps no observation of category a3 leaves its row empty:
// its expected counts are 0 and there is no chi-square, which the notes say.
TEST_F(CrossTableTest, AChiSquareLeftOutByAnEmptiedCategorySaysWhy)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3", .categoryCount = 3});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    int f = AddQuestion({.type = 1, .name = "F", .categories = "in;out", .categoryCount = 2});
    Open();
    // Columns are A, B and F. The two observations of a3 are the only ones with F = 2, so the
    // filter keeps five and empties a3.
    const unsigned char rows[][3] = {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}, {2, 2, 1}, {3, 1, 2}, {3, 2, 2}};
    for (const auto& row : rows)
        Append({{row[0]}, {row[1]}, {row[2]}});
    FilterOnFirstCategory(doc, f);
    ASSERT_EQ(ComputeFilterMembership(doc), 5);
    // The filter was set directly on the document, so the stored counts are flagged as out of date
    // before the table is opened.
    doc.selection.countsValid = false;
    ResultTable& t = OpenWithFlags(16 | 2048);
    // The emptied category keeps its row, and its zero total is what makes the expected counts 0.
    ASSERT_EQ(Utf8(t.RowLabels[3]), "a3");
    // -1 stands for no chi-square; a computed one cannot be negative.
    EXPECT_EQ(t.Statistics()[0], -1.0);
    std::string notes = Notes();
    EXPECT_EQ(notes.find("La dépendance"), std::string::npos) << notes;
    EXPECT_NE(notes.find("Le chi2 n'est pas calculé : la modalité 'a3' n'a aucun effectif dans les observations "
                         "retenues, ses effectifs théoriques sont nuls."),
              std::string::npos)
        << notes;
}

TEST_F(CrossTableTest, LayoutDropsEmptyNonResponsesAndEmptyLines)
{
    Survey2x2(10, 20, 30, 40);
    ResultTable& t = OpenCross(a, b);
    // Every observation answers both questions, so the non-response line at index 0 is left out on
    // both sides and a1 becomes the first row.
    EXPECT_EQ(t.RowOrder[0], -1);
    EXPECT_EQ(t.ColumnOrder[0], -1);
    EXPECT_EQ(RowLabels(t), (std::vector<std::string>{"a1", "a2", "TOTAL"}));
    EXPECT_EQ(RowsInCategoryOrder(), 1);
}

TEST_F(CrossTableTest, WithoutObservationsOnlyTheTotalsRemain)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    Open();
    // Has to be set before OpenCross lays out the table. With no observations every category is
    // empty, and only the totals are left, at index 1 since lines are numbered from 1.
    Tabulation().options.removeEmpty = true;
    ResultTable& t = OpenCross(a, b);
    EXPECT_EQ(t.RowCount, 1);
    EXPECT_EQ(t.ColumnCount, 1);
    EXPECT_EQ(t.RowLabels[1], "TOTAL");
    EXPECT_EQ(t.ColumnHeaders[1], "TOTAL");
}

TEST_F(CrossTableTest, OrderedRowQuestionCountsCategoriesAtAnyRank)
{
    a = AddQuestion({.type = 3, .name = "A", .categories = "a1;a2;a3", .categoryCount = 3, .maxAnswers = 3});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    Open();
    // A 0 fills an unused rank, so the third observation, all zeros, is a non-response. It takes
    // row 1 and moves a1, a2 and a3 down to rows 2, 3 and 4.
    Append({{1, 2, 3}, {1}});
    Append({{2, 1, 0}, {2}});
    Append({{0, 0, 0}, {1}});
    Append({{3, 0, 0}, {2}});
    ResultTable& t = OpenCross(a, b);
    // Non-response row kept (one observation): column 0 is the plain count.
    EXPECT_EQ(t.Cells[1][0], 1.0);
    EXPECT_EQ(t.Cells[2][0], 2.0); // a1 at ranks 1 and 2
    EXPECT_EQ(t.Cells[3][0], 2.0);
    // a3 is counted at rank 3 in the first observation and rank 1 in the last.
    EXPECT_EQ(t.Cells[4][0], 2.0);
}

TEST_F(CrossTableTest, SortingMovesChoiceRowsOnlyAndRefusesSurfaceHistograms)
{
    Tabulation().options.sortByCount = true;
    // a1 totals 3 and a2 totals 70, so sorting by count puts a2 first while TOTAL stays last.
    Survey2x2(1, 2, 30, 40);
    ResultTable& t = OpenCross(a, b);
    EXPECT_EQ(RowLabels(t), (std::vector<std::string>{"a2", "a1", "TOTAL"}));
    EXPECT_EQ(RowsInCategoryOrder(), 0);
    std::string refusal;
    // A refused chart type also fills in the reason; a caller that doesn't want it may pass null,
    // as the check on type 6 does.
    EXPECT_FALSE(ChartTypeAllowed(4, &refusal));
    EXPECT_FALSE(refusal.empty());
    EXPECT_TRUE(ChartTypeAllowed(6, nullptr));
    // Frees the sorted table before the question's type changes. The counts stay the same, so only
    // the new type can explain why a1, with 3, comes before a2, with 70.
    FreeResultTable();
    // A scale row question keeps its category order.
    doc.Question(a).Type = 5;
    ResultTable& scale = OpenCross(a, b);
    EXPECT_EQ(RowLabels(scale), (std::vector<std::string>{"a1", "a2", "TOTAL"}));
    EXPECT_EQ(RowsInCategoryOrder(), 1);
}
