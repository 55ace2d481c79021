/*
 * Builds small surveys and checks the table that sets the mean of a criterion beside a second
 * measure of it: its correlation with a global question, its position in a ranked or multiple
 * question, or its mean in a second battery. A test adds questions, opens the survey, appends
 * observations where it needs figures, then records a choice and has the table built from it. The
 * choice travels through shared state, not arguments, and the outcome is read back from the
 * current result as formatted cells. Expected texts are French, with a decimal comma.
 */
#include "tests/analysis/analyses/means/MeansFixture.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/TwoEvaluations.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/means/MeansTable.h"

#include <cmath>
#include <limits>

using namespace quorin;

namespace
{

// Given to Number() for an observation that leaves a numeric question unanswered. Such an
// observation drops out of that question's mean: 2 and NA give "2,00".
constexpr double NA = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TwoEvaluationsTest : public MeansFixture
{
protected:
    // The choice outlives the fixture object, so it is put back to its defaults here; otherwise
    // the mode and second questions of one test would still stand in the next.
    void TearDown() override
    {
        TwoEvaluations() = TwoEvaluationsChoice{};
        MeansFixture::TearDown();
    }
    // Puts the choice where CreateTwoEvaluationsTable, which takes no arguments, finds it.
    // CriteriaCount has to agree with the list, hence its derivation from the list's size. The
    // seconds hold one question for a global or ranked evaluation, and one per criterion for a
    // second battery.
    void Choose(std::vector<int> criteria, int mode, std::vector<int> seconds)
    {
        ChosenQuestions().CriteriaList = criteria;
        ChosenQuestions().CriteriaCount = static_cast<int>(criteria.size());
        TwoEvaluations().mode = mode;
        TwoEvaluations().seconds = seconds;
    }
    // Row 0 holds the headings, so reading starts at row 1 and element k of the answer is row k +
    // 1. A current result must exist, which is why callers assert that the table was built before
    // calling this.
    std::vector<std::string> Column(int c)
    {
        std::vector<std::string> texts;
        for (int r = 1; r <= CurrentResult()->RowCount; r++)
            texts.push_back(Utf8(FormatResultCell(r, c)));
        return texts;
    }
};

TEST_F(TwoEvaluationsTest, TheDialogsChecks)
{
    const int x1 = AddQuestion({.type = 4, .name = "X1", .categoryCount = 1});
    const int x2 = AddQuestion({.type = 4, .name = "X2", .categoryCount = 1});
    const int x3 = AddQuestion({.type = 4, .name = "X3", .categoryCount = 1});
    const int r = AddQuestion({.type = 3, .name = "R", .categories = "a;b;c;d", .categoryCount = 4, .maxAnswers = 3});
    Open();
    struct Case
    {
        std::vector<int> criteria;
        int mode;
        std::vector<int> seconds;
        const char* refusal; // null when accepted
    };
    // Two criteria are too few where three pass, and -1 stands for a second question not chosen.
    // The ranked question fails because its 4 categories face 3 criteria. In the fifth case x1 and
    // x2 stand on both sides, yet the count (3 against 2) is what gets reported, so that check
    // comes before the one for duplicates.
    const Case cases[] = {
        {{x1, x2}, GlobalEvaluation, {x3}, "Compléter la définition"},
        {{x1, x2, x3}, GlobalEvaluation, {x3}, "La même variable ne peut pas apparaître dans les deux évaluations"},
        {{x1, x2, x3}, GlobalEvaluation, {-1}, "Compléter la définition"},
        {{x1, x2, x3}, RankInRankedQuestion, {r}, "La question ordonnée ne recouvre pas l'ensemble des critères sélectionnés"},
        {{x1, x2, x3}, SecondEvaluation, {x1, x2}, "La question ordonnée ne recouvre pas l'ensemble des critères sélectionnés"},
        {{x1, x2, r}, SecondEvaluation, {x3, x2, x1}, "La même variable ne peut pas apparaître dans les deux évaluations"},
        {{x1, x2, r}, GlobalEvaluation, {x3}, nullptr},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.refusal ? k.refusal : "accepted");
        const int code = CheckTwoEvaluations(k.criteria, TwoEvaluationsChoice{k.mode, k.seconds});
        if (k.refusal)
            EXPECT_EQ(Utf8(TwoEvaluationsRefusal(code)), k.refusal);
        else
            EXPECT_EQ(code, 0);
    }
    // The first refused case again, this time through the shared choice: the builder must make the
    // same check itself and leave no current result behind.
    Choose({x1, x2}, GlobalEvaluation, {x3});
    EXPECT_EQ(CreateTwoEvaluationsTable(), 0) << "an incomplete choice builds nothing";
    EXPECT_EQ(CurrentResult(), nullptr);
}

TEST_F(TwoEvaluationsTest, RankPositionsOfARankedAndOfAMultipleQuestion)
{
    std::vector<int> x;
    for (const char* name : {"X1", "X2", "X3"})
        x.push_back(AddQuestion({.type = 4, .name = name, .categoryCount = 1}));
    const int ranked = AddQuestion({.type = 3, .name = "R", .categories = "a;b;c", .categoryCount = 3, .maxAnswers = 3});
    const int multiple = AddQuestion({.type = 2, .name = "M", .categories = "a;b;c", .categoryCount = 3, .maxAnswers = 3});
    Open();
    // Both questions receive identical answers, so only their type can explain different scores.
    // Ranked: a gets 2 + 3 points, b 3 and c 1, which over 2 observations gives 2.5, 1.5 and 0.5.
    // Multiple: a is cited twice, b and c once.
    Append({Number(1), Number(2), Number(3), {2, 1, 3}, {2, 1, 3}});
    Append({Number(3), Number(NA), Number(5), {1, 0, 0}, {1, 0, 0}});
    struct Case
    {
        int question;
        std::vector<std::string> second;
    };
    const Case cases[] = {
        // Ranked: first place 3 points, last 1, over the 2 observations.
        {ranked, {"2,50", "1,50", "0,50"}},
        // Multiple: one point a citation, the share of observations citing it.
        {multiple, {"1,00", "0,50", "0,50"}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.question);
        Choose(x, RankInRankedQuestion, {k.question});
        ASSERT_EQ(CreateTwoEvaluationsTable(), 1);
        EXPECT_EQ(Column(2), k.second);
        EXPECT_EQ(Column(1), (std::vector<std::string>{"2,00", "2,00", "4,00"}));
        EXPECT_EQ(Utf8(FormatResultCell(0, 2)), "Indicateur de position");
    }
    // The current result is still that of the last case, so the note names M, and calls it
    // "ordonnée" although it is a multiple question.
    EXPECT_EQ(Utf8(CurrentResult()->Title), "TABLEAU 2 EVALUATIONS");
    EXPECT_NE(Utf8(CurrentResult()->Notes).find("dans la question ordonnée 'M'."), std::string::npos);
}

TEST_F(TwoEvaluationsTest, CorrelationsWithAGlobalQuestionAgreeWithR)
{
    std::vector<int> x;
    for (const char* name : {"X1", "X2", "X3", "X4"})
        x.push_back(AddQuestion({.type = 4, .name = name, .categoryCount = 1}));
    const int global = AddQuestion({.type = 4, .name = "G", .categoryCount = 1});
    Open();
    // The sixth row is the one place where X4 is answered, and G is missing there. X4 thus has a
    // mean of 3 but shares no observation with G, while the other means stay at 15 / 5 = 3.
    const double rows[][5] = {{1, 2, 5, NA, 1}, {2, 1, 3, NA, 3}, {3, 4, 4, NA, 2}, {4, 3, 1, NA, 5}, {5, 5, 2, NA, 4},
                              {NA, NA, NA, 3, NA}};
    for (const auto& r : rows)
        Append({Number(r[0]), Number(r[1]), Number(r[2]), Number(r[3]), Number(r[4])});
    Choose(x, GlobalEvaluation, {global});
    ASSERT_EQ(CreateTwoEvaluationsTable(), 1);
    // G is a permutation of 1 to 5, so the figures can be checked by rank differences: for X1 the
    // squares sum to 4, and 1 - 6 * 4 / 120 = 0.8. X3 is 6 - G in each complete row, hence -1.
    const ResultTable& t = *CurrentResult();
    // R: x1 <- 1:5; x2 <- c(2,1,4,3,5); x3 <- c(5,3,4,1,2); gl <- c(1,3,2,5,4); cor(x, gl)
    const double expected[] = {0.79999999999999982, 0.29999999999999993, -0.99999999999999978};
    for (int r = 1; r <= 3; r++)
        EXPECT_NEAR(t.ShownValues[r][2], expected[r - 1], 1e-9);
    // X4 is never answered with G.
    EXPECT_EQ(Column(2)[3], "-");
    EXPECT_EQ(Column(1), (std::vector<std::string>{"3,00", "3,00", "3,00", "3,00"}));
    EXPECT_EQ(Utf8(FormatResultCell(0, 2)), "Coef. de corrélation");
    EXPECT_EQ(FormatResultCell(0, 0), "");
}

TEST_F(TwoEvaluationsTest, ASecondBatteryPairsTheCriteriaInTheOrderChosen)
{
    std::vector<int> x, y;
    for (const char* name : {"X1", "X2", "X3"})
        x.push_back(AddQuestion({.type = 4, .name = name, .categoryCount = 1}));
    for (const char* name : {"Y1", "Y2", "Y3"})
        y.push_back(AddQuestion({.type = 4, .name = name, .categoryCount = 1}));
    Open();
    Append({Number(1), Number(2), Number(3), Number(10), Number(20), Number(30)});
    Append({Number(3), Number(4), Number(5), Number(12), Number(NA), Number(34)});
    // Pairing goes by position, not by questionnaire order: X1 meets Y3 (30 and 34, mean 32), X2
    // meets Y1 (mean 11), X3 meets Y2. The missing Y2 leaves 20 alone in its mean, but X3 keeps
    // both its values (3 and 5, mean 4), so a gap on one side does not remove the observation from
    // the other.
    Choose(x, SecondEvaluation, {y[2], y[0], y[1]});
    ASSERT_EQ(CreateTwoEvaluationsTable(), 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"2,00", "3,00", "4,00"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"32,00", "11,00", "20,00"}));
    EXPECT_EQ(Utf8(FormatResultCell(0, 1)), "Moyenne (eval 1)");
}
