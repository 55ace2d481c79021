/*
 * Checks the French notes, titles and statistics written for a flat table: scale notations, the
 * chi-square test against reference shares, warnings, weighting and the comparison of two rows. A
 * test builds a small survey, lays out a table, often overwrites its counts, then computes it and
 * reads the text back. That order matters, since the percentages and tests have to come from the
 * overwritten counts. Texts are converted to UTF-8 before they are compared with literals.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/tabulation/tables/FlatComment.h"
#include "analysis/tabulation/tables/FlatTable.h"
#include "analysis/tabulation/tables/RowShares.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/que/QuestionnaireRecords.h"

#include <cmath>

using namespace quorin;

class FlatCommentTest : public TabulationFixture
{
protected:
    // One observation per category; the counts are then set in the table.
    int Categories(int n, int type = 1)
    {
        std::string labels;
        for (int k = 1; k <= n; k++)
            labels += "c" + std::to_string(k) + ";";
        // Kept in the fixture because AddQuestion takes a plain character pointer, which must not
        // end with this function.
        labelText = labels;
        int q = AddQuestion({.type = type, .categories = labelText.c_str(), .categoryCount = n});
        Open();
        for (int k = 1; k <= n; k++)
            Append({{static_cast<unsigned char>(k)}});
        return q;
    }

    // The flat table with these counts and reference shares, tested.
    ResultTable& Tested(int q, const std::vector<double>& counts, const std::vector<int>& shares)
    {
        // Counts and shares are written after the layout and before the computation. The shares
        // are tenths of a percent and should add up to 1000, one per count.
        ResultTable& t = NewResultTable(1);
        t.Source = QuestionCounts(q);
        t.StatisticsFlags() |= 0x10 | 0x20;
        BuildResultLayout();
        for (std::size_t i = 0; i < counts.size(); i++)
        {
            t.Cells[static_cast<int>(i) + 1][1] = counts[i];
            RowShares()[i + 1] = shares[i];
        }
        ComputeResultTable();
        ResetResultNotes();
        UpdateResultTitles();
        return t;
    }

    std::string Notes() const { return Utf8(CurrentResult()->Notes); }
    std::string labelText;
};

// Values that follow one another are summed up by their two ends; others, such as 0, 5 and 10, are
// listed one by one.
TEST_F(FlatCommentTest, ScaleNotationOfConsecutiveAndOtherValues)
{
    int q = AddQuestion({.type = 5, .name = "E", .categories = "Nul;Bof;Moyen;Bien;Top", .categoryCount = 5});
    Open();
    EXPECT_EQ(Utf8(ScaleNotationText(q)), "Les paramètres sont établis sur une notation de 1 (Nul) à 5 (Top).");
    int r = AddQuestion({.type = 5, .name = "F", .categories = "Bas;Milieu;Haut", .categoryCount = 3});
    doc.Question(r).Ponderations[1] = 0;
    doc.Question(r).Ponderations[2] = 5;
    doc.Question(r).Ponderations[3] = 10;
    EXPECT_EQ(Utf8(ScaleNotationText(r)), "Les paramètres sont établis sur la notation : Bas (0), Milieu (5), Haut (10).");
    // Questions with the same notation share one sentence without names; differing ones get a line
    // each, headed by the question's name.
    EXPECT_EQ(ScaleNotationOfQuestions({q, q}), ScaleNotationText(q));
    EXPECT_EQ(Utf8(ScaleNotationOfQuestions({q, r})),
              "E : " + Utf8(ScaleNotationText(q)) + "\r\nF : " + Utf8(ScaleNotationText(r)));
    // A single question counts as a scale only while the list switch says so.
    int s = AddQuestion({.type = 1, .name = "G", .categories = "Nul;Bof;Moyen;Bien;Top", .categoryCount = 5});
    // The switch is global, so its value is restored at the end for the tests that follow.
    const bool kept = ListSwitches().scaleAsSingle;
    for (bool asScale : {false, true})
    {
        SCOPED_TRACE(asScale);
        ListSwitches().scaleAsSingle = asScale;
        // One question that is not a scale is enough to empty the whole text. When it does count
        // as one, its notation equals that of q and a single sentence remains.
        EXPECT_EQ(ScaleNotationOfQuestions({q, s}), asScale ? ScaleNotationText(q) : std::string());
    }
    ListSwitches().scaleAsSingle = kept;
}

// The warning depends on the share of rows with a small expected count: one row in four (25%) and
// five in twenty (25%) warn, three in twenty (15%) do not.
TEST_F(FlatCommentTest, SmallExpectedCountsWarnAboveAFifthOfTheRows)
{
    struct Case
    {
        int rows;
        std::vector<int> shares;
        bool warned;
    };
    // The last element makes up the difference to 1000: 3 x 4 + 16 x 58 + 60, and 5 x 4 + 14 x 65
    // + 70.
    std::vector<int> three(20, 58), five(20, 65);
    three[0] = three[1] = three[2] = 4;
    three[19] = 60;
    for (int i = 0; i < 5; i++)
        five[static_cast<std::size_t>(i)] = 4;
    five[19] = 70;
    const Case cases[] = {
        {4, {40, 320, 320, 320}, true},
        {20, three, false},
        {20, five, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rows);
        // Each case needs an empty document, because Categories adds a question and opens the
        // survey again.
        TearDown();
        SetUp();
        int q = Categories(c.rows);
        // The totals are chosen so that the small shares expect 4 answers: 4.0% of 100 and 0.4% of
        // 1000.
        double total = c.rows == 4 ? 100.0 : 1000.0;
        std::vector<double> counts(static_cast<std::size_t>(c.rows), 0.0);
        counts[0] = total; // far from every share: a positive chi-square
        Tested(q, counts, c.shares);
        EXPECT_EQ(Notes().find("Attention") != std::string::npos, c.warned) << Notes();
    }
}

TEST_F(FlatCommentTest, ChiSquareSentenceWithTheReferenceDistribution)
{
    int q = Categories(4);
    // Each row expects 25 of the 100 answers, so chi2 = 15 x 15 / 25 + 0 + 15 x 15 / 25 + 0 = 18,
    // with 4 - 1 = 3 degrees.
    Tested(q, {40, 25, 10, 25}, {250, 250, 250, 250});
    std::string notes = Notes();
    EXPECT_NE(notes.find("La différence avec la répartition de référence est très significative. chi2 = 18,00, ddl = 3, 1-p = "),
              std::string::npos) << notes;
    // The probability is about 99.96% and must not be rounded up to certainty.
    EXPECT_EQ(notes.find("1-p = 100,00%"), std::string::npos) << notes;
    EXPECT_NE(notes.find("\r\nLe Chi2 est calculé avec la répartition théorique suivante : c1 (25,0%), c2 (25,0%), c3 (25,0%), c4 (25,0%)."), std::string::npos)
        << notes;
}

TEST_F(FlatCommentTest, ShortNotesKeepTheColumnAndBaseNotesOnly)
{
    int q = Categories(3);
    Tabulation().notesSetting = 1;
    ResultTable& t = NewResultTable(1);
    t.Source = QuestionCounts(q);
    t.StatisticsFlags() |= 0x10;
    t.Cumulate() = 1;
    t.PercentageBase() = 1;
    BuildResultLayout();
    t.Cells[1][1] = 5; // 7 citations for 3 observations
    ComputeResultTable();
    UpdateResultTitles();
    // The whole text is compared, so any further note would fail here. The base remains the 3
    // observations although the cells hold 7 citations.
    EXPECT_EQ(Notes(), "Les valeurs du tableau sont les effectifs et fréquences cumulés.\r\n"
                       "Le tableau est construit sur 3 observations.\r\n"
                       "Les pourcentages sont calculés par rapport au nombre de citations.\r\n");
    EXPECT_EQ(Utf8(t.Title), "Q\r\n\r\n");
}

TEST_F(FlatCommentTest, WeightingDropsTheBaseNotesAndAddsItsSentence)
{
    int q = AddQuestion({.type = 4, .name = "N", .categoryCount = 2, .numberKind = 4});
    int w = AddQuestion({.type = 4, .name = "POIDS", .categoryCount = 1, .numberKind = 4});
    Open();
    doc.Question(q).Classes[1] = 10;
    Append({Number(5), Number(1)});
    Append({Number(15), Number(2)});
    // This record stays out of the statistics: the maximum below is 15 and the mean rests on the
    // other two.
    Append({Number(32767), Number(1)});
    // Weighting is switched on before the counts are taken, so that the table is built on weighted
    // ones.
    doc.weightingOn = true;
    doc.weightQuestion = w;
    ResultTable& t = NewResultTable(1);
    t.Source = QuestionCounts(q);
    t.PercentageBase() = 1;
    t.StatisticsFlags() |= 4 | 8;
    BuildResultLayout();
    // Emptying this cell leaves the statistics alone: they still include the value 5, so they come
    // from the records and not from the cells.
    t.Cells[1][1] = 0;
    ComputeResultTable();
    UpdateResultTitles();
    std::string notes = Notes();
    EXPECT_EQ(notes.find("construit sur"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("ne sont plus valides"), std::string::npos) << notes;
    EXPECT_NE(notes.find("Les valeurs sont pondérées par la variable 'POIDS'."), std::string::npos) << notes;
    // Weighted mean of 5 (1) and 15 (2).
    EXPECT_NE(Utf8(t.StatisticsText).find("Moyenne = 11,67"), std::string::npos) << Utf8(t.StatisticsText);
    EXPECT_NE(Utf8(t.StatisticsText).find("Minimum = 5,00, Maximum = 15,00"), std::string::npos);
}

TEST_F(FlatCommentTest, ComparingTwoSelectedRows)
{
    int q = Categories(3);
    ResultTable& t = OpenFlat(q);
    // Each category has one answer, so the two frequencies are equal, the difference is zero and
    // the probability reads 0,00%.
    t.SelectionMarks[1] = 1;
    t.SelectionMarks[3] = 1;
    std::string text = Utf8(CompareSelectedRowsText());
    EXPECT_EQ(text, "La différence des fréquences entre 'c1' et 'c3' n'est pas significative (1-p = 0,00%)\r\n\r\n");
}

TEST_F(FlatCommentTest, ComparingTwoRowsOfAWeightedTableUsesTheTotalWeight)
{
    int q = AddQuestion({.type = 1, .name = "Q", .categories = "c1;c2;c3", .categoryCount = 3});
    int w = AddQuestion({.type = 4, .name = "POIDS", .categoryCount = 1, .numberKind = 4});
    Open();
    Append({{1}, Number(3.6)});
    Append({{2}, Number(0.5)});
    Append({{3}, Number(0.4)});
    doc.weightingOn = true;
    doc.weightQuestion = w;
    ResultTable& t = OpenFlat(q);
    // A total weight of 4.5, not truncated to 4.
    ASSERT_DOUBLE_EQ(t.ShownValues[t.RowCount][t.ColumnCount - 1], 4.5);
    t.SelectionMarks[1] = 1;
    t.SelectionMarks[2] = 1;
    double pa = 3.6 / 4.5, pb = 0.5 / 4.5;
    // Difference of two proportions over its standard error, with the total weight as the base:
    // 0.8 - 0.111 = 0.689, divided by 0.240.
    double z = (pa - pb) / std::sqrt((pa * (1 - pa) + pb * (1 - pb)) / 4.5);
    ASSERT_NEAR(z, 2.872, 1e-3);
    std::string text = Utf8(CompareSelectedRowsText());
    // P(|Z| <= 2.872) = 99.59 %; over a base of 4 it would read 99.32 %.
    EXPECT_NE(text.find("(1-p = 99,59%)"), std::string::npos) << text;
}
