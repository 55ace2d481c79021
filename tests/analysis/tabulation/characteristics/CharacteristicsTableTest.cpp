/*
 * Small surveys are appended answer by answer, tabulated by the real characteristics pass, and
 * compared with statistics worked out by hand and with the formatted cell text. A test adds its
 * questions, opens the document and appends observations, and only then calls Run. Run fills the
 * shared setup, runs the pass and computes the result table. Assertions read the raw cells, the
 * table's labels and notes, or the text of a cell by row and column. The setup and the buffers
 * live outside the fixture, so TearDown clears them after each test.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/Probability.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/significance/Significance.h"

#include <cmath>

using namespace quorin;

namespace
{

// A number field holding this value counts as unanswered: the tests expect it to be left out of
// means and of the number of values.
constexpr double MissingCode = 32767.0;

// One answer per question, in the order Survey adds them. A closed code of 0 means no answer.
struct Observation
{
    unsigned char x;
    unsigned char c;
    double n;
};

} // namespace

class CharacteristicsTableTest : public TabulationFixture
{
protected:
    // Row question X (x1 x2 x3), closed criterion C (c1 c2 c3), numeric N.
    void Survey(const std::vector<Observation>& rows)
    {
        // The questions must be added in the order in which the loop below appends the fields, and
        // before Open.
        x = AddQuestion({.type = 1, .name = "X", .categories = "x1;x2;x3", .categoryCount = 3});
        c = AddQuestion({.type = 1, .name = "C", .categories = "c1;c2;c3", .categoryCount = 3});
        n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 4});
        Open();
        for (const Observation& o : rows)
            Append({{o.x}, {o.c}, Number(o.n)});
    }

    // Row x1: c1 5, c2 3, c3 2; row x2: c1 9, c2 1; row x3 without a
    // criterion answer and without a value.
    void RankingSurvey()
    {
        std::vector<Observation> rows;
        auto add = [&](unsigned char xv, unsigned char cv, int times) {
            for (int k = 0; k < times; k++)
                rows.push_back({xv, cv, MissingCode});
        };
        add(1, 1, 5);
        add(1, 2, 3);
        add(1, 3, 2);
        add(2, 1, 9);
        add(2, 2, 1);
        // These two observations answer X but not C. They are part of the 22 shown for the whole
        // sample, yet give row x3 nothing to list.
        add(3, 0, 2);
        Survey(rows);
    }

    // Sets up the row question and criteria, counts, builds the table and returns the current
    // result, which a later Run computes anew. The check on the pass is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    ResultTable& Run(CharacteristicsOptions options, std::vector<int> criteria)
    {
        CharacteristicsSetup& setup = Characteristics();
        setup.RowQuestion = x;
        setup.Criteria = std::move(criteria);
        setup.options = options;
        EXPECT_EQ(RunCharacteristicsPass(), 1);
        // The limit is written again on the current record after the pass, so that the one asked
        // for is in force when the table is computed.
        CurrentCharacteristics()->options.MaxListed = options.MaxListed;
        ComputeResultTable();
        return *CurrentResult();
    }

    // Clears the option bits so that a test sets just those it is about; the other options keep
    // their defaults.
    static CharacteristicsOptions Plain()
    {
        CharacteristicsOptions o;
        o.optionWord = 0;
        return o;
    }

    std::string Cell(int row, int column) const { return Utf8(FormatResultCell(row, column)); }

    void TearDown() override
    {
        // Without this reset the next test would start with the criteria and buffers of this one.
        FreeCharacteristicsBuffers();
        Characteristics() = CharacteristicsSetup{};
        TabulationFixture::TearDown();
    }

    int x = 0, c = 0, n = 0;
};

TEST_F(CharacteristicsTableTest, NumericCriterionTestsTheRowMeanAgainstTheSample)
{
    Survey({{1, 1, 10}, {1, 1, 20}, {2, 1, 30}, {2, 1, 40}, {3, 1, MissingCode}});
    ResultTable& t = Run(Plain(), {n});
    // Three categories of X and the total make four rows.
    ASSERT_EQ(t.RowCount, 4) << "no non-response of X: its row goes";
    const CharacteristicsCell& row = CurrentCharacteristics()->cells[1][1];
    EXPECT_EQ(row.N - row.M, 2.0);
    EXPECT_EQ(row.S / (row.N - row.M), 15.0);
    // The means are 15 in the row and 25 in the sample, a gap of 10. The row's variance is 50 / 1
    // = 50 and the sample's 500 / 4 = 125. So 25 + 31.25 = 56.25, whose root is 7.5, and 10 / 7.5
    // = 1.3333.
    double tValue = 10.0 / std::sqrt(50.0 / 2.0 + 125.0 / 4.0);
    EXPECT_NEAR(tValue, 1.3333, 1e-4);
    // The sample of four values: N' = 5 selected less 1 missing.
    EXPECT_DOUBLE_EQ(row.NumericIndicator, -StudentConfidence(tValue, 4));
    // The sign is negative because the row mean is below the sample mean. The same value appears
    // further down as 74,69% after a minus.
    EXPECT_NEAR(row.NumericIndicator, -0.747, 0.001);
    EXPECT_EQ(Cell(1, 1), "2 Obs.\r\nm = 15,00");
    EXPECT_EQ(Cell(3, 1), "") << "a row whose values are all missing";
    EXPECT_EQ(Cell(4, 1), "4 Obs.\r\nm = 25,00");

    CharacteristicsOptions shown = Plain();
    shown.numericDisplay = 8 | 64 | 128;
    shown.closedDisplay = 4;
    shown.rankingMode = 1;
    Run(shown, {n});
    // 7,07 is the root of the variance 50, 30,00 is 10 + 20, and 30,0% is that sum out of the 100
    // of the whole sample.
    EXPECT_EQ(Cell(1, 1), "2 Obs. - (74,69%)\r\nm = 15,00\r\ne = 7,07, s = 30,00, p = 30,0%") << Cell(1, 1);
}

TEST_F(CharacteristicsTableTest, ComparisonOfFrequenciesTakesAWeightedRowBaseAsItIs)
{
    x = AddQuestion({.type = 1, .name = "X", .categories = "x1;x2", .categoryCount = 2});
    c = AddQuestion({.type = 1, .name = "C", .categories = "c1;c2", .categoryCount = 2});
    int w = AddQuestion({.type = 4, .name = "POIDS", .categoryCount = 1, .numberKind = 4});
    Open();
    Append({{1}, {1}, Number(1.5)});
    Append({{1}, {2}, Number(1)});
    Append({{2}, {1}, Number(1)});
    Append({{2}, {2}, Number(1)});
    // Weighting is switched on after the answers are in and before Run, so the pass counts with
    // it.
    doc.weightingOn = true;
    doc.weightQuestion = w;
    CharacteristicsOptions o = Plain();
    o.indicatorKind = 2;
    o.percentageBase = 2;
    o.closedDisplay = 4;
    Run(o, {c});
    const CharacteristicsCell& base = CurrentCharacteristics()->cells[1][0];
    ASSERT_EQ(base.Base, 2.5) << "x1 weighs 1.5 + 1";
    // The frequencies compared are 1 / 2.5 = 0.4 and 2 / 4 = 0.5, which gives the 0.1 below; each
    // variance is divided by its own base, 2.5 and 4.
    const CharacteristicsCell& cell = CurrentCharacteristics()->cells[1][1];
    // c1 once in x1 (over 2.5), twice in the 4 observations.
    EXPECT_DOUBLE_EQ(cell.Indicator[1], 0.1 / std::sqrt(0.4 * 0.6 / 2.5 + 0.5 * 0.5 / 4.0));
}

TEST_F(CharacteristicsTableTest, RankingByFrequencyAndBySpecificity)
{
    RankingSurvey();
    ResultTable& t = Run(Plain(), {c});
    ASSERT_EQ(t.RowCount, 4);
    EXPECT_EQ(Cell(1, 0), "x1 (10)");
    // 10 observations in x1, 10 in x2 and 2 in x3.
    EXPECT_EQ(Cell(4, 0), "ENSEMBLE (22)");
    EXPECT_EQ(Cell(0, 1), "C");
    // By default the categories are ranked by count, and each one listed ends with a line break.
    EXPECT_EQ(Cell(1, 1), "c1 (5)\r\nc2 (3)\r\nc3 (2)\r\n");
    EXPECT_EQ(Cell(2, 1), "c1 (9)\r\nc2 (1)\r\n");
    EXPECT_EQ(Cell(3, 1), "") << "a row without any counted category lists nothing";
    EXPECT_EQ(Cell(4, 1), "c1 (14)\r\nc2 (4)\r\nc3 (2)\r\n");

    CharacteristicsOptions specific = Plain();
    // Ranks by the indicator instead of by the count.
    specific.rankingMode = 1;
    specific.closedDisplay = 1 | 4;
    Run(specific, {c});
    const CharacteristicsCell& cell = CurrentCharacteristics()->cells[1][1];
    // Twice as frequent in the row as in the sample, then 1.5 times.
    EXPECT_NEAR(cell.Indicator[3], (2.0 / 10) / (2.0 / 22), 1e-12);
    EXPECT_NEAR(cell.Indicator[2], (3.0 / 10) / (4.0 / 22), 1e-12);
    // Order holds category numbers, the most specific first: c3 at 2.2, c2 at 1.65, then c1 at (5
    // / 10) / (14 / 22) = 0.79. By count the order would be the reverse.
    EXPECT_EQ(cell.Order[0], 3);
    EXPECT_EQ(cell.Order[1], 2);
    EXPECT_EQ(cell.Order[2], 1);
    EXPECT_EQ(Cell(1, 1), "c3 + (2 ; 2,20)\r\nc2 + (3 ; 1,65)\r\nc1 + (5 ; 0,79)\r\n");
    EXPECT_EQ(Cell(4, 1), "c1 (14)\r\nc2 (4)\r\nc3 (2)\r\n") << "the total row ranks by count";
}

TEST_F(CharacteristicsTableTest, ListingLimitsAndFilters)
{
    RankingSurvey();
    CharacteristicsOptions one = Plain();
    one.MaxListed = 1;
    Run(one, {c});
    // A list cut to one category carries no trailing line break.
    EXPECT_EQ(Cell(1, 1), "c1 (5)");

    CharacteristicsOptions counts = Plain();
    counts.optionWord = 128;
    // With option 128 set, c3 and its 2 citations fall below the minimum, while c2 with exactly 3
    // stays. The percentages are taken over the 10 observations of the row.
    counts.MinCount = 3;
    counts.closedDisplay = 1 | 2;
    Run(counts, {c});
    EXPECT_EQ(Cell(1, 1), "c1 (5 ; 50,0%)\r\nc2 (3 ; 30,0%)\r\n");

    CharacteristicsOptions last = Plain();
    last.optionWord = 2;
    Run(last, {c});
    EXPECT_EQ(Cell(1, 1), "c1 (5)\r\nc2 (3)\r\n") << "the least-cited listed category is left out";
}

// Row x1 against the sample (c1 5 of 14, c2 3 of 4, c3 2 of 2): expected
// counts 7, 2 and 1, contributions 4/7, 1/2 and 1, shares of the chi-square
// 27.6%, 24.1% and 48.3%. Showing only the significant categories, the cell
// lists them by share while their cumulated share stays under the retained
// level: c3 alone at 50%, c3 and c1 (75.9%) at 80%.
TEST_F(CharacteristicsTableTest, SignificantContributionsAreListedUntilTheirCumulatedShareReachesTheLevel)
{
    RankingSurvey();
    CharacteristicsOptions contributions = Plain();
    contributions.optionWord = 16;
    contributions.indicatorKind = 1;
    contributions.rankingMode = 1;
    contributions.closedDisplay = 1;
    struct Case
    {
        double level;
        const char* cell;
    };
    // The shares add up to 48.3, then 75.9, then 100, so a level of 101 is never reached and all
    // three categories are listed. c1 has a minus because its 5 citations are below the 7
    // expected.
    for (const Case& level : {Case{50, "c3 + (2)\r\n"}, Case{80, "c3 + (2)\r\nc1 - (5)\r\n"}, Case{101, "c3 + (2)\r\nc1 - (5)\r\nc2 + (3)\r\n"}})
    {
        SCOPED_TRACE(level.level);
        // The thresholds are shared, so the level set here must be undone by the call after the
        // loop or later tests would use 101.
        SignificanceThresholds()[1][3] = level.level;
        Run(contributions, {c});
        const CharacteristicsCell& cell = CurrentCharacteristics()->cells[1][1];
        // c3's contribution is (2 - 1)² / 1 = 1, out of a total of 2.0714, so its share is 0.483.
        EXPECT_NEAR(cell.Indicator[3], 1.0 / (4.0 / 7 + 0.5 + 1), 1e-12);
        EXPECT_EQ(Cell(1, 1), level.cell);
    }
    InitSignificanceThresholds();
}

TEST_F(CharacteristicsTableTest, CriterionOfTwoHundredFiftyFiveCategoriesFits)
{
    std::string labels;
    for (int k = 1; k <= 255; k++)
        labels += (k > 1 ? ";k" : "k") + std::to_string(k);
    x = AddQuestion({.type = 1, .name = "X", .categories = "x1;x2", .categoryCount = 2});
    c = AddQuestion({.type = 1, .name = "C", .categories = labels.c_str(), .categoryCount = 255});
    Open();
    Append({{1}, {255}});
    Append({{1}, {255}});
    Append({{2}, {254}});
    Run(Plain(), {c});
    // Category codes index the arrays directly and 0 is an index too, so 255 categories take 256
    // places. 255 is also the highest code an answer byte can hold.
    EXPECT_EQ(CurrentCharacteristics()->capacity, 256);
    EXPECT_EQ(Cell(1, 1), "k255 (2)\r\n");
    EXPECT_EQ(Cell(2, 1), "k254 (1)\r\n");
}

TEST_F(CharacteristicsTableTest, TitleNotesAndRefusedSetUps)
{
    RankingSurvey();
    CharacteristicsOptions o = Plain();
    o.optionWord = 32;
    ResultTable& t = Run(o, {c, n});
    EXPECT_EQ(Utf8(t.Title), "Tableau de caractéristiques de X\r\nCritères : C, N.");
    std::string notes = Utf8(t.Notes);
    // Finding the text at position 0 checks how the notes begin and leaves open what follows.
    EXPECT_EQ(notes.find("Pour les variables fermées, le tableau donne les modalités les plus fréquemment citées.\r\n"
                         "Pour les variables numériques, le tableau donne la moyenne et le nombre de réponses effectives.\r\n"
                         "Seules sont affichées les lignes pour lesquelles la moyenne est significativement différente au "
                         "risque de 95%."),
              0u)
        << notes;

    CharacteristicsSetup& setup = Characteristics();
    // The row question set by Run is still valid, so the number of criteria is the sole reason for
    // a refusal: eleven here, none in the next case.
    setup.Criteria.assign(11, c);
    EXPECT_EQ(RunCharacteristicsPass(), 0);
    setup.Criteria.clear();
    EXPECT_EQ(RunCharacteristicsPass(), 0);
    // A valid criterion is put back first, so that the refusal can come only from the row
    // question.
    setup.Criteria = {c};
    setup.RowQuestion = n;
    EXPECT_EQ(RunCharacteristicsPass(), 0) << "a numeric row question";
}
