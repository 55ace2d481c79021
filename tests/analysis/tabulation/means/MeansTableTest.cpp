/*
 * Checks the table of means, which crosses two category questions and shows in each cell a figure
 * on a measured question: mean, deviation, count, sum or share. A test describes a small survey,
 * opens the table through OpenMeans with a content mode and flags, then compares the displayed
 * texts, the notes and the work grids with figures worked out by hand. The question choice, the
 * current table and its means record are shared state, so OpenMeans sets the choice afresh and
 * TearDown releases the table. The remaining tests change an open table by sorting, deleting,
 * merging or recomputing, and check that the grids behind the cells follow.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/means/MeansAnova.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/windows/TableView.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"

#include <cmath>

using namespace quorin;

namespace
{

// The measured value that stands for no answer. The table uses the same number for a result it
// cannot give, displayed as "-".
constexpr double Missing = 32767.0;

// One observation: the categories chosen in A and B, counted from 1, and the measured value.
struct Pair
{
    unsigned char a;
    unsigned char b;
    double v;
};

} // namespace

// Tests either call Survey or declare their own questions into a, b and v; OpenMeans then works on
// those three members.
class MeansTableTest : public TabulationFixture
{
protected:
    // Row question A (a1, a2), column question B (b1, b2), measured V.
    void Survey(const std::vector<Pair>& rows, int categoriesA = 2)
    {
        // With one category, A gives a table of a single data row plus its total.
        a = AddQuestion({.type = 1, .name = "A", .categories = categoriesA == 1 ? "a1" : "a1;a2", .categoryCount = categoriesA});
        b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
        v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1, .numberKind = 4});
        Open();
        for (const Pair& p : rows)
            Append({{p.a}, {p.b}, Number(p.v)});
    }

    // Creates the table, sets its options and only then builds the layout, so that the cells,
    // notes and titles reflect these options. The reference is to the table current at that
    // moment: take the new one after a further call. The numeric flags of statistics and of
    // display are separate sets, so 0x10 does not mean the same in both.
    ResultTable& OpenMeans(int mode, bool asZero = false, int statisticsFlags = 0, int displayFlags = 0)
    {
        QuestionChoice& choice = ChosenQuestions();
        // Starts from an empty choice so that nothing from an earlier table stays in it.
        choice = QuestionChoice{};
        choice.MeansRowQuestion = a;
        choice.MeansColumnQuestion = b;
        choice.CriteriaList = {v};
        choice.CriteriaCount = 1;
        EXPECT_EQ(NewMeansTable(), 1);
        ResultTable& t = *CurrentResult();
        t.CellContentMode() = mode;
        t.NonResponsesAsZero() = asZero ? 1 : 0;
        t.StatisticsFlags() = statisticsFlags;
        t.DisplayFlags() = displayFlags;
        ResetTableSelection(t);
        BuildResultLayout();
        ResetResultNotes();
        UpdateResultTitles();
        return t;
    }

    // Rows and columns count from 1, with the total last. The texts are those displayed, with a
    // decimal comma, so the number format is checked too.
    std::vector<std::string> Texts(int row) const
    {
        std::vector<std::string> out;
        for (int j = 1; j <= CurrentResult()->ColumnCount; j++)
            out.push_back(Utf8(FormatResultCell(row, j)));
        return out;
    }

    std::string Notes() const { return Utf8(CurrentResult()->Notes); }

    // The four-cell survey of the table's reference figures.
    void ReferenceSurvey()
    {
        Survey({{1, 1, 10}, {1, 1, 20}, {1, 2, 30}, {2, 1, Missing}, {2, 2, 40}});
    }

    // Two values in each of the four cells: 1 3 | 5 7 over 2 4 | 10 12.
    void BalancedSurvey()
    {
        Survey({{1, 1, 1}, {1, 1, 3}, {1, 2, 5}, {1, 2, 7}, {2, 1, 2}, {2, 1, 4}, {2, 2, 10}, {2, 2, 12}});
    }

    void TearDown() override
    {
        // The shared table and choice are dropped while the fixture's survey is still there.
        ReleaseResultTable();
        ChosenQuestions() = QuestionChoice{};
        TabulationFixture::TearDown();
    }

    // Question numbers, to be set before OpenMeans is called.
    int a = 0, b = 0, v = 0;
};

TEST_F(MeansTableTest, ReferenceFiguresUnderIgnoreAndZero)
{
    ReferenceSurvey();
    ResultTable& t = OpenMeans(1);
    ASSERT_EQ(t.RowCount, 3);
    ASSERT_EQ(t.ColumnCount, 3);
    EXPECT_EQ(t.RowOrder[0], -1);
    EXPECT_EQ(t.ColumnOrder[0], -1);
    // Row a1 holds 10, 20 and 30: means of 15 and 30, and 60 / 3 = 20 in total. The grand mean is
    // 100 / 4 = 25, without the missing value.
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"15,00", "30,00", "20,00"}));
    EXPECT_EQ(Texts(2), (std::vector<std::string>{"-", "40,00", "40,00"}));
    EXPECT_EQ(Texts(3), (std::vector<std::string>{"15,00", "35,00", "25,00"}));
    // The missing value counts as a pair, not as a value.
    EXPECT_EQ(t.Cells[2][1], 1.0);
    // Cell a2/b1 has one pair but no value to average, hence its "-".
    EXPECT_EQ(CurrentMeans()->ValueCountsGrid[2][1], 0.0);
    EXPECT_EQ(CurrentMeans()->ValueCountsGrid[2][0], 1.0);
    EXPECT_EQ(t.Cells[3][3], 5.0);

    // Counted as zero, the missing value enters the divisors: a2 gives 40 / 2 = 20, column b1
    // gives 30 / 3 = 10 and the whole table 100 / 5 = 20.
    OpenMeans(1, true);
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"15,00", "30,00", "20,00"}));
    EXPECT_EQ(Texts(2), (std::vector<std::string>{"0,00", "40,00", "20,00"}));
    EXPECT_EQ(Texts(3), (std::vector<std::string>{"10,00", "35,00", "20,00"}));
}

TEST_F(MeansTableTest, ViewsByContentMode)
{
    ReferenceSurvey();
    struct Case
    {
        int mode;
        int displayFlags;
        std::vector<std::string> firstRow;
        std::vector<std::string> totalRow;
    };
    // The modes give in turn deviations, numbers of values, sums and shares of the grand sum, 30 /
    // 100 being 30 %. Display flag 0x20 drops the percent sign. Flag 0x10 adds the number of pairs
    // in brackets, which includes the missing value: column b1 has 3 pairs there but only 2 values
    // in mode 3.
    const Case cases[] = {
        // Deviations divide by n: sqrt((500 - 900 / 2) / 2) = 5.
        {2, 0, {"5,00", "0,00", "8,16"}, {"5,00", "5,00", "11,18"}},
        {3, 0, {"2", "1", "3"}, {"2", "2", "4"}},
        {4, 0, {"30,00", "30,00", "60,00"}, {"30,00", "70,00", "100,00"}},
        {5, 0, {"30,0%", "30,0%", "60,0%"}, {"30,0%", "70,0%", "100%"}},
        {5, 0x20, {"30,0", "30,0", "60,0"}, {"30,0", "70,0", "100"}},
        {1, 0x10, {"15,00 (2)", "30,00 (1)", "20,00 (3)"}, {"15,00 (3)", "35,00 (2)", "25,00 (5)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        OpenMeans(c.mode, false, 0, c.displayFlags);
        EXPECT_EQ(Texts(1), c.firstRow);
        EXPECT_EQ(Texts(3), c.totalRow);
    }
}

TEST_F(MeansTableTest, GrandSumOfZeroGivesMissingShares)
{
    // The shares would divide by a grand sum of 0, so each becomes the missing value, the grand
    // total's share included.
    Survey({{1, 1, 0}, {1, 2, 0}, {2, 1, 0}, {2, 2, 0}});
    ResultTable& t = OpenMeans(5);
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(t.ShownValues[3][3], Missing);
}

TEST_F(MeansTableTest, MultipleAnswersAddOnePairPerFilledSlot)
{
    a = AddQuestion({.type = 2, .name = "A", .categories = "1;2;3;4;5", .categoryCount = 5, .maxAnswers = 2});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1, .numberKind = 4});
    Open();
    // Two answers to A and one to B make two pairs, each receiving the full value 7.
    Append({{3, 5}, {2}, Number(7.0)});
    // No answer to A (nor B): one pair in the non-response row, which stays.
    Append({{0, 0}, {0}, Number(1.0)});
    ResultTable& t = OpenMeans(4);
    ASSERT_EQ(t.RowCount, 7);
    // The non-response row and column come first and shift the categories by one: answer 3 is row
    // 4, answer 5 is row 6 and b2 is column 3. With the five categories and the total that makes 7
    // rows.
    EXPECT_EQ(t.Cells[4][3], 1.0);
    EXPECT_EQ(t.Cells[6][3], 1.0);
    EXPECT_EQ(t.Cells[1][1], 1.0);
    EXPECT_EQ(CurrentMeans()->SumsGrid[4][3], 7.0);
    EXPECT_EQ(CurrentMeans()->SumsGrid[6][3], 7.0);
    // Two pairs from the first observation and one from the second.
    EXPECT_EQ(t.Cells[7][4], 3.0);
    EXPECT_EQ(Utf8(t.RowLabels[1]), "Non réponse");
}

TEST_F(MeansTableTest, WeightingLeavesTheCountsUnweighted)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1, .numberKind = 4});
    int w = AddQuestion({.type = 4, .name = "W", .categoryCount = 1, .numberKind = 4});
    Open();
    Append({{1}, {1}, Number(4.0), Number(3.0)});
    Append({{2}, {2}, Number(6.0), Number(5.0)});
    doc.weightingOn = true;
    doc.weightQuestion = w;
    ResultTable& t = OpenMeans(3);
    // The weights are 3 and 5; a weighted total would be 8, but the cells count observations and
    // give 2.
    EXPECT_EQ(t.Cells[1][1], 1.0);
    EXPECT_EQ(t.Cells[3][3], 2.0);
    EXPECT_EQ(Texts(3), (std::vector<std::string>{"1", "1", "2"}));
}

TEST_F(MeansTableTest, RemovingEmptyRowsWithoutAnyPairKeepsTheTotals)
{
    Survey({});
    // Set before the table is opened, since the empty rows and columns are removed while it is
    // built. The totals are empty here as well, yet they stay.
    Tabulation().options.removeEmpty = true;
    ResultTable& t = OpenMeans(1);
    EXPECT_EQ(t.RowCount, 1);
    EXPECT_EQ(t.ColumnCount, 1);
    EXPECT_EQ(Utf8(t.RowLabels[1]), "TOTAL");
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "TOTAL");
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"-"}));
}

TEST_F(MeansTableTest, AnalysisOfVarianceMatchesHandFigures)
{
    BalancedSurvey();
    // Flag 0x400 asks for the analysis of variance in the notes.
    OpenMeans(1, false, 0x400);
    const AnovaResults& r = CurrentMeans()->Anova;
    // 0 means that the analysis could be made; the test with an empty cell finds -1 here.
    EXPECT_EQ(CurrentResult()->Statistics()[5], 0.0);
    struct Case
    {
        int effect;
        double inter, intra, F;
        int df1, df2;
    };
    // The eight values sum to 44, mean 5.5, and their squared deviations to 106. Row means 4 and 7
    // give 4 x (1.5² + 1.5²) = 18, column means 2.5 and 8.5 give 72, the scatter inside the cells
    // gives 8 and the interaction the remaining 8. Effects 1 and 4 take one factor alone, so its
    // residual is (106 - 18) / 6 or (106 - 72) / 6. Effects 7, 10 and 13 divide by the scatter
    // inside the cells, 8 / 4 = 2.
    const Case cases[] = {
        {1, 18.0, 88.0 / 6.0, 18.0 / (88.0 / 6.0), 1, 6},
        {7, 18.0, 2.0, 9.0, 1, 4},
        {4, 72.0, 34.0 / 6.0, 72.0 / (34.0 / 6.0), 1, 6},
        {10, 72.0, 2.0, 36.0, 1, 4},
        {13, 8.0, 2.0, 4.0, 1, 4},
        {3, 16.0, 2.0, 8.0, 1, 2},   // within row a1
        {6, 64.0, 2.0, 32.0, 1, 2},  // within row a2
        {2, 1.0, 2.0, 0.5, 1, 2},    // within column b1
        {5, 25.0, 2.0, 12.5, 1, 2},  // within column b2
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.effect);
        std::size_t e = static_cast<std::size_t>(c.effect);
        EXPECT_TRUE(r.Computed[e]);
        EXPECT_NEAR(r.Inter[e], c.inter, 1e-9);
        EXPECT_NEAR(r.Intra[e], c.intra, 1e-9);
        EXPECT_NEAR(r.F[e], c.F, 1e-9);
        // The confidence is the Fisher distribution at F, so it depends on both degrees of
        // freedom: F = 9 is read with 1 and 4.
        EXPECT_DOUBLE_EQ(r.Confidence[e], FisherCDF(c.F, c.df1, c.df2));
    }
    std::string notes = Notes();
    // A result of 0, not merely a match, is required: the notes must begin with this text.
    EXPECT_EQ(notes.find("Les valeurs du tableau sont les moyennes de la variable V pour chaque couple de citations.\r\n\r\n"
                         "Analyse de la variance à un facteur :\r\n   - L'effet global de 'A' "),
              0u)
        << notes;
    EXPECT_NE(notes.find("(V_inter = 18,00, V_intra = 2,00, F = 9,00, 1-p = "), std::string::npos) << notes;
    EXPECT_NE(notes.find("   - L'interaction de 'A' et 'B' "), std::string::npos) << notes;
    EXPECT_EQ(Utf8(CurrentResult()->Title), "Interaction de 'A' et 'B' pour 'V'");
}

TEST_F(MeansTableTest, CellMeanTestAgainstTheGrandMean)
{
    BalancedSurvey();
    OpenMeans(1);
    int direction = 0;
    ASSERT_EQ(CellMeanTest(1, 1, &direction), 1);
    // The cell mean is 2 and the grand mean 5.5, a difference of 3.5. Variances divide by n: 1 for
    // the cell's values 1 and 3, and 106 / 8 = 13.25 for the whole table. The degrees of freedom
    // are 2 + 8 - 2 = 8.
    double t = 3.5 / std::sqrt(1.0 / 2.0 + 13.25 / 8.0);
    EXPECT_NEAR(CellTestValue(), t, 1e-12);
    EXPECT_DOUBLE_EQ(CellTestConfidence(), StudentConfidence(t, 8));
    // Direction 2 means below the grand mean and 1 above it, as for cell a2/b2 with its mean of
    // 11.
    EXPECT_EQ(direction, 2);
    ASSERT_EQ(CellMeanTest(2, 2, &direction), 1);
    EXPECT_EQ(direction, 1);
    // The grand total equals itself: t = 0, direction left as it was.
    direction = 7;
    ASSERT_EQ(CellMeanTest(3, 3, &direction), 1);
    EXPECT_EQ(CellTestValue(), 0.0);
    EXPECT_EQ(direction, 7);
}

TEST_F(MeansTableTest, MarksFollowTheThresholdsAndNeverOutliveTheirComputation)
{
    BalancedSurvey();
    // With thresholds of 0, a positive result is enough for a mark, so the marks can be checked
    // without depending on how strong the effects are.
    SignificanceThresholds()[7][3] = 0.0;
    SignificanceThresholds()[4][3] = 0.0;
    ResultTable& t = OpenMeans(1, false, 0x300);
    // Index 0 holds the marks of the row labels and column headers, which show the effects of the
    // analysis of variance; the indexes from 1 hold the marks of the cells.
    EXPECT_EQ(t.CellMarks[1][0], 0x2400u);
    EXPECT_EQ(t.CellMarks[0][1], 0x2400u);
    EXPECT_EQ(t.CellMarks[3][0], 0x4400u);
    EXPECT_EQ(t.CellMarks[0][3], 0x4400u);
    EXPECT_EQ(t.CellMarks[1][1], MarkFramed | MarkBelow);
    EXPECT_EQ(t.CellMarks[2][2], MarkFramed | MarkAbove);
    EXPECT_EQ(t.CellMarks[3][3], 0u) << "the grand total has t = 0";

    // Row a1 made of equal values: no within-row effect, its label unframed.
    MeansRecord& m = *CurrentMeans();
    // For a cell of two values, a sum of squares equal to sum² / 2 means no scatter: cell a1/b1,
    // with sum 4, goes from 10 to 8. The variance inside row a1 becomes 0, so no F can be computed
    // for it.
    for (int j = 1; j <= 2; j++)
        m.SquaresGrid[1][j] = m.SumsGrid[1][j] * m.SumsGrid[1][j] / 2.0;
    // Recomputing from the changed grid must clear the frame set earlier on a1, while row a2,
    // whose grid was not touched, keeps its own.
    ComputeResultTable();
    EXPECT_FALSE(m.Anova.Computed[3]);
    EXPECT_EQ(t.CellMarks[1][0], 0u);
    EXPECT_EQ(t.CellMarks[2][0], 0x2400u);
}

TEST_F(MeansTableTest, CellEqualToTheGrandMeanIsNeverBoxed)
{
    // The pairs 5 5, 1 9, 4 6 and 3 7 differ in scatter but each averages 5, like the rows, the
    // columns and the whole. Each t is then 0, which must not pass even a threshold of 0.
    Survey({{1, 1, 5}, {1, 1, 5}, {1, 2, 1}, {1, 2, 9}, {2, 1, 4}, {2, 1, 6}, {2, 2, 3}, {2, 2, 7}});
    SignificanceThresholds()[4][3] = 0.0;
    ResultTable& t = OpenMeans(1, false, 0x100);
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++)
        {
            SCOPED_TRACE(i * 10 + j);
            EXPECT_EQ(t.ShownValues[i][j], 5.0);
            EXPECT_EQ(t.CellMarks[i][j], 0u);
        }
}

TEST_F(MeansTableTest, EmptyCellMakesTheAnalysisImpossible)
{
    ReferenceSurvey();
    // Cell a2/b1 has a pair but no value, and that is enough to refuse every effect, even those
    // within row a1, whose cells both have values.
    OpenMeans(1, false, 0x400 | 0x200);
    EXPECT_EQ(CurrentResult()->Statistics()[5], -1.0);
    EXPECT_EQ(Notes(), "Les valeurs du tableau sont les moyennes de la variable V pour chaque couple de citations.\r\n\r\n"
                       "Certaines cases ont une effectif nul. L'analyse de la variance est impossible.\r\n");
    for (int e = 0; e < AnovaEffects; e++)
        ASSERT_FALSE(CurrentMeans()->Anova.Computed[static_cast<std::size_t>(e)]) << e;
}

TEST_F(MeansTableTest, ChiSquareOfAnEmptyCategorySaysWhyItIsLeftOut)
{
    // Nobody chooses a2, so its theoretical counts, row total times column total over the number
    // of pairs, are 0 and the chi2 would divide by them.
    Survey({{1, 1, 10}, {1, 2, 20}, {1, 1, 30}});
    ResultTable& t = OpenMeans(1, false, 0x10);
    // -1 marks the chi2 as not computed; the notes must then give the reason and no figure.
    ASSERT_EQ(t.Statistics()[0], -1.0);
    EXPECT_NE(Notes().find("Le chi2 n'est pas calculé : la modalité 'a2' n'a aucun effectif dans les observations "
                           "retenues, ses effectifs théoriques sont nuls.\r\n"),
              std::string::npos)
        << Notes();
    EXPECT_EQ(Notes().find("chi2 ="), std::string::npos) << Notes();
}

TEST_F(MeansTableTest, SingleDataRowEndsTheCommentWithNothingUndefined)
{
    Survey({{1, 1, 3}, {1, 2, 4}, {1, 2, 8}}, 1);
    // Every statistic is asked for at once, yet with one data row the notes must stop after their
    // first sentence.
    ResultTable& t = OpenMeans(2, false, 0x400 | 0x200 | 0x100 | 0x10);
    ASSERT_EQ(t.RowCount, 2);
    EXPECT_EQ(Notes(), "Les valeurs du tableau sont les écarts-types de la variable V pour chaque couple de citations.\r\n\r\n");
    const MeansRecord& m = *CurrentMeans();
    // The loops start at 0 because the places outside the displayed cells must hold finite numbers
    // too.
    for (int i = 0; i <= t.RowCount; i++)
        for (int j = 0; j <= t.ColumnCount; j++)
            ASSERT_TRUE(std::isfinite(t.ShownValues[i][j])) << i << "," << j;
    for (int e = 0; e < AnovaEffects; e++)
    {
        std::size_t k = static_cast<std::size_t>(e);
        ASSERT_TRUE(std::isfinite(m.Anova.F[k]) && std::isfinite(m.Anova.Confidence[k])) << e;
    }
    // With one row there is nothing to compare between rows, so both row effects are left out,
    // though their F and confidence stay finite.
    EXPECT_FALSE(m.Anova.Computed[1]);
    EXPECT_FALSE(m.Anova.Computed[7]);
}

TEST_F(MeansTableTest, SortsMoveTheWorkGridsWithTheirRows)
{
    BalancedSurvey();
    ResultTable& t = OpenMeans(1);
    SortRowsByColumn(1, 2);
    EXPECT_EQ(Utf8(t.RowLabels[1]), "a2");
    EXPECT_EQ(Utf8(t.RowLabels[3]), "TOTAL");
    // RowOrder gives the original category at each position, so the first row is now category 2.
    // The total is not sorted and stays last.
    EXPECT_EQ(t.RowOrder[1], 2);
    EXPECT_EQ(t.RowOrder[2], 1);
    // The cells are worked out again from the sums and counts. Had those grids not moved with the
    // labels, row 1 would show the means of a1 under the label a2.
    ComputeResultTable();
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"3,00", "11,00", "7,00"}));
    SortColumnsByRow(1, 1);
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "b2");
    ComputeResultTable();
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"11,00", "3,00", "7,00"}));
    // Sorting by row 1 moves whole columns, so the means of a1 change places too, from 2 and 6 to
    // 6 and 2.
    EXPECT_EQ(Texts(2), (std::vector<std::string>{"6,00", "2,00", "4,00"}));
}

TEST_F(MeansTableTest, CriteriaAndRefusedQuestions)
{
    BalancedSurvey();
    QuestionChoice& choice = ChosenQuestions();
    choice.MeansRowQuestion = a;
    choice.MeansColumnQuestion = b;
    choice.CriteriaList = {v, a};
    // The list holds two questions but the count limits it to the first, so a is not a criterion
    // although it is listed.
    choice.CriteriaCount = 1;
    EXPECT_EQ(IsCriterionQuestion(v), 1);
    EXPECT_EQ(IsCriterionQuestion(a), 0);
    // No question has this number, so the creation must refuse and leave no means record behind.
    choice.MeansColumnQuestion = 99;
    EXPECT_EQ(CreateMeansTable(), 0);
    EXPECT_EQ(CurrentMeans(), nullptr);
}

TEST_F(MeansTableTest, DeletedAndMergedElementsTakeTheirWorkGridsAlong)
{
    // a1: 1 3 | 5 7; a2: 2 4 | 10 12; a3: 6 8 | 20 22.
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3", .categoryCount = 3});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1;b2", .categoryCount = 2});
    v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1, .numberKind = 4});
    Open();
    // Indexed by row, column, then the two values of the cell; the codes appended add 1 because
    // categories count from 1.
    const double values[3][2][2] = {{{1, 3}, {5, 7}}, {{2, 4}, {10, 12}}, {{6, 8}, {20, 22}}};
    for (unsigned char i = 0; i < 3; i++)
        for (unsigned char j = 0; j < 2; j++)
            for (double value : values[i][j])
                Append({{static_cast<unsigned char>(i + 1)}, {static_cast<unsigned char>(j + 1)}, Number(value)});
    struct Case
    {
        bool merge;
        int axis;
        std::vector<int> elements;
        std::vector<std::vector<std::string>> rows;
    };
    // Totals are worked out again from what is left: without row a1, column b1 gives (2 + 4 + 6 +
    // 8) / 4 = 5. A merge keeps the totals and pools the values, so a1 and a2 give (1 + 3 + 2 + 4)
    // / 4 = 2,50. When one data column is left, it equals the total column.
    const Case cases[] = {
        {false, SelectionRows, {1}, {{"3,00", "11,00", "7,00"}, {"7,00", "21,00", "14,00"}, {"5,00", "16,00", "10,50"}}},
        {false, SelectionColumns, {1}, {{"6,00", "6,00"}, {"11,00", "11,00"}, {"21,00", "21,00"}, {"12,67", "12,67"}}},
        {true, SelectionRows, {1, 2}, {{"2,50", "8,50", "5,50"}, {"7,00", "21,00", "14,00"}, {"4,00", "12,67", "8,33"}}},
        {true, SelectionColumns, {1, 2}, {{"4,00", "4,00"}, {"7,00", "7,00"}, {"14,00", "14,00"}, {"8,33", "8,33"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.merge) + " " + std::to_string(c.axis));
        // A new table for each case, since deleting and merging change the one they work on.
        ResultTable& t = OpenMeans(1);
        t.SelectionAxis = c.axis;
        // Marks are indexed like the rows or columns of the chosen axis, from 1 for the first data
        // element.
        for (int element : c.elements)
            t.SelectionMarks[static_cast<std::size_t>(element)] = 1;
        ASSERT_EQ(c.merge ? MergeSelection() : DeleteSelection(), 1);
        ASSERT_EQ(t.RowCount, static_cast<int>(c.rows.size()));
        for (int i = 1; i <= t.RowCount; i++)
            EXPECT_EQ(Texts(i), c.rows[static_cast<std::size_t>(i - 1)]) << "row " << i;
    }
    // The last case merged the columns, and its table is still the current one.
    EXPECT_EQ(Utf8(CurrentResult()->ColumnHeaders[1]), "b1 + b2");
}

TEST_F(MeansTableTest, AConfidenceJustBelowOneNeverReadsAHundred)
{
    BalancedSurvey();
    // The number of decimals is a shared setting, put back after the loop.
    const int savedDecimals = Display().numberDecimals;
    struct Case
    {
        int decimals;
        const char* written;
    };
    // 99.99 % rounded to one decimal would read 100,0 %.
    for (const Case& c : {Case{2, "1-p = 99,99%)"}, Case{1, "1-p = >99,9%)"}, Case{0, "1-p = >99%)"}})
    {
        SCOPED_TRACE(c.decimals);
        Display().numberDecimals = c.decimals;
        ResultTable& t = OpenMeans(1, false, 0x400);
        ASSERT_TRUE(CurrentMeans()->Anova.Computed[13]);
        // The confidence is put in after the computation and the notes alone are written again;
        // recomputing the table would replace it. At two decimals 0.9999 is written exactly, at
        // fewer it would round up to 100, so a cut value with ">" is written.
        CurrentMeans()->Anova.Confidence[13] = 0.9999;
        t.Notes.clear();
        MeansTableComment();
        const std::string notes = Notes();
        const std::size_t interaction = notes.find("   - L'interaction de 'A' et 'B' ");
        ASSERT_NE(interaction, std::string::npos) << notes;
        // Cut down to its own line, so that a 100 elsewhere in the notes does not count.
        const std::string line = notes.substr(interaction, notes.find("\r\n", interaction) - interaction);
        EXPECT_NE(line.find(c.written), std::string::npos) << line;
        EXPECT_EQ(line.find("100"), std::string::npos) << line;
    }
    Display().numberDecimals = savedDecimals;
}

TEST_F(MeansTableTest, ASingleDataColumnEndsTheCommentToo)
{
    a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2", .categoryCount = 2});
    b = AddQuestion({.type = 1, .name = "B", .categories = "b1", .categoryCount = 1});
    v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1, .numberKind = 4});
    Open();
    for (const Pair& p : std::vector<Pair>{{1, 1, 3}, {2, 1, 4}, {2, 1, 8}})
        Append({{p.a}, {p.b}, Number(p.v)});
    ResultTable& t = OpenMeans(1, false, 0x400 | 0x200 | 0x100 | 0x10);
    // Column b1 and the total: with no second column to compare, the notes stop after their first
    // sentence as they do for a single row.
    ASSERT_EQ(t.ColumnCount, 2);
    EXPECT_EQ(Notes(), "Les valeurs du tableau sont les moyennes de la variable V pour chaque couple de citations.\r\n\r\n");
    for (int i = 0; i <= t.RowCount; i++)
        for (int j = 0; j <= t.ColumnCount; j++)
            ASSERT_TRUE(std::isfinite(t.ShownValues[i][j])) << i << "," << j;
    // Statistics that could not be computed must also hold finite numbers, not the result of a
    // division by zero.
    for (double s : t.Statistics())
        ASSERT_TRUE(std::isfinite(s));
}
