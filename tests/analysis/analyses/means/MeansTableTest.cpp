#include "tests/analysis/analyses/means/MeansFixture.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/analyses/means/MeansComputation.h"
#include "analysis/analyses/means/MeansLayout.h"
#include "analysis/analyses/means/MeansTexts.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "platform/win/MessageBox.h"

#include <array>
#include <cmath>
#include <limits>

using namespace quorin;

namespace
{

constexpr double NA = std::numeric_limits<double>::quiet_NaN();

void ExpectRelative(double actual, double expected, const char* what)
{
    SCOPED_TRACE(what);
    if (expected == 0.0)
        EXPECT_NEAR(actual, 0.0, 1e-12);
    else
        EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-9);
}

} // namespace

class MeansTableTest : public MeansFixture
{
protected:
    // G (c1, c2, c3; 0 no answer) by the numeric criteria V1 and V2.
    struct Observation
    {
        unsigned char g;
        double v1;
        double v2;
    };
    void Survey(const std::vector<Observation>& rows, int categories = 3)
    {
        g = AddQuestion({.type = 1, .name = "G", .categories = "c1;c2;c3;c4", .categoryCount = categories});
        v1 = AddQuestion({.type = 4, .name = "V1", .categoryCount = 1});
        v2 = AddQuestion({.type = 4, .name = "V2", .categoryCount = 1});
        Open();
        for (const Observation& o : rows)
            Append({{o.g}, Number(o.v1), Number(o.v2)});
    }
    // The fixed data set of the R references below.
    void ReferenceSurvey()
    {
        Survey({{1, 4, 10}, {1, 6, NA}, {1, 5, 12}, {2, 8, 15}, {2, 9, 11}, {2, 7, 14}, {2, 10, NA}, {3, 3, 9}, {3, 2, 8},
                {0, 6, 13}});
    }
    ResultTable& Build(int content = ShowMeans, int tests = 0, std::vector<int> criteria = {})
    {
        QuestionChoice& chosen = ChosenQuestions();
        chosen.MeansRowQuestion = g;
        chosen.CriteriaList = criteria.empty() ? std::vector<int>{v1, v2} : criteria;
        chosen.CriteriaCount = static_cast<int>(chosen.CriteriaList.size());
        EXPECT_EQ(BuildCategoryMeansTable(), 1);
        ResultTable* t = CurrentResult();
        EXPECT_NE(t, nullptr);
        t->CellContentMode() = content;
        t->StatisticsFlags() = tests;
        ComputeResultTable();
        UpdateResultTitles();
        return *t;
    }
    std::string Cell(int r, int c) { return Utf8(FormatResultCell(r, c)); }
    // G (a, b) by V1 under the weight W: rows of category, value, weight.
    ResultTable& WeightedMeans(const std::vector<std::array<double, 3>>& rows)
    {
        g = AddQuestion({.type = 1, .name = "G", .categories = "a;b", .categoryCount = 2});
        v1 = AddQuestion({.type = 4, .name = "V1", .categoryCount = 1});
        const int w = AddQuestion({.type = 4, .name = "W", .categoryCount = 1});
        Open();
        for (const auto& r : rows)
            Append({{static_cast<unsigned char>(r[0])}, Number(r[1]), Number(r[2])});
        doc.weightingOn = true;
        doc.weightQuestion = w;
        doc.selection.countsValid = false;
        return Build(ShowMeans, 0, {v1});
    }

    int g = -1, v1 = -1, v2 = -1;
};

TEST_F(MeansTableTest, AnalysisOfVarianceAgreesWithR)
{
    ReferenceSurvey();
    ResultTable& t = Build();
    ASSERT_EQ(t.RowCount, 5) << "non-response, three categories, total";
    ASSERT_EQ(t.ColumnCount, 2);
    CategoryMeansRecord* m = CurrentCategoryMeans();
    ASSERT_NE(m, nullptr);
    struct Case
    {
        int column;
        double inter, intra, F;
        int df1, df2;
        double exact;
    };
    // R: g <- factor(c(1,1,1,2,2,2,2,3,3,0)); v1 <- c(4,6,5,8,9,7,10,3,2,6);
    //    v2 <- c(10,NA,12,15,11,14,NA,9,8,13); a <- anova(lm(v ~ g));
    //    a$`Mean Sq`, a$`F value`, a$Df, pf(a$`F value`[1], a$Df[1], a$Df[2])
    const Case cases[] = {
        {1, 17.5, 1.2500000000000009, 13.999999999999989, 3, 6, 0.99593309715094958},
        {2, 10.27777777777778, 2.7916666666666696, 3.681592039800992, 3, 4, 0.87986362165773579},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.column);
        const MeansVariance& v = m->variance[static_cast<std::size_t>(k.column)];
        ExpectRelative(v.inter, k.inter, "V_inter");
        ExpectRelative(v.intra, k.intra, "V_intra");
        ExpectRelative(v.F, k.F, "F");
        // 1 - p by the program's Wilson-Hilferty form: near R's exact value, not equal to it.
        EXPECT_DOUBLE_EQ(v.confidence, FisherCDF(v.F, k.df1, k.df2));
        EXPECT_NEAR(v.confidence, k.exact, 0.02);
    }
    EXPECT_EQ(m->counts.stats[EmptyCellMarker], 0.0);
}

TEST_F(MeansTableTest, MeansAndDeviationsAgreeWithR)
{
    ReferenceSurvey();
    struct Case
    {
        int content;
        int column;
        std::vector<double> rows; // non-response, c1, c2, c3, total
    };
    // R: tapply(v, g, mean, na.rm = TRUE), mean(v, na.rm = TRUE); the same with sd
    // (a cell of one observation has the deviation 0 here, NA in R).
    const Case cases[] = {
        {ShowMeans, 1, {6, 5, 8.5, 2.5, 6}},
        {ShowMeans, 2, {13, 11, 13.333333333333334, 8.5, 11.5}},
        {ShowDeviations, 1, {0, 1, 1.2909944487358056, 0.70710678118654757, 2.5819888974716112}},
        {ShowDeviations, 2, {0, 1.4142135623730951, 2.0816659994661326, 0.70710678118654757, 2.4494897427831779}},
        {ShowCounts, 2, {1, 2, 3, 2, 8}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.content * 10 + k.column);
        ResultTable& t = Build(k.content);
        ASSERT_EQ(t.RowCount, static_cast<int>(k.rows.size()));
        for (int r = 1; r <= t.RowCount; r++)
            ExpectRelative(t.ShownValues[r][k.column], k.rows[static_cast<std::size_t>(r - 1)], "cell");
    }
}

TEST_F(MeansTableTest, TwoCategoriesOfTheIssueAndTheRowsOfAnAnsweredQuestion)
{
    Survey({{1, 1, 1}, {1, 3, 1}, {1, 5, 1}, {2, 5, 1}, {2, 7, 1}, {2, 9, 1}}, 2);
    ResultTable& t = Build(ShowMeans, 0, {v1});
    // Every observation answered: no "Non réponse" row, category 1 is row 1.
    ASSERT_EQ(t.RowCount, 3);
    EXPECT_EQ(Cell(1, 0), "c1");
    EXPECT_EQ(Cell(3, 0), "TOTAL");
    EXPECT_EQ(t.RowOrder[0], -1);
    EXPECT_EQ(t.RowOrder[1], 1);
    const MeansVariance& v = CurrentCategoryMeans()->variance[1];
    // R: v <- c(1,3,5,5,7,9); anova(lm(v ~ factor(c(1,1,1,2,2,2)))): 24, 4, F = 6 on 1 and 4 df.
    ExpectRelative(v.inter, 23.999999999999986, "V_inter");
    ExpectRelative(v.intra, 3.9999999999999973, "V_intra");
    ExpectRelative(v.F, 6.0000000000000009, "F");
    // R: pf(6, 1, 4) = 0.92951600308978, the exact value; the program's form differs by design.
    EXPECT_NEAR(v.confidence, 0.929670, 5e-7);
    EXPECT_GT(std::fabs(v.confidence - 0.92951600308978), 1e-4);
}

TEST_F(MeansTableTest, DegenerateCriteriaGiveZerosAndEmptyCellsTheMarker)
{
    // Every observation in c1: df_inter 0, and c2's row is empty.
    Survey({{1, 1, 2}, {1, 2, 4}, {1, 4, 8}}, 2);
    ResultTable& t = Build(ShowMeans, MarkDiscriminatingCriteria | WriteFisherResults);
    CategoryMeansRecord* m = CurrentCategoryMeans();
    ASSERT_NE(m, nullptr);
    for (int c = 1; c <= 2; c++)
    {
        const MeansVariance& v = m->variance[static_cast<std::size_t>(c)];
        EXPECT_EQ(v.inter, 0.0);
        EXPECT_EQ(v.intra, 0.0);
        EXPECT_EQ(v.F, 0.0);
        EXPECT_EQ(v.confidence, 0.0);
        EXPECT_EQ(t.CellMarks[0][c], 0u) << "never marked";
    }
    // The empty c2 row makes the principal components impossible.
    EXPECT_EQ(m->counts.stats[EmptyCellMarker], -1.0);
    EXPECT_EQ(Cell(2, 1), "-");
    EXPECT_EQ(CompareMeansCells(2, 3, 1, 1, nullptr), -1) << "an empty cell is not tested";
    platform::ClearMessageBoxLog();
    EXPECT_EQ(ComputeMeansPca(), 0);
    const std::vector<platform::MessageBoxRecord> boxes = platform::GetMessageBoxLog();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(Utf8(boxes.back().text), "Supprimez les lignes ou colonnes ayant des cases vides avant de lancer l'ACP.");
    EXPECT_NE(Utf8(t.Notes).find("Aucun critère ne permet de discriminer les catégories."), std::string::npos);
    EXPECT_NE(Utf8(t.Notes).find("V1 : V_inter = 0,00, V_intra = 0,00, F = 0,00, 1-p = 0,00%"), std::string::npos);
}

TEST_F(MeansTableTest, StudentMarksCompareEachCategoryWithTheWholeSample)
{
    ReferenceSurvey();
    ResultTable& t = Build(ShowMeans, MarkDifferentMeans | MarkDiscriminatingCriteria);
    // R: a <- v1[g == 2]; va <- mean((a - mean(a))^2); vb <- mean((v1 - mean(v1))^2)
    //    abs(mean(a) - mean(v1)) / sqrt(va / 4 + vb / 10) = 2.6171196129510683 on 12 df
    //    (variances with the divisor n; t.test(var.equal = TRUE) pools them and differs).
    ASSERT_EQ(CompareMeansCells(3, t.RowCount, 1, 1, nullptr), 1);
    ExpectRelative(LastMeansT(), 2.6171196129510683, "t");
    EXPECT_DOUBLE_EQ(LastMeansConfidence(), StudentConfidence(LastMeansT(), 12));
    // R: pf(t^2, 1, 12) = 0.97749582671366042, the exact confidence.
    EXPECT_NEAR(LastMeansConfidence(), 0.97749582671366042, 0.005);
    EXPECT_EQ(t.CellMarks[3][1], static_cast<std::uint32_t>(MarkFramed | MarkAbove));
    // c3's 2.5 lies below the sample's 6.
    EXPECT_EQ(t.CellMarks[4][1] & MarkBelow, static_cast<std::uint32_t>(MarkBelow));
    EXPECT_EQ(t.CellMarks[0][1], DiscriminatingCriterion) << "F = 14 on 3 and 6 df";
    EXPECT_EQ(t.CellMarks[0][2], 0u) << "F = 3.68 on 3 and 4 df";
    const std::string notes = Utf8(t.Notes);
    EXPECT_NE(notes.find("Les noms des critères discriminants sont encadrés."), std::string::npos);
    EXPECT_NE(notes.find("(test t) de l'ensemble de l'échantillon (au risque de 95%)."), std::string::npos);
}

TEST_F(MeansTableTest, AMultipleRowQuestionCountsEveryCitation)
{
    const int m = AddQuestion({.type = 2, .name = "M", .categories = "a;b;c", .categoryCount = 3, .maxAnswers = 2});
    const int v = AddQuestion({.type = 4, .name = "V", .categoryCount = 1});
    Open();
    Append({{1, 2}, Number(10)});
    Append({{2, 0}, Number(20)});
    Append({{0, 0}, Number(30)});
    g = m;
    ResultTable& t = Build(ShowCounts, 0, {v});
    ASSERT_EQ(t.RowCount, 5);
    EXPECT_EQ(Cell(1, 1), "1") << "the observation citing none, once";
    EXPECT_EQ(Cell(2, 1), "1");
    EXPECT_EQ(Cell(3, 1), "2") << "b cited twice";
    EXPECT_EQ(Cell(4, 1), "0");
    t.CellContentMode() = ShowMeans;
    ComputeResultTable();
    EXPECT_EQ(Cell(3, 1), "15,00");
    EXPECT_EQ(Cell(4, 1), "-");
}

TEST_F(MeansTableTest, DroppingEmptyCategoriesLeavesAtLeastTwoRows)
{
    struct Case
    {
        std::vector<Observation> rows;
        int expectedRows;
    };
    const Case cases[] = {
        // c2, c3 and c4 empty, the non-response row too: c1 and the total stay.
        {{{1, 1, 1}, {1, 2, 2}}, 2},
        // c2 and c4 empty: c1, c3 and the total.
        {{{1, 1, 1}, {3, 2, 2}}, 3},
    };
    Tabulation().options.removeEmpty = true;
    for (const Case& k : cases)
    {
        SetUp();
        Tabulation().options.removeEmpty = true;
        Survey(k.rows, 4);
        ResultTable& t = Build(ShowMeans, 0, {v1});
        EXPECT_EQ(t.RowCount, k.expectedRows);
        EXPECT_EQ(Cell(t.RowCount, 0), "TOTAL");
        TearDown();
    }
    Tabulation().options.removeEmpty = false;
}

TEST_F(MeansTableTest, CellTextsByContent)
{
    Survey({{1, 2, -1}, {1, 4, 1}, {2, 6, 0}}, 2);
    struct Case
    {
        int content;
        int displayFlags;
        std::vector<std::string> firstRow; // c1: V1, V2
    };
    const Case cases[] = {
        {ShowMeans, 0, {"3,00", "0,00"}},
        {ShowCounts, MeansMeanInBrackets, {"2 (3 )", "2 (0 )"}},
        {ShowSums, 0, {"6,00", "0,00"}},
        // V2's column sums to 0: its shares are not defined.
        {ShowShares, 0, {"50,00%", "-"}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.content);
        ResultTable& t = Build(k.content);
        t.DisplayFlags() = k.displayFlags;
        ComputeResultTable();
        EXPECT_EQ((std::vector<std::string>{Cell(1, 1), Cell(1, 2)}), k.firstRow);
    }
    EXPECT_EQ(Utf8(CurrentResult()->Title), "Tableau de moyennes de G\r\nCritères évalués : V1, V2.");
}

TEST_F(MeansTableTest, AWeightOfTwoCountsAsTheObservationTwice)
{
    ResultTable& t = WeightedMeans({{1, 1, 2}, {1, 3, 1}, {1, 5, 1}, {2, 5, 2}, {2, 7, 1}, {2, 9, 1}});
    ASSERT_EQ(t.RowCount, 3);
    const MeansVariance& v = CurrentCategoryMeans()->variance[1];
    // R: v <- c(1,1,3,5,5,5,7,9); g <- factor(c(1,1,1,1,2,2,2,2)); anova(lm(v ~ g)):
    //    Mean Sq 32 and 3.6666666666666674, F 8.7272727272727302 on 1 and 6 df;
    //    tapply(v, g, mean) 2.5, 6.5; tapply(v, g, sd) 1.9148542155126762 each.
    ExpectRelative(v.inter, 32.000000000000014, "V_inter");
    ExpectRelative(v.intra, 3.6666666666666674, "V_intra");
    ExpectRelative(v.F, 8.7272727272727302, "F");
    EXPECT_DOUBLE_EQ(v.confidence, FisherCDF(v.F, 1, 6));
    ExpectRelative(t.ShownValues[1][1], 2.5, "mean of a");
    ExpectRelative(t.ShownValues[2][1], 6.5, "mean of b");
    t.CellContentMode() = ShowDeviations;
    ComputeResultTable();
    ExpectRelative(t.ShownValues[1][1], 1.9148542155126762, "deviation of a");
    doc.weightingOn = false;
}

// Weights that add up to 8.6: the degrees of freedom within take the total
// weight as it is (8.6 - 2), not its integer part (8 - 2, F 7.513). R:
//   v <- c(1,3,5,5,7,9,4); g <- factor(c(1,1,1,2,2,2,1)); w <- c(1.5,0.5,2.2,1.2,0.7,1.9,0.6)
//   a <- anova(lm(v ~ g, weights = w)); ssw <- a$`Sum Sq`[2]
//   a$`Sum Sq`[1], ssw / (sum(w) - 2), a$`Sum Sq`[1] / (ssw / (sum(w) - 2))
TEST_F(MeansTableTest, ANonIntegerTotalWeightGivesItsOwnDegreesOfFreedom)
{
    ResultTable& t =
        WeightedMeans({{1, 1, 1.5}, {1, 3, 0.5}, {1, 5, 2.2}, {2, 5, 1.2}, {2, 7, 0.7}, {2, 9, 1.9}, {1, 4, 0.6}});
    ASSERT_EQ(t.RowCount, 3);
    const MeansVariance& v = CurrentCategoryMeans()->variance[1];
    ExpectRelative(v.inter, 33.1212158302733286, "V_inter");
    ExpectRelative(v.intra, 4.0077086656034009, "V_intra");
    ExpectRelative(v.F, 8.2643771276439821, "F");
    EXPECT_DOUBLE_EQ(v.confidence, FisherCDF(v.F, 1, 8.6 - 2));
    ExpectRelative(t.ShownValues[1][1], 3.4166666666666665, "weighted mean of a");
    ExpectRelative(t.ShownValues[2][1], 7.3684210526315788, "weighted mean of b");
    doc.weightingOn = false;
}

TEST_F(MeansTableTest, AScaleCriterionIsMeasuredByItsCategoryNumbers)
{
    g = AddQuestion({.type = 1, .name = "G", .categories = "a;b", .categoryCount = 2});
    const int scale = AddQuestion({.type = 5, .name = "S", .categories = "1;2;3;4", .categoryCount = 4});
    Open();
    // a: 1, 3 and no answer; b: 4, 4.
    const unsigned char rows[][2] = {{1, 1}, {1, 3}, {1, 0}, {2, 4}, {2, 4}};
    for (const auto& r : rows)
        Append({{r[0]}, {r[1]}});
    ResultTable& t = Build(ShowMeans, 0, {scale});
    ASSERT_EQ(t.RowCount, 3);
    EXPECT_EQ(Cell(1, 1), "2,00");
    EXPECT_EQ(Cell(2, 1), "4,00");
    EXPECT_EQ(Cell(3, 1), "3,00") << "1, 3, 4 and 4";
    t.CellContentMode() = ShowCounts;
    ComputeResultTable();
    EXPECT_EQ(Cell(1, 1), "2") << "the non-response left out";
}
