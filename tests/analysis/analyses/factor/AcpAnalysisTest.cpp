/*
 * Runs the principal components analysis on small surveys held in a document, and checks the
 * result table, the map block, the messages and the French texts. A test fills the survey, sets
 * the criteria, then calls PrepareAcp before ComputeAcp; the first creates the result and its map
 * block, the second does the calculation and may refuse. Results are read back through shared
 * state: Acp(), Observations(), CurrentResult() and CurrentMapBlock(). Later changes to the
 * block's display fields show in the notes once UpdateAcpTexts is called.
 */
#include "tests/analysis/analyses/factor/FactorTestSupport.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/AcpTexts.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/tabulation/ResultTable.h"

#include <cmath>

using namespace quorin;

class AcpAnalysisTest : public FactorFixture
{
};

TEST_F(AcpAnalysisTest, SmallSurveyFillsTheTableAndTheMapBlock)
{
    SmallSurvey();
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    const ResultTable* t = CurrentResult();
    const MapBlock* b = CurrentMapBlock();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(t->Kind, AcpResultKind);
    EXPECT_EQ(t->RowCount, 3);
    EXPECT_EQ(t->ColumnCount, 3);
    ASSERT_GE(t->RowLabels.size(), 3u);
    EXPECT_EQ(t->RowLabels[2], "x3");
    // Three criteria: two factors at first.
    EXPECT_EQ(b->factorCount, 2);
    EXPECT_EQ(b->horizontalAxis, 0);
    EXPECT_EQ(b->verticalAxis, 1);
    // Correlations are stored as whole hundredths: -0.8985 x 100 + 0.5 is -89.35, cut toward zero
    // to -89.
    EXPECT_EQ(b->Correlation(0, 2), -89);
    EXPECT_EQ(b->Factor(0, FactorLoadingEntry + 0), 96);
    EXPECT_EQ(b->Factor(1, FactorLoadingEntry + 2), 20);
    EXPECT_TRUE(Acp().active);
    EXPECT_FALSE(Acp().coordinatesStale);
    // The first observation's coordinates: R's values (see AcpComputationTest) to 5e-3 of their spread.
    const ObservationArrays& a = Observations();
    ASSERT_EQ(a.count, 5);
    EXPECT_NEAR(a.coordinates[0][0], -7.143166239350, 5e-3 * 7.2);
    // The observation comes first and the factor second: this is the third observation on the
    // second factor. The tolerance is 5e-3 x 7.2 = 0.036.
    EXPECT_NEAR(a.coordinates[2][1], 3.350483665896, 5e-3 * 7.2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AcpAnalysisTest, RefusalsShowTheirMessageAndOpenNothing)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<double>> rows;
        const char* message;
    };
    // 32767 is a non-response. In the first case both rows hold one, so no observation is left. In
    // the second, x1 is constant at 0.3, which binary cannot hold exactly, so its computed
    // variance may miss zero by a rounding error and must still be refused.
    const Case cases[] = {
        {"every observation excluded",
         {{32767, 1, 2}, {1, 32767, 2}},
         "Le calcul des corrélations est impossible, aucune observation n'est valide pour l'ensemble des variables "
         "sélectionnées."},
        {"a constant of decimals", {{0.3, 1, 2}, {0.3, 2, 1}, {0.3, 5, 3}}, "La variable 'x1' a un écart-type nul."},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // Each case starts from an empty survey by calling SetUp and TearDown by hand, inside the
        // pair that GoogleTest already runs around the test. The fixture therefore has to bear
        // repeated calls.
        SetUp();
        AddNumeric("x1");
        AddNumeric("x2");
        AddNumeric("x3");
        Open();
        for (const auto& row : k.rows)
            Append(row);
        RefreshSurveyState(doc);
        AcpCriteria() = questions;
        // Preparation succeeds even for these data; the refusal comes from the computation, which
        // returns 0 and shows its message last.
        ASSERT_EQ(PrepareAcp(), 1);
        EXPECT_EQ(ComputeAcp(), 0);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), k.message);
        TearDown();
    }
}

TEST_F(AcpAnalysisTest, ManyObservationsOpenWithoutTheirPoints)
{
    // The two sides of the limit: 500 observations still show their points, 501 do not.
    for (int observations : {500, 501})
    {
        SCOPED_TRACE(observations);
        SetUp();
        AddNumeric("x1");
        AddNumeric("x2");
        AddNumeric("x3");
        AddNumeric("x4");
        Open();
        // Different cycle lengths keep the four columns from being constant or copies of one
        // another; row 8, for example, is 1, 8, 3, 11.
        for (int i = 0; i < observations; i++)
            Append({static_cast<double>(i % 7), static_cast<double>(i % 11), static_cast<double>(i % 5),
                    static_cast<double>((i * 3) % 13)});
        RefreshSurveyState(doc);
        AcpCriteria() = questions;
        // Preparing is enough here, since the display flags and the number of factors are already
        // set before any computation.
        ASSERT_EQ(PrepareAcp(), 1);
        ASSERT_NE(CurrentMapBlock(), nullptr);
        // The analysis's result table owns its map block.
        ASSERT_NE(CurrentResult(), nullptr);
        EXPECT_EQ(CurrentMapBlock(), CurrentResult()->mapBlock.get());
        EXPECT_EQ((CurrentMapBlock()->displayFlags & ShowObservations) != 0, observations <= 500);
        // Four criteria: three factors.
        EXPECT_EQ(CurrentMapBlock()->factorCount, 3);
        TearDown();
    }
}

TEST_F(AcpAnalysisTest, NonResponsesExcludeThePointInBothRules)
{
    AddNumeric("x1");
    AddNumeric("x2");
    AddNumeric("x3");
    Open();
    // Five complete rows, then a sixth, index 5, whose x1 is a non-response.
    for (const auto& row : std::vector<std::vector<double>>{
             {2, 1, 6}, {5, 4, 2}, {3, 6, 5}, {8, 3, 1}, {7, 5, 3}, {32767, 2, 2}})
        Append(row);
    RefreshSurveyState(doc);
    // Rule 1 leaves the incomplete row out of the sums and rule 0 counts its missing value as 0.
    // Both passes share one survey, so the second also shows that the counters start anew:
    // excluded must go back from 1 to 0.
    for (int rule : {1, 0})
    {
        SCOPED_TRACE(rule);
        AcpCriteria() = questions;
        Acp().nonResponseRule = rule;
        ASSERT_EQ(PrepareAcp(), 1);
        ASSERT_EQ(ComputeAcp(), 1);
        EXPECT_EQ(Observations().excluded[5], 1);
        // Even when the row enters the sums as zero, its point stays off the map.
        EXPECT_FALSE(IsAcpPointShown(5));
        EXPECT_TRUE(IsAcpPointShown(0));
        EXPECT_EQ(Acp().work.excluded, rule == 1 ? 1 : 0);
        EXPECT_EQ(Acp().work.replaced, rule == 1 ? 0 : 1);
        EXPECT_EQ(CurrentResult()->NonResponsesAsZero(), rule == 1 ? 0 : 1);
        UpdateAcpTexts();
        const std::string comment = Utf8(CurrentResult()->Notes);
        if (rule == 0)
        {
            EXPECT_NE(comment.find("La valeur 0 est attribuée aux non-réponses."), std::string::npos);
        }
    }
}

TEST_F(AcpAnalysisTest, ProjectionThresholdHidesFarPointsOnly)
{
    SmallSurvey();
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    MapBlock& b = *CurrentMapBlock();
    b.projectionThresholdOn = 1;
    // 90 degrees: c is about 0, nothing is hidden.
    b.projectionAngle = 90;
    // The hidden marks are stored, not worked out on reading, so they are refreshed after each
    // change of angle or distance.
    MarkFarObservations();
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(Observations().hidden[static_cast<std::size_t>(i)], 0);
    // 0 degrees: every point off the plane of the two axes is hidden (three
    // criteria, two factors: the plane holds nearly all of each point).
    b.projectionAngle = 0;
    // Raising the stored distance while the coordinates stay as they were makes the plane hold a
    // smaller part of the point, which puts it clearly off the plane.
    Observations().distances[0] *= 4.0;
    MarkFarObservations();
    EXPECT_EQ(Observations().hidden[0], 1);
    // An observation at the centre is never hidden.
    Observations().distances[1] = 0.0;
    MarkFarObservations();
    EXPECT_EQ(Observations().hidden[1], 0);
}

TEST_F(AcpAnalysisTest, NotesAndTitlesFollowTheDisplay)
{
    SmallSurvey();
    ASSERT_EQ(PrepareAcp(), 1);
    ASSERT_EQ(ComputeAcp(), 1);
    MapBlock& b = *CurrentMapBlock();
    EXPECT_EQ(Utf8(AcpNotesText()), "Analyse en composantes principales\r\nVariables : x1, x2, x3.\r\n");
    struct Case
    {
        int mode;
        int flags;
        const char* title;
    };
    // In mode 3 the flags combine: 4 stands for the observations and 8 for the criteria, so 4 | 8
    // names both maps, and neither flag gives an empty title.
    const Case cases[] = {{1, 1, "Matrice des corrélations"},
                          {1, 2, "Diagramme des corrélations"},
                          {2, 0, "Tableau des contributions"},
                          {3, 4 | 8, "Cartes des observations et des critères"},
                          {3, 4, "Carte des observations"},
                          {3, 8, "Carte des critères"},
                          {3, 0, ""}};
    for (const Case& k : cases)
    {
        b.displayMode = k.mode;
        b.displayFlags = k.flags;
        EXPECT_EQ(Utf8(AcpTitle(b)), k.title) << k.mode << " " << k.flags;
    }
}

// The principal components count each observation once: with the survey's
// weight on, the commentary says that the weight is not applied.
TEST_F(AcpAnalysisTest, AWeightOnIsSaidNotToBeApplied)
{
    const int x1 = AddNumeric("x1"), x2 = AddNumeric("x2"), x3 = AddNumeric("x3"), w = AddNumeric("W");
    Open();
    for (const auto& row : std::vector<std::vector<double>>{{2, 1, 6, 1}, {5, 4, 2, 2}, {3, 6, 5, 3}, {8, 3, 1, 4}, {7, 5, 3, 5}})
        Append(row);
    RefreshSurveyState(doc);
    // The criteria are listed by hand to keep W out of the analysis; it serves as the weight
    // alone.
    AcpCriteria() = {x1, x2, x3};
    const std::string sentence = "La pondération (W) n'est pas appliquée : l'analyse compte chaque observation une fois.";
    // The weight question is set in both passes, so the sentence must depend on the weighting
    // switch and not on a weight being chosen.
    for (bool weighted : {false, true})
    {
        SCOPED_TRACE(weighted);
        doc.weightingOn = weighted;
        doc.weightQuestion = w;
        ASSERT_EQ(PrepareAcp(), 1);
        ASSERT_EQ(ComputeAcp(), 1);
        // The sentence has to appear, or stay away, in all three display modes, so the notes are
        // rebuilt after each change of mode.
        for (int mode = 1; mode <= 3; mode++)
        {
            CurrentMapBlock()->displayMode = mode;
            UpdateAcpTexts();
            EXPECT_EQ(Utf8(CurrentResult()->Notes).find(sentence) != std::string::npos, weighted)
                << mode << ": " << Utf8(CurrentResult()->Notes);
        }
    }
    doc.weightingOn = false;
}
